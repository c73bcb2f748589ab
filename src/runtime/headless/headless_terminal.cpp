/*
 * Lets the program thread and the test thread take turns under one mutex and condition variable.
 * programTurn_ says whose turn it is; settle hands the turn to the program and blocks until wait
 * or finish hands it back. Input from send waits in inbox_ until poll or wait delivers it.
 */
#include "runtime/headless/headless_terminal.h"

#include "runtime/pc/keys.h"

namespace wb::headless {

void HeadlessTerminal::send(Input input) {
  std::lock_guard lock(mutex_);
  inbox_.push_back(input);
}

void HeadlessTerminal::deliver(pc::Machine& machine) {
  while (!inbox_.empty()) {
    const Input input = inbox_.front();
    inbox_.pop_front();
    if (const auto* word = std::get_if<uint16_t>(&input)) {
      machine.typeAhead(*word);
    } else {
      const auto& report = std::get<pc::MouseReport>(input);
      // A mouse report carries its own shift state, so the BIOS left-shift flag is reset from it
      // first.
      uint8_t flags = machine.bios().flags() & ~pc::flag::kLeftShift;
      if (report.shift) flags |= pc::flag::kLeftShift;
      machine.bios().setFlags(flags);
      machine.mouseReport(report);
    }
  }
}

void HeadlessTerminal::poll(pc::Machine& machine) {
  std::lock_guard lock(mutex_);
  if (abandoned_) throw pc::Terminate{130};
  deliver(machine);
}

// maxMicros is not used: the wait lasts until settle gives the turn back.
void HeadlessTerminal::wait(pc::Machine& machine, int64_t) {
  std::unique_lock lock(mutex_);
  ++waits_;
  if (abandoned_) throw pc::Terminate{130};
  if (inbox_.empty()) {
    // Nothing to read: the test thread's turn until it sends something or moves the clock.
    programTurn_ = false;
    changed_.notify_all();
    changed_.wait(lock, [&] { return programTurn_; });
    if (abandoned_) throw pc::Terminate{130};
  }
  deliver(machine);
}

void HeadlessTerminal::settle() {
  std::unique_lock lock(mutex_);
  if (finished_) return;
  programTurn_ = true;
  changed_.notify_all();
  changed_.wait(lock, [&] { return !programTurn_ || finished_; });
  if (failure_) {
    auto failure = failure_;
    failure_ = nullptr;
    std::rethrow_exception(failure);
  }
}

void HeadlessTerminal::begin() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return programTurn_; });
}

void HeadlessTerminal::finish(std::exception_ptr failure) {
  std::lock_guard lock(mutex_);
  finished_ = true;
  failure_ = failure;
  programTurn_ = false;
  changed_.notify_all();
}

// Nothing is notified here, so a sleeping program only sees abandoned_ after the next settle wakes
// it, and it then throws Terminate.
void HeadlessTerminal::abandon() {
  std::lock_guard lock(mutex_);
  abandoned_ = true;
}

bool HeadlessTerminal::finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

}  // namespace wb::headless
