#include "runtime/pc/machine.h"

#include <cstdio>
#include <exception>

#include "runtime/pc/child.h"
#include "runtime/pc/keys.h"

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
  if (current == this) current = nullptr;
}

int Machine::run(const std::function<void()>& mainProcedure) {
  std::function<void()> base = mainProcedure;
  int status = 0;
  std::exception_ptr failure;
  for (;;) {
    try {
      base();
      break;
    } catch (Restart& r) {
      base = std::move(r.base);
    } catch (const Terminate& t) {
      status = t.status;
      break;
    } catch (...) {
      failure = std::current_exception();
      status = kFailureStatus;
      break;
    }
  }
  if (!exitRan_) {
    exitRan_ = true;
    if (exit_) {
      try {
        exit_();
      } catch (...) {
        // The program is ending; a failing exit procedure must not stop the terminal's restore.
      }
    }
  }
  backend_->present(display_);
  if (failure) std::rethrow_exception(failure);
  return status;
}

void Machine::restart(std::function<void()> base) {
  throw Restart{std::move(base)};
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

void Machine::moveTypeAhead() {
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
  moveTypeAhead();
}

void Machine::waitTick() {
  checkTerminate();
  moveTypeAhead();
  if (bios_.empty() && !peeked_) {
    backend_->present(display_);
    lastPresentTick_ = clock_.ticks();
    backend_->wait(*this, kMicrosPerTick);
  }
  checkTerminate();
  moveTypeAhead();
}

std::optional<uint16_t> Machine::takeWord() {
  if (peeked_) {
    auto w = peeked_;
    peeked_.reset();
    return w;
  }
  for (;;) {
    moveTypeAhead();
    if (bios_.empty() && hook_) hook_->refill(bios_);
    auto w = bios_.pop();
    if (!w) return std::nullopt;
    if (!hook_) return w;
    if (auto renamed = hook_->rename(*w)) return renamed;
  }
}

bool Machine::keyWaiting() {
  if (peeked_) return true;
  pump();
  peeked_ = takeWord();
  return peeked_.has_value();
}

int Machine::peekKey() {
  if (!keyWaiting()) return 0;
  return mapKey(keyCodeOf(*peeked_));
}

uint16_t Machine::askWord() {
  for (;;) {
    pump();
    if (auto w = takeWord()) {
      lastWord_ = *w;
      lastKey_ = mapKey(keyCodeOf(*w));
      return *w;
    }
    if (idle_ && !inIdle_) {
      inIdle_ = true;
      try {
        idle_();
      } catch (...) {
        inIdle_ = false;
        throw;
      }
      inIdle_ = false;
      if (peeked_ || !bios_.empty()) continue;
    }
    waitTick();
  }
}

int Machine::ask() {
  askWord();
  return lastKey_;
}

void Machine::setKey(int from, int to) {
  if (from == to) {
    keyMap_.erase(from);
  } else {
    keyMap_[from] = to;
  }
}

int Machine::mapKey(int code) const {
  auto it = keyMap_.find(code);
  return it == keyMap_.end() ? code : it->second;
}

bool Machine::alert(int first, int last) {
  if (alerts_.size() >= 16) return false;
  alerts_.push_back({first, last});
  return true;
}

bool Machine::isAlerted(int code) const {
  for (const auto& r : alerts_) {
    if (code >= r.first && code <= r.last) return true;
  }
  return false;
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
  lastPresentTick_ = -1;
  return status;
}

}  // namespace wb::pc
