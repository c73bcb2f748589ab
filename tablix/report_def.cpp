#include "tablix/report_def.h"

#include <charconv>

namespace wb::tablix {

namespace {

constexpr int kShortestPage = 8;
constexpr int kLongestPage = 1000;
constexpr int kWidestBar = 200;
constexpr const char* kOperators[] = {"=", "<>", "<", ">", "<=", ">="};

bool isOperator(const Item& item) {
  if (item.quoted) return false;
  for (const char* op : kOperators)
    if (item.text == op) return true;
  return false;
}

bool isPicture(const Item& item) {
  return !item.quoted && item.text.starts_with('@');
}

// The condition of a FILTER or a WHEN: a value, an operator, a value; false when malformed.
bool readCondition(const std::vector<Item>& items, size_t from, int line, FilterDef& out) {
  // The first unquoted operator splits the items. For FILTER FLI:AMOUNT >= 100, from = 1 and op =
  // 2, so left is FLI:AMOUNT and right is 100. Any later operator stays part of the right value,
  // and a quoted "=" is never an operator.
  size_t op = from;
  while (op < items.size() && !isOperator(items[op])) ++op;
  // It fails when there is no value before the operator (op == from) or none after it.
  if (op == from || op + 1 >= items.size()) return false;
  out.left = Written{
      {items.begin() + static_cast<long>(from), items.begin() + static_cast<long>(op)}, line};
  out.op = items[op].text;
  out.right = Written{{items.begin() + static_cast<long>(op) + 1, items.end()}, line};
  return true;
}

bool isWord(const Item& item, std::string_view word) {
  return !item.quoted && upper(item.text) == word;
}

Written rest(const std::vector<Item>& items, size_t from, int line) {
  Written w;
  w.line = line;
  if (from < items.size()) w.items.assign(items.begin() + static_cast<long>(from), items.end());
  return w;
}

class Reader {
 public:
  Reader(std::string file, ReportDef& out) : file_(std::move(file)), out_(out) {}

  std::optional<Problem> line(const std::vector<Item>& items, int n) {
    line_ = n;
    // items is never empty here, because readReportDefinition skips lines without items.
    const std::string key = upper(items[0].text);
    const size_t count = items.size();
    if (key == "TITLE") {
      // A repeated TITLE, FILE, ORDER, PAGE, TOTAL or BAR line replaces the value of the earlier
      // one.
      if (count < 2) return fail("TITLE needs a text");
      out_.title = rest(items, 1, n);
    } else if (key == "FILE") {
      if (count != 2) return fail("FILE needs the prefix of one data file, as in FILE FLI");
      out_.file = upper(items[1].text);
      out_.fileLine = n;
    } else if (key == "ORDER") {
      if (count != 2) return fail("ORDER needs one key name, as in ORDER FLI:COMPANIES");
      out_.order = rest(items, 1, n);
    } else if (key == "VAR") {
      const bool optional = count == 3 && isWord(items[2], "OPTIONAL");
      if ((count != 2 && !optional) || items[1].quoted)
        return fail("VAR needs one name, as in VAR SELECTED (or VAR SELECTED OPTIONAL)");
      out_.vars.push_back(rest(items, 1, n));
      // Only the name is kept, so the OPTIONAL word does not become part of the variable.
      out_.vars.back().items.resize(1);
      if (optional) out_.optionalVars.push_back(upper(items[1].text));
    } else if (key == "FILTER") {
      FilterDef f;
      if (!readCondition(items, 1, n, f))
        return fail("FILTER needs a value, an operator (= <> < > <= >=) and a value");
      out_.filters.push_back(std::move(f));
    } else if (key == "PAGE") {
      int length = 0;
      const std::string& t = count == 2 ? items[1].text : std::string();
      const auto r = std::from_chars(t.data(), t.data() + t.size(), length);
      // PAGE 0 passes, as does any length from 8 to 1000. PAGE 7, PAGE -5 and PAGE 12x fail; 12x
      // fails because from_chars stops before the x. A PAGE line without exactly one number leaves
      // `t` empty and fails too.
      if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() ||
          (length != 0 && (length < kShortestPage || length > kLongestPage)))
        return fail("PAGE needs the lines of a page, 0 or " + std::to_string(kShortestPage) +
                    " to " + std::to_string(kLongestPage));
      out_.pageLength = length;
    } else if (key == "BREAK") {
      if (count != 3 || items[1].quoted)
        return fail("BREAK needs a field and a label, as in BREAK FLI:COMPANY \"Company\"");
      out_.breaks.push_back({rest(items, 1, n), items[2].text});
      // The field keeps only its name item, and the label is taken from items[2].
      out_.breaks.back().field.items.resize(1);
    } else if (key == "COLUMN") {
      if (count < 4 || !items[1].quoted || !isPicture(items[2]))
        return fail("COLUMN needs a quoted heading, a picture and a value");
      ColumnDef c{items[1].text, items[2].text, false, {}, {}};
      size_t from = 3;
      // items[3] exists because count is at least 4, and SUM is recognised only directly after the
      // picture.
      if (isWord(items[3], "SUM")) {
        c.sum = true;
        ++from;
      }
      size_t end = from;
      while (end < count && !isWord(items[end], "WHEN")) ++end;
      // COLUMN "Amount" @9 SUM has no value, since from = end = 4, and neither does a line with
      // WHEN right after the picture.
      if (end == from) return fail("COLUMN needs a value after its picture");
      c.value = Written{
          {items.begin() + static_cast<long>(from), items.begin() + static_cast<long>(end)}, n};
      if (end < count) {
        c.when.emplace();
        if (!readCondition(items, end + 1, n, *c.when))
          return fail("WHEN needs a value, an operator (= <> < > <= >=) and a value");
      }
      out_.columns.push_back(std::move(c));
    } else if (key == "TOTAL") {
      if (count < 2) return fail("TOTAL needs a label");
      out_.total = rest(items, 1, n);
    } else if (key == "CSV") {
      if (count < 3) return fail("CSV needs a column name and a value");
      CsvDef c{items[1].text, "", {}};
      size_t from = 2;
      // The picture is optional here. CSV "Name" @X has nothing left after it (from = 3 = count)
      // and fails on the next line.
      if (isPicture(items[2])) c.picture = items[from++].text;
      if (from >= count) return fail("CSV needs a value after its picture");
      c.value = rest(items, from, n);
      out_.csv.push_back(std::move(c));
    } else if (key == "SUMMARY") {
      if (count != 1) return fail("SUMMARY stands alone on its line");
      out_.summary = true;
    } else if (key == "BAR") {
      int width = 0;
      const std::string& t = items.size() > 1 ? items[1].text : std::string();
      const auto r = std::from_chars(t.data(), t.data() + t.size(), width);
      // The width is parsed from items[1] before the count is checked; a count other than 3 fails
      // either way.
      if (count != 3 || r.ec != std::errc() || r.ptr != t.data() + t.size() || width < 1 ||
          width > kWidestBar || !items[2].quoted)
        return fail("BAR needs a width of 1 to " + std::to_string(kWidestBar) +
                    " and the heading of a summed column, as in BAR 15 \"Total\"");
      out_.bar = ReportDef::BarDef{width, items[2].text, n};
    } else {
      return fail("unknown entry \"" + items[0].text + "\"");
    }
    return std::nullopt;
  }

  std::optional<Problem> finish() {
    line_ = 0;
    if (out_.file.empty()) return fail("no FILE line names the data file");
    if (out_.columns.empty()) return fail("no COLUMN lines");
    if (out_.bar && !out_.summary) return fail("BAR needs SUMMARY: bars are drawn on total lines");
    if (out_.summary && !out_.csv.empty())
      return fail("a SUMMARY report's CSV form is its groups and totals: it takes no CSV lines");
    return std::nullopt;
  }

 private:
  Problem fail(std::string message) const { return Problem{file_, line_, std::move(message)}; }

  std::string file_;
  ReportDef& out_;
  int line_ = 0;
};

}  // namespace

std::optional<Problem> readReportDefinition(std::string_view text, std::string_view fileName,
                                            ReportDef& out) {
  // Resetting `out` first means a definition read earlier leaves nothing behind, but a failed read
  // leaves `out` partly filled.
  out = ReportDef{};
  Reader reader{std::string(fileName), out};
  int number = 0;
  std::vector<Item> items;
  std::string error;
  for (std::string_view line : splitLines(text)) {
    ++number;
    if (!splitItems(line, items, error)) return Problem{std::string(fileName), number, error};
    // Only an unquoted first item beginning with ';' makes a comment line; ";x" in quotes is read
    // as an entry.
    if (items.empty() || (!items[0].quoted && items[0].text.starts_with(';'))) continue;
    if (auto p = reader.line(items, number)) return p;
  }
  return reader.finish();
}

}  // namespace wb::tablix
