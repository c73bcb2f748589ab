// What went wrong while reading the report writer's files: the file, the line (0 when the
// problem is the file as a whole) and what is wrong, for a message on stderr.
#pragma once

#include <string>

namespace wb::tablix {

struct Problem {
  std::string file;
  int line = 0;
  std::string message;

  // "SPECS.ARF line 3: unknown destination "X"" or "SPECS.ARF: cannot be read".
  std::string text() const {
    std::string out = file;
    if (line > 0) out += " line " + std::to_string(line);
    return out + ": " + message;
  }
};

}  // namespace wb::tablix
