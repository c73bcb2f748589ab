/*
 * Implements FileSystem with the POSIX and Linux calls each method names, as one instance shared
 * by every caller. Interrupted writes are retried. A durable write the system cannot perform is
 * reported as EOPNOTSUPP. Work meant for a background thread runs inline when no thread can be
 * started.
 */
#include "runtime/store/file_system.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace wb::store {

namespace {

class SystemFiles : public FileSystem {
 public:
  int open(const std::string& path, int flags) override {
    // The mode only matters when the flags create the file.
    return ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  }
  void close(int fd) override { ::close(fd); }
  ssize_t write(int fd, const void* data, size_t length, uint64_t offset) override {
    ssize_t n;
    do {
      // Retried only on EINTR; a short count goes back to the caller as it is.
      n = pwrite(fd, data, length, static_cast<off_t>(offset));
    } while (n < 0 && errno == EINTR);
    return n;
  }
  ssize_t writeDurable(int fd, const void* data, size_t length, uint64_t offset) override {
    iovec io{const_cast<void*>(data), length};
    ssize_t n;
    do {
      n = pwritev2(fd, &io, 1, static_cast<off_t>(offset), RWF_DSYNC);
    } while (n < 0 && errno == EINTR);
    // A kernel without pwritev2, or a file system without RWF_DSYNC, gives ENOSYS or EINVAL. Both
    // become the one errno the caller tests before falling back to writing and flushing.
    if (n < 0 && (errno == ENOSYS || errno == EINVAL)) errno = EOPNOTSUPP;
    return n;
  }
  int flush(int fd, void* map, size_t mapped) override {
    // Mapped pages go to the file first, so that fdatasync then covers them.
    if (map && mapped > 0 && msync(map, mapped, MS_SYNC) != 0) return -1;
    return fdatasync(fd);
  }
  int truncate(int fd, uint64_t length) override {
    return ftruncate(fd, static_cast<off_t>(length));
  }
  int startWriteback(int fd, uint64_t offset, uint64_t length) override {
    // WAIT_BEFORE lets an earlier writeback of the range finish, then WRITE starts a new one
    // without waiting for it.
    return sync_file_range(fd, static_cast<off_t>(offset), static_cast<off_t>(length),
                           SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE);
  }
  int rename(const std::string& from, const std::string& to) override {
    return std::rename(from.c_str(), to.c_str());
  }
  int link(const std::string& existing, const std::string& name) override {
    return ::link(existing.c_str(), name.c_str());
  }
  int remove(const std::string& path) override { return ::unlink(path.c_str()); }
  int makeFolder(const std::string& path) override { return ::mkdir(path.c_str(), 0777); }
  int renameAt(int fromFolder, const std::string& from, int toFolder,
               const std::string& to) override {
    return ::renameat(fromFolder, from.c_str(), toFolder, to.c_str());
  }
  int removeAt(int folder, const std::string& name, bool isFolder) override {
    return ::unlinkat(folder, name.c_str(), isFolder ? AT_REMOVEDIR : 0);
  }
  int flushFolder(const std::string& folder) override {
    // An empty folder means the current one. fsync on the folder makes renames, links and removals
    // in it durable.
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    const int result = fsync(fd);
    ::close(fd);
    return result;
  }
  std::string bootId() override {
    // Read once per process; empty when the file cannot be read.
    static const std::string id = [] {
      std::ifstream in("/proc/sys/kernel/random/boot_id");
      std::string line;
      std::getline(in, line);
      return line;
    }();
    return id;
  }
  std::thread startInBackground(std::function<void()> work) override {
    try {
      return std::thread(work);
    } catch (const std::system_error&) {
      work();  // no thread to be had: done here, before going on
      // The returned thread is not joinable, as with the base class's default.
      return {};
    }
  }
};

}  // namespace

FileSystem& systemFiles() {
  // Created on the first call; every caller gets the same object.
  static SystemFiles files;
  return files;
}

}  // namespace wb::store
