// Several files of a folder replaced as one unit: after a crash at any moment either all of them
// are as they were or all of them are new.
//
// The new files are made in the folder's staging folder (STAGED) under the names they will have.
// commit() makes them durable, writes the intent record STAGED/INTENT (the names to move) durably,
// renames each file over its namesake in the folder, flushes the folder, and only then removes the
// intent record and the staging folder. The intent record is the moment of the switch: a crash
// before it leaves the old files, a crash after it is finished by the next settle.
//
// settle (settleStaged(), which a program runs at start-up before it opens a data file, and
// StagedFiles::begin()) finishes what a crash left: with a sound intent record the renames not
// yet made are made; without one the staging folder is thrown away.
//
// A folder may come from anyone, so the intent record is read as untrusted: it may name only
// the files the caller declares its own (plain names, no folder in them). An intent record that
// names anything else is never followed: nothing is moved, and the staging folder is set aside
// under a new name (STAGED.REFUSED, STAGED.REFUSED2, ...) for the caller to tell the user once.
// Nothing in the staging folder is ever followed: it is opened without following a link and
// worked in through its descriptor; a staged entry that is not a plain file is refused the same
// way, and a staging folder that is itself a link is left alone.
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
#include <vector>

#include "runtime/store/errors.h"
#include "runtime/store/file_system.h"

namespace wb::store {

inline constexpr std::string_view kStagingFolder = "STAGED";
inline constexpr std::string_view kIntentRecord = "INTENT";

inline constexpr std::string_view kRefusedStaging = "STAGED.REFUSED";

// What a settle did that the user must hear of.
struct Settled {
  Status status;
  // An intent record naming a file not the folder's own, never followed: the staging folder
  // as it was, under this name in the folder. Empty when there was none.
  std::string setAsideAs;
  // The staging folder is a symbolic link, or no folder: left alone, nothing in it followed
  // (and begin() refuses to stage).
  bool stagingLeftAlone = false;
};

// What the user is told of a settle, in words ("" when there is nothing to tell).
std::string settledNotice(const Settled& settled);

class StagedFiles {
 public:
  explicit StagedFiles(FileSystem& files = systemFiles()) : files_(&files) {}
  // Releases the lock; a staging folder not committed is thrown away.
  ~StagedFiles();
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;

  // Takes the folder's staging lock (kFileInUse while another process stages there), settles
  // what a crash left, and makes an empty staging folder. ownNames are the only files of the
  // folder that a switch (this one's, or one a crash left) may replace.
  Status begin(const std::string& folder, std::span<const std::string> ownNames);
  // What begin's settle did.
  const Settled& settled() const { return settled_; }
  // The staging folder, where the new files are made.
  const std::string& path() const { return staging_; }
  // Puts a copy of the folder's file into the staging folder, to be changed there; a file the
  // folder lacks is not copied (kFileNotFound).
  Status copyIn(std::string_view name);
  // Switches the named staged files into the folder as one unit; names not among the own
  // names, and files of the folder that are symbolic links, are refused (kAccessDenied).
  Status commit(std::span<const std::string> names);
  // True once commit() has written the intent record: the switch is made even when commit()
  // then fails, and the next settle finishes what it left.
  bool switched() const { return committed_; }

  // Called between the steps of a commit; tests stop the process there.
  void setStepProbe(std::function<void()> probe) { probe_ = std::move(probe); }

 private:
  void probe();

  FileSystem* files_;
  std::string folder_, staging_;
  std::vector<std::string> ownNames_;
  Settled settled_;
  int lockFd_ = -1;
  bool committed_ = false;
  std::function<void()> probe_;
};

// Finishes or throws away what a crash in a commit left in the folder, waiting while another
// process stages there; ownNames as for StagedFiles::begin.
Settled settleStaged(const std::string& folder, std::span<const std::string> ownNames,
                     FileSystem& files = systemFiles());

}  // namespace wb::store
