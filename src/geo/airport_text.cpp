/*
 * Parses the tab-separated airport text line by line into rows that view into that text. Each
 * line's columns, code order and coordinate ranges are checked, and parsing stops at the first
 * line that does not fit with a message naming that line. airportFileOfText passes the accepted
 * rows straight to airportFile while the caller's text still exists.
 */
#include "geo/airport_text.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace wb::geo {
namespace {

using namespace airport_file;

constexpr size_t kColumns = 6;
constexpr char kComment = '#';
// Names and cities have two-byte lengths in the file, so longer text is refused here.
constexpr size_t kLongestText = std::numeric_limits<uint16_t>::max();

bool capitals(std::string_view text, size_t length) {
  return text.size() == length &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Whole millionths of a degree within the limit. By hand: at most ten digits, so the sum cannot
// overflow before the limit is checked.
std::optional<int32_t> millionths(std::string_view text, int32_t limit) {
  constexpr size_t kMaxDigits = 10;
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  // A lone "-" is empty here and refused, and no '+' sign is accepted.
  if (text.empty() || text.size() > kMaxDigits) return std::nullopt;
  int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // With at most ten digits, value stays below 10^10 and fits in int64_t: "-33946111" gives
    // -33946111.
    value = value * 10 + (c - '0');
  }
  if (value > limit) return std::nullopt;
  return static_cast<int32_t>(negative ? -value : value);
}

// The columns of one line; false when there are not exactly kColumns.
bool split(std::string_view line, std::array<std::string_view, kColumns>& columns) {
  size_t n = 0;
  for (;;) {
    const size_t tab = line.find('\t');
    // The count is checked before storing, so a seventh column fails. Fewer than six fail at the
    // end: "A\tB" leaves n at 2.
    if (n == kColumns) return false;
    columns[n++] = line.substr(0, tab);
    if (tab == std::string_view::npos) break;
    line.remove_prefix(tab + 1);
  }
  return n == kColumns;
}

AirportText failed(int lineNumber, const std::string& why) {
  // Line number zero marks a problem with the whole text, which is reported without a line prefix.
  return {{}, lineNumber ? "line " + std::to_string(lineNumber) + ": " + why : why};
}

}  // namespace

AirportText readAirportText(std::string_view rest) {
  AirportText table;
  int lineNumber = 0;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    ++lineNumber;
    // A CR before the LF is dropped, so CRLF text reads the same. Blank and comment lines still
    // count toward lineNumber.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == kComment) continue;
    std::array<std::string_view, kColumns> c;
    if (!split(line, c)) return failed(lineNumber, "not " + std::to_string(kColumns) + " columns");
    if (!capitals(c[0], kCodeLength)) return failed(lineNumber, "no airport code");
    // Using >= refuses both a code out of order and a repeated one.
    if (!table.rows.empty() && table.rows.back().code >= c[0]) {
      return failed(lineNumber, std::string(c[0]) + " out of order");
    }
    if (c[1].size() > kLongestText || c[2].size() > kLongestText) {
      return failed(lineNumber, "name or city too long");
    }
    if (!capitals(c[3], kCountryLength)) return failed(lineNumber, "no country code");
    const auto lat = millionths(c[4], kLatitudeLimit), lon = millionths(c[5], kLongitudeLimit);
    if (!lat || !lon) return failed(lineNumber, "no latitude and longitude");
    table.rows.push_back({c[0], c[1], c[2], c[3], *lat, *lon});
  }
  if (table.rows.empty()) return failed(0, "no airports");
  return table;
}

std::string airportFileOfText(std::string_view text, std::string& problem) {
  const AirportText table = readAirportText(text);
  problem = table.problem;
  return problem.empty() ? airportFile(table.rows) : std::string();
}

}  // namespace wb::geo
