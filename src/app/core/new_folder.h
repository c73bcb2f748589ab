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
// from `share` into it. A folder that already holds a log (FLIGHTS.DAT) is left alone; files
// already there are kept.
NewFolderResult makeLogFolder(const std::filesystem::path& folder,
                              const std::filesystem::path& share);

}  // namespace wb::app
