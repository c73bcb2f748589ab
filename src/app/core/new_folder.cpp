/*
 * Makes a folder into a log folder by copying in whichever of the installed files it lacks: the
 * settings file and every report definition in the share folder. installedShareFolder finds the
 * share folder relative to the running executable. notALogFolderHint produces a hint only while a
 * folder still lacks the settings file.
 */
#include "app/core/new_folder.h"

#include <string>
#include <system_error>
#include <vector>

namespace wb::app {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSettingsFile = "DEFAULTS.DAT";
constexpr const char* kLogFile = "FLIGHTS.DAT";
constexpr const char* kDefinitionExtension = ".DEF";

NewFolderResult failure(const fs::path& path, const std::string& why) {
  return {false, path.string() + ": " + why};
}

}  // namespace

fs::path installedShareFolder() {
  std::error_code ec;
  // If /proc/self/exe cannot be read the result is an empty path, and the share files are then
  // looked for relative to the current folder. Example: /usr/bin/x gives /usr/share/wingbook.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path().parent_path() / "share" / "wingbook";
}

NewFolderResult makeLogFolder(const fs::path& folder, const fs::path& share) {
  std::error_code ec;
  if (!fs::is_regular_file(share / kSettingsFile, ec)) {
    return failure(share / kSettingsFile, "missing: is wingbook installed?");
  }
  std::vector<fs::path> sources{share / kSettingsFile};
  // With an error_code the iterator sets ec instead of throwing; an unreadable share folder yields
  // no entries and is reported right after the loop.
  for (const auto& entry : fs::directory_iterator(share, ec)) {
    if (entry.path().extension() == kDefinitionExtension) sources.push_back(entry.path());
  }
  if (ec) return failure(share, ec.message());
  // A folder the program started in, or an import filled, has data files but no settings: it is
  // completed, its data kept. Only a folder lacking nothing is refused.
  std::vector<fs::path> missing;
  for (const fs::path& source : sources) {
    // An error from exists counts as missing, so the copy below reports it.
    if (!fs::exists(folder / source.filename(), ec)) missing.push_back(source);
  }
  if (missing.empty()) return failure(folder, "already holds a log");
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder)) {
    return failure(folder, ec ? ec.message() : "not a folder");
  }
  for (const fs::path& source : missing) {
    const fs::path target = folder / source.filename();
    // copy_file with default options fails on an existing target, so a file that appeared since
    // the check is not overwritten.
    if (!fs::copy_file(source, target, ec)) return failure(target, ec.message());
  }
  // FLIGHTS.DAT is never among the copied files, so its presence tells a completed folder from a
  // new one.
  const bool hadData = fs::exists(folder / kLogFile, ec);
  return {true, std::string(hadData ? "Completed the log folder " : "Made a new log folder in ") +
                    folder.string() + " (" + std::to_string(missing.size()) +
                    " files copied from " + share.string() + "). Start it with: wingbook " +
                    folder.string()};
}

std::string notALogFolderHint(const fs::path& folder, const std::string& shown) {
  std::error_code ec;
  if (fs::exists(folder / kSettingsFile, ec)) return {};
  return shown + " is not a log folder yet (it has no " + kSettingsFile +
         "); make it one with: wingbook --new " + shown;
}

}  // namespace wb::app
