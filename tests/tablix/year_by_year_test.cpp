// Year by Year over a generated log of several programs with a year without entries: every
// year's and every program's figures are the sums over the entries (read here straight from the
// data file), the years between show with zeros, the bars are in proportion, and the CSV form
// has a row per year and program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tablix/bar.h"
#include "tablix/log_fixture.h"
#include "tablix/run_report.h"

namespace wb::tablix {
namespace {

constexpr int kBarWidth = 14;  // as the definition has it

// entries, miles, bonus, total, unposted
using Figures = std::array<long long, 5>;
using Expected = std::map<std::pair<int, std::string>, Figures>;  // program "": the year's

class YearByYearTest : public testing::LogFolder {
 protected:
  void SetUp() override {
    LogFolder::SetUp();
    // 2021 to 2026 but for 2023, three more programs, posted and not.
    const char* programs[] = {"DL", "AA", "NW", "UA"};
    for (int i = 0; i < 48; ++i) {
      const int year = 2021 + i % 6;
      if (year == 2023) continue;
      flight(1 + i % 12, 1 + i % 28, year, programs[i % 4], "A", "Some", "ATL", "JFK",
             (i * 937) % 5000, (i % 3) * 250, i % 5 ? "Y" : "N");
    }
  }

  // The figures per year and per year and program, summed over the file's entries.
  Expected sums(std::string_view onlyProgram) {
    Expected out;
    EXPECT_TRUE(flights_.set());
    while (flights_.next()) {
      const std::string program = std::string(store::text(fli_.AIRPROGRAM));
      if (!onlyProgram.empty() && program != onlyProgram) continue;
      const bool unposted = store::text(fli_.POSTED) != "Y";
      const long long miles = fli_.MILES, bonus = fli_.BONUS, total = miles + bonus;
      for (const std::string& p : {std::string(), program}) {
        Figures& f = out[{pc::yearOf(fli_.FLIGHTDATE), p}];
        f = {f[0] + 1, f[1] + miles, f[2] + bonus, f[3] + total, f[4] + (unposted ? total : 0)};
      }
    }
    return out;
  }

  std::vector<std::string> report(std::string_view selected, bool csv) {
    write("SPECS.ARF", testing::controlFile("RPT00006.DEF", 'F', selected));
    LoadedReport loaded;
    testing::Lines out;
    if (auto p = loadReport("SPECS.ARF", loaded)) {
      ADD_FAILURE() << p->text();
      return {};
    }
    auto q =
        csv ? writeReportCsv(loaded, out) : writeReportText(loaded, pc::dateOf(12, 13, 2026), out);
    if (q) ADD_FAILURE() << q->text();
    return out.all;
  }
};

long long number(std::string text) {
  std::erase(text, ',');
  return std::stoll(text);
}

// A figures line of the text: "Year 2024 ..." or "  Program AA ...", with the bar if any.
struct Shown {
  std::string label, value;
  Figures figures{};
  std::string bar;
};

std::optional<Shown> shownLine(const std::string& line) {
  std::istringstream in(line);
  Shown s;
  if (!(in >> s.label >> s.value) || (s.label != "Year" && s.label != "Program")) return {};
  if (s.label == "Year" && !std::isdigit(static_cast<unsigned char>(s.value[0]))) return {};
  for (long long& f : s.figures) {
    std::string t;
    in >> t;
    f = number(t);
  }
  in >> s.bar;
  return s;
}

TEST_F(YearByYearTest, FiguresAreTheSumsOverTheEntriesAndEveryYearBetweenShows) {
  for (const std::string selected : {"", "DL", "aa"}) {
    SCOPED_TRACE("program \"" + selected + "\"");
    std::string upperSelected = selected;
    for (char& c : upperSelected) c = static_cast<char>(std::toupper(c));
    Expected expected = sums(upperSelected);
    // The years between without entries of the program, with zeros.
    for (int y = expected.begin()->first.first; y < expected.rbegin()->first.first; ++y)
      expected.try_emplace({y, ""});

    Expected shown;
    std::vector<int> years;
    std::map<int, std::string> bars;
    int year = 0;
    long long grand = -1;
    for (const std::string& line : report(selected, false)) {
      if (line.starts_with("All years")) {
        std::istringstream in(line.substr(9));
        std::string entries;
        in >> entries;
        grand = number(entries);
        continue;
      }
      const auto s = shownLine(line);
      if (!s) continue;
      if (s->label == "Year") {
        year = std::stoi(s->value);
        years.push_back(year);
        bars[year] = s->bar;
        shown[{year, ""}] = s->figures;
      } else {
        EXPECT_TRUE(s->bar.empty()) << line;
        shown[{year, s->value}] = s->figures;
      }
    }
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(std::is_sorted(years.begin(), years.end()));
    long long entries = 0;
    for (const auto& [key, f] : expected)
      if (key.second.empty()) entries += f[0];
    EXPECT_EQ(grand, entries);

    // The largest year fills the bar's width; the others are in proportion, to half a block.
    long long largest = 0;
    for (const auto& [key, f] : expected)
      if (key.second.empty()) largest = std::max(largest, f[3]);
    for (const auto& [y, bar] : bars) {
      const long long total = expected[{y, ""}][3];
      const long long full = std::count(bar.begin(), bar.end(), kFullBlock);
      const long long half = std::count(bar.begin(), bar.end(), kHalfBlock);
      EXPECT_EQ(full + half, static_cast<long long>(bar.size())) << y;
      EXPECT_LE(half, 1) << y;
      EXPECT_NEAR(static_cast<double>(2 * full + half),
                  2.0 * kBarWidth * static_cast<double>(total) / static_cast<double>(largest), 0.5)
          << y;
      if (total == largest) {
        EXPECT_EQ(bar, std::string(kBarWidth, kFullBlock));
      }
      if (total == 0) {
        EXPECT_EQ(bar, "");
      }
    }
  }
}

TEST_F(YearByYearTest, CsvHasARowPerYearAndProgramAndNoBars) {
  Expected expected = sums("");
  const auto rows = report("", true);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], "year,program,entries,miles,bonus,total,unposted");
  Expected shown;
  for (size_t i = 1; i < rows.size(); ++i) {
    std::istringstream in(rows[i]);
    std::string year, program, cell;
    std::getline(in, year, ',');
    std::getline(in, program, ',');
    Figures f{};
    for (long long& n : f) {
      std::getline(in, cell, ',');
      n = std::stoll(cell);
    }
    EXPECT_FALSE(std::getline(in, cell)) << rows[i];
    shown[{std::stoi(year), program}] = f;
  }
  Expected perProgram;
  for (const auto& [key, f] : expected)
    if (!key.second.empty()) perProgram[key] = f;
  perProgram[{2023, ""}] = {};  // the year between: a row of its own with zeros
  EXPECT_EQ(shown, perProgram);
}

// On printed pages a year's line goes with its first program's, never alone at a page's foot.
TEST_F(YearByYearTest, AYearsLineIsNotLeftAloneAtTheFootOfAPage) {
  const char* build = std::getenv("WB_BINARY_DIR");
  ASSERT_NE(build, nullptr) << "run through ctest, which sets WB_BINARY_DIR";
  std::ifstream shipped(std::filesystem::path(build) / "share/wingbook/RPT00006.DEF");
  const std::string definition{std::istreambuf_iterator<char>(shipped), {}};
  const size_t page = definition.find("PAGE    60");
  ASSERT_NE(page, std::string::npos);
  for (int length = 8; length <= 12; ++length) {
    SCOPED_TRACE(length);
    std::string mine = definition;
    mine.replace(page, 10, "PAGE    " + std::to_string(length));
    write("RPT00006.DEF", mine);
    std::vector<std::string> lines = report("", false);
    lines.emplace_back("\f");  // the end, as if a page followed
    std::string last;
    for (const std::string& line : lines) {
      // 2023 has no entries, so no program lines to go with.
      if (line.starts_with('\f')) {
        EXPECT_FALSE(last.starts_with("Year 20") && !last.starts_with("Year 2023")) << last;
      }
      if (!line.empty()) last = line;
    }
  }
}

TEST(BarTest, HalfBlocksInProportionNothingForZero) {
  struct Case {
    long double value, largest;
    int width;
    std::string bar;
  };
  const std::string f(1, kFullBlock), h(1, kHalfBlock);
  const Case cases[] = {
      {10, 10, 4, f + f + f + f},
      {5, 10, 4, f + f},
      {6, 10, 4, f + f + h},
      {0, 10, 4, ""},
      {-3, 10, 4, ""},
      {1, 1000, 4, h},
      {7, 0, 4, ""},
      {12, 10, 4, f + f + f + f},
  };
  for (const Case& c : cases)
    EXPECT_EQ(barOf(c.value, c.largest, c.width), c.bar) << c.value << "/" << c.largest;
}

}  // namespace
}  // namespace wb::tablix
