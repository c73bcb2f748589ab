// A terminal without a screen, for tests: the program runs on its own thread and hands control
// to the test thread whenever it waits for input, so that only one of the two runs at a time.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <variant>

#include "runtime/pc/machine.h"

namespace wb::headless {

class HeadlessTerminal : public pc::Backend {
 public:
  using Input = std::variant<uint16_t, pc::MouseReport>;

  // Test thread: input waits here until the program next looks for it.
  void send(Input input);
  // Test thread: lets the program run until it waits with nothing left to read, or ends.
  void settle();
  // Program thread: waits for its first turn before the program starts.
  void begin();
  // Program thread: the program has ended (normally or not).
  void finish(std::exception_ptr failure);
  // Test thread: the program ends at its next wait.
  void abandon();

  bool finished() const;
  int64_t bells() const { return bells_; }
  int suspends() const { return suspends_; }
  int64_t waits() const { return waits_; }

  void present(const pc::Display&) override {}
  void poll(pc::Machine& machine) override;
  void wait(pc::Machine& machine, int64_t maxMicros) override;
  void bell() override { ++bells_; }
  void suspend() override { ++suspends_; }
  void resume() override {}

 private:
  void deliver(pc::Machine& machine);  // with the lock held

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Input> inbox_;
  bool programTurn_ = false;
  bool finished_ = false;
  bool abandoned_ = false;
  std::exception_ptr failure_;
  int64_t bells_ = 0;
  int64_t waits_ = 0;
  int suspends_ = 0;
};

}  // namespace wb::headless
