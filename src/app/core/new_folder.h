// `wingbook --new FOLDER`: a log folder made from the files installed beside the program.
#pragma once

#include <filesystem>
#include <string>

namespace wb::app {

// share/wingbook beside the running program's bin/ (also the build tree's layout).
std::filesystem::path installedShareFolder();

struct NewFolderResult {
  bool ok = false;
  std::string message;  // what was done, or why not
};

// Makes `folder` (and its parents) and copies DEFAULTS.DAT and the report definitions (*.DEF)
// from `share` into those it lacks; files already there, the data files above all, are kept. A
// folder that lacks none of them is refused: it already holds a log.
NewFolderResult makeLogFolder(const std::filesystem::path& folder,
                              const std::filesystem::path& share);

// The line told after a run in a folder without DEFAULTS.DAT (the program stops for want of it):
// how to make the folder a log. Empty when the folder has it. `shown` is the folder as the user
// named it.
std::string notALogFolderHint(const std::filesystem::path& folder, const std::string& shown);

}  // namespace wb::app
