#include "reports/report_runner.h"

#include <cstring>
#include <string>

#include "reports/control_file.h"
#include "runtime/pc/child.h"
#include "runtime/pc/machine.h"
#include "runtime/screen/screen.h"
#include "runtime/screen/services.h"

namespace wb::reports {
namespace {

// What the run-a-program service answers when the program could not be found or started; for a
// program ended by a signal it answers 128 + the signal's number, as shells do (the report
// writer itself ends with 0, 1 or 2).
constexpr int kNotStarted = -1;
constexpr int kSignalled = 128;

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

// Why a report writer that ran did not end well: the status it gave, or the signal that ended it.
std::string endedText(int status) {
  const std::string name(kReportWriter);
  if (status > kSignalled) {
    const int signal = status - kSignalled;
    return "The report writer " + name + " was ended by signal " + std::to_string(signal) + " (" +
           strsignal(signal) + ")";
  }
  return "The report writer " + name + " ended with status " + std::to_string(status);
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
  if (status == kNotStarted) {
    screen::stop(notStartedText());
  } else if (status != 0) {
    screen::stop(endedText(status));
  }
}

}  // namespace wb::reports
