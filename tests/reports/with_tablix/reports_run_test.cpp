// Each report chosen on the main browse with the destination File, run by the real report
// writer, which the program finds beside itself (PATH holds none): the report's totals on a
// small log, and the display back as it was before the report was asked for.
//
// The log (one entry added by the running program while it holds the files):
//   AA  American  01/05/26 2,475 + 500 Y   02/10/26 2,475 + 0 N
//   UA  Marriott  01/15/26 0 + 500 N (a hotel)      United 03/01/26 1,846 + 1,000 Y
//   All: miles 6,796, bonus 2,000, total 8,796; unposted 2,475 + 500 = 2,975; of UA 0 + 500.
// City pairs: JFK LAX AA 2,475; SFO ORD UA 1,846.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "reports/reports_fixture.h"
#include "store/airlines.h"
#include "store/cities.h"
#include "store/flights.h"

namespace wb::reports {
namespace {

struct Entry {
  int m, d, y;
  const char *program, *type, *company, *from, *to;
  int32_t miles, bonus;
  const char* posted;
};
constexpr Entry kWritten[] = {
    {1, 5, 2026, "AA", "A", "American", "JFK", "LAX", 2475, 500, "Y"},
    {2, 10, 2026, "AA", "A", "American", "LAX", "JFK", 2475, 0, "N"},
    {1, 15, 2026, "UA", "H", "Marriott", "", "", 0, 500, "N"},
};
constexpr Entry kAddedWhileRunning{3, 1, 2026, "UA", "A", "United", "SFO", "ORD", 1846, 1000, "Y"};

void fill(decl::FlightsRecord& r, const Entry& e) {
  r = {};
  r.FLIGHTDATE = pc::dateOf(e.m, e.d, e.y);
  store::assign(r.AIRPROGRAM, e.program);
  store::assign(r.TYPE, e.type);
  store::assign(r.COMPANY, e.company);
  store::assign(r.FROM, e.from);
  store::assign(r.DESTINATION, e.to);
  r.MILES = e.miles;
  r.BONUS = e.bonus;
  store::assign(r.POSTED, e.posted);
}

// The whole display: characters, colours and the cursor.
struct Display {
  std::vector<pc::Cell> cells;
  int row, col;
  bool on;
  bool operator==(const Display&) const = default;
};

class ReportsRun : public testing::ReportsTest {
 protected:
  ReportsRun() {
    // The report writer asks for the file's name on standard input when it has no terminal:
    // nothing there takes REPORT.TXT.
    savedStdin_ = dup(STDIN_FILENO);
    const int none = ::open("/dev/null", O_RDONLY);
    dup2(none, STDIN_FILENO);
    close(none);
  }
  ~ReportsRun() override {
    dup2(savedStdin_, STDIN_FILENO);
    close(savedStdin_);
  }

  headless::Scenario& openFixtureLog() {
    writeFiles();
    run_ = std::make_unique<headless::Scenario>(
        [] {
          frame::testing::frameOnly();
          decl::FLIGHTS.open();
          fill(decl::FLI, kAddedWhileRunning);
          decl::FLIGHTS.add();
          log::MTMAIN();
        },
        headless::Scenario::Options{.folder = folder_.path()});
    run_->start();
    run_->key("Enter");
    return *run_;
  }

  void writeFiles() {
    decl::FlightsRecord fli{};
    decl::CitiesRecord cit{};
    decl::AirlinesRecord air{};
    store::DataFile flights(decl::FLIGHTS_DECL, &fli), cities(decl::CITIES_DECL, &cit),
        airlines(decl::AIRLINES_DECL, &air);
    for (store::DataFile* f : {&flights, &cities, &airlines}) {
      f->setFolder(folder_.path());
      ASSERT_TRUE(f->create());
      ASSERT_TRUE(f->open());
    }
    for (const Entry& e : kWritten) {
      fill(fli, e);
      ASSERT_TRUE(flights.add());
    }
    for (const auto& [from, to, airline, miles] :
         {std::tuple{"JFK", "LAX", "AA", 2475}, std::tuple{"SFO", "ORD", "UA", 1846}}) {
      cit = {};
      store::assign(cit.CITYPAIR, std::string(from) + to);
      store::assign(cit.FROM, from);
      store::assign(cit.TOO, to);
      store::assign(cit.AIRLINE, airline);
      cit.MILEAGE = miles;
      ASSERT_TRUE(cities.add());
    }
    for (store::DataFile* f : {&flights, &cities, &airlines}) f->close();
  }

  Display display() const {
    Display d{{}, s().cursorRow(), s().cursorCol(), s().cursorVisible()};
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) d.cells.push_back(s().cell(r, c));
    return d;
  }
  headless::Scenario& s() const { return *run_; }

  // The report file's lines (CR LF or LF), and whether one is exactly `line`.
  bool reportHas(const std::string& line) const {
    const std::string text = file("REPORT.TXT");
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string l = text.substr(at, end - at);
      if (!l.empty() && l.back() == '\r') l.pop_back();
      if (l == line) return true;
      at = end + 1;
    }
    return false;
  }

  int savedStdin_ = -1;
};

TEST_F(ReportsRun, EachReportToAFileHasItsTotalsAndTheDisplayComesBack) {
  auto& s = openFixtureLog();
  struct Case {
    int report;
    const char* code;  // typed in the prompt of the reports on one program
    std::vector<std::string> lines;
    std::vector<std::string> absent;
  };
  std::string fullBar;
  for (int i = 0; i < 14; ++i) fullBar += "\u2588";
  const Case cases[] = {
      {1,
       nullptr,
       {"Total Program AA              4,950          500        5,450",
        "Total Program UA              1,846        1,500        3,346",
        "All programs                  6,796        2,000        8,796"},
       {}},
      {2,
       "ua",
       {"03/01/26 A    SFO  ORD        1,846        1,000        2,846 Y",
        "Total Program UA              1,846        1,500        3,346"},
       {"Program AA"}},
      {3,
       nullptr,
       {"02/10/26 A    LAX  JFK        2,475            0        2,475 N",
        "All unposted miles            2,475          500        2,975"},
       {"01/05/26 A    JFK  LAX        2,475          500        2,975 Y"}},
      {4,
       "ua",
       {"01/15/26 H                        0          500          500 N",
        "Total unposted miles of UA        0          500          500"},
       {"02/10/26 A    LAX  JFK        2,475            0        2,475 N"}},
      {5, nullptr, {"JFK  LAX AA           2,475", "SFO  ORD UA           1,846"}, {}},
      // Year by Year: a blank code is every program; the one year fills the bar.
      {6,
       "  ",
       {"Year 2026          4      6,796      2,000      8,796      2,975 " + fullBar,
        "  Program AA       2      4,950        500      5,450      2,475",
        "  Program UA       2      1,846      1,500      3,346        500",
        "All years          4      6,796      2,000      8,796      2,975"},
       {}},
      {6,
       "aa",
       {"Year 2026          2      4,950        500      5,450      2,475 " + fullBar,
        "  Program AA       2      4,950        500      5,450      2,475"},
       {"  Program UA       2      1,846      1,500      3,346        500"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    remove("REPORT.TXT");
    const Display before = display();
    openReportMenu();
    chooseReport(c.report);
    chooseDestination(c.report, 3);
    if (c.code) {
      s.type(c.code);
      s.key("Enter");
    }
    for (const auto& line : c.lines)
      EXPECT_TRUE(reportHas(line)) << line << "\n" << file("REPORT.TXT");
    for (const auto& line : c.absent) EXPECT_FALSE(reportHas(line)) << line;
    EXPECT_TRUE(display() == before) << s.dump();
  }
  EXPECT_EQ(s.terminal().suspends(), 7);
}

}  // namespace
}  // namespace wb::reports
