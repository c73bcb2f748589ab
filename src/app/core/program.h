// Wingbook on a real terminal.
#pragma once

#include <span>
#include <string>

namespace wb::app {

// Fills the frame's procedure slots with the screens of the higher layers.
void registerProcedures();
// Runs the program on the controlling terminal in the current folder (`folder` as the user named
// it); the process's exit status.
int runWingbook(const std::string& folder);
// main(): reads the command line (args without the program's name) and does what it asks.
int wingbookMain(std::span<const std::string> args);

}  // namespace wb::app
