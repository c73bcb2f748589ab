/*
 * Tells whether a path opens and reads as a file, giving 0 or the failing step's errno, and EISDIR
 * for a directory.
 */
#include "tablix/cause.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace wb::tablix {

int cannotRead(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st {};
  const int error = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  ::close(fd);
  return error;
}

}  // namespace wb::tablix
