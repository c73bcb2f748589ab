// Handing the terminal to the report writer: the command line, the display after it, and the
// two ways a report cannot run (no control file written, no report writer found).
#include "reports/report_runner.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "reports/report_starters.h"
#include "reports_fixture.h"
#include "runtime/screen/screen.h"
#include "runtime/screen/services.h"

namespace wb::reports {
namespace {

struct Shown {
  pc::Region cells;
  int row, col;
  bool on;
  pc::CursorShape shape;
  bool operator==(const Shown& o) const {
    return cells.cells == o.cells.cells && row == o.row && col == o.col && on == o.on &&
           shape == o.shape;
  }
};
Shown shown() {
  const pc::Display& d = pc::machine().display();
  return {d.save(1, 1, 25, 80), d.cursorRow(), d.cursorCol(), d.cursorVisible(), d.cursorShape()};
}

constexpr screen::Text kTexts[] = {{3, 4, "Something to keep", uint8_t{0x1E}}};
const screen::ScreenDef kDrawn{
    .rows = 10, .cols = 40, .at = screen::Position{5, 20}, .attr = 0x4F, .texts = kTexts};

class ReportRunner : public testing::ReportsTest {
 protected:
  // Runs RMANUP over a window with a block cursor in it, then waits for a key.
  headless::Scenario& runOverAWindow() {
    run_ = std::make_unique<headless::Scenario>(
        [this] {
          frame::testing::frameOnly();
          screen::Screen window(kDrawn);
          screen::cursorAt(9, 30, pc::CursorShape::kBlock);
          before = shown();
          RMANUP();
          after = shown();
          pc::runtime().ask();
        },
        headless::Scenario::Options{.folder = folder_.path()});
    run_->start();
    return *run_;
  }

  Shown before{}, after{};
};

TEST_F(ReportRunner, RunsTheReportWriterByNameAndRestoresTheDisplayExactly) {
  standIn();
  auto& s = runOverAWindow();
  // Found on PATH although named in capitals; its only argument is the control file's.
  EXPECT_EQ(file("ARGS.TXT"), "A=SPECS.ARF\n");
  EXPECT_EQ(s.terminal().suspends(), 1);
  EXPECT_TRUE(after == before);
  EXPECT_EQ(s.text(7, 23, 17), "Something to keep");
}

TEST_F(ReportRunner, AReportWriterNotFoundIsToldInTheStopBox) {
  auto& s = runOverAWindow();
  EXPECT_TRUE(shows("'The report writer TABLIX was not found beside the program or on PATH'"))
      << s.dump();
  EXPECT_TRUE(shows("Press Esc to quit program, Enter to continue"));
  s.key("Enter");
  EXPECT_TRUE(after == before);
  EXPECT_FALSE(s.finished());
}

// A report writer that fails or is killed is told with its status or signal; the display comes
// back after the stop box.
TEST_F(ReportRunner, AReportWriterThatEndsBadlyIsToldInTheStopBox) {
  const std::pair<std::string, std::string> cases[] = {
      {"exit 3\n", "'The report writer TABLIX ended with status 3'"},
      {"kill -KILL $$\n", "'The report writer TABLIX was ended by signal 9 (Killed)'"},
  };
  for (const auto& [ending, told] : cases) {
    SCOPED_TRACE(ending);
    standIn(ending);
    auto& s = runOverAWindow();
    EXPECT_TRUE(shows(told)) << s.dump();
    s.key("Enter");
    EXPECT_TRUE(after == before);
    EXPECT_FALSE(s.finished());
    run_.reset();
  }
}

// A control file that cannot be written is told, and the report writer is not started on an
// older one; the user is back on the log.
TEST_F(ReportRunner, AControlFileNotWrittenIsToldAndNoReportRuns) {
  standIn();
  std::filesystem::create_directory(std::filesystem::path(folder_.path()) / "SPECS.ARF");
  auto& s = openLog();
  openReportMenu();
  chooseReport(1);
  chooseDestination(1, 1);
  EXPECT_TRUE(shows("Cannot write SPECS.ARF: is a folder")) << s.dump();
  EXPECT_FALSE(exists("ARGS.TXT"));
  EXPECT_EQ(s.terminal().suspends(), 0);
  s.key("Enter");
  EXPECT_FALSE(shows("Cannot write SPECS.ARF"));
  EXPECT_EQ(s.text(4, 13, 5), "Delta");
  EXPECT_FALSE(reportMenuShown());
  EXPECT_FALSE(s.finished());
}

}  // namespace
}  // namespace wb::reports
