#include "geo/airport_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <sstream>

namespace wb::geo {
namespace {

constexpr size_t kCodeLength = 3;
constexpr size_t kColumns = 6;
constexpr char kComment = '#';

bool isCode(std::string_view code) {
  return code.size() == kCodeLength &&
         std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

std::optional<double> degrees(std::string_view text, double limit) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (!(value >= -limit && value <= limit)) return std::nullopt;
  return value;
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
  std::ifstream in(file, std::ios::binary);
  if (!in) return failed(file.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  AirportTable table = parse(std::move(text).str());
  if (!table.problem_.empty()) table.problem_ = file.string() + ": " + table.problem_;
  return table;
}

AirportTable AirportTable::parse(std::string text) {
  AirportTable table;
  table.text_ = std::make_unique<const std::string>(std::move(text));
  std::string_view rest = *table.text_;
  int lineNumber = 0;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == kComment) continue;
    const std::string where = "line " + std::to_string(lineNumber);
    std::array<std::string_view, kColumns> c;
    if (!split(line, c)) return failed(where + ": not " + std::to_string(kColumns) + " columns");
    if (!isCode(c[0])) return failed(where + ": no airport code");
    if (!table.airports_.empty() && table.airports_.back().code >= c[0]) {
      return failed(where + ": " + std::string(c[0]) + " out of order");
    }
    const auto lat = degrees(c[4], 90), lon = degrees(c[5], 180);
    if (!lat || !lon) return failed(where + ": no latitude and longitude");
    table.airports_.push_back({c[0], c[1], c[2], c[3], {*lat, *lon}});
  }
  if (table.airports_.empty()) return failed("no airports");
  return table;
}

const Airport* AirportTable::find(std::string_view code) const {
  const size_t last = code.find_last_not_of(' ');
  code = last == std::string_view::npos ? std::string_view() : code.substr(0, last + 1);
  if (!isCode(code)) return nullptr;
  const auto it = std::lower_bound(airports_.begin(), airports_.end(), code,
                                   [](const Airport& a, std::string_view c) { return a.code < c; });
  return it != airports_.end() && it->code == code ? &*it : nullptr;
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
