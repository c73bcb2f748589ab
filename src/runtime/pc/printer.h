// The printer: lines go to the system's print spooler (lp) when there is one, else they are
// added to the end of a file named PRN in the current folder (a new file renamed over the old
// one; a link named PRN is refused).
#pragma once

#include <string>
#include <string_view>

namespace wb::pc {

class Printer {
 public:
  // Prints one line of code page 437 text; false when it could not be printed.
  bool printLine(std::string_view text);
  // Prints code page 437 text as it is, in one job: its line ends and form feeds are its own.
  bool print(std::string_view text);
  // Where the lines go: "lp" or "PRN".
  std::string destination() const;
  // Why the last print to destination() failed, in words ("" after a success).
  const std::string& problem() const { return problem_; }
  // The full path of the file the last print went to ("" when it went to lp or failed).
  const std::string& file() const { return file_; }

 private:
  std::string problem_;
  std::string file_;
};

}  // namespace wb::pc
