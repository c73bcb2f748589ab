// The emulated PC that the program runs on: display memory, the BIOS keyboard, the clock, the
// speaker, the printer and child programs, over a terminal backend (a real terminal, or the
// headless one of the tests). The runtime's services over it are in runtime.h.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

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

// Thrown when the program must end at once (a terminating signal, a closed test).
struct Terminate {
  int status = 1;
};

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

  // From a signal handler or another thread: the program ends at its next wait.
  void requestTerminate(int status) {
    terminateStatus_.store(status);
    terminate_.store(true);
  }
  // Throws Terminate when the end was requested.
  void checkTerminate() const;

  // Input intake, for backends.
  void typeAhead(uint16_t keyboardWord);
  void mouseReport(const MouseReport& report);
  std::optional<MouseReport> takeMouseReport();
  bool mousePending() const { return !mouse_.empty(); }
  // Moves type-ahead into the BIOS buffer as far as it has room.
  void takeTypeAhead();

  // Blocks for up to one tick, or until input arrives, showing the display first; returns at
  // once when the BIOS buffer holds a key.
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
  Backend* backend_;
  Clock clock_;
  Display display_;
  BiosKeyboard bios_;
  std::deque<uint16_t> typeAhead_;
  std::deque<MouseReport> mouse_;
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
