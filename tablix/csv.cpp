#include "tablix/csv.h"

#include <cstdio>

#include "runtime/pc/dates.h"
#include "runtime/pc/numbers.h"

namespace wb::tablix {

namespace {

std::string dateText(double dayNumber) {
  const auto day = static_cast<int64_t>(dayNumber);
  if (pc::yearOf(day) == 0) return "";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", pc::monthOf(day), pc::dayOf(day),
                pc::yearOf(day));
  return buf;
}

// Characters that make a spreadsheet read a cell as a formula, and the apostrophe that keeps
// such a cell text: text starting with any of them gets one more apostrophe in front, which the
// import takes off again, so that every text comes back as it was.
constexpr std::string_view kGuardedStarts = "=+-@\t\r'";

std::string valueText(const CsvColumn& c, const uint8_t* record) {
  if (c.value.isText()) {
    const std::string_view text = c.value.text(record);
    // Numbers are written by this program and stay as they are.
    if (!text.empty() && kGuardedStarts.find(text.front()) != std::string_view::npos)
      return "'" + std::string(text);
    return std::string(text);
  }
  const double v = c.value.number(record);
  return c.date ? dateText(v) : pc::numberToText(v);
}

}  // namespace

std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::optional<Problem> writeCsv(const BoundReport& report, ReportData& data,
                                const std::vector<uint32_t>& order, LineSink& out) {
  std::vector<CsvColumn> fromColumns;
  const std::vector<CsvColumn>* columns = &report.csv;
  if (columns->empty()) {
    for (const Column& c : report.columns)
      fromColumns.push_back({c.heading, c.picture.kind == screen::Picture::Kind::kDate, c.value});
    columns = &fromColumns;
  }
  std::string row;
  for (const CsvColumn& c : *columns) {
    if (!row.empty()) row += ',';
    row += csvField(c.name);
  }
  out.line(row);
  return data.readInOrder(order, [&](const uint8_t* record) {
    row.clear();
    for (size_t i = 0; i < columns->size(); ++i) {
      if (i > 0) row += ',';
      row += csvField(valueText((*columns)[i], record));
    }
    out.line(row);
  });
}

}  // namespace wb::tablix
