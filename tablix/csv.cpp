#include "tablix/csv.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "runtime/pc/dates.h"
#include "runtime/pc/numbers.h"
#include "tablix/group_totals.h"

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

// Numbers are written by this program and stay as they are; text is guarded.
std::string guardedText(std::string_view text) {
  if (!text.empty() && kGuardedStarts.find(text.front()) != std::string_view::npos)
    return "'" + std::string(text);
  return std::string(text);
}

std::string valueText(const CsvColumn& c, const uint8_t* record) {
  if (c.value.isText()) return guardedText(c.value.text(record));
  const double v = c.value.number(record);
  return c.date ? dateText(v) : pc::numberToText(v);
}

// A total, every digit of a whole one.
std::string totalText(long double total) {
  if (std::floor(total) != total) return pc::numberToText(static_cast<double>(total));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0Lf", total);
  return buf;
}

std::string lowerName(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A SUMMARY report: a row per innermost group, its values and its totals, named by the breaks'
// labels and the summed columns' headings.
std::optional<Problem> writeSummaryCsv(const BoundReport& report, ReportData& data,
                                       const std::vector<uint32_t>& order, LineSink& out) {
  SummaryTotals totals;
  if (auto p = totalGroups(report, data, order, totals)) return p;
  std::vector<std::string> names;
  for (const Break& b : report.breaks) names.push_back(lowerName(b.label));
  for (const Column& c : report.columns)
    if (c.sum) names.push_back(lowerName(c.heading));
  std::string row;
  for (const std::string& name : names) row += (row.empty() ? "" : ",") + csvField(name);
  out.line(row);
  for (const GroupTotals& g : totals.groups) {
    if (!g.innermost) continue;
    row.clear();
    for (size_t b = 0; b < report.breaks.size(); ++b) {
      if (b > 0) row += ',';
      if (b < g.path.size()) row += csvField(guardedText(g.path[b].shown()));
    }
    for (size_t c = 0; c < report.columns.size(); ++c)
      if (report.columns[c].sum)
        row += (row.empty() && report.breaks.empty() ? "" : ",") + totalText(g.sums[c]);
    out.line(row);
  }
  return std::nullopt;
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
  if (report.summary) return writeSummaryCsv(report, data, order, out);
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
