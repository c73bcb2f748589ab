/*
 * Wraps one terminal descriptor: it opens the controlling terminal, switches it to raw mode and
 * back to the mode first seen, drains stray input before handing it back, reports its size, and
 * writes and reads bytes, retrying interrupted calls. restoreMode does nothing until makeRaw has
 * read a mode, and readSome only returns at once after makeRaw has set VMIN and VTIME to 0.
 */
#include "runtime/term/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace wb::term {

std::unique_ptr<Tty> Tty::openControlling(std::string& error) {
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot open the terminal (/dev/tty): ") + std::strerror(errno);
    return nullptr;
  }
  return std::make_unique<Tty>(fd, true);
}

Tty::~Tty() {
  if (owned_ && fd_ >= 0) ::close(fd_);
}

bool Tty::makeRaw() {
  termios mode{};
  if (::tcgetattr(fd_, &mode) != 0) return false;
  // The mode is kept only the first time, so a later call after a stop or a resume does not save
  // the raw mode as the one to restore.
  if (!saved_) {
    savedMode_ = mode;
    saved_ = true;
  }
  ::cfmakeraw(&mode);
  mode.c_cc[VMIN] = 0;
  mode.c_cc[VTIME] = 0;
  return ::tcsetattr(fd_, TCSANOW, &mode) == 0;
}

void Tty::restoreMode() {
  if (saved_) ::tcsetattr(fd_, TCSANOW, &savedMode_);
}

void Tty::discardInput(int settleMillis) {
  ::tcdrain(fd_);  // the modes turned off have left for the terminal
  // Enough rounds for any burst a terminal sends before it reads them; a flood ends here.
  constexpr int kMostRounds = 64;
  char sink[512];
  // There are at most 64 rounds of 512 bytes. A quiet line, a poll error, or a read of 0 or -1
  // ends the loop, and the flush then drops whatever is left.
  for (int round = 0; round < kMostRounds; ++round) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, settleMillis) <= 0 || readSome(sink, sizeof sink) <= 0) break;
  }
  ::tcflush(fd_, TCIFLUSH);
}

bool Tty::size(int& cols, int& rows) const {
  winsize ws{};
  if (::ioctl(fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  cols = ws.ws_col;
  rows = ws.ws_row;
  return true;
}

bool Tty::writeAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

ssize_t Tty::readSome(char* buffer, size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, size);
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    if (errno == EAGAIN) return 0;
    return -1;
  }
}

bool requireTerminal(std::string_view programName) {
  if (::isatty(STDIN_FILENO)) return true;
  std::fprintf(stderr, "%.*s must be started in a terminal: its standard input is not one.\n",
               static_cast<int>(programName.size()), programName.data());
  return false;
}

}  // namespace wb::term
