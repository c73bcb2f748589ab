// A sequential text file written line by line, as DOS programs wrote them: each line loses its
// trailing blanks and ends with CR LF.
#pragma once

#include <string>
#include <string_view>

#include "runtime/store/errors.h"

namespace wb::store {

class TextFile {
 public:
  TextFile() = default;
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Creates the file anew (an existing one is emptied) and keeps it open for appending.
  Status create(const std::string& path);
  Status append(std::string_view line);
  // Flushes the file to disk and closes it.
  Status close();
  bool isOpen() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace wb::store
