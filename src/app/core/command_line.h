// The command line of wingbook. Without arguments it runs the full-screen program in the current
// folder; "--import FILE [FOLDER]" imports a CSV file into the log of FOLDER (the current folder
// when not given) and ends, before anything touches the terminal.
#pragma once

#include <span>

namespace wb::app {

int wingbookMain(std::span<char* const> args);

}  // namespace wb::app
