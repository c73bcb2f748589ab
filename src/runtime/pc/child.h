// Starting a child program the way DOS did: the first word of the command line names the
// program, the rest are its arguments; no shell is involved.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wb::pc {

// The command line split at blanks.
std::vector<std::string> splitCommandLine(std::string_view commandLine);
// The program for a name: first in the folder of the running program, then in the absolute
// folders of PATH (empty and relative entries are passed over); the exact name in any of them
// before a variant in case. A name with a '/' is taken as it stands.
std::optional<std::filesystem::path> findProgram(std::string_view name);
// Runs it and waits; the exit status, or -1 when it could not be found or started.
int runChildProgram(std::string_view commandLine);

}  // namespace wb::pc
