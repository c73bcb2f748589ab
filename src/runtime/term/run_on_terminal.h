// The entry for main(): runs a program on the PC shown in the real terminal.
#pragma once

#include <functional>
#include <string_view>

#include "runtime/term/terminal_backend.h"

namespace wb::term {

// Checks that stdin is a terminal, opens it, builds the PC on the system clock, installs the
// signal handlers and runs `program` as the runtime's main procedure; the terminal is restored
// however it ends. `configure` may adjust the backend first (the Alt-tap handler). Returns the
// process status: the program's, 1 without a terminal, pc::kFailureStatus after an unexpected
// exception (its message on stderr), 128 + n after terminating signal n.
int runOnTerminal(std::string_view programName, const std::function<void()>& program,
                  const std::function<void(TerminalBackend&)>& configure = {});

}  // namespace wb::term
