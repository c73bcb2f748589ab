/*
 * Turns an errno value into a lower-case phrase. Codes in the table get its wording, and any other
 * code falls back to strerror.
 */
#include "runtime/store/error_words.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <utility>

namespace wb::store {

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
    {ELOOP, "is a symbolic link, which is not replaced or followed for this"},
    {EEXIST, "exists already"},
};
}  // namespace

std::string errorWords(int errnum) {
  for (const auto& [code, words] : kWords)
    if (code == errnum) return words;
  std::string text = std::strerror(errnum);
  // The first letter is lower-cased so the words read on after "FILE: "; an empty text is left as
  // it is.
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace wb::store
