/*
 * Writes a text file line by line through a POSIX descriptor: create truncates the file, append
 * strips each line's trailing blanks and adds CR LF, and close syncs and then closes it. fd_ is -1
 * whenever no file is open, and each call checks it first.
 */
#include "runtime/store/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace wb::store {

TextFile::~TextFile() {
  if (fd_ >= 0) ::close(fd_);
}

Status TextFile::create(const std::string& path) {
  if (fd_ >= 0) return Status(kFileAlreadyOpen);
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  return fd_ < 0 ? Status::fromErrno(errno) : Status();
}

Status TextFile::append(std::string_view line) {
  if (fd_ < 0) return Status(kFileNotOpen);
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  std::string out(line);
  out += "\r\n";
  const char* p = out.data();
  size_t left = out.size();
  // Loops because write may accept only part of the buffer; a return of zero is reported as a full
  // disk.
  while (left > 0) {
    const ssize_t n = ::write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n == 0 ? Status(kDiskFull) : Status::fromErrno(errno);
    p += n;
    left -= static_cast<size_t>(n);
  }
  return Status();
}

Status TextFile::close() {
  if (fd_ < 0) return Status(kFileNotOpen);
  Status s;
  if (fsync(fd_) != 0) s = Status::fromErrno(errno);
  // The first failure wins: a close error replaces the status only when fsync succeeded.
  if (::close(fd_) != 0 && s) s = Status::fromErrno(errno);
  fd_ = -1;
  return s;
}

}  // namespace wb::store
