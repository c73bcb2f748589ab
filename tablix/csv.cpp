#include "tablix/csv.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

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

// One field written from `at` as RFC 4180 writes it, after `prefix` (the guard's apostrophe),
// into room for twice the text, the prefix and two quotes; where it ends.
char* writeField(char* at, std::string_view prefix, std::string_view text) {
  const bool quoted = needsQuotes(text);
  if (quoted) *at++ = '"';
  at = std::copy(prefix.begin(), prefix.end(), at);
  if (!quoted) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
  }
  for (const char c : text) {
    if (c == '"') *at++ = '"';
    *at++ = c;
  }
  *at++ = '"';
  return at;
}

// The same appended to a row.
void appendField(std::string& row, std::string_view prefix, std::string_view text) {
  const size_t start = row.size();
  row.resize(start + prefix.size() + 2 * text.size() + 2);
  row.resize(static_cast<size_t>(writeField(row.data() + start, prefix, text) - row.data()));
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
  void date(std::string& row, double dayNumber) { row += dateText(dayNumber); }
  std::string_view dateText(double dayNumber) {
    const auto day = static_cast<int64_t>(dayNumber);
    KnownDate& d = dates_[static_cast<uint64_t>(day) % kKnownDates];
    if (!d.known || d.day != day) {
      d.day = day;
      d.known = true;
      d.length = 0;
      if (pc::yearOf(day) != 0)
        d.length = static_cast<uint8_t>(std::min<int>(
            kLongestDate, std::snprintf(d.text, sizeof d.text, "%02d/%02d/%04d", pc::monthOf(day),
                                        pc::dayOf(day), pc::yearOf(day))));
    }
    return {d.text, d.length};
  }

  static constexpr size_t kLongestDate = 15;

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

// An entry's row written straight into room enough for the longest it can be, when every cell
// is one of the usual ones: a text field, a LONG field as a number or as a date. The row is the
// one RowWriter makes, character for character.
class PlainRow {
 public:
  // The row's cells, or nothing when some cell is of another kind.
  static std::optional<PlainRow> of(const std::vector<CsvColumn>& columns) {
    PlainRow row;
    size_t longest = 0;
    for (const CsvColumn& c : columns) {
      if (c.value.terms.empty()) return std::nullopt;
      const Expr::Term& t = c.value.terms.front();
      Cell cell;
      if (c.value.isText() && c.value.terms.size() == 1 && t.kind == Expr::Term::Kind::kField) {
        cell = {Cell::Kind::kText, t.offset, t.length};
        longest += 2 * size_t(t.length) + 3;  // a guard, quotes, every quote doubled
      } else if (c.date && c.value.isSoleLong()) {
        cell = {Cell::Kind::kDate, t.offset, 4, &c.value};
        longest += RowWriter::kLongestDate;
      } else if (!c.date && c.value.isLongSum()) {
        cell = {Cell::Kind::kNumber, t.offset, 4, &c.value};
        longest += kLongestSum;
      } else {
        return std::nullopt;
      }
      row.cells_.push_back(cell);
      longest += 1;  // the comma
    }
    row.room_.resize(longest);
    return row;
  }

  std::string_view write(const uint8_t* record, RowWriter& dates) {
    char* const start = room_.data();
    char* at = start;
    for (size_t i = 0; i < cells_.size(); ++i) {
      if (i > 0) *at++ = ',';
      const Cell& c = cells_[i];
      const uint8_t* field = record + c.offset;
      switch (c.kind) {
        case Cell::Kind::kText: {
          size_t n = c.length;
          while (n > 0 && (field[n - 1] == ' ' || field[n - 1] == '\0')) --n;
          at = text(at, {reinterpret_cast<const char*>(field), n});
          break;
        }
        case Cell::Kind::kNumber:
          at = std::to_chars(at, at + kLongestSum, c.value->longSum(record)).ptr;
          break;
        case Cell::Kind::kDate: {
          const std::string_view d = dates.dateText(static_cast<double>(c.value->longSum(record)));
          std::memcpy(at, d.data(), d.size());
          at += d.size();
          break;
        }
      }
    }
    return {start, static_cast<size_t>(at - start)};
  }

 private:
  static constexpr size_t kLongestSum = 20;  // -9223372036854775808
  struct Cell {
    enum class Kind : uint8_t { kText, kNumber, kDate };
    Kind kind = Kind::kText;
    uint16_t offset = 0, length = 0;
    const Expr* value = nullptr;  // a number's or a date's LONG fields
  };

  // As RowWriter::text writes it: the guard's apostrophe where the text needs one.
  static char* text(char* at, std::string_view value) {
    using namespace std::string_view_literals;
    return writeField(at, isGuarded(value) ? "'"sv : ""sv, value);
  }

  std::vector<Cell> cells_;
  std::string room_;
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
  if (std::optional<PlainRow> plain = PlainRow::of(*columns))
    return data.readInOrder(order,
                            [&](const uint8_t* record) { out.line(plain->write(record, cells)); });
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
