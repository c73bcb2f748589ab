// The five shipped reports on the fixture log, through the library: the text as printed (line by
// line for All Companies), the filters, the order, the CSV form.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "runtime/pc/cp437.h"
#include "tablix/csv.h"
#include "tablix/log_fixture.h"
#include "tablix/run_report.h"

namespace wb::tablix {
namespace {

using testing::Lines;

class ReportsTest : public testing::LogFolder {
 protected:
  // The report's lines, written by `write` from the loaded report.
  template <class Write>
  std::vector<std::string> lines(std::string_view report, std::string_view selected, Write write) {
    this->write("SPECS.ARF", testing::controlFile(report, 'F', selected));
    LoadedReport loaded;
    Lines out;
    if (auto p = loadReport("SPECS.ARF", loaded)) {
      ADD_FAILURE() << p->text();
    } else if (auto q = write(loaded, out)) {
      ADD_FAILURE() << q->text();
    }
    return out.all;
  }
  std::vector<std::string> text(std::string_view report, std::string_view selected = "  ") {
    return lines(report, selected, [](LoadedReport& loaded, Lines& out) {
      return writeReportText(loaded, pc::dateOf(12, 13, 2026), out);
    });
  }
  std::vector<std::string> csv(std::string_view report, std::string_view selected = "  ") {
    return lines(report, selected, writeReportCsv);
  }
};

std::vector<std::string> grep(const std::vector<std::string>& lines, std::string_view part) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l.find(part) != std::string::npos) out.push_back(l);
  return out;
}

TEST_F(ReportsTest, AllCompaniesLineByLine) {
  const std::vector<std::string> expected = {
      "All Companies                                       12/13/26  Page 1",
      "",
      "Date     Type From To         Miles        Bonus        Total Posted",
      "-------- ---- ---- --- ------------ ------------ ------------ ------",
      "Program AA",
      "  Company american",
      "12/31/25 A    BOS  MIA        1,258            0        1,258 Y",
      "01/05/26 A    JFK  LAX        2,475          500        2,975 Y",
      "02/10/26 A    LAX  JFK        2,475            0        2,475 N",
      "  Total Company american      6,208          500        6,708",
      "",
      "  Company Hertz",
      "01/20/26 C                        0          250          250 N",
      "  Total Company Hertz             0          250          250",
      "",
      "Total Program AA              6,208          750        6,958",
      "",
      "Program UA",
      "  Company Marriott",
      "01/15/26 H                        0          500          500 N",
      "  Total Company Marriott          0          500          500",
      "",
      "  Company United",
      "03/01/26 A    SFO  ORD        1,846        1,000        2,846 Y",
      "  Total Company United        1,846        1,000        2,846",
      "",
      "Total Program UA              1,846        1,500        3,346",
      "",
      "All programs                  8,054        2,250       10,304",
  };
  EXPECT_EQ(text("RPT00001.DEF"), expected);
}

TEST_F(ReportsTest, SelectedAndUnpostedReportsKeepTheirEntriesAndTotals) {
  const auto selected = text("RPT00002.DEF", "UA");
  EXPECT_EQ(selected[0].substr(0, 22), "Selected Companies: UA");
  EXPECT_TRUE(grep(selected, "Program AA").empty());
  // One program: its total is the report's one grand total, with no group of its own.
  EXPECT_EQ(
      grep(selected, "Program UA"),
      std::vector<std::string>{"Total Program UA              1,846        1,500        3,346"});
  EXPECT_EQ(grep(selected, "Company United").front(), "Company United");

  const auto unposted = text("RPT00003.DEF");
  EXPECT_TRUE(grep(unposted, " Y").empty());
  EXPECT_EQ(grep(unposted, "All unposted").back(),
            "All unposted miles            2,475          750        3,225");

  // A one-letter or lower-case code finds the program as the key would.
  const auto unpostedAa = text("RPT00004.DEF", "aa");
  EXPECT_EQ(
      grep(unpostedAa, "nposted miles of"),
      std::vector<std::string>{"Total unposted miles of aa    2,475          250        2,725"});
  EXPECT_TRUE(grep(unpostedAa, "Marriott").empty());
  EXPECT_EQ(grep(text("RPT00004.DEF", "  "), "unposted miles of").back(),
            "Total unposted miles of           0            0            0");
}

TEST_F(ReportsTest, CityReportListsThePairsInPairOrder) {
  const auto lines = text("RPT00005.DEF");
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[2], "From To  Airline    Mileage");
  EXPECT_EQ(lines[4], "JFK  LAX AA           2,475");
  EXPECT_EQ(lines[5], "LAX  JFK AA           2,475");
  EXPECT_EQ(lines[6], "SFO  ORD UA           1,846");
  EXPECT_EQ(csv("RPT00005.DEF"),
            (std::vector<std::string>{"citypair,airline,too,from,mileage", "JFKLAX,AA,LAX,JFK,2475",
                                      "LAXJFK,AA,JFK,LAX,2475", "SFOORD,UA,ORD,SFO,1846"}));
}

TEST_F(ReportsTest, CsvHasOneRowPerEntryAndNoTotals) {
  EXPECT_EQ(
      csv("RPT00001.DEF"),
      (std::vector<std::string>{
          "date,program,type,company,from,to,miles,bonus,posted",
          "12/31/2025,AA,A,american,BOS,MIA,1258,0,Y",
          "01/05/2026,AA,A,American,JFK,LAX,2475,500,Y",
          "02/10/2026,AA,A,American,LAX,JFK,2475,0,N", "01/20/2026,AA,C,Hertz,,,0,250,N",
          "01/15/2026,UA,H,Marriott,,,0,500,N", "03/01/2026,UA,A,United,SFO,ORD,1846,1000,Y"}));
}

// Text that a spreadsheet would run as a formula, or that starts with an apostrophe, is written
// with a leading apostrophe; numbers, negative ones too, and text starting otherwise are written
// as they are; text with a comma or a quote is quoted, its quotes doubled.
TEST_F(ReportsTest, CsvTextThatWouldStartAFormulaGetsAnApostrophe) {
  const std::pair<std::string, std::string> cases[] = {
      {"=HYPERLINK(1)", "'=HYPERLINK(1)"},
      {"+1", "'+1"},
      {"-2+3", "'-2+3"},
      {"@SUM(1)", "'@SUM(1)"},
      {"\tTab", "'\tTab"},
      {"\rCR", "\"'\rCR\""},
      {"a=b", "a=b"},
      {"'=x", "''=x"},
      {"'Hare", "''Hare"},
      {"'", "''"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"=a,b", "\"'=a,b\""},
  };
  for (const auto& [company, written] : cases)
    flight(7, 1, 2026, "ZZ", "A", company, "", "", -5, 0, "N");
  const auto rows = csv("RPT00002.DEF", "ZZ");
  ASSERT_EQ(rows.size(), std::size(cases) + 1);
  std::set<std::string> shown(rows.begin() + 1, rows.end());
  for (const auto& [company, written] : cases)
    EXPECT_TRUE(shown.contains("07/01/2026,ZZ,A," + written + ",,,-5,0,N")) << written;
}

TEST_F(ReportsTest, ShowsEveryChangeWhileTheKeyFileLagsBehind) {
  flight(6, 1, 2026, "AA", "A", "Alaska", "SEA", "ANC", 1448, 0, "N");
  // The owner still holds the files; its key file on disk says nothing of the new entry.
  std::filesystem::remove(flights_.keyPath());
  const auto lines = text("RPT00001.DEF");
  EXPECT_EQ(grep(lines, "Company Alaska").front(), "  Company Alaska");
  EXPECT_EQ(grep(lines, "All programs").back(),
            "All programs                  9,502        2,250       11,752");
}

// Totals wider than their columns' pictures widen the columns, which move right, rather than
// show asterisks; a log of ordinary entries keeps its layout (the tests above).
TEST_F(ReportsTest, TotalsTooWideForTheirColumnsWidenThem) {
  for (int i = 0; i < 3; ++i)
    flight(5, 1, 2026, "ZZ", "A", "Giant", "BOS", "ORD", 2'000'000'000, 2'000'000'000, "N");
  const auto lines = text("RPT00001.DEF");
  EXPECT_EQ(lines[2],
            "Date     Type From To           Miles          Bonus           Total Posted");
  EXPECT_EQ(grep(lines, "Total Program ZZ").back(),
            "Total Program ZZ        6,000,000,000  6,000,000,000  12,000,000,000");
  EXPECT_EQ(grep(lines, "All programs").back(),
            "All programs            6,000,008,054  6,000,002,250  12,000,010,304");
  EXPECT_TRUE(grep(lines, "*").empty());
}

// Sums of whole numbers and of fractions, per group and in all.
TEST_F(ReportsTest, SumsOfWholeNumbersAndOfFractionsAreExact) {
  write("MINE.DEF",
        "TITLE \"Sums\"\nFILE FLI\nTOTAL \"All\"\nORDER FLI:COMPANIES\n"
        "BREAK FLI:AIRPROGRAM \"Program\"\nCOLUMN \"Miles\" @n-9, SUM FLI:MILES\n"
        "COLUMN \"Quarters\" @n-12,.2 SUM FLI:MILES + 0.25 - FLI:BONUS\n");
  const auto lines = text("MINE.DEF");
  // The end of the report: the two programs' totals (labels too long for the room before the
  // numbers take the line above) and the grand total.
  const std::vector<std::string> end = {"Total Program AA",
                                        "    6,208     5,459.00",
                                        "",
                                        "Program UA",
                                        "        0      -499.75",
                                        "    1,846       846.25",
                                        "Total Program UA",
                                        "    1,846       346.50",
                                        "",
                                        "All 8,054     5,805.50"};
  ASSERT_GE(lines.size(), end.size());
  EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(end.size()), lines.end()),
            end);
}

// A total's label too long for the room before its first number takes the line above, whole;
// the numbers keep their columns.
TEST_F(ReportsTest, TotalLabelsAreShownWhole) {
  flight(5, 1, 2026, "ZZ", "A", "British Airways", "LHR", "JFK", 3456, 500, "N");
  const auto lines = text("RPT00001.DEF");
  const auto label = std::find(lines.begin(), lines.end(), "  Total Company British Airways");
  ASSERT_NE(label, lines.end());
  EXPECT_EQ(label[1], "                              3,456          500        3,956");
  EXPECT_EQ(grep(lines, "  Total Company american").front(),
            "  Total Company american      6,208          500        6,708");
}

TEST_F(ReportsTest, LongReportsArePagedWithFormFeedsAndPageNumbers) {
  for (int i = 0; i < 120; ++i) flight(5, 1, 2026, "DL", "A", "Delta", "ATL", "JFK", 760, 0, "N");
  const auto lines = text("RPT00001.DEF");
  const auto pages = grep(lines, "\f");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0], "\fAll Companies                                       12/13/26  Page 2");
  // Every page holds at most 60 lines, its heading included.
  size_t start = 0;
  for (size_t i = 1; i <= lines.size(); ++i) {
    if (i == lines.size() || lines[i].starts_with('\f')) {
      EXPECT_LE(i - start, 60u);
      start = i;
    }
  }
}

// Groups that cross page ends, on pages of 15 lines: every page names the groups it continues,
// no heading stands alone at a page's foot, and a page holds its length at most.
TEST_F(ReportsTest, PagesThatContinueGroupsRepeatTheirHeadings) {
  const char* companies[] = {"Alpha", "Bravo", "Charlie", "Delta"};
  for (int i = 0; i < 40; ++i)
    flight(5, 1 + i % 28, 2026, i % 3 ? "DL" : "NW", "A", companies[(i * 7) % 4], "ATL", "JFK",
           100 + i, 0, "N");
  // The shipped definition, read before any report has named the share folder.
  const char* build = std::getenv("WB_BINARY_DIR");
  ASSERT_NE(build, nullptr) << "run through ctest, which sets WB_BINARY_DIR";
  std::ifstream shipped(std::filesystem::path(build) / "share/wingbook/RPT00001.DEF");
  std::string definition{std::istreambuf_iterator<char>(shipped), {}};
  const size_t page = definition.find("PAGE   60");
  ASSERT_NE(page, std::string::npos);
  definition.replace(page, 9, "PAGE   15");
  write("MINE.DEF", definition);
  const auto lines = text("MINE.DEF");

  auto isHeading = [](const std::string& l) {
    return l.starts_with("Program ") || l.starts_with("  Company ");
  };
  std::vector<std::vector<std::string>> pages;
  for (const auto& l : lines) {
    if (pages.empty() || l.starts_with('\f')) pages.emplace_back();
    pages.back().push_back(l);
  }
  ASSERT_GT(pages.size(), 3u);
  int continued = 0;
  for (size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const auto& page = pages[p];
    ASSERT_GT(page.size(), 4u);
    EXPECT_LE(page.size(), 15u);
    const std::string& first = page[4];
    EXPECT_TRUE(isHeading(first) || first.starts_with("All programs")) << first;
    EXPECT_FALSE(isHeading(page.back())) << page.back();
    for (const auto& l : page) continued += l.ends_with(" (continued)");
  }
  EXPECT_GT(continued, 0);
  // The same entries and totals as without pages.
  EXPECT_EQ(grep(lines, "All programs").back(), grep(text("RPT00001.DEF"), "All programs").back());
  EXPECT_EQ(grep(lines, "/26 A").size(), grep(text("RPT00001.DEF"), "/26 A").size());
}

// A column's WHEN leaves the entries that fail it blank there and out of its total.
TEST_F(ReportsTest, AColumnsConditionLeavesOutTheEntriesThatFailIt) {
  write("MINE.DEF",
        "TITLE \"T\"\nFILE FLI\nORDER FLI:COMPANIES\nTOTAL \"All\"\n"
        "COLUMN \"Posted\" @s1 FLI:POSTED\n"
        "COLUMN \"Unposted\" @n-9, SUM FLI:MILES + FLI:BONUS WHEN FLI:POSTED <> \"Y\"\n");
  const auto lines = text("MINE.DEF");
  const std::vector<std::string> expected = {"Y",
                                             "Y",
                                             "N          2,475",
                                             "N            250",
                                             "N            500",
                                             "Y",
                                             "All        3,225"};
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.end()), expected);
}

TEST_F(ReportsTest, TotalsAddUpAtEveryLevelWithWholeAndFractionalColumns) {
  // Miles are whole (summed in integers, a group's going into the level around it as it ends);
  // a half added to each makes the other column's sums fractional from the first entry on.
  write("MINE.DEF",
        "TITLE \"T\"\nFILE FLI\nORDER FLI:COMPANIES\nTOTAL \"All\"\n"
        "BREAK FLI:AIRPROGRAM \"Program\"\nBREAK FLI:COMPANY \"Company\"\n"
        "COLUMN \"Date\" @d FLI:FLIGHTDATE\nCOLUMN \"From\" @s20 FLI:FROM\n"
        "COLUMN \"Miles\" @n-9, SUM FLI:MILES\n"
        "COLUMN \"Half\" @n-9.1 SUM FLI:MILES + 0.5\n");
  const std::vector<std::string> expected = {"  Total Company american          6,208    6209.5",
                                             "  Total Company Hertz                 0       0.5",
                                             "Total Program AA                  6,208    6210.0",
                                             "  Total Company Marriott              0       0.5",
                                             "  Total Company United            1,846    1846.5",
                                             "Total Program UA                  1,846    1847.0",
                                             "All                               8,054    8057.0"};
  const std::vector<std::string> lines = text("MINE.DEF");
  std::vector<std::string> totals = grep(lines, "Total");
  totals.push_back(lines.back());
  EXPECT_EQ(totals, expected);
}

TEST_F(ReportsTest, ARecordGoneOnTheWayEndsTheReadingAfterTheEntriesBeforeIt) {
  // Entries 7 to 76 (the first takes the deleted entry's place); 77 is none. Records far apart
  // in the file are read in the file's order, and still taken in the order's.
  for (int i = 7; i <= 76; ++i) flight(1, 1, 2026, "AA", "A", "Filler", "", "", i, 0, "Y");
  write("SPECS.ARF", testing::controlFile("RPT00001.DEF", 'F', "  "));
  LoadedReport loaded;
  ASSERT_FALSE(loadReport("SPECS.ARF", loaded));
  std::vector<int32_t> miles;
  RecordOrder order(7);
  for (const uint32_t n : {76, 6, 70, 2, 1, 77, 3}) order.push(n);
  const auto problem = loaded.data->readInOrder(order, [&](const uint8_t* record) {
    miles.push_back(reinterpret_cast<const decl::FlightsRecord*>(record)->MILES);
  });
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->text().find("record 77 could not be read"), std::string::npos)
      << problem->text();
  EXPECT_EQ(miles, (std::vector<int32_t>{76, 1846, 70, 2475, 1258}));
}

TEST_F(ReportsTest, FilesAreWrittenInUtf8) {
  ReportFile file;
  std::string error;
  ASSERT_TRUE(file.create(path("OUT.TXT"), error)) << error;
  for (std::string_view line : {"Caf\x82 ok", "\fPage 2", "\x01\x7F", "", "plain"}) file.line(line);
  ASSERT_TRUE(file.commit(error)) << error;
  EXPECT_EQ(read("OUT.TXT"), "Caf\xC3\xA9 ok\n\fPage 2\n\xE2\x98\xBA\xE2\x8C\x82\n\nplain\n");

  // Plain text is copied a word at a time: a character to convert is found wherever it stands,
  // at the edges of the plain printable range too.
  ASSERT_TRUE(file.create(path("OUT.TXT"), error)) << error;
  std::string expected;
  for (const char odd : {'\x01', '\x1F', '\x7F', '\x80', '\x82', '\xFF'}) {
    for (size_t at = 0; at < 20; ++at) {
      std::string line = std::string(" ~AZ az 09") + "!}" + "abcdefghij";
      line[at] = odd;
      file.line(line);
      expected += pc::cp437ToUtf8(line) + "\n";
    }
  }
  ASSERT_TRUE(file.commit(error)) << error;
  EXPECT_EQ(read("OUT.TXT"), expected);
}

TEST(CsvField, QuotesAsRfc4180Asks) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"plain", "plain"},
      {"", ""},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\r", "\"cr\r\""},
      {" blank ", " blank "},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(csvField(in), out) << in;
}

}  // namespace
}  // namespace wb::tablix
