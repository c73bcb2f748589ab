#include "tablix/report_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/pc/cp437.h"
#include "tablix/cause.h"
#include "tablix/items.h"

namespace wb::tablix {

namespace {
constexpr size_t kBlock = 1 << 20;
constexpr int kNameTries = 100;

bool isPlainAscii(uint8_t c) {
  return c >= 0x20 && c < 0x7F;
}

// How many bytes at the start of `text` are printable ASCII: eight at a time while a whole word
// of them lasts (a report is mostly such text), the last few as the word that ends the text,
// then one at a time from the first word that is not all printable.
size_t plainPrefix(std::string_view text) {
  // A byte below 0x20 sets its high bit in the first, one of 0x7F or more in the second.
  const auto plainWord = [&](size_t at) {
    constexpr uint64_t kEveryByte = 0x0101010101010101;
    constexpr uint64_t kHighBits = 0x8080808080808080;
    uint64_t w = 0;
    std::memcpy(&w, text.data() + at, sizeof w);
    const uint64_t below = (w - kEveryByte * 0x20) & ~w & kHighBits;
    const uint64_t above = ((w + kEveryByte) | w) & kHighBits;
    return (below | above) == 0;
  };
  size_t plain = 0;
  for (; plain + sizeof(uint64_t) <= text.size(); plain += sizeof(uint64_t))
    if (!plainWord(plain)) break;
  if (plain + sizeof(uint64_t) > text.size() && text.size() >= sizeof(uint64_t) &&
      plainWord(text.size() - sizeof(uint64_t)))
    return text.size();
  while (plain < text.size() && isPlainAscii(static_cast<uint8_t>(text[plain]))) ++plain;
  return plain;
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A hidden name beside the target for the file while it is being given the target's name.
std::string temporaryName(const std::string& target, int attempt) {
  const std::string folder = folderOf(target);
  const size_t slash = target.find_last_of('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  return folder + "/." + base + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) +
         ".part";
}

}  // namespace

ReportFile::~ReportFile() {
  discard();
}

void ReportFile::stopSyncingBehind() {
  if (!behind_) return;
  const int error = behind_->stop();
  if (error != 0 && errno_ == 0) errno_ = error;
  behind_.reset();
}

void ReportFile::discard() {
  stopSyncingBehind();
  if (fd_ >= 0) files_->close(fd_);
  fd_ = -1;
  if (!named_.empty()) files_->remove(named_);
  named_.clear();
}

bool ReportFile::create(const std::string& path, std::string& error) {
  discard();
  target_ = path;
  errno_ = 0;
  written_ = 0;
  lines_ = 0;
  buffer_.clear();
  // Room for a block and the line that fills it, taken once rather than grown into.
  buffer_.reserve(kBlock + kBlock / 16);
  // A file without a name vanishes with the process, however it ends.
  fd_ = files_->open(folderOf(path), O_TMPFILE | O_WRONLY);
  // Where the file system has no such files, a hidden name that a failure removes.
  const bool unnamedRefused =
      fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL);
  for (int attempt = 0; unnamedRefused && fd_ < 0 && attempt < kNameTries; ++attempt) {
    const std::string name = temporaryName(path, attempt);
    fd_ = files_->open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY);
    if (fd_ >= 0)
      named_ = name;
    else if (errno != EEXIST)
      break;
  }
  if (fd_ < 0) {
    error = causeOf(errno);
    return false;
  }
  // A file replaced keeps its permissions.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd_, st.st_mode & 07777);
  return true;
}

void ReportFile::line(std::string_view text) {
  // Runs of printable ASCII are the same in UTF-8 and are copied as they are; each other
  // character is converted on its own (a page's form feed, a box or an accented letter).
  for (;;) {
    const size_t plain = plainPrefix(text);
    buffer_.append(text.data(), plain);
    if (plain == text.size()) break;
    buffer_ += pc::cp437ToUtf8(text.substr(plain, 1));
    text.remove_prefix(plain + 1);
  }
  if (lineEnd_.size() == 1)
    buffer_.push_back(lineEnd_.front());
  else
    buffer_ += lineEnd_;
  ++lines_;
  if (buffer_.size() >= kBlock) flush();
}

void ReportFile::flush() {
  size_t done = 0;
  while (done < buffer_.size() && errno_ == 0) {
    const ssize_t n = files_->write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n <= 0) {
      errno_ = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(n);
  }
  written_ += done;
  buffer_.clear();
  if (errno_ != 0) return;
  if (!behind_ && written_ >= SyncBehind::kStride)
    behind_ = std::make_unique<SyncBehind>(*files_, fd_);
  if (behind_) behind_->written(written_);
}

bool ReportFile::nameTheFile() {
  if (!named_.empty()) return true;
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    const std::string name = temporaryName(target_, attempt);
    if (files_->name(fd_, name) == 0) {
      named_ = name;
      return true;
    }
    if (errno != EEXIST) break;
  }
  errno_ = errno;
  return false;
}

bool ReportFile::commit(std::string& error) {
  if (fd_ < 0) {
    error = causeOf(EBADF);
    return false;
  }
  flush();
  stopSyncingBehind();
  if (errno_ == 0 && files_->sync(fd_) != 0) errno_ = errno;
  // Named before it is closed (a file without a name goes with its descriptor), closed before it
  // takes the target's name: a close that fails leaves the old file as it was.
  if (errno_ == 0) nameTheFile();
  if (files_->close(fd_) != 0 && errno_ == 0) errno_ = errno;
  fd_ = -1;
  if (errno_ == 0 && files_->rename(named_, target_) != 0) errno_ = errno;
  if (errno_ == 0) {
    named_.clear();
    return true;
  }
  discard();
  error = causeOf(errno_);
  return false;
}

bool wantsCsv(std::string_view name) {
  return name.size() >= 4 && upper(name.substr(name.size() - 4)) == ".CSV";
}

}  // namespace wb::tablix
