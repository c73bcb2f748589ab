/*
 * Wraps one descriptor of a store file together with a shared mapping of it. open picks flags from
 * the mode, refuses anything but a regular file, and maps the file through remap, which makes the
 * mapping larger than the file so the file can grow under it. The mapping is watched by the guard,
 * so a file cut short shows zeros instead of ending the program. Writes first reserve room in the
 * mapping, then go through the FileSystem and grow size_. The helpers at the end build a durable
 * whole-file replace from a temporary file, a flush, a rename and a folder flush.
 */
#include "runtime/store/os_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace wb::store {

namespace {

constexpr uint64_t kMinMapping = uint64_t(64) << 20;

Status errnoStatus() {
  return Status::fromErrno(errno);
}

}  // namespace

Status OsFile::open(const std::string& path, Mode mode, bool writableMap) {
  close();
  int flags = 0;
  switch (mode) {
    case Mode::ReadOnly:
      flags |= O_RDONLY;
      break;
    case Mode::ReadWrite:
      flags |= O_RDWR;
      break;
    case Mode::CreateNew:
      flags |= O_RDWR | O_CREAT | O_TRUNC;
      break;
  }
  fd_ = files_->open(path, flags);
  if (fd_ < 0) return errnoStatus();
  struct stat st {};
  // st starts zeroed, so a failed fstat is not taken for a folder and gives its own errno; a
  // folder, or another kind of file whose errno status is ok, gives kAccessDenied.
  if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    Status s = S_ISDIR(st.st_mode) ? Status(kAccessDenied) : errnoStatus();
    close();
    return s.ok() ? Status(kAccessDenied) : s;
  }
  size_ = static_cast<uint64_t>(st.st_size);
  // A read-only descriptor never gets PROT_WRITE, which a shared mapping of it would refuse.
  writableMap_ = writableMap && mode != Mode::ReadOnly;
  Status s = remap(size_);
  if (!s) close();
  return s;
}

void OsFile::close() {
  guard_.forget();
  lostAtRemap_ = false;
  if (map_) munmap(map_, mapLength_);
  map_ = nullptr;
  mapLength_ = 0;
  if (fd_ >= 0) files_->close(fd_);  // drops the lock of this open file
  fd_ = -1;
  locked_ = false;
  size_ = 0;
}

Status OsFile::remap(uint64_t bytes) {
  // Twice the bytes, at least 64 MiB, rounded up to 64 KiB: 100 MiB maps 200 MiB, an empty file
  // maps 64 MiB.
  uint64_t length = std::max(kMinMapping, bytes * 2);
  length = (length + 0xFFFF) & ~uint64_t(0xFFFF);
  // Kept here because forget() clears the guard's slot, and with it the lost mark.
  lostAtRemap_ = lostAtRemap_ || guard_.lost();
  guard_.forget();
  if (map_) munmap(map_, mapLength_);
  map_ = nullptr;
  const int prot = PROT_READ | (writableMap_ ? PROT_WRITE : 0);
  void* p = mmap(nullptr, length, prot, MAP_SHARED, fd_, 0);
  if (p == MAP_FAILED) return errnoStatus();
  map_ = static_cast<uint8_t*>(p);
  mapLength_ = length;
  guard_.watch(map_, mapLength_);
  return Status();
}

Status OsFile::reserve(uint64_t bytes) {
  // Growth that stays inside the current mapping keeps every pointer into it valid.
  if (bytes <= mapLength_) return Status();
  return remap(bytes);
}

void OsFile::mapAhead() {
#ifdef MADV_POPULATE_READ
  if (map_ && size_ > 0) madvise(map_, size_, MADV_POPULATE_READ);
#endif
}

Status OsFile::read(void* out, size_t length, uint64_t offset) const {
  // The size this object knows bounds every read; a pread returning 0 before the end means the
  // file is shorter than that.
  if (offset + length > size_) return Status(kDamagedFile);
  auto* dst = static_cast<uint8_t*>(out);
  while (length > 0) {
    ssize_t n = pread(fd_, dst, length, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n == 0 ? Status(kDamagedFile) : errnoStatus();
    dst += n;
    length -= static_cast<size_t>(n);
    offset += static_cast<uint64_t>(n);
  }
  return Status();
}

Status OsFile::write(const void* data, size_t length, uint64_t offset) {
  const auto* src = static_cast<const uint8_t*>(data);
  const uint64_t end = offset + length;
  // Reserved first, so the mapping already covers the new end when the bytes arrive.
  if (Status s = reserve(end); !s) return s;
  while (length > 0) {
    const ssize_t n = files_->write(fd_, src, length, offset);
    // A write that moves no bytes is taken as a full disk.
    if (n <= 0) return n == 0 ? Status(kDiskFull) : errnoStatus();
    src += n;
    length -= static_cast<size_t>(n);
    offset += static_cast<uint64_t>(n);
  }
  // A write inside the file leaves size_ as it was.
  size_ = std::max(size_, end);
  return Status();
}

Status OsFile::writeDurable(const void* data, size_t length, uint64_t offset) {
  if (offset + length <= size_) {
    const ssize_t n = files_->writeDurable(fd_, data, length, offset);
    if (n == static_cast<ssize_t>(length)) return Status();
    // Only EOPNOTSUPP falls through to write and a whole-file flush; a short durable write gives
    // kDiskFull.
    if (n >= 0 || errno != EOPNOTSUPP) return n < 0 ? errnoStatus() : Status(kDiskFull);
  }
  // Without per-write flushing (or when the file grows): write, then flush the whole file.
  if (Status s = write(data, length, offset); !s) return s;
  return flush();
}

Status OsFile::allocate(uint64_t length) {
  if (length <= size_) return Status();
  // Zeros written, not reserved: blocks that are merely reserved change the file's extent map
  // when first written, and a flush would then have to commit that too.
  static const std::vector<uint8_t> zeros(64 * 1024, 0);
  while (size_ < length) {
    // From 100 KiB to 200 KiB: 64 KiB, then 36 KiB, each write raising size_.
    const size_t n = static_cast<size_t>(std::min<uint64_t>(zeros.size(), length - size_));
    if (Status s = write(zeros.data(), n, size_); !s) return s;
  }
  return Status();
}

Status OsFile::truncate(uint64_t length) {
  if (files_->truncate(fd_, length) != 0) return errnoStatus();
  // The mapping keeps its length; only size_ changes.
  size_ = length;
  return Status();
}

Status OsFile::flush() {
  // Only a writable mapping is passed for flushing, and only its first size_ bytes.
  if (files_->flush(fd_, writableMap_ ? map_ : nullptr, writableMap_ ? size_ : 0) != 0)
    return errnoStatus();
  return Status();
}

void OsFile::startWriteback(uint64_t offset, uint64_t length) {
  files_->startWriteback(fd_, offset, length);
}

Status OsFile::lockExclusive() {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  // l_start and l_len zero cover the whole file; F_OFD_SETLK never waits.
  if (fcntl(fd_, F_OFD_SETLK, &lock) != 0)
    return errno == EAGAIN || errno == EACCES ? Status(kFileInUse) : Status::fromErrno(errno);
  locked_ = true;
  return Status();
}

void OsFile::unlock() {
  if (!locked_) return;
  struct flock lock {};
  lock.l_type = F_UNLCK;
  lock.l_whence = SEEK_SET;
  fcntl(fd_, F_OFD_SETLK, &lock);
  locked_ = false;
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  // "a/b/c" gives "a/b"; "c" gives "".
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

Status refuseLink(const std::string& path) {
  struct stat st;
  // lstat tests the link itself; a missing path passes.
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return Status(kAccessDenied, ELOOP);
  return Status();
}

Status renameDurably(FileSystem& files, const std::string& from, const std::string& to) {
  if (files.rename(from, to) != 0) return errnoStatus();
  if (files.flushFolder(folderOf(to)) != 0) return errnoStatus();
  return Status();
}

Status replaceFile(FileSystem& files, const std::string& path, const uint8_t* data, size_t size) {
  // Each step runs only while the last succeeded, and the file is closed before the rename.
  const std::string temporary = path + ".new";
  OsFile out(files);
  Status s = out.open(temporary, OsFile::Mode::CreateNew);
  if (s) s = out.write(data, size, 0);
  if (s) s = out.flush();
  out.close();
  if (s) s = renameDurably(files, temporary, path);
  if (!s) files.remove(temporary);
  return s;
}

}  // namespace wb::store
