/*
 * Runs the program and serves its key reads over the Machine; the constructor makes a Runtime
 * current through a file-level pointer. Key reads go through one peeked word: keyWaiting reads a
 * word ahead and holds it, and takeWord hands that word out first, so looking never loses a key.
 * Otherwise words move from type-ahead into the BIOS buffer and through the hook's refill and
 * rename.
 */
#include "runtime/pc/runtime.h"

#include <exception>

#include "runtime/pc/keys.h"

namespace wb::pc {
namespace {

Runtime* current = nullptr;
constexpr size_t kMostAlerts = 16;

}  // namespace

Runtime& runtime() {
  return *current;
}
bool hasRuntime() {
  return current != nullptr;
}

Runtime::Runtime(Machine& machine) : machine_(&machine) {
  current = this;
}

Runtime::~Runtime() {
  // Only the current Runtime clears the pointer, so destroying an older one leaves a newer one in
  // place.
  if (current == this) current = nullptr;
}

int Runtime::run(const std::function<void()>& mainProcedure) {
  std::function<void()> base = mainProcedure;
  int status = 0;
  std::exception_ptr failure;
  // A Restart replaces the base and runs again from the top. Every other ending leaves with its
  // status, and an escaped exception is kept to rethrow after the exit procedure and the last
  // repaint.
  for (;;) {
    try {
      base();
      status = endStatus_;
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
  // exitRan_ limits the exit procedure to one call, even if run is entered again.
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
  machine_->backend().present(machine_->display());
  if (failure) std::rethrow_exception(failure);
  return status;
}

void Runtime::restart(std::function<void()> base) {
  throw Restart{std::move(base)};
}

void Runtime::waitTick() {
  // With a word already peeked, blocking would only delay it. It still checks for a termination
  // request and moves type-ahead along.
  if (!peeked_) {
    machine_->waitTick();
    return;
  }
  machine_->checkTerminate();
  machine_->takeTypeAhead();
}

std::optional<uint16_t> Runtime::takeWord() {
  if (peeked_) {
    auto w = peeked_;
    peeked_.reset();
    return w;
  }
  BiosKeyboard& bios = machine_->bios();
  for (;;) {
    machine_->takeTypeAhead();
    // The hook refills only an empty buffer. A word its rename swallows sends the loop back for
    // the next one, and an empty buffer ends the read with nullopt.
    if (bios.empty() && hook_) hook_->refill(bios);
    auto w = bios.pop();
    if (!w) return std::nullopt;
    if (!hook_) return w;
    if (auto renamed = hook_->rename(*w)) return renamed;
  }
}

bool Runtime::keyWaiting() {
  if (peeked_) return true;
  machine_->pump();
  peeked_ = takeWord();
  return peeked_.has_value();
}

int Runtime::peekKey() {
  if (!keyWaiting()) return 0;
  return mapKey(keyCodeOf(*peeked_));
}

uint16_t Runtime::askWord() {
  for (;;) {
    machine_->pump();
    if (auto w = takeWord()) {
      lastWord_ = *w;
      lastKey_ = mapKey(keyCodeOf(*w));
      return *w;
    }
    // inIdle_ stops an ask made from inside the idle procedure from starting that procedure again.
    if (idle_ && !inIdle_) {
      inIdle_ = true;
      try {
        idle_();
      } catch (...) {
        inIdle_ = false;
        throw;
      }
      inIdle_ = false;
      // If the idle procedure left a key, it is read now rather than after a tick's wait.
      if (peeked_ || !machine_->bios().empty()) continue;
    }
    waitTick();
  }
}

int Runtime::ask() {
  askWord();
  return lastKey_;
}

void Runtime::setKey(int from, int to) {
  // Mapping a code to itself erases the entry, so the map holds only real renamings.
  if (from == to) {
    keyMap_.erase(from);
  } else {
    keyMap_[from] = to;
  }
}

int Runtime::mapKey(int code) const {
  auto it = keyMap_.find(code);
  return it == keyMap_.end() ? code : it->second;
}

bool Runtime::alert(int first, int last) {
  if (alerts_.size() >= kMostAlerts) return false;
  alerts_.push_back({first, last});
  return true;
}

bool Runtime::isAlerted(int code) const {
  for (const auto& r : alerts_) {
    if (code >= r.first && code <= r.last) return true;
  }
  return false;
}

}  // namespace wb::pc
