// A new run of the program in the same process, as each test starts one: every layer registers
// how its own state goes back to what it is at program start, and startNewRun() puts all of it
// back. A layer registers from a static initialiser in the file that holds the state, so that
// the reset is there exactly when that file is part of the program:
//
//   const bool registered = pc::onNewRun(resetMyState);
#pragma once

namespace wb::pc {

// Adds a reset; the answer is always true (for the static initialiser).
bool onNewRun(void (*reset)());
// Runs every registered reset.
void startNewRun();

}  // namespace wb::pc
