#include "runtime/store/staged_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "runtime/store/data_header.h"
#include "runtime/store/little_endian.h"
#include "runtime/store/os_file.h"

namespace wb::store {

namespace {

constexpr uint8_t kIntentSignature[4] = {'W', 'B', 'I', 0x1A};
constexpr size_t kIntentCountOffset = 4;
constexpr size_t kIntentNamesOffset = 8;
constexpr size_t kIntentCrcLength = 4;

std::string inFolder(const std::string& folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  return (std::filesystem::path(folder) / std::string(name)).string();
}

Status errnoStatus() {
  return Status(errorFromErrno(errno));
}

std::vector<uint8_t> encodeIntent(std::span<const std::string> names) {
  std::vector<uint8_t> out(kIntentNamesOffset);
  std::memcpy(out.data(), kIntentSignature, sizeof kIntentSignature);
  put32(out.data() + kIntentCountOffset, static_cast<uint32_t>(names.size()));
  for (const std::string& name : names) {
    out.push_back(static_cast<uint8_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
  }
  uint8_t crc[kIntentCrcLength];
  put32(crc, crc32(out.data(), out.size()));
  out.insert(out.end(), crc, crc + kIntentCrcLength);
  return out;
}

// The names of a sound intent record; nullopt for anything else.
std::optional<std::vector<std::string>> decodeIntent(const uint8_t* p, size_t size) {
  if (size < kIntentNamesOffset + kIntentCrcLength ||
      std::memcmp(p, kIntentSignature, sizeof kIntentSignature) != 0 ||
      get32(p + size - kIntentCrcLength) != crc32(p, size - kIntentCrcLength))
    return std::nullopt;
  std::vector<std::string> names;
  const uint32_t count = get32(p + kIntentCountOffset);
  size_t at = kIntentNamesOffset;
  for (uint32_t i = 0; i < count; ++i) {
    if (at >= size - kIntentCrcLength || at + 1 + p[at] > size - kIntentCrcLength)
      return std::nullopt;
    names.emplace_back(reinterpret_cast<const char*>(p + at + 1), p[at]);
    at += 1 + p[at];
  }
  if (at != size - kIntentCrcLength) return std::nullopt;
  return names;
}

// The folder's staging lock: a descriptor of the folder that holds flock, or -1 with errno.
int lockFolder(const std::string& folder, bool wait) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  int result;
  do {
    result = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  return fd;
}

// Removes the staging folder with what it holds, the intent record first.
Status throwAway(FileSystem& files, const std::string& folder, const std::string& staging) {
  std::error_code ec;
  if (!std::filesystem::exists(staging, ec)) return Status();
  files.remove(inFolder(staging, kIntentRecord));
  for (const auto& entry : std::filesystem::directory_iterator(staging, ec)) {
    if (files.remove(entry.path().string()) != 0) return errnoStatus();
  }
  if (files.removeFolder(staging) != 0) return errnoStatus();
  if (files.flushFolder(folder) != 0) return errnoStatus();
  return Status();
}

// Finishes a switch whose intent record is sound, or throws the staging folder away.
Status settle(FileSystem& files, const std::string& folder) {
  const std::string staging = inFolder(folder, kStagingFolder);
  std::error_code ec;
  if (!std::filesystem::exists(staging, ec)) return Status();
  OsFile intent(files);
  if (intent.open(inFolder(staging, kIntentRecord), OsFile::Mode::ReadOnly)) {
    if (const auto names = decodeIntent(intent.data(), intent.size())) {
      for (const std::string& name : *names) {
        const std::string staged = inFolder(staging, name);
        if (std::filesystem::exists(staged, ec) &&
            files.rename(staged, inFolder(folder, name)) != 0)
          return errnoStatus();
      }
      if (files.flushFolder(folder) != 0) return errnoStatus();
    }
  }
  intent.close();
  return throwAway(files, folder, staging);
}

}  // namespace

StagedFiles::~StagedFiles() {
  if (!staging_.empty() && !committed_) throwAway(*files_, folder_, staging_);
  if (lockFd_ >= 0) ::close(lockFd_);
}

void StagedFiles::probe() {
  if (probe_) probe_();
}

Status StagedFiles::begin(const std::string& folder) {
  folder_ = folder;
  lockFd_ = lockFolder(folder, false);
  if (lockFd_ < 0) return Status(errno == EWOULDBLOCK ? kFileInUse : errorFromErrno(errno));
  if (Status s = settle(*files_, folder); !s) return s;
  const std::string staging = inFolder(folder, kStagingFolder);
  if (files_->makeFolder(staging) != 0) return errnoStatus();
  staging_ = staging;
  if (files_->flushFolder(folder) != 0) return errnoStatus();
  return Status();
}

Status StagedFiles::copyIn(std::string_view name) {
  OsFile from;
  if (Status s = from.open(inFolder(folder_, name), OsFile::Mode::ReadOnly); !s) return s;
  OsFile to(*files_);
  if (Status s = to.open(inFolder(staging_, name), OsFile::Mode::CreateNew); !s) return s;
  constexpr uint64_t kBlock = 1 << 20;
  for (uint64_t at = 0; at < from.size(); at += kBlock) {
    const size_t n = static_cast<size_t>(std::min(kBlock, from.size() - at));
    if (Status s = to.write(from.data() + at, n, at); !s) return s;
  }
  return Status();
}

Status StagedFiles::commit(std::span<const std::string> names) {
  for (const std::string& name : names) {
    OsFile staged(*files_);
    if (Status s = staged.open(inFolder(staging_, name), OsFile::Mode::ReadWrite); !s) return s;
    if (Status s = staged.flush(); !s) return s;
  }
  if (files_->flushFolder(staging_) != 0) return errnoStatus();
  probe();
  const std::vector<uint8_t> intent = encodeIntent(names);
  if (Status s =
          replaceFile(*files_, inFolder(staging_, kIntentRecord), intent.data(), intent.size());
      !s)
    return s;
  // From here on the switch is made: what a crash leaves undone, settle does.
  committed_ = true;
  probe();
  for (const std::string& name : names) {
    if (files_->rename(inFolder(staging_, name), inFolder(folder_, name)) != 0)
      return errnoStatus();
    probe();
  }
  if (files_->flushFolder(folder_) != 0) return errnoStatus();
  probe();
  return throwAway(*files_, folder_, staging_);
}

Status settleStaged(const std::string& folder, FileSystem& files) {
  const int lock = lockFolder(folder, true);
  if (lock < 0) return errnoStatus();
  const Status s = settle(files, folder);
  ::close(lock);
  return s;
}

}  // namespace wb::store
