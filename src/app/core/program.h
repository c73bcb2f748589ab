// Wingbook on a real terminal.
#pragma once

namespace wb::app {

// Fills the frame's procedure slots with the screens of the higher layers.
void registerProcedures();
// Runs the program on the controlling terminal; the process's exit status.
int runWingbook();

}  // namespace wb::app
