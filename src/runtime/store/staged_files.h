// Several files of a folder replaced as one unit: after a crash at any moment either all of them
// are as they were or all of them are new.
//
// The new files are made in the folder's staging folder (STAGED) under the names they will have.
// commit() makes them durable, writes the intent record STAGED/INTENT (the names to move) durably,
// renames each file over its namesake in the folder, flushes the folder, and only then removes the
// intent record and the staging folder. The intent record is the moment of the switch: a crash
// before it leaves the old files, a crash after it is finished by the next settle.
//
// settle (settleStaged(), which Wingbook runs at start-up before it opens a data file, and
// StagedFiles::begin()) finishes what a crash left: with a sound intent record the renames not
// yet made are made; without one the staging folder is thrown away.
//
// Staging holds the folder's staging lock (flock on the folder) from begin() until the
// StagedFiles object goes; settleStaged() waits for it, so a program starting in the folder never
// sees a switch half made. The lock does not keep out a program that is already running there:
// the stager must hold its data files open exclusively to know that none is.
//
//   Intent record, little-endian:
//   Offset Size
//   0      4    signature "WBI" 0x1A
//   4      4    number of names n
//   8      ...  n names: length (1), then the name's bytes
//   ...    4    CRC-32 of all the bytes before it
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/store/errors.h"
#include "runtime/store/file_system.h"

namespace wb::store {

inline constexpr std::string_view kStagingFolder = "STAGED";
inline constexpr std::string_view kIntentRecord = "INTENT";

class StagedFiles {
 public:
  explicit StagedFiles(FileSystem& files = systemFiles()) : files_(&files) {}
  // Releases the lock; a staging folder not committed is thrown away.
  ~StagedFiles();
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;

  // Takes the folder's staging lock (kFileInUse while another process stages there), settles
  // what a crash left, and makes an empty staging folder.
  Status begin(const std::string& folder);
  // The staging folder, where the new files are made.
  const std::string& path() const { return staging_; }
  // Puts a copy of the folder's file into the staging folder, to be changed there; a file the
  // folder lacks is not copied (kFileNotFound).
  Status copyIn(std::string_view name);
  // Switches the named staged files into the folder as one unit.
  Status commit(std::span<const std::string> names);

  // Called between the steps of a commit; tests stop the process there.
  void setStepProbe(std::function<void()> probe) { probe_ = std::move(probe); }

 private:
  void probe();

  FileSystem* files_;
  std::string folder_, staging_;
  int lockFd_ = -1;
  bool committed_ = false;
  std::function<void()> probe_;
};

// Finishes or throws away what a crash in a commit left in the folder, waiting while another
// process stages there.
Status settleStaged(const std::string& folder, FileSystem& files = systemFiles());

}  // namespace wb::store
