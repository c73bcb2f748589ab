#include "tablix/report_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/pc/cp437.h"
#include "tablix/items.h"

namespace wb::tablix {

namespace {
constexpr size_t kBlock = 1 << 20;

bool isPlainAscii(uint8_t c) {
  return c >= 0x20 && c < 0x7F;
}

}  // namespace

ReportFile::~ReportFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool ReportFile::create(const std::string& path, std::string& error) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd_ < 0) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

void ReportFile::line(std::string_view text) {
  // Runs of printable ASCII are the same in UTF-8 and are copied as they are; the rest of the
  // line is converted from the first other character on.
  size_t plain = 0;
  while (plain < text.size() && isPlainAscii(static_cast<uint8_t>(text[plain]))) ++plain;
  buffer_.append(text.substr(0, plain));
  if (plain < text.size()) buffer_ += pc::cp437ToUtf8(text.substr(plain));
  buffer_ += lineEnd_;
  if (buffer_.size() >= kBlock) flush();
}

void ReportFile::flush() {
  size_t done = 0;
  while (done < buffer_.size() && errno_ == 0) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      errno_ = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(n);
  }
  buffer_.clear();
}

bool ReportFile::close(std::string& error) {
  flush();
  if (::close(fd_) != 0 && errno_ == 0) errno_ = errno;
  fd_ = -1;
  if (errno_ == 0) return true;
  error = std::strerror(errno_);
  return false;
}

bool wantsCsv(std::string_view name) {
  return name.size() >= 4 && upper(name.substr(name.size() - 4)) == ".CSV";
}

}  // namespace wb::tablix
