// What is wrong with an import file, as values: each problem names its line, its column and the
// reason. Only the first few are kept for telling; the rest are counted.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wb::importer {

struct Problem {
  int line = 0;
  std::string column;  // the column's name; empty for the whole line
  std::string reason;
  bool operator==(const Problem&) const = default;
};

class ProblemList {
 public:
  static constexpr size_t kListed = 20;

  void add(Problem p);
  bool empty() const { return count_ == 0; }
  size_t count() const { return count_; }
  // The first kListed problems, in the order they were found.
  const std::vector<Problem>& listed() const { return listed_; }

 private:
  std::vector<Problem> listed_;
  size_t count_ = 0;
};

// "line 7, miles: ..." (UTF-8).
std::string describe(const Problem& p);
// One line per listed problem, then "... and N more problems" when some were not listed (what
// they are called there may be given: "row", "rows").
std::vector<std::string> describe(const ProblemList& problems, std::string_view one = "problem",
                                  std::string_view many = "problems");

// A value as a reason quotes it: in double quotes, code page 437 shown as UTF-8 with the PC's
// glyphs for control bytes, cut short when it is long.
std::string quoted(std::string_view pcText);

// "12,345": counts in messages.
std::string withSeparators(size_t n);

// "a, b or c" (last is "or" or "and").
std::string listOf(std::span<const std::string_view> words, std::string_view last);

}  // namespace wb::importer
