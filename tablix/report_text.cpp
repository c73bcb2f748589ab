#include "tablix/report_text.h"

#include <algorithm>
#include <cmath>

#include "runtime/pc/numbers.h"
#include "runtime/screen/picture.h"
#include "tablix/bar.h"
#include "tablix/cells.h"
#include "tablix/group_totals.h"

namespace wb::tablix {

namespace {

constexpr int kIndentPerLevel = 2;
constexpr size_t kColumnGap = 1;
constexpr int kShortestTitleLine = 60;
constexpr int kHeadingLines = 4;  // title, blank, column headings, rule
// Whole doubles below this are exact in a 64-bit integer.
constexpr double kExactWhole = 0x1p53;

// The line without its trailing blanks.
std::string_view trimmedLine(const std::string& line) {
  const size_t end = line.find_last_not_of(' ');
  return std::string_view(line).substr(0, end == std::string::npos ? 0 : end + 1);
}

// A total line: the label stands before the first sum with a blank between; a label too long
// for that takes the line above, whole, and the sums keep their columns. A bar follows the
// columns. `withNext`: the line goes on the page of the line after it.
void totalLine(const BoundReport& report, const std::vector<CellWriter>& cells, size_t at,
               const std::string& label, const std::vector<long double>& sums, std::string_view bar,
               bool withNext, LineSink& out) {
  std::string line(static_cast<size_t>(report.lineWidth), ' ');
  for (size_t c = 0; c < report.columns.size(); ++c)
    if (report.columns[c].sum) cells[c].putNumber(sums[c], line);
  const size_t room = std::min(line.find_first_not_of(' '), line.size());
  if (room == line.size() || at + label.size() < room) {
    putAt(line, at, label);
  } else {
    out.lineWithNext(std::string(at, ' ') + label);
  }
  if (!bar.empty()) putAt(line, line.size() + kColumnGap, bar);
  if (withNext) {
    out.lineWithNext(trimmedLine(line));
  } else {
    out.line(trimmedLine(line));
  }
}

std::vector<CellWriter> cellsOf(const BoundReport& report) {
  std::vector<CellWriter> cells;
  cells.reserve(report.columns.size());
  for (const Column& c : report.columns) cells.emplace_back(c);
  return cells;
}

size_t indent(size_t level) {
  return level * kIndentPerLevel;
}

class BodyWriter {
 public:
  BodyWriter(const BoundReport& report, LineSink& out)
      : report_(report),
        out_(out),
        sums_(report.breaks.size() + 1),
        wholeSums_(report.breaks.size() + 1),
        cells_(cellsOf(report)) {
    for (auto& level : sums_) level.assign(report.columns.size(), 0.0L);
    for (auto& level : wholeSums_) level.assign(report.columns.size(), 0);
    wholeOnly_.assign(report.columns.size(), true);
    keys_.resize(report.breaks.size());
    rawKeys_.resize(report.breaks.size());
  }

  void entry(const uint8_t* record) {
    // Sizes read once: the line's bytes written below might, for all the compiler knows, be
    // any of them.
    const size_t breaks = report_.breaks.size();
    const size_t columns = cells_.size();
    size_t changed = breaks;
    for (size_t b = 0; b < breaks; ++b) {
      if (!open_ || !inGroup(b, record)) {
        changed = b;
        break;
      }
    }
    if (!open_ || changed < breaks) {
      if (open_) closeGroups(changed);
      for (size_t b = open_ ? changed : 0; b < breaks; ++b) {
        const Break& br = report_.breaks[b];
        keys_[b] = keyOf(br, record);
        rawKeys_[b] = rawKeyOf(br, record);
        out_.groupHeading(b, std::string(indent(b), ' ') + br.label + " " + keys_[b]);
      }
      open_ = true;
    }
    line_.assign(static_cast<size_t>(report_.lineWidth), ' ');
    const Column* column = report_.columns.data();
    CellWriter* cell = cells_.data();
    for (size_t c = 0; c < columns; ++c) {
      if (column[c].when && !column[c].when->holds(record)) continue;
      if (cell[c].showsLongSum()) {
        const int64_t v = cell[c].putLongSum(record, line_);
        if (column[c].sum) addWhole(c, v);
        continue;
      }
      const double v = cell[c].put(record, line_);
      if (column[c].sum) add(c, v);
    }
    out_.line(trimmedLine(line_));
  }

  void finish() {
    if (open_) closeGroups(0);
    if (report_.totalLabel) totalLine(0, *report_.totalLabel, sumsAt(sums_.size() - 1), false);
  }

 private:
  static std::string keyOf(const Break& br, const uint8_t* record) {
    if (br.field.isText()) return std::string(br.field.text(record));
    return pc::numberToText(br.field.number(record));
  }
  // A text break's field as it lies in the record (empty for other breaks).
  static std::string_view rawKeyOf(const Break& br, const uint8_t* record) {
    if (!br.field.isText() || br.field.terms.size() != 1) return {};
    const Expr::Term& t = br.field.terms.front();
    if (t.kind != Expr::Term::Kind::kField) return {};
    return {reinterpret_cast<const char*>(record + t.offset), t.length};
  }
  // Whether the record belongs to the open group of level `b`; the same bytes mostly.
  bool inGroup(size_t b, const uint8_t* record) const {
    const Break& br = report_.breaks[b];
    // The same bytes as the group's first entry, most often: no need to make its text.
    const std::string_view raw = rawKeyOf(br, record);
    if (!raw.empty() && raw == rawKeys_[b]) return true;
    if (!br.field.isText()) return compareText(keyOf(br, record), keys_[b]) == 0;
    const std::string_view text = br.field.text(record);
    return text == keys_[b] || compareText(text, keys_[b]) == 0;
  }

  // A column's value added to its sums at every level. While a column has held whole numbers
  // only, its sums are kept in integers, which is cheaper and gives the same figures; its first
  // other value turns them into long doubles, from where they go on as before.
  //
  // The integer sums are added up at the innermost level only (the grand total's, without
  // breaks): a group's sums go into the level around it as it ends, so that a level's own
  // integers together with those of the levels inside it make its sums.
  void add(size_t c, double v) {
    const auto whole = std::fabs(v) < kExactWhole ? static_cast<int64_t>(v) : 0;
    if (wholeOnly_[c] && std::fabs(v) < kExactWhole && static_cast<double>(whole) == v) {
      wholeSums_[innermost()][c] += whole;
      return;
    }
    if (wholeOnly_[c]) {
      wholeOnly_[c] = false;
      for (size_t b = 0; b < sums_.size(); ++b)
        sums_[b][c] = static_cast<long double>(wholeSum(b, c));
    }
    for (auto& level : sums_) level[c] += v;
  }

  // The same for a value known to be whole (LONG fields added up: far below 2 to the 53rd).
  void addWhole(size_t c, int64_t v) {
    if (wholeOnly_[c])
      wholeSums_[innermost()][c] += v;
    else
      add(c, static_cast<double>(v));
  }

  size_t innermost() const {
    return report_.breaks.empty() ? sums_.size() - 1 : report_.breaks.size() - 1;
  }
  // The level an ending group's integer sums go into: the one around it, or the grand total's.
  size_t around(size_t level) const { return level == 0 ? sums_.size() - 1 : level - 1; }
  // The integer sum of a column at a level: its own and those of the levels inside it.
  __int128 wholeSum(size_t level, size_t c) const {
    const size_t breaks = report_.breaks.size();
    __int128 sum = wholeSums_[level][c];
    for (size_t b = level == breaks ? 0 : level + 1; b < breaks; ++b) sum += wholeSums_[b][c];
    return sum;
  }

  std::vector<long double> sumsAt(size_t level) const {
    std::vector<long double> out = sums_[level];
    for (size_t c = 0; c < out.size(); ++c)
      if (wholeOnly_[c]) out[c] = static_cast<long double>(wholeSum(level, c));
    return out;
  }

  // Ends the groups from `level` inwards, innermost first.
  void closeGroups(size_t level) {
    for (size_t b = report_.breaks.size(); b-- > level;) {
      const Break& br = report_.breaks[b];
      totalLine(indent(b), "Total " + br.label + " " + keys_[b], sumsAt(b), true);
      out_.groupEnded(b);
      for (size_t c = 0; c < report_.columns.size(); ++c)
        wholeSums_[around(b)][c] += wholeSums_[b][c];
      sums_[b].assign(report_.columns.size(), 0.0L);
      wholeSums_[b].assign(report_.columns.size(), 0);
    }
  }

  void totalLine(size_t at, const std::string& label, const std::vector<long double>& sums,
                 bool blankAfter) {
    tablix::totalLine(report_, cells_, at, label, sums, "", false, out_);
    if (blankAfter) out_.line("");
  }

  const BoundReport& report_;
  LineSink& out_;
  bool open_ = false;
  std::vector<std::string> keys_;
  std::vector<std::string> rawKeys_;  // the fields of the open groups' first entries, as stored
  // Running sums per column: one row per group level, the last for the grand total. Long
  // doubles keep a total of whole numbers exact up to 2 to the 64th: a log can hold more than
  // a double's 2 to the 53rd. 128-bit integers keep them exact further, while the column's
  // values are whole.
  std::vector<std::vector<long double>> sums_;
  std::vector<std::vector<__int128>> wholeSums_;
  std::vector<uint8_t> wholeOnly_;  // per column
  std::vector<CellWriter> cells_;
  std::string line_;  // the entry's line, kept for the next
};

// A SUMMARY report's body: a line per group, outer groups before their inner ones, a blank line
// between the outermost groups when there are inner ones, then the grand total.
std::optional<Problem> writeSummary(const BoundReport& report, ReportData& data,
                                    const RecordOrder& order, LineSink& out) {
  SummaryTotals totals;
  if (auto p = totalGroups(report, data, order, totals)) return p;
  const std::vector<CellWriter> cells = cellsOf(report);
  long double largest = 0;
  if (report.bar)
    for (const GroupTotals& g : totals.groups)
      if (g.path.size() == 1) largest = std::max(largest, g.sums[report.bar->column]);
  bool first = true;
  for (const GroupTotals& g : totals.groups) {
    const size_t level = g.path.size() - 1;
    if (level == 0 && !first && report.breaks.size() > 1) out.line("");
    first = false;
    const std::string bar = level == 0 && report.bar
                                ? barOf(g.sums[report.bar->column], largest, report.bar->width)
                                : "";
    // A group's line is not left alone at the foot of a page: it goes with its first inner one.
    totalLine(report, cells, indent(level),
              report.breaks[level].label + " " + g.path.back().shown(), g.sums, bar, !g.innermost,
              out);
  }
  if (report.totalLabel) {
    if (!totals.groups.empty()) out.line("");
    totalLine(report, cells, 0, *report.totalLabel, totals.all, "", false, out);
  }
  return std::nullopt;
}

}  // namespace

std::string ReportHeading::titleLine(int page) const {
  std::string right = date;
  if (page > 0) right += "  Page " + std::to_string(page);
  std::string line = title;
  const size_t at = std::max(line.size() + 2, static_cast<size_t>(width) - right.size());
  putAt(line, at, right);
  return line;
}

namespace {

// Characters a number picture needs to show `largest` whole.
int widthToShow(const screen::Picture& p, long double largest) {
  const long double factor = std::pow(10.0L, p.decimals);
  long double whole = std::floor(std::round(std::fabs(largest) * factor) / factor);
  int digits = 1;
  while (whole >= 10) {
    whole = std::floor(whole / 10);
    ++digits;
  }
  return digits + (p.commas ? (digits - 1) / 3 : 0) + (p.decimals > 0 ? p.decimals + 1 : 0) +
         (p.sign ? 1 : 0);
}

}  // namespace

void widenForTotals(BoundReport& report, const std::vector<long double>& largestTotals) {
  int shift = 0;
  for (size_t c = 0; c < report.columns.size(); ++c) {
    Column& col = report.columns[c];
    col.start += shift;
    if (!col.sum || c >= largestTotals.size()) continue;
    const int needed = widthToShow(col.picture, largestTotals[c]);
    if (needed <= col.picture.width) continue;
    col.picture.width = needed;
    const int width = std::max(col.width, needed);
    shift += width - col.width;
    col.width = width;
  }
  report.lineWidth += shift;
}

ReportHeading headingOf(const BoundReport& report, int32_t today) {
  ReportHeading h;
  h.title = report.title;
  h.date = screen::format(*screen::Picture::parse("@d"), {"", static_cast<double>(today)});
  std::string columns(static_cast<size_t>(report.lineWidth), ' ');
  std::string rule(static_cast<size_t>(report.lineWidth), ' ');
  for (const Column& c : report.columns) {
    putCell(columns, c, c.heading);
    putAt(rule, static_cast<size_t>(c.start), std::string(static_cast<size_t>(c.width), '-'));
  }
  h.columns = std::string(trimmedLine(columns));
  h.rule = std::move(rule);
  h.width = std::max(report.lineWidth, kShortestTitleLine);
  return h;
}

std::optional<Problem> writeBody(const BoundReport& report, ReportData& data,
                                 const RecordOrder& order, LineSink& out) {
  if (report.summary) return writeSummary(report, data, order, out);
  BodyWriter writer(report, out);
  if (auto p = data.readInOrder(order, [&](const uint8_t* record) { writer.entry(record); }))
    return p;
  writer.finish();
  return std::nullopt;
}

PagedSink::PagedSink(const ReportHeading& heading, int pageLength, LineSink& out)
    : heading_(heading), pageLength_(pageLength), out_(out) {}

void PagedSink::startPage() {
  ++page_;
  const std::string title = heading_.titleLine(page_);
  out_.line(page_ > 1 ? "\f" + title : title);
  out_.line("");
  out_.line(heading_.columns);
  out_.line(heading_.rule);
  used_ = kHeadingLines;
  // The groups this page continues, so that its entries are not without a name.
  for (size_t i = 0; i + pending_ < open_.size(); ++i) {
    out_.line(open_[i] + kContinued);
    ++used_;
  }
}

void PagedSink::groupHeading(size_t level, std::string_view text) {
  open_.resize(std::min(open_.size(), level));
  open_.emplace_back(text);
  ++pending_;
}

void PagedSink::groupEnded(size_t level) {
  open_.resize(std::min(open_.size(), level));
  pending_ = 0;
}

void PagedSink::lineWithNext(std::string_view text) {
  kept_.emplace_back(text);
}

void PagedSink::line(std::string_view text) {
  // Headings and lines not yet written go with this line: none is left alone at the foot of a
  // page.
  const size_t needed = pending_ + kept_.size() + 1;
  if (page_ == 0 || (pageLength_ > 0 && used_ + static_cast<int>(needed) > pageLength_)) {
    // A page does not begin with the blank line that follows a total.
    if (page_ > 0 && text.empty() && needed == 1) return;
    startPage();
  }
  for (size_t i = open_.size() - pending_; i < open_.size(); ++i) {
    out_.line(open_[i]);
    ++used_;
  }
  pending_ = 0;
  for (const std::string& kept : kept_) {
    out_.line(kept);
    ++used_;
  }
  kept_.clear();
  out_.line(text);
  ++used_;
}

void PagedSink::finish() {
  if (page_ == 0) startPage();
}

}  // namespace wb::tablix
