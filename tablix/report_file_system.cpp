/*
 * Implements these calls with the operating system's own, through one shared instance that
 * systemReportFiles hands out; each result and errno is passed on as the system call leaves it.
 */
#include "tablix/report_file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace wb::tablix {

namespace {

class SystemReportFiles : public ReportFileSystem {
 public:
  int open(const std::string& path, int flags) override {
    return ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  }
  ssize_t write(int fd, const void* data, size_t length) override {
    ssize_t n;
    // A write interrupted by a signal is tried again; a short write is returned as it is, for the
    // caller to go on from.
    do {
      n = ::write(fd, data, length);
    } while (n < 0 && errno == EINTR);
    return n;
  }
  int sync(int fd) override { return ::fsync(fd); }
  int syncWritten(int fd) override { return ::fdatasync(fd); }
  int name(int fd, const std::string& path) override {
    // Through /proc, which needs no privilege; without /proc, by the descriptor itself.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    // Only a missing /proc entry falls back to naming by the descriptor itself.
    if (errno != ENOENT) return -1;
    return ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH);
  }
  int rename(const std::string& from, const std::string& to) override {
    return std::rename(from.c_str(), to.c_str());
  }
  int remove(const std::string& path) override { return ::unlink(path.c_str()); }
  int close(int fd) override { return ::close(fd); }
};

}  // namespace

ReportFileSystem& systemReportFiles() {
  static SystemReportFiles files;
  return files;
}

}  // namespace wb::tablix
