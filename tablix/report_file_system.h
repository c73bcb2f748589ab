// The system calls by which a report file is made, written, named and thrown away: each answers
// as the call it stands for, -1 with errno on failure. Tests put a failing disk in the place of
// the system's own.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace wb::tablix {

class ReportFileSystem {
 public:
  virtual ~ReportFileSystem() = default;

  // open(2), close-on-exec, mode 0666 less the umask: O_TMPFILE with a folder for a file
  // without a name.
  virtual int open(const std::string& path, int flags) = 0;
  virtual ssize_t write(int fd, const void* data, size_t length) = 0;
  virtual int sync(int fd) = 0;
  // Makes the file's data written so far durable (fdatasync(2)), called from a thread of its own
  // while writes go on, so that sync() at the end waits for less. A file system that cannot be
  // called so leaves it to sync() and answers 0.
  virtual int syncWritten(int fd) {
    (void)fd;
    return 0;
  }
  // Gives a file opened without a name the name `path` (linkat(2)).
  virtual int name(int fd, const std::string& path) = 0;
  virtual int rename(const std::string& from, const std::string& to) = 0;
  virtual int remove(const std::string& path) = 0;
  virtual int close(int fd) = 0;
};

// The operating system's own.
ReportFileSystem& systemReportFiles();

}  // namespace wb::tablix
