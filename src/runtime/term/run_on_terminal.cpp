/*
 * Runs a program on a PC emulated inside the controlling terminal. It opens the tty, picks the
 * colour mode and cursor style from COLORTERM and TERM, lets the caller adjust the backend, then
 * builds the machine and runtime on the system clock and installs the signal handlers before raw
 * mode is switched on. The program runs inside a try block, so the backend is always stopped
 * before the process status is returned.
 */
#include "runtime/term/run_on_terminal.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "runtime/pc/clock.h"
#include "runtime/pc/runtime.h"
#include "runtime/term/signals.h"

namespace wb::term {

int runOnTerminal(std::string_view programName, const std::function<void()>& program,
                  const std::function<void(TerminalBackend&)>& configure) {
  const std::string name(programName);
  if (!requireTerminal(name)) return 1;
  std::string error;
  auto tty = Tty::openControlling(error);
  if (!tty) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
    return 1;
  }
  TerminalOptions options;
  options.programName = name;
  options.colorMode = colorModeFor(std::getenv("COLORTERM"));
  options.cursorStyle = cursorStyleFor(std::getenv("TERM"));
  TerminalBackend backend(*tty, options);
  if (configure) configure(backend);
  pc::SystemTimeSource time;
  pc::Machine machine(backend, time);
  pc::Runtime runtime(machine);
  SignalHandlers signals(machine, tty->fd());
  // Returning here destroys the objects above in reverse order, which also removes the signal
  // handlers.
  if (!backend.start()) {
    std::fprintf(stderr, "%s: the terminal cannot be switched to raw mode\n", name.c_str());
    return 1;
  }
  // Stays kFailureStatus when run throws, because the assignment never happens.
  int status = pc::kFailureStatus;
  std::string failure;
  try {
    status = runtime.run(program);
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "unexpected error";
  }
  // Stopping comes before the failure message, so the message is written after the backend hands
  // the terminal back.
  backend.stop();
  if (!failure.empty()) std::fprintf(stderr, "%s: %s\n", name.c_str(), failure.c_str());
  return status;
}

}  // namespace wb::term
