// Signals while the program owns the terminal: Ctrl-C from outside, kill and hang-up end the
// program through its exit procedure; a crash or a quit signal puts the terminal back before the
// process dies; a resize and a continue after a stop wake the waiting backend.
#pragma once

#include <termios.h>

#include <string_view>

#include "runtime/pc/machine.h"

namespace wb::term {

class SignalHandlers {
 public:
  // Installs the handlers; the previous ones come back with the destructor.
  SignalHandlers(pc::Machine& machine, int ttyFd);
  ~SignalHandlers();
  SignalHandlers(const SignalHandlers&) = delete;
  SignalHandlers& operator=(const SignalHandlers&) = delete;

  // The read end that becomes readable when a signal wants attention; -1 when none installed.
  static int wakeFd();
  // What a handler writes to the terminal and the mode it sets when the process must go now.
  static void publishRestore(const termios* mode, std::string_view sequence);
  // While a child program runs it owns the terminal: Ctrl-C is its own business.
  static void setSuspended(bool suspended);

  struct Pending {
    bool resized = false;
    bool continued = false;
  };
  // What the signals since the last call asked for.
  static Pending take();
};

}  // namespace wb::term
