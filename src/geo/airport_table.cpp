#include "geo/airport_table.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace wb::geo {
namespace {

constexpr size_t kCodeLength = 3;
constexpr size_t kColumns = 6;
constexpr char kComment = '#';

bool isCode(std::string_view code) {
  return code.size() == kCodeLength &&
         std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// A code as one number in the code's own order, so the search compares integers.
uint32_t packed(std::string_view code) {
  return uint32_t(uint8_t(code[0])) << 16 | uint32_t(uint8_t(code[1])) << 8 | uint8_t(code[2]);
}

// Degrees are written in millionths, as whole numbers: reading integers keeps loading the table
// cheap, and a millionth of a degree is a tenth of a metre.
constexpr double kMicrodegree = 1e-6;

std::optional<double> degrees(std::string_view text, int32_t limit) {
  // By hand: the standard reader's care for every integer type costs more than the rest of a
  // line. At most ten digits, so the sum cannot overflow before the limit is checked.
  constexpr size_t kMaxDigits = 10;
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty() || text.size() > kMaxDigits) return std::nullopt;
  int64_t millionths = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    millionths = millionths * 10 + (c - '0');
  }
  if (millionths > int64_t(limit) * 1'000'000) return std::nullopt;
  return static_cast<double>(negative ? -millionths : millionths) * kMicrodegree;
}

// The columns of one line; false when there are not exactly kColumns.
bool split(std::string_view line, std::array<std::string_view, kColumns>& columns) {
  size_t n = 0;
  for (;;) {
    const size_t tab = line.find('\t');
    if (n == kColumns) return false;
    columns[n++] = line.substr(0, tab);
    if (tab == std::string_view::npos) break;
    line.remove_prefix(tab + 1);
  }
  return n == kColumns;
}

}  // namespace

AirportTable AirportTable::failed(std::string why) {
  AirportTable table;
  table.problem_ = std::move(why);
  return table;
}

AirportTable AirportTable::read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  std::string text;
  if (in) {
    text.resize(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
  }
  if (!in) return failed(file.string() + ": cannot be read");
  AirportTable table = parse(std::move(text));
  if (!table.problem_.empty()) table.problem_ = file.string() + ": " + table.problem_;
  return table;
}

AirportTable AirportTable::parse(std::string text) {
  AirportTable table;
  table.text_ = std::make_unique<const std::string>(std::move(text));
  std::string_view rest = *table.text_;
  // About the shipped file's line length: most loads then never grow the arrays.
  const size_t lines = rest.size() / 60 + 1;
  table.airports_.reserve(lines);
  table.keys_.reserve(lines);
  int lineNumber = 0;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == kComment) continue;
    auto where = [lineNumber] { return "line " + std::to_string(lineNumber); };
    std::array<std::string_view, kColumns> c;
    if (!split(line, c)) return failed(where() + ": not " + std::to_string(kColumns) + " columns");
    if (!isCode(c[0])) return failed(where() + ": no airport code");
    if (!table.airports_.empty() && table.airports_.back().code >= c[0]) {
      return failed(where() + ": " + std::string(c[0]) + " out of order");
    }
    const auto lat = degrees(c[4], 90), lon = degrees(c[5], 180);
    if (!lat || !lon) return failed(where() + ": no latitude and longitude");
    table.airports_.push_back({c[0], c[1], c[2], c[3], {*lat, *lon}});
    table.keys_.push_back(packed(c[0]));
  }
  if (table.airports_.empty()) return failed("no airports");
  return table;
}

const Airport* AirportTable::find(std::string_view code) const {
  const size_t last = code.find_last_not_of(' ');
  code = last == std::string_view::npos ? std::string_view() : code.substr(0, last + 1);
  if (!isCode(code)) return nullptr;
  const uint32_t key = packed(code);
  const auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
  return it != keys_.end() && *it == key ? &airports_[size_t(it - keys_.begin())] : nullptr;
}

std::optional<int32_t> AirportTable::miles(std::string_view from, std::string_view to) const {
  const Airport* a = find(from);
  const Airport* b = find(to);
  if (!a || !b) return std::nullopt;
  return flightMiles(*a, *b);
}

int32_t flightMiles(const Airport& from, const Airport& to) {
  return statuteMiles(geodesicMetres(from.place, to.place));
}

}  // namespace wb::geo
