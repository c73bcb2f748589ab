/*
 * Keeps import problems as a count plus the first kListed of them, and turns them into UTF-8
 * message lines. Each listed problem becomes "line N, column: reason", followed by one summary
 * line for any the list left out.
 */
#include "import/problems.h"

#include "runtime/pc/cp437.h"

namespace wb::importer {

namespace {
constexpr size_t kQuotedLength = 24;
}

void ProblemList::add(Problem p) {
  ++count_;
  // count_ grows for every problem, but listed_ stops at kListed: with 25 problems, count() is 25
  // and listed() holds the first 20.
  if (listed_.size() < kListed) listed_.push_back(std::move(p));
}

std::string describe(const Problem& p) {
  std::string out = "line " + std::to_string(p.line);
  if (!p.column.empty()) out += ", " + p.column;
  return out + ": " + p.reason;
}

std::vector<std::string> describe(const ProblemList& problems, std::string_view one,
                                  std::string_view many) {
  std::vector<std::string> lines;
  for (const Problem& p : problems.listed()) lines.push_back(describe(p));
  const size_t more = problems.count() - problems.listed().size();
  if (more > 0) {
    lines.push_back("... and " + withSeparators(more) + " more " +
                    std::string(more == 1 ? one : many));
  }
  return lines;
}

std::string quoted(std::string_view pcText) {
  const bool cut = pcText.size() > kQuotedLength;
  if (cut) pcText = pcText.substr(0, kQuotedLength);
  std::string out = "\"";
  // Control bytes show as the PC shows them, so that a reason stays on one line.
  for (char c : pcText) pc::appendUtf8(out, pc::cp437ToUnicode(static_cast<uint8_t>(c)));
  return out + (cut ? "...\"" : "\"");
}

std::string withSeparators(size_t n) {
  std::string digits = std::to_string(n);
  // Commas go in from the right end leftwards, so an insert never shifts a later position. 1234567
  // gets one at 4, then one at 1, giving 1,234,567; 999 starts at 0 and gets none.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<size_t>(at), ",");
  }
  return digits;
}

std::string listOf(std::span<const std::string_view> words, std::string_view last) {
  std::string out;
  for (size_t i = 0; i < words.size(); ++i) {
    // The last pair is joined by last and the rest by commas, so {a, b, c} with "or" gives "a, b
    // or c"; a single word stands alone.
    if (i > 0) out += i + 1 == words.size() ? " " + std::string(last) + " " : ", ";
    out += words[i];
  }
  return out;
}

}  // namespace wb::importer
