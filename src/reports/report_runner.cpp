#include "reports/report_runner.h"

#include <string>

#include "reports/control_file.h"
#include "runtime/pc/child.h"
#include "runtime/pc/machine.h"
#include "runtime/screen/screen.h"
#include "runtime/screen/services.h"

namespace wb::reports {
namespace {

// What the run-a-program service answers when the program could not be found or started.
constexpr int kNotStarted = -1;

constexpr uint8_t kLightGreyOnBlack = 0x07;
// The whole display, blank: it saves what was shown and brings it back when it closes.
const screen::ScreenDef kClearingWindow{.rows = pc::Display::kRows,
                                        .cols = pc::Display::kCols,
                                        .at = screen::Position{1, 1},
                                        .attr = kLightGreyOnBlack};

std::string commandLine() {
  return std::string(kReportWriter) + " A=" + std::string(kControlFile);
}

std::string notStartedText() {
  const std::string name(kReportWriter);
  if (!pc::findProgram(name)) {
    return "The report writer " + name + " was not found beside the program or on PATH";
  }
  return "The report writer " + name + " could not be started";
}

}  // namespace

void RMANUP() {
  pc::Display& d = pc::machine().display();
  // The window brings back the cells and the cursor's place; the cursor's shape is kept here.
  const pc::CursorShape shape = d.cursorShape();
  screen::Screen clearing(kClearingWindow);
  screen::cursorAt(pc::Display::kRows, 1);  // the bottom line
  const int status = pc::machine().runCommand(commandLine());
  clearing.close();
  d.setCursorShape(shape);
  if (status == kNotStarted) screen::stop(notStartedText());
}

}  // namespace wb::reports
