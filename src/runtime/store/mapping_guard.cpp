#include "runtime/store/mapping_guard.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace wb::store {

namespace {

struct Watched {
  std::atomic<uintptr_t> start{0};
  std::atomic<size_t> length{0};
  std::atomic<bool> lost{false};
  std::atomic<bool> taken{false};
};
std::array<Watched, 64> watched;
struct sigaction previous {};

void onBusError(int sig, siginfo_t* info, void* context) {
  const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  for (Watched& w : watched) {
    const uintptr_t start = w.start.load();
    const uintptr_t end = start + w.length.load();
    if (start == 0 || address < start || address >= end) continue;
    // Zero pages from the lost one to the end of the mapping: the file ends before them now.
    const uintptr_t from = address & ~(page - 1);
    void* p = mmap(reinterpret_cast<void*>(from), end - from, PROT_READ | PROT_WRITE,
                   MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) break;
    w.lost.store(true);
    return;
  }
  // Not ours: as if this handler were not there.
  if (previous.sa_flags & SA_SIGINFO) {
    previous.sa_sigaction(sig, info, context);
  } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    previous.sa_handler(sig);
  } else {
    signal(SIGBUS, SIG_DFL);  // the fault repeats on return, and ends the program
  }
}

// Puts the handler in place unless it is there already (another part of the program may have
// installed its own since; it becomes the one faults outside the store go to).
void installHandler() {
  struct sigaction current {};
  sigaction(SIGBUS, nullptr, &current);
  if ((current.sa_flags & SA_SIGINFO) && current.sa_sigaction == onBusError) return;
  struct sigaction ours {};
  ours.sa_sigaction = onBusError;
  sigemptyset(&ours.sa_mask);
  ours.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigaction(SIGBUS, &ours, &previous);
}

}  // namespace

void MappingGuard::watch(const void* start, size_t length) {
  forget();
  installHandler();
  for (size_t i = 0; i < watched.size(); ++i) {
    bool free = false;
    if (!watched[i].taken.compare_exchange_strong(free, true)) continue;
    watched[i].lost.store(false);
    watched[i].length.store(length);
    watched[i].start.store(reinterpret_cast<uintptr_t>(start));
    slot_ = static_cast<int>(i);
    return;
  }
}

void MappingGuard::forget() {
  if (slot_ < 0) return;
  Watched& w = watched[static_cast<size_t>(slot_)];
  w.start.store(0);
  w.length.store(0);
  w.lost.store(false);
  w.taken.store(false);
  slot_ = -1;
}

bool MappingGuard::lost() const {
  return slot_ >= 0 && watched[static_cast<size_t>(slot_)].lost.load();
}

}  // namespace wb::store
