#include "runtime/term/signals.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace wb::term {
namespace {

// A signal handler can reach nothing but data at fixed addresses; this is that data, set while
// a SignalHandlers object exists.
struct RestoreData {
  termios mode{};
  bool hasMode = false;
  std::array<char, 512> sequence{};
  size_t length = 0;
};
std::array<RestoreData, 2> restoreSlots;  // written alternately, published by index
std::atomic<int> restoreIndex{-1};
std::atomic<pc::Machine*> terminateTarget{nullptr};
std::atomic<int> ttyFd{-1};
std::atomic<int> wakeRead{-1}, wakeWrite{-1};
std::atomic<bool> suspended{false}, resized{false}, continued{false};
std::atomic<int> terminateRequests{0};

constexpr std::array<int, 3> kTerminating = {SIGINT, SIGTERM, SIGHUP};
// SIGQUIT asks for the end with a core image, as a crash gives one: the terminal comes back
// first all the same.
constexpr std::array<int, 6> kCrashing = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};
constexpr std::array<int, 4> kOther = {SIGWINCH, SIGTSTP, SIGCONT, SIGPIPE};
constexpr int kHandled = kTerminating.size() + kCrashing.size() + kOther.size();
std::array<struct sigaction, kHandled> previous;

void wake(char why) {
  const int fd = wakeWrite.load();
  if (fd >= 0) {
    const int saved = errno;
    [[maybe_unused]] ssize_t n = ::write(fd, &why, 1);
    errno = saved;
  }
}

void restoreTerminal() {
  const int i = restoreIndex.load();
  const int fd = ttyFd.load();
  if (i < 0 || fd < 0) return;
  const RestoreData& d = restoreSlots[i];
  [[maybe_unused]] ssize_t n = ::write(fd, d.sequence.data(), d.length);
  // Reports the terminal already sent would reach the shell as text.
  ::tcflush(fd, TCIFLUSH);
  if (d.hasMode) ::tcsetattr(fd, TCSANOW, &d.mode);
}

void dieBy(int sig) {
  restoreTerminal();
  ::signal(sig, SIG_DFL);
  ::raise(sig);  // delivered when the handler returns, or at once for a fault repeated
}

void onTerminate(int sig) {
  if (sig == SIGINT && suspended.load()) return;
  pc::Machine* machine = terminateTarget.load();
  if (machine != nullptr && terminateRequests.fetch_add(1) == 0) {
    // The program ends at its next wait, running its exit procedure; a second signal while it
    // is busy elsewhere ends it at once.
    machine->requestTerminate(128 + sig);
    wake('t');
    return;
  }
  dieBy(sig);
}

void onCrash(int sig) {
  dieBy(sig);
}

void onWinch(int) {
  resized.store(true);
  wake('w');
}

void onStop(int sig) {
  // Put the terminal back for the shell, stop; when continued the backend takes it again.
  const int saved = errno;
  restoreTerminal();
  ::signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
  struct sigaction again {};
  again.sa_handler = onStop;
  sigemptyset(&again.sa_mask);
  again.sa_flags = SA_RESTART;
  sigaction(sig, &again, nullptr);
  continued.store(true);
  wake('c');
  errno = saved;
}

void onContinue(int) {
  continued.store(true);
  wake('c');
}

// Caught rather than ignored, so that child programs start with the default again: a write to
// a closed terminal then fails with an error that the backend treats as the end.
void onPipe(int) {}

void install(int sig, void (*handler)(int), int flags, struct sigaction* old) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, old);
}

}  // namespace

SignalHandlers::SignalHandlers(pc::Machine& machine, int fd) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    wakeRead.store(fds[0]);
    wakeWrite.store(fds[1]);
  }
  ttyFd.store(fd);
  terminateTarget.store(&machine);
  terminateRequests.store(0);
  size_t i = 0;
  for (int sig : kTerminating) install(sig, onTerminate, SA_RESTART, &previous[i++]);
  for (int sig : kCrashing) install(sig, onCrash, SA_RESETHAND | SA_NODEFER, &previous[i++]);
  install(SIGWINCH, onWinch, SA_RESTART, &previous[i++]);
  install(SIGTSTP, onStop, SA_RESTART, &previous[i++]);
  install(SIGCONT, onContinue, SA_RESTART, &previous[i++]);
  install(SIGPIPE, onPipe, SA_RESTART, &previous[i++]);
}

SignalHandlers::~SignalHandlers() {
  size_t i = 0;
  for (int sig : kTerminating) sigaction(sig, &previous[i++], nullptr);
  for (int sig : kCrashing) sigaction(sig, &previous[i++], nullptr);
  for (int sig : kOther) sigaction(sig, &previous[i++], nullptr);
  terminateTarget.store(nullptr);
  restoreIndex.store(-1);
  ttyFd.store(-1);
  const int r = wakeRead.exchange(-1), w = wakeWrite.exchange(-1);
  if (r >= 0) ::close(r);
  if (w >= 0) ::close(w);
}

int SignalHandlers::wakeFd() {
  return wakeRead.load();
}

void SignalHandlers::publishRestore(const termios* mode, std::string_view sequence) {
  const int next = restoreIndex.load() == 0 ? 1 : 0;
  RestoreData& d = restoreSlots[next];
  d.hasMode = mode != nullptr;
  if (mode) d.mode = *mode;
  d.length = std::min(sequence.size(), d.sequence.size());
  std::memcpy(d.sequence.data(), sequence.data(), d.length);
  restoreIndex.store(next);
}

void SignalHandlers::setSuspended(bool on) {
  suspended.store(on);
}

SignalHandlers::Pending SignalHandlers::take() {
  const int fd = wakeRead.load();
  if (fd >= 0) {
    char drain[64];
    while (::read(fd, drain, sizeof drain) > 0) {
    }
  }
  Pending p;
  p.resized = resized.exchange(false);
  p.continued = continued.exchange(false);
  return p;
}

}  // namespace wb::term
