// The scenario driver: starts a program's procedures on the headless terminal in a folder of
// their own, types keys, clicks, moves the clock, and reads back the screen, the bells and the
// files. Each action returns once the program waits for a key again (or has ended).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "runtime/headless/headless_terminal.h"
#include "runtime/pc/clock.h"
#include "runtime/pc/machine.h"
#include "runtime/pc/runtime.h"

namespace wb::headless {

class Scenario {
 public:
  struct Options {
    // Empty: a new temporary folder, removed afterwards.
    std::filesystem::path folder;
    // 13 December 2026, 09:00.
    pc::LocalTime start{0, 9LL * 3600 * 1'000'000};
  };

  explicit Scenario(std::function<void()> program);
  Scenario(std::function<void()> program, Options options);
  // Ends a program that is still running (at its next wait; its exit procedure runs) and leaves
  // the folder.
  ~Scenario();
  Scenario(const Scenario&) = delete;
  Scenario& operator=(const Scenario&) = delete;

  // Runs the program in the folder until it first waits for a key.
  void start();

  // Keys by name: "Enter", "F9", "Ctrl-T", "Shift-Tab", "Alt-X", "a" (see pc::wordByName).
  void key(std::string_view name);
  // Each character as typed; text is in code page 437.
  void type(std::string_view text);
  void word(uint16_t keyboardWord);

  // The mouse, at 1-based screen rows and columns.
  void click(int row, int col, bool shift = false);  // left press and release
  void rightClick(int row, int col);
  void bothClick(int row, int col);
  void press(int row, int col, uint8_t buttons = pc::MouseReport::kLeft, bool shift = false);
  void moveTo(int row, int col, uint8_t buttons = pc::MouseReport::kLeft);
  void release(int row, int col);
  void drag(int fromRow, int fromCol, int toRow, int toCol);

  // The clock; the program sees the new time at its next wait.
  void advanceTicks(int64_t ticks);
  void advanceMillis(int64_t millis);
  // Lets the program run until it waits again, without input.
  void settle();

  // Reading back (while the program waits).
  std::string row(int r) const;  // 80 characters, code page 437
  std::string text(int r, int c, int length) const;
  pc::Cell cell(int r, int c) const;
  uint8_t attr(int r, int c) const { return cell(r, c).attr; }
  int cursorRow() const;
  int cursorCol() const;
  bool cursorVisible() const;
  int64_t bells() const { return terminal_.bells(); }
  // The whole screen as UTF-8 lines, for failure messages.
  std::string dump() const;

  bool finished() const { return terminal_.finished(); }
  int exitStatus() const { return status_; }
  const std::filesystem::path& folder() const { return folder_; }
  pc::Machine& machine() { return *machine_; }
  pc::Runtime& runtime() { return *runtime_; }
  pc::ManualTimeSource& time() { return time_; }
  HeadlessTerminal& terminal() { return terminal_; }

 private:
  void send(HeadlessTerminal::Input input);

  std::function<void()> program_;
  std::filesystem::path folder_;
  std::filesystem::path previousFolder_;
  bool ownsFolder_ = false;
  pc::ManualTimeSource time_;
  HeadlessTerminal terminal_;
  std::unique_ptr<pc::Machine> machine_;
  std::unique_ptr<pc::Runtime> runtime_;
  std::thread thread_;
  int status_ = -1;
};

}  // namespace wb::headless
