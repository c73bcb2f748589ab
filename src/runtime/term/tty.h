// The terminal device: raw mode and back, its size, reading and writing its bytes.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace wb::term {

class Tty {
 public:
  // The controlling terminal (/dev/tty), opened close-on-exec so that child programs do not
  // inherit it. Null with a message in `error` when there is none.
  static std::unique_ptr<Tty> openControlling(std::string& error);
  // A terminal already open (a pseudo-terminal in tests and benchmarks); `owned` closes it.
  Tty(int fd, bool owned) : fd_(fd), owned_(owned) {}
  ~Tty();
  Tty(const Tty&) = delete;
  Tty& operator=(const Tty&) = delete;

  int fd() const { return fd_; }
  // Raw mode: no echo, no line editing, no signals from keys (Ctrl-C, Ctrl-Z and Ctrl-Q are
  // keys of the program), no output processing; reads return at once. The mode found the first
  // time is kept for restoreMode().
  bool makeRaw();
  void restoreMode();
  const termios* savedMode() const { return saved_ ? &savedMode_ : nullptr; }
  // Throws away what the terminal has sent and the program has not read: called after the
  // reports are turned off and before the terminal is given back, so that (say) the release of
  // the click that quit never reaches the shell. Bytes still on their way are waited for until
  // the line has been quiet for settleMillis.
  void discardInput(int settleMillis);

  bool size(int& cols, int& rows) const;
  // All of the bytes; false when the terminal is gone (hang-up, closed, I/O error).
  bool writeAll(std::string_view bytes);
  // What has arrived, without waiting: the count, 0 for nothing, -1 when the terminal is gone.
  ssize_t readSome(char* buffer, size_t size);

 private:
  int fd_;
  bool owned_;
  bool saved_ = false;
  termios savedMode_{};
};

// Stdin must be a terminal: otherwise says so on stderr, naming the program, and returns false.
bool requireTerminal(std::string_view programName);

}  // namespace wb::term
