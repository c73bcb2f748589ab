// The emulated PC that the program runs on: display memory, the BIOS keyboard, the clock, the
// speaker, the printer and child programs, over a terminal backend (a real terminal, or the
// headless one of the tests). Also the runtime's keyboard services (KEYBOARD, ASK, KEYCODE,
// SETKEY, ALERT), the idle and exit procedures and the restart.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/pc/bios_keyboard.h"
#include "runtime/pc/clock.h"
#include "runtime/pc/display.h"

namespace wb::pc {

class Machine;

// A mouse report from the terminal, with its 1-based screen row and column.
struct MouseReport {
  enum class Kind : uint8_t { kPress, kRelease, kMotion };
  enum Button : uint8_t { kLeft = 1, kRight = 2, kMiddle = 4 };
  Kind kind = Kind::kPress;
  uint8_t buttons = 0;  // buttons down after this report
  int row = 1, col = 1;
  bool shift = false;
  friend bool operator==(const MouseReport&, const MouseReport&) = default;
};

// What a terminal gives the PC.
class Backend {
 public:
  virtual ~Backend() = default;
  // Bring the terminal up to date with display memory and the cursor.
  virtual void present(const Display& display) = 0;
  // Deliver what input there is (keyboard words, mouse reports) without waiting.
  virtual void poll(Machine& machine) = 0;
  // Block until input arrives or the time is up, then deliver it.
  virtual void wait(Machine& machine, int64_t maxMicros) = 0;
  virtual void bell() = 0;
  // Hand the terminal to a child program in its normal state, and take it back (repainting all).
  virtual void suspend() = 0;
  virtual void resume() = 0;
};

// The seam between the keyboard buffer and the runtime's key read: the mouse kit installs one to
// feed its queued keystrokes and to rename keys.
class KeyboardHook {
 public:
  virtual ~KeyboardHook() = default;
  // Called when a key is wanted and the buffer is empty: may put one queued word into it.
  virtual void refill(BiosKeyboard& bios) = 0;
  // Every word read from the buffer passes here; nullopt swallows it.
  virtual std::optional<uint16_t> rename(uint16_t keyboardWord) = 0;
};

// Thrown to abandon every active procedure; the machine then runs the named one as its base.
struct Restart {
  std::function<void()> base;
};
// Thrown when the program must end at once (a terminating signal, a closed test).
struct Terminate {
  int status = 1;
};
// The process status of a program ended by an exception that nothing caught (sysexits'
// EX_SOFTWARE).
inline constexpr int kFailureStatus = 70;

class Machine {
 public:
  Machine(Backend& backend, TimeSource& time);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Display& display() { return display_; }
  BiosKeyboard& bios() { return bios_; }
  const Clock& clock() const { return clock_; }
  Backend& backend() { return *backend_; }

  // Runs the main procedure; the exit procedure runs exactly once however it ends. Returns the
  // status for the process.
  int run(const std::function<void()>& mainProcedure);
  void setExit(std::function<void()> procedure) { exit_ = std::move(procedure); }
  [[noreturn]] void restart(std::function<void()> base);
  // From a signal handler or another thread: the program ends at its next wait.
  void requestTerminate(int status) {
    terminateStatus_.store(status);
    terminate_.store(true);
  }

  // Input intake, for backends.
  void typeAhead(uint16_t keyboardWord);
  void mouseReport(const MouseReport& report);
  std::optional<MouseReport> takeMouseReport();
  bool mousePending() const { return !mouse_.empty(); }

  void setKeyboardHook(KeyboardHook* hook) { hook_ = hook; }
  KeyboardHook* keyboardHook() const { return hook_; }

  // KEYBOARD: is a key waiting (after the hook's renaming)?
  bool keyWaiting();
  // The code of the waiting key without reading it; 0 when none is waiting.
  int peekKey();
  // ASK: waits for one key, running the idle procedure meanwhile; returns its key code.
  int ask();
  // The same, giving the keyboard word (the key code follows from it and SETKEY).
  uint16_t askWord();
  // KEYCODE: the code of the last key read.
  int lastKey() const { return lastKey_; }
  uint16_t lastWord() const { return lastWord_; }
  // SETKEY: from now on key code `from` is delivered as `to`; mapping a code to itself undoes it.
  void setKey(int from, int to);
  int mapKey(int code) const;

  // ALERT ranges (at most 16): keys that end an accept.
  bool alert(int first, int last);
  void clearAlerts() { alerts_.clear(); }
  bool isAlerted(int code) const;

  // SETIDLE: runs while a key is awaited.
  void setIdle(std::function<void()> procedure) { idle_ = std::move(procedure); }
  // Blocks for up to one tick, or until input arrives, showing the display first. The idle
  // procedure's loop waits with this, so that waiting costs no CPU.
  void waitTick();
  // Takes in what input has arrived, without waiting; shows the display at most once a tick.
  void pump();

  // BEEP: the terminal bell, at most once per tick.
  void beep();
  int64_t bells() const { return bells_; }

  uint8_t peek(uint32_t address) const { return bios_.peek(address); }
  void poke(uint32_t address, uint8_t value) { bios_.poke(address, value); }

  // RUN: starts a command line and waits for it (see child.h). Returns its exit status, or -1
  // when the program could not be found or started.
  int runCommand(std::string_view commandLine);

 private:
  std::optional<uint16_t> takeWord();
  void moveTypeAhead();
  void checkTerminate() const;

  Backend* backend_;
  Clock clock_;
  Display display_;
  BiosKeyboard bios_;
  KeyboardHook* hook_ = nullptr;
  std::deque<uint16_t> typeAhead_;
  std::deque<MouseReport> mouse_;
  std::optional<uint16_t> peeked_;
  int lastKey_ = 0;
  uint16_t lastWord_ = 0;
  std::map<int, int> keyMap_;
  struct Range {
    int first, last;
  };
  std::vector<Range> alerts_;
  std::function<void()> idle_;
  bool inIdle_ = false;
  std::function<void()> exit_;
  bool exitRan_ = false;
  std::atomic<bool> terminate_{false};
  std::atomic<int> terminateStatus_{1};
  int64_t lastBellTick_ = -1;
  int64_t lastPresentTick_ = -1;
  int64_t bells_ = 0;
};

// The machine the program runs on; set while a Machine exists.
Machine& machine();
bool hasMachine();

}  // namespace wb::pc
