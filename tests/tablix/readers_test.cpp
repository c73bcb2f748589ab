// The readers of the control file and the definitions: what they take, and the file and line
// they name for what they refuse.
#include <gtest/gtest.h>

#include "tablix/control_file.h"
#include "tablix/database_def.h"
#include "tablix/log_fixture.h"
#include "tablix/report_def.h"
#include "tablix/run_report.h"

namespace wb::tablix {
namespace {

// Each case is a control file the reader must take. The database is DBS00001.DEF in all of them,
// so only the report, the destination and the SELECTED value vary.
TEST(ControlFile, TakesWhatTheApplicationWrites) {
  struct Case {
    std::string_view text;
    std::string_view report;
    Destination destination;
    // The value given by the V="SELECTED" line, or empty where the file has none.
    std::string_view selected;
  };
  // In the last case nothing after the \x1A mark is read, so "R=GARBAGE" does not replace
  // RPT00003.DEF. In the third case the later R= line wins over r=OLD.DEF.
  const Case cases[] = {
      {"D=DBS00001.DEF\r\nR=RPT00001.DEF\r\nO=P\r\nV=\"SELECTED\" \"  \"\r\n", "RPT00001.DEF",
       Destination::kPrinter, "  "},
      {"D=DBS00001.DEF\r\nR=RPT00002.DEF\r\nO=S\r\nV=\"SELECTED\" \"A \"\r\n", "RPT00002.DEF",
       Destination::kScreen, "A "},
      // Lower-case keys, LF endings, single quotes, an unknown key, a later line wins.
      {"d=DBS00001.DEF\nr=OLD.DEF\nX=anything at all\nR=RPT00005.DEF\no=f\nv='selected' 'UA'\n",
       "RPT00005.DEF", Destination::kFile, "UA"},
      // Blank lines and a DOS end-of-file mark.
      {"\r\nD=DBS00001.DEF\r\nR=RPT00003.DEF\r\n\r\nO=S\r\n\x1AR=GARBAGE", "RPT00003.DEF",
       Destination::kScreen, ""},
  };
  for (const Case& c : cases) {
    ControlFile out;
    // A falsy result means the file was taken. Otherwise the result is the problem, and its text()
    // names the file and the line.
    const auto p = readControlFile(c.text, "SPECS.ARF", out);
    // Streamed values are evaluated only when the assertion fails, so p->text() runs only when p
    // is set.
    ASSERT_FALSE(p) << c.text << ": " << p->text();
    EXPECT_EQ(out.database, "DBS00001.DEF");
    EXPECT_EQ(out.report, c.report);
    EXPECT_EQ(out.destination, c.destination);
    // The third case writes 'selected' in lower case and must still be found under SELECTED, so
    // the field name is matched without regard to case.
    EXPECT_EQ(out.values["SELECTED"], c.selected);
  }
}

// Only the start of each message is checked, so text may follow it. A missing D=, R= or O= line
// carries no line number, only the file name.
TEST(ControlFile, RefusesMalformedFilesNamingTheLine) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", "SPECS.ARF: no D= line names the database definition"},
      {"D=DBS00001.DEF\r\nO=S\r\n", "SPECS.ARF: no R= line names the report definition"},
      {"D=DBS00001.DEF\r\nR=RPT00001.DEF\r\n", "SPECS.ARF: no O= line gives the destination"},
      {"D=DBS00001.DEF\r\nR RPT00001.DEF\r\n", "SPECS.ARF line 2: expected a key letter"},
      {"D=DBS00001.DEF\r\n=RPT00001.DEF\r\n", "SPECS.ARF line 2: expected a key letter"},
      {"D=DBS00001.DEF\r\nR=\r\nO=S\r\n", "SPECS.ARF line 2: R= names no report"},
      {"D=DBS00001.DEF\r\nR=RPT00001.DEF\r\nO=Q\r\n",
       "SPECS.ARF line 3: unknown destination \"Q\""},
      {"D=DBS00001.DEF\r\nR=RPT00001.DEF\r\nO=S\r\nV=\"SELECTED\" \"AA\r\n",
       "SPECS.ARF line 4: no closing \""},
      {"D=DBS00001.DEF\r\nR=RPT00001.DEF\r\nO=S\r\nV=\"SELECTED\"\r\n",
       "SPECS.ARF line 4: V= needs a field name and a value"},
      {"D=\"DBS00001.DEF\r\n", "SPECS.ARF line 1: no closing \""},
  };
  for (const auto& [text, message] : cases) {
    ControlFile out;
    const auto p = readControlFile(text, "SPECS.ARF", out);
    ASSERT_TRUE(p) << text;
    EXPECT_TRUE(p->text().starts_with(message)) << p->text();
  }
}

TEST(Definitions, RefuseWhatTheyCannotReadNamingFileAndLine) {
  // The smallest definition the reader takes: a title, one FILE and one summed COLUMN.
  const std::string good = "TITLE \"T\"\nFILE FLI\nCOLUMN \"Miles\" @n9 SUM FLI:MILES\n";
  // The cases that are told without a line number (BAR without SUMMARY, and CSV in a SUMMARY
  // report) concern the definition as a whole.
  const std::pair<std::string, std::string_view> cases[] = {
      {"TITLE \"T\"\nCOLUMN \"M\" @n9 FLI:MILES\n", "R.DEF: no FILE line"},
      {"TITLE \"T\"\nFILE FLI\n", "R.DEF: no COLUMN lines"},
      {good + "SORT FLI:MILES\n", "R.DEF line 4: unknown entry \"SORT\""},
      {good + "TITLE \"unclosed\n", "R.DEF line 4: no closing \""},
      {good + "COLUMN Miles @n9 FLI:MILES\n", "R.DEF line 4: COLUMN needs a quoted heading"},
      {good + "COLUMN \"M\" n9 FLI:MILES\n", "R.DEF line 4: COLUMN needs a quoted heading"},
      {good + "COLUMN \"M\" @n9 SUM\n", "R.DEF line 4: COLUMN needs a value after its picture"},
      {good + "FILTER FLI:POSTED \"Y\"\n", "R.DEF line 4: FILTER needs a value, an operator"},
      {good + "FILTER = \"Y\"\n", "R.DEF line 4: FILTER needs"},
      {good + "PAGE 3\n", "R.DEF line 4: PAGE needs"},
      {good + "PAGE lots\n", "R.DEF line 4: PAGE needs"},
      {good + "BREAK FLI:COMPANY\n", "R.DEF line 4: BREAK needs a field and a label"},
      {good + "ORDER A B\n", "R.DEF line 4: ORDER needs one key"},
      {good + "VAR \"X\"\n", "R.DEF line 4: VAR needs one name"},
      {good + "CSV miles\n", "R.DEF line 4: CSV needs"},
      {good + "VAR X MAYBE\n", "R.DEF line 4: VAR needs one name"},
      {good + "COLUMN \"M\" @n9 FLI:MILES WHEN FLI:POSTED\n", "R.DEF line 4: WHEN needs"},
      {good + "COLUMN \"M\" @n9 WHEN FLI:POSTED = \"Y\"\n",
       "R.DEF line 4: COLUMN needs a value after its picture"},
      {good + "SUMMARY ALL\n", "R.DEF line 4: SUMMARY stands alone"},
      {good + "SUMMARY\nBAR 0 \"Miles\"\n", "R.DEF line 5: BAR needs a width of 1 to 200"},
      {good + "SUMMARY\nBAR 15 Miles\n", "R.DEF line 5: BAR needs a width"},
      {good + "BAR 15 \"Miles\"\n", "R.DEF: BAR needs SUMMARY"},
      {good + "SUMMARY\nCSV miles FLI:MILES\n", "R.DEF: a SUMMARY report's CSV form"},
  };
  for (const auto& [text, message] : cases) {
    ReportDef def;
    const auto p = readReportDefinition(text, "R.DEF", def);
    ASSERT_TRUE(p) << text;
    EXPECT_TRUE(p->text().starts_with(message)) << p->text();
  }
  ReportDef def;
  // A comment line starting with ';' and a blank line are skipped, so the good definition still
  // reads after them and its lines move down without harm.
  EXPECT_FALSE(readReportDefinition("; a comment\n\n" + good, "R.DEF", def));

  std::vector<DatabaseFile> files;
  // The lower-case "file cit" line is taken as a FILE entry.
  EXPECT_FALSE(readDatabaseDefinition("; files\nFILE FLI FLIGHTS.DAT\nfile cit data/CITIES.DAT\n",
                                      "DBS.DEF", files));
  ASSERT_EQ(files.size(), 2u);
  // The prefix is stored in upper case while the path keeps its case, as the next check shows.
  EXPECT_EQ(files[1].prefix, "CIT");
  EXPECT_EQ(files[1].path, "data/CITIES.DAT");
  // "FILE fli" clashes with "FILE FLI", so a prefix given twice is found without regard to case.
  const std::pair<std::string_view, std::string_view> dbsCases[] = {
      {"", "DBS.DEF: names no data file"},
      {"FILE FLI\n", "DBS.DEF line 1: FILE needs a prefix and a path"},
      {"FILE FLI A.DAT\nFILE fli B.DAT\n", "DBS.DEF line 2: prefix FLI is given twice"},
      {"TABLE FLI A.DAT\n", "DBS.DEF line 1: unknown entry \"TABLE\""},
  };
  for (const auto& [text, message] : dbsCases) {
    const auto p = readDatabaseDefinition(text, "DBS.DEF", files);
    ASSERT_TRUE(p) << text;
    EXPECT_TRUE(p->text().starts_with(message)) << p->text();
  }
}

// Names are checked against the data file's own header when the report is loaded.
class BindingTest : public testing::LogFolder {
 protected:
  // Writes a control file that names MINE.DEF, writes the definition to MINE.DEF and, when a
  // database is given, replaces DBS00001.DEF with it. It then loads the report and returns the
  // problem text, or an empty string when loading succeeds. A DBS00001.DEF written here stays in
  // the folder for later calls.
  std::string problem(const std::string& definition, const std::string& database = "") {
    write("SPECS.ARF", testing::controlFile("MINE.DEF", 'F', "AA"));
    write("MINE.DEF", definition);
    if (!database.empty()) write("DBS00001.DEF", database);
    LoadedReport loaded;
    const auto p = loadReport("SPECS.ARF", loaded);
    return p ? p->text() : "";
  }
};

// These faults can only be found once the definition is bound to the data files' headers. They are
// still told at the definition's line.
TEST_F(BindingTest, UnknownNamesAndMismatchedFilesAreTold) {
  const std::string head = "TITLE \"T\"\nFILE FLI\n";
  const std::pair<std::string, std::string_view> cases[] = {
      {head + "COLUMN \"M\" @n9 FLI:MILS\n",
       "MINE.DEF line 3: unknown field FLI:MILS in FLIGHTS.DAT"},
      {head + "COLUMN \"M\" @n9 FLI:MILES\nFILTER FLI:AIRPROGRAM = SELECTED\n",
       "MINE.DEF line 4: unknown field SELECTED (a runtime field must be declared with VAR)"},
      {head + "ORDER FLI:DATES\nCOLUMN \"M\" @n9 FLI:MILES\n",
       "MINE.DEF line 3: unknown key FLI:DATES in FLIGHTS.DAT"},
      {head + "COLUMN \"M\" @s9 SUM FLI:COMPANY\n", "MINE.DEF line 3: SUM needs a number picture"},
      {head + "COLUMN \"M\" @n9 FLI:COMPANY\n", "MINE.DEF line 3: a number or date picture"},
      {head + "COLUMN \"M\" @n9 FLI:MILES + FLI:COMPANY\n", "MINE.DEF line 3: only numbers"},
      {head + "COLUMN \"M\" @n9 FLI:MILES FLI:BONUS\n", "MINE.DEF line 3: expected + or -"},
      {head + "COLUMN \"M\" @q9 FLI:MILES\n", "MINE.DEF line 3: bad picture @q9"},
      {head + "COLUMN \"M\" @n9 FLI:MILES\nFILTER FLI:MILES = \"Y\"\n",
       "MINE.DEF line 4: a filter compares text with text"},
      {"TITLE \"T\"\nFILE XYZ\nCOLUMN \"M\" @n9 FLI:MILES\n",
       "MINE.DEF line 2: FILE XYZ is not in DBS00001.DEF"},
      {head + "BREAK YEAR(FLI:COMPANY) \"Y\"\nCOLUMN \"M\" @n9 FLI:MILES\n",
       "MINE.DEF line 3: YEAR needs a date field"},
      {head + "BREAK YEAR(FLI:WHEN) \"Y\"\nCOLUMN \"M\" @n9 FLI:MILES\n",
       "MINE.DEF line 3: unknown field FLI:WHEN"},
      {head + "COLUMN \"M\" @n9 FLI:MILES WHEN FLI:MILES = \"Y\"\n",
       "MINE.DEF line 3: a filter compares text with text"},
      {head + "SUMMARY\nCOLUMN \"M\" @n9 FLI:MILES\nBAR 9 \"M\"\n",
       "MINE.DEF line 5: BAR draws a summed column: no COLUMN \"M\" with SUM"},
  };
  // problem() is called a second time only to show the message when the check fails.
  for (const auto& [definition, message] : cases)
    EXPECT_TRUE(problem(definition).starts_with(message)) << problem(definition);

  const std::string ok = head + "COLUMN \"M\" @n9 FLI:MILES\n";
  // With the fixture's own DBS00001.DEF the minimal definition loads with no problem.
  EXPECT_EQ(problem(ok), "");
  // A data file whose header is of another file, or none at all.
  EXPECT_EQ(problem(ok, "FILE FLI CITIES.DAT\n"),
            "DBS00001.DEF line 1: CITIES.DAT holds the fields of CIT, not of FLI");
  // A file of 200 'x' bytes, which has no header that marks it as a data file.
  write("JUNK.DAT", std::string(200, 'x'));
  EXPECT_TRUE(problem(ok, "FILE FLI JUNK.DAT\n")
                  .starts_with("DBS00001.DEF line 1: JUNK.DAT is not a data file"));
  EXPECT_TRUE(problem(ok, "FILE FLI GONE.DAT\n")
                  .starts_with("DBS00001.DEF line 1: GONE.DAT cannot be opened"));
  write("SPECS.ARF", testing::controlFile("NOSUCH.DEF", 'F', "AA"));
  LoadedReport loaded;
  EXPECT_EQ(loadReport("SPECS.ARF", loaded)->text(),
            "SPECS.ARF line 2: report definition NOSUCH.DEF not found");
}

// A field table changed by one byte would move a field and print wrong numbers as if all were
// well: a file of the log must hold the fields and keys the program declares for it.
TEST_F(BindingTest, AFileWhoseFieldTableDiffersFromTheDeclarationIsRefused) {
  // Field n (from 0) of the table starts at 64 + 27 n: type, name (16), offset (2), ...
  // FLI:MILES is field 6, FLI:BONUS field 8; the key table follows the nine fields, COMPANIES
  // after FLIGHTLIST's 25 bytes, its first component's field number 20 bytes into it.
  struct Case {
    // The byte offset in FLIGHTS.DAT. For example, 64 + 6 * 27 + 17 = 243 is the offset entry of
    // field 6, FLI:MILES, which follows its type byte and 16-byte name.
    size_t at;
    uint8_t byte;
    // The field or key that the message must name as differing.
    const char* differs;
  };
  // The second case, at 64 + 8 * 27 = 280, changes the type byte of FLI:BONUS. The third, at 64 +
  // 243 + 25 + 20 = 352, changes the first component's field number of COMPANIES.
  const Case cases[] = {
      {64 + 6 * 27 + 17, 29, "field FLI:MILES"},
      {64 + 8 * 27, 3, "field FLI:BONUS"},
      {64 + 9 * 27 + 25 + 20, 3, "key FLI:COMPANIES"},
  };
  const std::string ok = "TITLE \"T\"\nFILE FLI\nCOLUMN \"M\" @n9 FLI:MILES\n";
  // Each case starts again from the good file, so exactly one byte differs at a time.
  const std::string original = read("FLIGHTS.DAT");
  for (const Case& c : cases) {
    std::string changed = original;
    changed[c.at] = static_cast<char>(c.byte);
    write("FLIGHTS.DAT", changed);
    EXPECT_EQ(problem(ok),
              "DBS00001.DEF line 4: FLIGHTS.DAT does not hold the fields that "
              "Wingbook declares for it (" +
                  std::string(c.differs) +
                  " differs): the file is damaged or was made by another program");
  }
  // Restoring the file and loading again shows that the single changed byte alone caused each
  // refusal.
  write("FLIGHTS.DAT", original);
  EXPECT_EQ(problem(ok), "");
}

}  // namespace
}  // namespace wb::tablix
