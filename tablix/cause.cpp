#include "tablix/cause.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <utility>

namespace wb::tablix {

namespace {
// Where the system's own words speak of directories and devices, or say little.
constexpr std::pair<int, const char*> kWords[] = {
    {EISDIR, "is a folder"},
    {ENOENT, "no such file or folder"},
    {ENOTDIR, "a part of its path is not a folder"},
    {EACCES, "permission denied"},
    {EPERM, "permission denied"},
    {ENOSPC, "no space left on the disk"},
    {EDQUOT, "the disk quota is used up"},
    {EROFS, "the disk is read-only"},
    {EIO, "input/output error (the disk may be failing)"},
};
}  // namespace

std::string causeOf(int errnum) {
  for (const auto& [code, words] : kWords)
    if (code == errnum) return words;
  std::string text = std::strerror(errnum);
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

int cannotRead(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st {};
  const int error = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  ::close(fd);
  return error;
}

}  // namespace wb::tablix
