// The cause of a failed system call in words, for messages that name the file and say what is
// wrong with it ("is a folder", "permission denied", "no space left on the disk").
#pragma once

#include <string>

namespace wb::tablix {

std::string causeOf(int errnum);

// 0 when `path` opens as a file to read; else the error number (EISDIR for a folder, which
// the C++ streams would open without a word and then read as empty).
int cannotRead(const std::string& path);

}  // namespace wb::tablix
