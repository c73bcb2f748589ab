#include "tablix/csv.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "runtime/pc/dates.h"
#include "runtime/pc/numbers.h"
#include "tablix/group_totals.h"

namespace wb::tablix {

namespace {

// Characters that make a spreadsheet read a cell as a formula, and the apostrophe that keeps
// such a cell text: text starting with any of them gets one more apostrophe in front, which the
// import takes off again, so that every text comes back as it was.
constexpr std::string_view kGuardedStarts = "=+-@\t\r'";

bool isGuarded(std::string_view text) {
  // Letters and digits, the most of what starts a cell, are none of them.
  const auto first = static_cast<unsigned char>(text.empty() ? 'a' : text.front());
  return first < 'A' && kGuardedStarts.find(static_cast<char>(first)) != std::string_view::npos;
}

std::string guardedText(std::string_view text) {
  return isGuarded(text) ? "'" + std::string(text) : std::string(text);
}

// The characters that make a field need quotes, by byte: one look a character.
constexpr std::array<bool, 256> kNeedQuotes = [] {
  std::array<bool, 256> needed{};
  for (const char c : {',', '"', '\r', '\n'}) needed[static_cast<uint8_t>(c)] = true;
  return needed;
}();

bool needsQuotes(std::string_view text) {
  for (const char c : text)
    if (kNeedQuotes[static_cast<uint8_t>(c)]) return true;
  return false;
}

// One field appended to a row as RFC 4180 writes it, after `prefix` (the guard's apostrophe).
void appendField(std::string& row, std::string_view prefix, std::string_view text) {
  if (!needsQuotes(text)) {
    if (!prefix.empty()) row += prefix;
    row += text;
    return;
  }
  row += '"';
  row += prefix;
  for (const char c : text) {
    if (c == '"') row += '"';
    row += c;
  }
  row += '"';
}

// The cells of an entry's row, appended without a string of their own: a large export has
// millions of them.
class RowWriter {
 public:
  static void text(std::string& row, std::string_view text) {
    using namespace std::string_view_literals;
    appendField(row, isGuarded(text) ? "'"sv : ""sv, text);
  }

  // No separators, no trailing zeros after the point; whole numbers, the usual case, by
  // std::to_chars.
  static void number(std::string& row, double value) {
    const auto whole = std::fabs(value) < kWholeByDigits ? static_cast<int64_t>(value) : 0;
    if (std::fabs(value) < kWholeByDigits && static_cast<double>(whole) == value) {
      char digits[24];
      // -0 is written 0.
      row.append(digits, std::to_chars(digits, digits + sizeof digits, whole).ptr);
      return;
    }
    row += pc::numberToText(value);
  }

  // mm/dd/yyyy; no date (a day without a year) is an empty field. A log has few distinct days:
  // each is worked out once and kept.
  void date(std::string& row, double dayNumber) {
    const auto day = static_cast<int64_t>(dayNumber);
    KnownDate& d = dates_[static_cast<uint64_t>(day) % kKnownDates];
    if (!d.known || d.day != day) {
      d.day = day;
      d.known = true;
      d.length = 0;
      if (pc::yearOf(day) != 0)
        d.length =
            static_cast<uint8_t>(std::snprintf(d.text, sizeof d.text, "%02d/%02d/%04d",
                                               pc::monthOf(day), pc::dayOf(day), pc::yearOf(day)));
    }
    row.append(d.text, d.length);
  }

 private:
  // Whole numbers below this are written with all their digits by "%.0f" too.
  static constexpr double kWholeByDigits = 1e15;
  static constexpr size_t kKnownDates = 4096;  // over eleven years of distinct days
  struct KnownDate {
    int64_t day = 0;
    bool known = false;
    uint8_t length = 0;
    char text[16] = {};
  };
  std::vector<KnownDate> dates_ = std::vector<KnownDate>(kKnownDates);
};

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
                                       const RecordOrder& order, LineSink& out) {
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
  std::string out;
  appendField(out, "", text);
  return out;
}

std::optional<Problem> writeCsv(const BoundReport& report, ReportData& data,
                                const RecordOrder& order, LineSink& out) {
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
  RowWriter cells;
  return data.readInOrder(order, [&](const uint8_t* record) {
    row.clear();
    for (size_t i = 0; i < columns->size(); ++i) {
      if (i > 0) row += ',';
      const CsvColumn& c = (*columns)[i];
      if (c.value.isText())
        RowWriter::text(row, c.value.text(record));
      else if (c.date)
        cells.date(row, c.value.number(record));
      else
        RowWriter::number(row, c.value.number(record));
    }
    out.line(row);
  });
}

}  // namespace wb::tablix
