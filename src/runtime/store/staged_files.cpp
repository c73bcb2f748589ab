#include "runtime/store/staged_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
  return Status::fromErrno(errno);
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

// A name an intent record may hold: one of the caller's own, and a plain name in the folder.
bool ownName(const std::string& name, std::span<const std::string> ownNames) {
  const bool plain = !name.empty() && name != "." && name != ".." &&
                     name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
  return plain && std::find(ownNames.begin(), ownNames.end(), name) != ownNames.end();
}

// A folder's descriptor, closed when it goes: -1 when it could not be opened.
class Folder {
 public:
  Folder(int at, const std::string& name, bool followLink)
      : fd_(::openat(at, name.c_str(),
                     O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW))) {}
  ~Folder() {
    if (fd_ >= 0) ::close(fd_);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// The folder's own descriptor, through a link if the caller's path is one: the caller chose it.
int openOwnFolder(const std::string& folder) {
  return ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// What a name in an opened folder is, never looking through a link.
enum class Entry { Missing, File, Folder, Other };
Entry entryAt(int folder, const std::string& name) {
  struct stat st;
  if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Entry::Missing;
  if (S_ISREG(st.st_mode)) return Entry::File;
  if (S_ISDIR(st.st_mode)) return Entry::Folder;
  return Entry::Other;
}

// The plain files of an opened folder, and whether it holds anything else (a folder, a link...).
std::vector<std::string> plainFiles(int folder, bool& other) {
  std::vector<std::string> names;
  other = false;
  const int fd = ::dup(folder);
  if (fd < 0) return names;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return names;
  }
  ::rewinddir(dir);
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (entryAt(folder, name) == Entry::File)
      names.push_back(name);
    else
      other = true;
  }
  ::closedir(dir);
  return names;
}

// The whole of a small plain file in an opened folder; nullopt when it is missing, a link or
// not a plain file.
std::optional<std::vector<uint8_t>> readPlainFile(int folder, const std::string& name) {
  const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  std::optional<std::vector<uint8_t>> bytes;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    bytes.emplace(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < bytes->size()) {
      const ssize_t n = ::pread(fd, bytes->data() + got, bytes->size() - got, off_t(got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += size_t(n);
    }
    bytes->resize(got);
  }
  ::close(fd);
  return bytes;
}

// Moves the staging folder, as it is, to the first free name of the refused ones.
Status setAside(FileSystem& files, const std::string& folder, int folderFd, Settled& settled) {
  for (int n = 1;; ++n) {
    std::string name(kRefusedStaging);
    if (n > 1) name += std::to_string(n);
    if (entryAt(folderFd, name) != Entry::Missing) continue;
    if (files.renameAt(folderFd, std::string(kStagingFolder), folderFd, name) != 0)
      return errnoStatus();
    if (files.flushFolder(folder) != 0) return errnoStatus();
    settled.setAsideAs = name;
    return Status();
  }
}

// Removes the staging folder with the files it holds, the intent record first; a staging folder
// holding anything but plain files is set aside instead. Nothing in it is followed.
Status throwAway(FileSystem& files, const std::string& folder, Settled& settled) {
  const int folderFd = openOwnFolder(folder);
  if (folderFd < 0) return errnoStatus();
  Status s;
  {
    const Folder staging(folderFd, std::string(kStagingFolder), false);
    if (staging.fd() < 0) {
      ::close(folderFd);
      return errno == ENOENT ? Status() : errnoStatus();
    }
    bool other = false;
    std::vector<std::string> names = plainFiles(staging.fd(), other);
    if (other) {
      s = setAside(files, folder, folderFd, settled);
      ::close(folderFd);
      return s;
    }
    std::stable_partition(names.begin(), names.end(),
                          [](const std::string& n) { return n == kIntentRecord; });
    for (const std::string& name : names) {
      if (files.removeAt(staging.fd(), name, false) != 0) {
        s = errnoStatus();
        break;
      }
    }
  }
  if (s && files.removeAt(folderFd, std::string(kStagingFolder), true) != 0) s = errnoStatus();
  if (s && files.flushFolder(folder) != 0) s = errnoStatus();
  ::close(folderFd);
  return s;
}

// Finishes a switch whose intent record is sound and names only own plain files, sets aside one
// that names anything else, or throws the staging folder away. A staging folder that is a link
// (or no folder) is left alone.
Settled settle(FileSystem& files, const std::string& folder,
               std::span<const std::string> ownNames) {
  Settled settled;
  const int folderFd = openOwnFolder(folder);
  if (folderFd < 0) {
    settled.status = errnoStatus();
    return settled;
  }
  std::optional<std::vector<std::string>> names;
  bool refused = false;
  {
    const Folder staging(folderFd, std::string(kStagingFolder), false);
    if (staging.fd() < 0) {
      if (errno != ENOENT) settled.stagingLeftAlone = true;
      ::close(folderFd);
      return settled;
    }
    if (const auto intent = readPlainFile(staging.fd(), std::string(kIntentRecord)))
      names = decodeIntent(intent->data(), intent->size());
    for (const std::string& name : names ? *names : std::vector<std::string>{}) {
      const Entry staged = ownName(name, ownNames) ? entryAt(staging.fd(), name) : Entry::Other;
      refused |= staged != Entry::File && staged != Entry::Missing;
    }
    if (names && !refused) {
      for (const std::string& name : *names) {
        if (entryAt(staging.fd(), name) == Entry::File &&
            files.renameAt(staging.fd(), name, folderFd, name) != 0) {
          settled.status = errnoStatus();
          break;
        }
      }
      if (settled.status && files.flushFolder(folder) != 0) settled.status = errnoStatus();
    }
  }
  if (refused)
    settled.status = setAside(files, folder, folderFd, settled);
  else if (settled.status)
    settled.status = throwAway(files, folder, settled);
  ::close(folderFd);
  return settled;
}

}  // namespace

std::string settledNotice(const Settled& settled) {
  if (settled.stagingLeftAlone)
    return std::string(kStagingFolder) +
           " is a link or no folder: it was left alone and nothing in it was followed.";
  if (settled.setAsideAs.empty()) return {};
  return std::string(kStagingFolder) +
         " held a switch of files that names files not the folder's own; nothing was moved, and "
         "it is kept as " +
         settled.setAsideAs + ".";
}

StagedFiles::~StagedFiles() {
  if (!staging_.empty() && !committed_) throwAway(*files_, folder_, settled_);
  if (lockFd_ >= 0) ::close(lockFd_);
}

void StagedFiles::probe() {
  if (probe_) probe_();
}

Status StagedFiles::begin(const std::string& folder, std::span<const std::string> ownNames) {
  folder_ = folder;
  ownNames_.assign(ownNames.begin(), ownNames.end());
  lockFd_ = lockFolder(folder, false);
  if (lockFd_ < 0) return errno == EWOULDBLOCK ? Status(kFileInUse) : Status::fromErrno(errno);
  settled_ = settle(*files_, folder, ownNames_);
  if (!settled_.status) return settled_.status;
  if (settled_.stagingLeftAlone) return Status(kAccessDenied);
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
  for (const std::string& name : names)
    if (!ownName(name, ownNames_)) return Status(kAccessDenied);
  // A file of the folder that is a symbolic link is not replaced by a plain file unasked.
  for (const std::string& name : names)
    if (Status s = refuseLink(inFolder(folder_, name)); !s) return s;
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
  return throwAway(*files_, folder_, settled_);
}

Settled settleStaged(const std::string& folder, std::span<const std::string> ownNames,
                     FileSystem& files) {
  const int lock = lockFolder(folder, true);
  if (lock < 0) return Settled{errnoStatus(), {}};
  const Settled settled = settle(files, folder, ownNames);
  ::close(lock);
  return settled;
}

}  // namespace wb::store
