// The runtime's services over the machine: the key read with its renaming (KEYBOARD, ASK,
// KEYCODE, SETKEY, ALERT), the idle procedure (SETIDLE), and the program's run with its exit
// procedure and restart.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "runtime/pc/machine.h"

namespace wb::pc {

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

// Thrown to abandon every active procedure; the run then goes on with the named one as its base.
struct Restart {
  std::function<void()> base;
};

// The process status of a program that could not go on: a stop box ended it, or an exception
// that nothing caught (sysexits' EX_SOFTWARE).
inline constexpr int kFailureStatus = 70;

class Runtime {
 public:
  explicit Runtime(Machine& machine);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Machine& machine() { return *machine_; }

  // Runs the main procedure; the exit procedure runs exactly once however it ends. Returns the
  // status for the process.
  int run(const std::function<void()>& mainProcedure);
  void setExit(std::function<void()> procedure) { exit_ = std::move(procedure); }
  [[noreturn]] void restart(std::function<void()> base);
  // The status of a run that ends by its base procedure returning (0 unless set): a program
  // that ends because it cannot go on sets kFailureStatus before its restart.
  void setEndStatus(int status) { endStatus_ = status; }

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
  // The machine's wait for up to one tick, which returns at once while a key is waiting. The
  // idle procedure's loop waits with this, so that waiting costs no CPU.
  void waitTick();

 private:
  std::optional<uint16_t> takeWord();

  Machine* machine_;
  KeyboardHook* hook_ = nullptr;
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
  int endStatus_ = 0;
};

// The runtime the program runs on; set while a Runtime exists.
Runtime& runtime();
bool hasRuntime();

}  // namespace wb::pc
