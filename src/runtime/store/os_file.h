// A file of the store as the operating system sees it: descriptor, a read mapping that can grow
// with the file, positioned writes, flushes and the exclusive lock. Every change goes through
// the FileSystem it was made with.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/store/errors.h"
#include "runtime/store/file_system.h"
#include "runtime/store/mapping_guard.h"

namespace wb::store {

class OsFile {
 public:
  enum class Mode { ReadOnly, ReadWrite, CreateNew };

  explicit OsFile(FileSystem& files = systemFiles()) : files_(&files) {}
  ~OsFile() { close(); }
  OsFile(const OsFile&) = delete;
  OsFile& operator=(const OsFile&) = delete;

  FileSystem& files() const { return *files_; }

  // Opens the file and maps it (shared) for reading, or for reading and writing when
  // writableMap is set (key files are changed in place).
  Status open(const std::string& path, Mode mode, bool writableMap = false);
  void close();
  bool isOpen() const { return fd_ >= 0; }

  uint64_t size() const { return size_; }
  // The mapped bytes; valid up to size() and never beyond.
  const uint8_t* data() const { return map_; }
  uint8_t* writableData() { return map_; }
  // Makes the mapping cover at least bytes, so that later growth keeps pointers valid.
  Status reserve(uint64_t bytes);
  // Has the system map the whole file at once, ahead of a pass over all of it, rather than a
  // page at a time as it is read. Only a hint.
  void mapAhead();

  Status read(void* out, size_t length, uint64_t offset) const;
  Status write(const void* data, size_t length, uint64_t offset);
  // A write that is on disk when it returns; only its own range is flushed.
  Status writeDurable(const void* data, size_t length, uint64_t offset);
  // Grows the file to length bytes of zeros, so that later writes there cannot fail for want of
  // space.
  Status allocate(uint64_t length);
  Status truncate(uint64_t length);
  Status flush();
  // Has the system start writing a range to the disk now, so that a later flush has nothing
  // left to wait for. It makes nothing durable by itself.
  void startWriteback(uint64_t offset, uint64_t length);

  // Exclusive lock of the whole file, held by this open file (not the process).
  Status lockExclusive();
  void unlock();
  bool locked() const { return locked_; }

  // True once the file was found cut short under its mapping (see mapping_guard.h): what the
  // mapping shows from there on is zeros, not the file.
  bool lost() const { return lostAtRemap_ || guard_.lost(); }

 private:
  Status remap(uint64_t bytes);

  FileSystem* files_;
  MappingGuard guard_;
  bool lostAtRemap_ = false;
  int fd_ = -1;
  bool writableMap_ = false;
  bool locked_ = false;
  uint64_t size_ = 0;
  uint8_t* map_ = nullptr;
  uint64_t mapLength_ = 0;
};

// The folder part of a path ("" for the current folder).
std::string folderOf(const std::string& path);

// kAccessDenied, with the cause ELOOP, when path is a symbolic link: a file renamed over it would
// put a plain file in the link's place, and leave the file it points to (which may be anyone's)
// as it was. The store never does that unasked; the user is told instead.
Status refuseLink(const std::string& path);

// Renames a file over another and flushes the folder, so that the new name survives a power cut.
Status renameDurably(FileSystem& files, const std::string& from, const std::string& to);

// Puts a whole new file in place of path, durably: written beside it, flushed, renamed over it.
// On failure the old file (if any) is left as it was.
Status replaceFile(FileSystem& files, const std::string& path, const uint8_t* data, size_t size);

}  // namespace wb::store
