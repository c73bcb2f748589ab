// The system calls by which the store changes files and makes them durable: every write, flush,
// truncation and change of a folder passes through here, and nothing else of the store writes.
// Reading (pread, the read mappings) goes straight to the system.
//
// Tests put a double in the place of the system's own (systemFiles()) to cut the power at a
// chosen write or flush and see what a disk would keep.
//
// Each call answers as the system call it stands for: -1 with errno on failure.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

namespace wb::store {

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // open(2), close-on-exec; flags as open's.
  virtual int open(const std::string& path, int flags) = 0;
  virtual void close(int fd) = 0;
  // pwrite(2): in the page cache when it returns.
  virtual ssize_t write(int fd, const void* data, size_t length, uint64_t offset) = 0;
  // A write that is on disk when it returns, flushing only its own range and the disk's cache
  // (pwritev2 with RWF_DSYNC): other writes of the file not yet on their way stay where they
  // are. -1 with errno EOPNOTSUPP where the system cannot, and the caller writes and flushes
  // instead.
  virtual ssize_t writeDurable(int fd, const void* data, size_t length, uint64_t offset) = 0;
  // fdatasync(2), after writing back the pages of the file's shared mapping when map is set.
  virtual int flush(int fd, void* map, size_t mapped) = 0;
  virtual int truncate(int fd, uint64_t length) = 0;
  // sync_file_range(2): start writing a range to the disk (once an earlier write of it has
  // ended). It makes nothing durable by itself.
  virtual int startWriteback(int fd, uint64_t offset, uint64_t length) = 0;

  // Changes of a folder, durable only once the folder is flushed.
  virtual int rename(const std::string& from, const std::string& to) = 0;
  virtual int link(const std::string& existing, const std::string& name) = 0;
  virtual int remove(const std::string& path) = 0;
  // mkdir(2), for the staging folder of staged files (staged_files.h).
  virtual int makeFolder(const std::string& path) = 0;
  // renameat(2) and unlinkat(2) (AT_REMOVEDIR for a folder) within folders opened by the caller:
  // for folders that came from elsewhere, walked without ever following a symbolic link.
  virtual int renameAt(int fromFolder, const std::string& from, int toFolder,
                       const std::string& to) = 0;
  virtual int removeAt(int folder, const std::string& name, bool isFolder) = 0;
  virtual int flushFolder(const std::string& folder) = 0;

  // Names the running boot of the machine: the page cache survives as long as it is the same,
  // so a file left open by a killed process still holds every write it made.
  virtual std::string bootId() = 0;

  // Starts work that nothing waits for yet (the flushes that make a new key file durable) on a
  // thread of its own; the caller joins the thread before it counts on the work. A double runs
  // it at once and returns no thread, so that its calls keep one order.
  virtual std::thread startInBackground(std::function<void()> work) {
    work();
    return {};
  }
};

// The operating system's own.
FileSystem& systemFiles();

}  // namespace wb::store
