#include "runtime/store/os_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <vector>

namespace wb::store {

namespace {

constexpr uint64_t kMinMapping = uint64_t(64) << 20;

Status errnoStatus() {
  return Status(errorFromErrno(errno));
}

}  // namespace

Status OsFile::open(const std::string& path, Mode mode, bool writableMap) {
  close();
  int flags = O_CLOEXEC;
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
  fd_ = ::open(path.c_str(), flags, 0644);
  if (fd_ < 0) return errnoStatus();
  struct stat st {};
  if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    Status s = S_ISDIR(st.st_mode) ? Status(kAccessDenied) : errnoStatus();
    close();
    return s.ok() ? Status(kAccessDenied) : s;
  }
  size_ = static_cast<uint64_t>(st.st_size);
  writableMap_ = writableMap && mode != Mode::ReadOnly;
  Status s = remap(size_);
  if (!s) close();
  return s;
}

void OsFile::close() {
  if (map_) munmap(map_, mapLength_);
  map_ = nullptr;
  mapLength_ = 0;
  if (fd_ >= 0) ::close(fd_);  // drops the lock of this open file
  fd_ = -1;
  locked_ = false;
  size_ = 0;
}

Status OsFile::remap(uint64_t bytes) {
  uint64_t length = std::max(kMinMapping, bytes * 2);
  length = (length + 0xFFFF) & ~uint64_t(0xFFFF);
  if (map_) munmap(map_, mapLength_);
  map_ = nullptr;
  const int prot = PROT_READ | (writableMap_ ? PROT_WRITE : 0);
  void* p = mmap(nullptr, length, prot, MAP_SHARED, fd_, 0);
  if (p == MAP_FAILED) return errnoStatus();
  map_ = static_cast<uint8_t*>(p);
  mapLength_ = length;
  return Status();
}

Status OsFile::reserve(uint64_t bytes) {
  if (bytes <= mapLength_) return Status();
  return remap(bytes);
}

Status OsFile::read(void* out, size_t length, uint64_t offset) const {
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
  if (Status s = reserve(end); !s) return s;
  while (length > 0) {
    ssize_t n = pwrite(fd_, src, length, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n == 0 ? Status(kDiskFull) : errnoStatus();
    src += n;
    length -= static_cast<size_t>(n);
    offset += static_cast<uint64_t>(n);
  }
  size_ = std::max(size_, end);
  return Status();
}

Status OsFile::writeDurable(const void* data, size_t length, uint64_t offset) {
  if (offset + length <= size_) {
    iovec io{const_cast<void*>(data), length};
    ssize_t n;
    do {
      n = pwritev2(fd_, &io, 1, static_cast<off_t>(offset), RWF_DSYNC);
    } while (n < 0 && errno == EINTR);
    if (n == static_cast<ssize_t>(length)) return Status();
    if (n >= 0 || (errno != ENOSYS && errno != EOPNOTSUPP && errno != EINVAL)) {
      return n < 0 ? errnoStatus() : Status(kDiskFull);
    }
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
    const size_t n = static_cast<size_t>(std::min<uint64_t>(zeros.size(), length - size_));
    if (Status s = write(zeros.data(), n, size_); !s) return s;
  }
  return Status();
}

Status OsFile::truncate(uint64_t length) {
  if (ftruncate(fd_, static_cast<off_t>(length)) != 0) return errnoStatus();
  size_ = length;
  return Status();
}

Status OsFile::flush() {
  if (writableMap_ && map_ && size_ > 0 && msync(map_, size_, MS_SYNC) != 0) return errnoStatus();
  if (fdatasync(fd_) != 0) return errnoStatus();
  return Status();
}

void OsFile::startWriteback(uint64_t offset, uint64_t length) {
  sync_file_range(fd_, static_cast<off_t>(offset), static_cast<off_t>(length),
                  SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE);
}

bool OsFile::waitWriteback() {
  return sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WAIT_BEFORE) == 0;
}

Status OsFile::lockExclusive() {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (fcntl(fd_, F_OFD_SETLK, &lock) != 0)
    return Status(errno == EAGAIN || errno == EACCES ? kFileInUse : errorFromErrno(errno));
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

std::string bootId() {
  static const std::string id = [] {
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::string line;
    std::getline(in, line);
    return line;
  }();
  return id;
}

void flushFolder(const std::string& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  ::close(fd);
}

namespace {
std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
}  // namespace

Status renameDurably(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) return errnoStatus();
  flushFolder(folderOf(to));
  return Status();
}

void removeFile(const std::string& path) {
  std::remove(path.c_str());
}

Status replaceFile(const std::string& path, const uint8_t* data, size_t size) {
  const std::string temporary = path + ".new";
  OsFile out;
  Status s = out.open(temporary, OsFile::Mode::CreateNew);
  if (s) s = out.write(data, size, 0);
  if (s) s = out.flush();
  out.close();
  if (s) s = renameDurably(temporary, path);
  if (!s) removeFile(temporary);
  return s;
}

}  // namespace wb::store
