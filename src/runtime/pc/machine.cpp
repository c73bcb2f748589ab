/*
 * Runs the program's side of the machine around a backend: keys and mouse reports from the backend
 * wait in bounded queues, and pump() and waitTick() move queued keys into the BIOS buffer as it
 * has room. pump() presents the display only when the clock tick has changed. The last Machine
 * constructed is reachable through machine(), which may be called only while hasMachine() holds.
 */
#include "runtime/pc/machine.h"

#include "runtime/pc/child.h"

namespace wb::pc {
namespace {

Machine* current = nullptr;

// Pasted text may arrive faster than the program reads it; this much waits, the rest is refused
// with a bell rather than growing without bound.
constexpr size_t kTypeAheadLimit = 1 << 16;
constexpr size_t kMouseLimit = 256;

}  // namespace

Machine& machine() {
  return *current;
}
bool hasMachine() {
  return current != nullptr;
}

Machine::Machine(Backend& backend, TimeSource& time) : backend_(&backend), clock_(time) {
  current = this;
}

Machine::~Machine() {
  // A later Machine stays current when an earlier one is destroyed.
  if (current == this) current = nullptr;
}

void Machine::checkTerminate() const {
  if (terminate_.load()) throw Terminate{terminateStatus_.load()};
}

void Machine::typeAhead(uint16_t keyboardWord) {
  if (typeAhead_.size() >= kTypeAheadLimit) {
    beep();
    return;
  }
  typeAhead_.push_back(keyboardWord);
}

void Machine::mouseReport(const MouseReport& report) {
  if (mouse_.size() >= kMouseLimit) return;
  mouse_.push_back(report);
}

std::optional<MouseReport> Machine::takeMouseReport() {
  if (mouse_.empty()) return std::nullopt;
  MouseReport r = mouse_.front();
  mouse_.pop_front();
  return r;
}

void Machine::takeTypeAhead() {
  // Keys move in arrival order and stop at a full BIOS buffer; the rest waits for the next call.
  while (!typeAhead_.empty() && !bios_.full()) {
    bios_.push(typeAhead_.front());
    typeAhead_.pop_front();
  }
}

void Machine::pump() {
  checkTerminate();
  const int64_t tick = clock_.ticks();
  if (tick != lastPresentTick_) {
    lastPresentTick_ = tick;
    backend_->present(display_);
  }
  backend_->poll(*this);
  takeTypeAhead();
}

void Machine::waitTick() {
  checkTerminate();
  takeTypeAhead();
  // Only an empty BIOS buffer waits, and the screen is presented first so the output so far shows
  // during the wait.
  if (bios_.empty()) {
    backend_->present(display_);
    lastPresentTick_ = clock_.ticks();
    backend_->wait(*this, kMicrosPerTick);
  }
  // A termination asked for during the wait is raised before any key is taken.
  checkTerminate();
  takeTypeAhead();
}

void Machine::beep() {
  const int64_t tick = clock_.ticks();
  if (tick == lastBellTick_) return;
  lastBellTick_ = tick;
  ++bells_;
  backend_->bell();
}

int Machine::runCommand(std::string_view commandLine) {
  backend_->suspend();
  const int status = runChildProgram(commandLine);
  backend_->resume();
  // So that pump() presents again at its next call, as long as ticks() never reads -1.
  lastPresentTick_ = -1;
  return status;
}

}  // namespace wb::pc
