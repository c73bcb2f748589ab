// Why a file cannot be read, in words (see runtime/store/error_words.h).
#pragma once

#include <string>

#include "runtime/store/error_words.h"

namespace wb::tablix {

inline std::string causeOf(int errnum) {
  return store::errorWords(errnum);
}

// 0 when `path` opens as a file to read; else the error number (EISDIR for a folder, which
// the C++ streams would open without a word and then read as empty).
int cannotRead(const std::string& path);

}  // namespace wb::tablix
