#include "runtime/term/terminal_backend.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "runtime/pc/keys.h"
#include "runtime/term/signals.h"

namespace wb::term {
namespace {

// The terminal modes the program runs in, one a line.
constexpr std::string_view kSetup =
    "\x1b[?1049h"  // the alternate screen: the shell's screen comes back on exit
    "\x1b="        // the application keypad: keypad * - + and Enter are told from the main keys
    "\x1b[?7l"     // no auto-wrap: the writer places every cell, the last column included
    "\x1b[20l"     // line feed without carriage return: the writer moves down with it
    "\x1b[?1000h"  // mouse reports of presses and releases
    "\x1b[?1002h"  // ... and of movement with a button held (drags)
    "\x1b[?1006h"  // ... in SGR form, with no column limit and telling which button came up
    "\x1b[?2004h"  // bracketed paste: control characters in pasted text are not taken for keys
    "\x1b[?1004h"  // focus reports: leaving the window lets go of the modifier keys held
    "\x1b[>4;2m"   // xterm's modified keys: Ctrl and Alt with any key are reported
    "\x1b[?u";     // the query for the kitty keyboard protocol, whose answer turns that on
// Kitty keyboard flags: disambiguate (1), event types (2) for the Alt tap, all keys as escape
// codes (8) so that modifier keys and the keypad report, with their text (16).
constexpr std::string_view kKittyPush = "\x1b[>27u";
constexpr std::string_view kKittyPop = "\x1b[<u";
// The modes of kSetup undone in reverse order, with the colours and the cursor back.
constexpr std::string_view kRestore =
    "\x1b[>4m"     // modified keys off
    "\x1b[?1004l"  // focus reports off
    "\x1b[?2004l"  // bracketed paste off
    "\x1b[?1006l"  // SGR mouse reports off
    "\x1b[?1002l"  // drag reports off
    "\x1b[?1000l"  // mouse reports off
    "\x1b[0m"      // the default colours
    "\x1b[?25h"    // the cursor shown
    "\x1b[?7h"     // auto-wrap on
    "\x1b>"        // the numeric keypad
    "\x1b[?1049l"  // the shell's screen back
    "\x1b[?25h";   // the cursor shown on that screen too

// How long the line must stay quiet, once the reports are off, before the terminal is given
// back: a report sent before the terminal read "reports off" arrives within that.
constexpr int kInputSettleMillis = 20;

constexpr uint8_t kModifierBits =
    pc::flag::kLeftShift | pc::flag::kRightShift | pc::flag::kCtrl | pc::flag::kAlt;
// More than this per poll waits for the next one, so a flood cannot starve the screen.
constexpr size_t kReadLimit = 1 << 16;

// Breaks the message at blanks to the width there is (auto-wrap is off).
std::string wrapMessage(std::string_view text, int width) {
  std::string out, line;
  size_t start = 0;
  while (start <= text.size()) {
    size_t blank = text.find(' ', start);
    if (blank == std::string_view::npos) blank = text.size();
    const std::string_view word = text.substr(start, blank - start);
    if (line.empty()) {
      line = word;
    } else if (static_cast<int>(line.size() + 1 + word.size()) <= width) {
      line += ' ';
      line += word;
    } else {
      out += line + "\r\n";
      line = word;
    }
    start = blank + 1;
  }
  return out + line;
}

}  // namespace

TerminalBackend::TerminalBackend(Tty& tty, TerminalOptions options)
    : tty_(tty), options_(std::move(options)), writer_(options_.colorMode, options_.cursorStyle) {}

TerminalBackend::~TerminalBackend() {
  stop();
}

std::string TerminalBackend::setupSequence() {
  return std::string(kSetup);
}

std::string TerminalBackend::restoreSequence() const {
  std::string s;
  if (kitty_) s += kKittyPop;
  s += cursorResetSequence(options_.cursorStyle);  // the terminal's own shape
  s += kRestore;
  return s;
}

void TerminalBackend::publishRestore() {
  SignalHandlers::publishRestore(tty_.savedMode(), active_ ? restoreSequence() : std::string());
}

bool TerminalBackend::start() {
  if (active_) return true;
  if (!tty_.makeRaw()) return false;
  active_ = true;
  takeTerminal();
  return !lost_;
}

void TerminalBackend::takeTerminal() {
  write(kSetup);
  if (kitty_) write(kKittyPush);
  publishRestore();
  writer_.invalidate();
  decoder_.reset();
  checkSize();
}

void TerminalBackend::giveTerminalBack() {
  write(restoreSequence());
  tty_.discardInput(kInputSettleMillis);
  tty_.restoreMode();
}

void TerminalBackend::stop() {
  if (!active_) return;
  if (!suspended_) giveTerminalBack();
  active_ = false;
  suspended_ = false;
  SignalHandlers::setSuspended(false);
  publishRestore();
}

void TerminalBackend::suspend() {
  if (!active_ || suspended_) return;
  giveTerminalBack();
  write(emptyScreenSequence());
  suspended_ = true;
  SignalHandlers::setSuspended(true);
}

std::string TerminalBackend::emptyScreenSequence() const {
  int cols = 0, rows = 0;
  if (!tty_.size(cols, rows) || rows <= 0) rows = pc::Display::kRows;
  // From the bottom line, a line feed for every line scrolls the shell's lines up into the
  // terminal's history, where they stay, rather than erasing them.
  return "\x1b[" + std::to_string(rows) + ";1H" + std::string(static_cast<size_t>(rows), '\n');
}

void TerminalBackend::resume() {
  if (!active_ || !suspended_) return;
  SignalHandlers::setSuspended(false);
  suspended_ = false;
  tty_.makeRaw();
  takeTerminal();
}

void TerminalBackend::write(std::string_view bytes) {
  if (lost_ || bytes.empty()) return;
  if (!tty_.writeAll(bytes)) lost_ = true;
}

int64_t TerminalBackend::microsSince(Clock::time_point t, Clock::time_point now) const {
  return std::chrono::duration_cast<std::chrono::microseconds>(now - t).count();
}

void TerminalBackend::checkSize() {
  resizePending_ = false;
  int cols = 0, rows = 0;
  const bool known = tty_.size(cols, rows);
  const bool small = known && (cols < pc::Display::kCols || rows < pc::Display::kRows);
  if (small) {
    // One line when it fits, else the need and the size found on lines of their own.
    const std::string need = options_.programName + " needs a terminal of at least 80 x 25;";
    const std::string found = "this one is " + std::to_string(cols) + " x " + std::to_string(rows);
    const std::string message = static_cast<int>(need.size() + 1 + found.size()) <= cols
                                    ? need + " " + found
                                    : wrapMessage(need, cols) + "\r\n" + wrapMessage(found, cols);
    write("\x1b[0m\x1b[H\x1b[2J\x1b[?25l" + message);
  }
  // Terminals may reflow or clear on a resize: draw everything again.
  tooSmall_ = small;
  writer_.invalidate();
}

void TerminalBackend::resized() {
  resizePending_ = true;
  resizeAt_ = Clock::now();
}

void TerminalBackend::present(const pc::Display& display) {
  if (!active_ || suspended_ || lost_) return;
  if (resizePending_) {
    if (microsSince(resizeAt_, Clock::now()) < options_.resizeSettleMicros) return;
    checkSize();
  }
  if (tooSmall_) return;
  out_.clear();
  writer_.render(display, out_);
  write(out_);
}

void TerminalBackend::bell() {
  if (active_ && !suspended_) write("\a");
}

void TerminalBackend::poll(pc::Machine& machine) {
  service(machine, 0);
}

void TerminalBackend::wait(pc::Machine& machine, int64_t maxMicros) {
  int64_t timeout = std::max<int64_t>(maxMicros, 0);
  const auto now = Clock::now();
  if (decoder_.waitingForTimeout()) {
    timeout = std::min(
        timeout, std::max<int64_t>(options_.escapeDelayMicros - microsSince(lastByteAt_, now), 0));
  }
  if (resizePending_) {
    timeout = std::min(
        timeout, std::max<int64_t>(options_.resizeSettleMicros - microsSince(resizeAt_, now), 0));
  }
  service(machine, timeout);
}

void TerminalBackend::service(pc::Machine& machine, int64_t timeoutMicros) {
  if (!active_ || suspended_) return;
  pollfd fds[2] = {{tty_.fd(), POLLIN, 0}, {SignalHandlers::wakeFd(), POLLIN, 0}};
  const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
  const timespec limit{static_cast<time_t>(timeoutMicros / 1'000'000),
                       static_cast<long>(timeoutMicros % 1'000'000) * 1000};
  const int ready = ::ppoll(fds, count, &limit, nullptr);
  const auto now = Clock::now();
  if (ready > 0) {
    if (count == 2 && (fds[1].revents & POLLIN)) {
      const auto pending = SignalHandlers::take();
      if (pending.continued) {
        tty_.makeRaw();
        takeTerminal();
      }
      if (pending.resized) resized();
    }
    if (fds[0].revents & POLLIN) readInput(now);
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) lost_ = true;
  }
  if (decoder_.waitingForTimeout() && microsSince(lastByteAt_, now) >= options_.escapeDelayMicros) {
    decoder_.timeout(events_);
  }
  // Input is judged by the size the terminal has now, not by the one last drawn.
  if (resizePending_ && microsSince(resizeAt_, now) >= options_.resizeSettleMicros) checkSize();
  deliver(machine);
  if (lost_) machine.requestTerminate(1);
}

void TerminalBackend::readInput(Clock::time_point now) {
  char buffer[4096];
  size_t total = 0;
  while (total < kReadLimit) {
    const ssize_t n = tty_.readSome(buffer, sizeof buffer);
    if (n < 0) {
      lost_ = true;
      break;
    }
    if (n == 0) break;
    total += static_cast<size_t>(n);
    lastByteAt_ = now;
    decoder_.feed(std::string_view(buffer, static_cast<size_t>(n)), events_);
  }
}

void TerminalBackend::setModifiers(pc::Machine& machine, uint8_t bits) {
  auto& bios = machine.bios();
  bios.setFlags(static_cast<uint8_t>((bios.flags() & ~kModifierBits) | (bits & kModifierBits)));
}

// While the notice about the size shows, the screen is not there to be acted on: keys, clicks
// and lock keys typed then are dropped. The terminal's own answers and states still count.
bool TerminalBackend::isUserInput(const InputEvent& e) {
  using Kind = InputEvent::Kind;
  switch (e.kind) {
    case Kind::kKey:
    case Kind::kKeypad:
    case Kind::kMouse:
    case Kind::kReject:
    case Kind::kAltTap:
    case Kind::kLockKey:
    case Kind::kWheel:
      return true;
    case Kind::kModifiers:
    case Kind::kFocusOut:
    case Kind::kKittyFlags:
      return false;
  }
  return false;
}

void TerminalBackend::deliver(pc::Machine& machine) {
  using Kind = InputEvent::Kind;
  for (size_t i = 0; i < events_.size(); ++i) {
    const InputEvent& e = events_[i];
    if (e.modsKnown) setModifiers(machine, e.mods);
    if (tooSmall_ && isUserInput(e)) continue;
    switch (e.kind) {
      case Kind::kKey:
        machine.typeAhead(e.word);
        break;
      case Kind::kKeypad:
        // The keypad gives digits or movement by the PC's own NumLock, which programs set.
        machine.typeAhead((machine.bios().flags() & pc::flag::kNumLock) ? e.word
                                                                        : e.numLockOffWord);
        break;
      case Kind::kMouse: {
        // A flood of drag reports is worth only its latest position.
        const bool superseded = e.mouse.kind == pc::MouseReport::Kind::kMotion &&
                                i + 1 < events_.size() && events_[i + 1].kind == Kind::kMouse &&
                                events_[i + 1].mouse.kind == pc::MouseReport::Kind::kMotion &&
                                events_[i + 1].mouse.buttons == e.mouse.buttons;
        if (!superseded) machine.mouseReport(e.mouse);
        break;
      }
      case Kind::kReject:
        machine.beep();
        break;
      case Kind::kAltTap:
        if (altTap_) altTap_(machine);
        break;
      case Kind::kWheel:
        if (wheel_) wheel_(machine, e.wheel);
        break;
      case Kind::kModifiers:
        break;
      case Kind::kLockKey:
        machine.bios().setFlags(static_cast<uint8_t>(machine.bios().flags() ^ e.lock));
        break;
      case Kind::kFocusOut:
        setModifiers(machine, 0);
        break;
      case Kind::kKittyFlags:
        if (!kitty_) {
          kitty_ = true;
          write(kKittyPush);
          publishRestore();
        }
        break;
    }
  }
  events_.clear();
}

}  // namespace wb::term
