/*
 * Keeps the screen state that outlives any one screen in a single Services object, built on first
 * use and shared by every function here: the SETCOLOR override, the stack of open screens, the
 * insert flag and the installed stop and refusal callbacks. Screens push themselves when they open
 * and pop themselves when they close, and currentScreen reads the top of that stack. stopBox draws
 * a framed box over the saved display, reads keys with the keyboard hook removed and puts
 * everything back on each way out. stop and stopFatal use it and, to end the program, set the
 * failure status before running the quit procedure.
 */
#include "runtime/screen/services.h"

#include <algorithm>
#include <vector>

#include "runtime/pc/keys.h"
#include "runtime/pc/machine.h"
#include "runtime/pc/runtime.h"

namespace wb::screen {
namespace {

// The runtime's screen state for the run of the program.
struct Services {
  // None means SHOW and blanking use each screen's own colour.
  std::optional<uint8_t> override;
  std::vector<Screen*> screens;
  bool insert = false;
  std::function<void()> stopQuit;
  std::function<void(Screen&, std::string_view)> refusalNotice;
};

Services& services() {
  static Services s;
  return s;
}

constexpr uint8_t kStopAttr = 0x4F;  // white on red
constexpr std::string_view kStopPrompt = "Press Esc to quit program, Enter to continue";

// Splits text into lines of at most width characters, at blanks where it can.
std::vector<std::string> wrap(std::string_view text, size_t width) {
  // Example with width 5: "ab cd ef" is cut at the blank at index 5, giving "ab cd" and then "ef"
  // once the leading blank is dropped.
  std::vector<std::string> lines;
  while (text.size() > width) {
    size_t cut = text.rfind(' ', width);
    // With no blank in reach, or only a blank at index 0, the line is cut hard at width; a cut of
    // 0 would take nothing and never shorten the text.
    if (cut == std::string_view::npos || cut == 0) cut = width;
    lines.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  lines.emplace_back(text);
  return lines;
}

}  // namespace

void setColor(uint8_t attr) {
  services().override = attr;
}
void setColor() {
  services().override.reset();
}
std::optional<uint8_t> colorOverride() {
  return services().override;
}

Screen* currentScreen() {
  auto& s = services().screens;
  // The last screen pushed and not yet popped.
  return s.empty() ? nullptr : s.back();
}

void detail::pushScreen(Screen* screen) {
  services().screens.push_back(screen);
}
void detail::popScreen(Screen* screen) {
  auto& s = services().screens;
  // Removes every entry for the screen, so screens may close in any order, not only the last one
  // opened.
  s.erase(std::remove(s.begin(), s.end(), screen), s.end());
}

void cursorAt(int row, int col, pc::CursorShape shape) {
  auto& d = pc::machine().display();
  d.setCursor(row, col);
  d.setCursorShape(shape);
  d.showCursor(true);
}

void cursorOff() {
  pc::machine().display().showCursor(false);
}

void beep() {
  pc::machine().beep();
}

std::string center(std::string_view text, int width) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (width <= 0) return {};
  const auto w = static_cast<size_t>(width);
  if (text.size() >= w) return std::string(text.substr(0, w));
  // Example: "abc" in width 10 gives (10 - 3 + 1) / 2 = 4 blanks before it and 3 after it.
  const size_t front = (w - text.size() + 1) / 2;
  std::string out(front, ' ');
  out += text;
  out.resize(w, ' ');
  return out;
}

bool insertMode() {
  return services().insert;
}
void setInsertMode(bool on) {
  services().insert = on;
}

void putMapped(int row, int col, std::string_view text, uint8_t attr) {
  pc::machine().display().paint(row, col, text, attr);
}

StopAnswer stopBox(std::string_view message) {
  auto& m = pc::machine();
  auto& d = m.display();
  const std::string quoted = "'" + std::string(message) + "'";
  // Inner width is the widest wrapped line or the prompt; 6 more columns hold the frame and two
  // blanks on each side. Rows are the frame, a blank, the lines, a blank, the prompt, a blank and
  // the frame, so one line gives 7.
  const auto lines = wrap(quoted, 72);
  size_t inner = kStopPrompt.size();
  for (const auto& l : lines) inner = std::max(inner, l.size());
  const int cols = static_cast<int>(inner) + 6;
  const int rows = static_cast<int>(lines.size()) + 6;
  const int top = (pc::Display::kRows - rows) / 2 + 1;
  const int left = (pc::Display::kCols - cols) / 2 + 1;

  // Saved before any drawing so that restore can put back exactly what the box covers.
  const pc::Region beneath = d.save(top, left, rows, cols);
  const int cursorRow = d.cursorRow(), cursorCol = d.cursorCol();
  const bool cursorOn = d.cursorVisible();
  d.showCursor(false);
  for (int r = 0; r < rows; ++r) {
    std::string line(static_cast<size_t>(cols), ' ');
    if (r == 0 || r == rows - 1) {
      std::fill(line.begin() + 1, line.end() - 1, '\xCD');
      line.front() = r == 0 ? '\xC9' : '\xC8';
      line.back() = r == 0 ? '\xBB' : '\xBC';
    } else {
      line.front() = line.back() = '\xBA';
    }
    putMapped(top + r, left, line, kStopAttr);
  }
  for (size_t k = 0; k < lines.size(); ++k) {
    putMapped(top + 2 + static_cast<int>(k), left + 3, center(lines[k], static_cast<int>(inner)),
              kStopAttr);
  }
  putMapped(top + rows - 3, left + 3, center(kStopPrompt, static_cast<int>(inner)), kStopAttr);

  // The box reads the keys as typed: a keyboard hook that renames keys (Ctrl-Q to a word) must
  // not hide its answers from it.
  pc::Runtime& rt = pc::runtime();
  pc::KeyboardHook* const hook = rt.keyboardHook();
  rt.setKeyboardHook(nullptr);
  // Run on the normal return and when reading a key throws, so neither path leaves the box, a
  // missing hook or a hidden cursor behind.
  auto restore = [&] {
    rt.setKeyboardHook(hook);
    d.restore(beneath);
    d.setCursor(cursorRow, cursorCol);
    d.showCursor(cursorOn);
  };
  StopAnswer answer;
  try {
    for (;;) {
      const int key = rt.ask();
      if (key == pc::key::kEsc || key == pc::key::kCtrlEsc || key == pc::key::kCtrlLetter + 'Q') {
        answer = StopAnswer::kQuit;
        break;
      }
      if (key == pc::key::kEnter || key == pc::key::kCtrlEnter) {
        answer = StopAnswer::kGoOn;
        break;
      }
      // Any other key beeps, and the box keeps waiting.
      m.beep();
    }
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return answer;
}

void setRefusalNotice(std::function<void(Screen&, std::string_view why)> notice) {
  services().refusalNotice = std::move(notice);
}

void noticeRefusal(Screen& screen, std::string_view why) {
  // Runs only when a notice is installed and there is a reason to give.
  if (services().refusalNotice && !why.empty()) services().refusalNotice(screen, why);
}

void setStopQuit(std::function<void()> quit) {
  services().stopQuit = std::move(quit);
}

namespace {

// The status is set first, so it holds however the program ends. If no quit procedure is
// installed, or it returns, the restart at an empty procedure ends the run.
[[noreturn]] void endAfterStop() {
  pc::runtime().setEndStatus(pc::kFailureStatus);
  if (services().stopQuit) services().stopQuit();
  pc::runtime().restart([] {});
}

}  // namespace

void stop(std::string_view message) {
  // Returns to the caller only when the answer is Enter or Ctrl-Enter.
  if (stopBox(message) == StopAnswer::kGoOn) return;
  endAfterStop();
}

void stopFatal(std::string_view message) {
  // The answer is ignored: both answers end the program.
  stopBox(message);
  endAfterStop();
}

}  // namespace wb::screen
