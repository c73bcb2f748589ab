/*
 * Tells whether a name can be opened for reading. The name is tried exactly as given first.
 * Failing that, a bare name is upper-cased in code page 437 and compared against each entry of the
 * current folder. canRead checks both the given name and any matching entry.
 */
#include "mouse/exist_file.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "runtime/pc/cp437.h"

namespace wb::mouse {
namespace {

bool canRead(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  if (FILE* f = std::fopen(path.c_str(), "rbe")) {
    std::fclose(f);
    return true;
  }
  return false;
}

}  // namespace

bool fileExists(std::string_view name) {
  // An embedded NUL would cut the name short at c_str, so such names are refused outright.
  if (name.empty() || name.find('\0') != std::string_view::npos) return false;
  const std::string exact(name);
  if (canRead(exact)) return true;
  // A name holding '/' is a path, which the folder scan cannot match.
  if (exact.find('/') != std::string::npos) return false;
  const std::string wanted = pc::cp437Upper(exact);
  std::error_code ec;
  for (std::filesystem::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string candidate = it->path().filename().string();
    if (pc::cp437Upper(candidate) == wanted && canRead(candidate)) return true;
  }
  return false;
}

}  // namespace wb::mouse
