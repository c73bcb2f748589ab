// Wingbook on a real terminal.
#pragma once

namespace wb::app {

// Runs the program on the controlling terminal; the process's exit status.
int runWingbook();

}  // namespace wb::app
