#include "tablix/report_def.h"

#include <charconv>

namespace wb::tablix {

namespace {

constexpr int kShortestPage = 8;
constexpr int kLongestPage = 1000;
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
    const std::string key = upper(items[0].text);
    const size_t count = items.size();
    if (key == "TITLE") {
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
      if (count != 2 || items[1].quoted) return fail("VAR needs one name, as in VAR SELECTED");
      out_.vars.push_back(rest(items, 1, n));
    } else if (key == "FILTER") {
      size_t op = 1;
      while (op < count && !isOperator(items[op])) ++op;
      if (op == 1 || op + 1 >= count)
        return fail("FILTER needs a value, an operator (= <> < > <= >=) and a value");
      FilterDef f;
      f.left = Written{{items.begin() + 1, items.begin() + static_cast<long>(op)}, n};
      f.op = items[op].text;
      f.right = rest(items, op + 1, n);
      out_.filters.push_back(std::move(f));
    } else if (key == "PAGE") {
      int length = 0;
      const std::string& t = count == 2 ? items[1].text : std::string();
      const auto r = std::from_chars(t.data(), t.data() + t.size(), length);
      if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() ||
          (length != 0 && (length < kShortestPage || length > kLongestPage)))
        return fail("PAGE needs the lines of a page, 0 or " + std::to_string(kShortestPage) +
                    " to " + std::to_string(kLongestPage));
      out_.pageLength = length;
    } else if (key == "BREAK") {
      if (count != 3 || items[1].quoted)
        return fail("BREAK needs a field and a label, as in BREAK FLI:COMPANY \"Company\"");
      out_.breaks.push_back({rest(items, 1, n), items[2].text});
      out_.breaks.back().field.items.resize(1);
    } else if (key == "COLUMN") {
      if (count < 4 || !items[1].quoted || !isPicture(items[2]))
        return fail("COLUMN needs a quoted heading, a picture and a value");
      ColumnDef c{items[1].text, items[2].text, false, {}};
      size_t from = 3;
      if (!items[3].quoted && upper(items[3].text) == "SUM") {
        c.sum = true;
        ++from;
      }
      if (from >= count) return fail("COLUMN needs a value after its picture");
      c.value = rest(items, from, n);
      out_.columns.push_back(std::move(c));
    } else if (key == "TOTAL") {
      if (count < 2) return fail("TOTAL needs a label");
      out_.total = rest(items, 1, n);
    } else if (key == "CSV") {
      if (count < 3) return fail("CSV needs a column name and a value");
      CsvDef c{items[1].text, "", {}};
      size_t from = 2;
      if (isPicture(items[2])) c.picture = items[from++].text;
      if (from >= count) return fail("CSV needs a value after its picture");
      c.value = rest(items, from, n);
      out_.csv.push_back(std::move(c));
    } else {
      return fail("unknown entry \"" + items[0].text + "\"");
    }
    return std::nullopt;
  }

  std::optional<Problem> finish() {
    line_ = 0;
    if (out_.file.empty()) return fail("no FILE line names the data file");
    if (out_.columns.empty()) return fail("no COLUMN lines");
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
  out = ReportDef{};
  Reader reader{std::string(fileName), out};
  int number = 0;
  std::vector<Item> items;
  std::string error;
  for (std::string_view line : splitLines(text)) {
    ++number;
    if (!splitItems(line, items, error)) return Problem{std::string(fileName), number, error};
    if (items.empty() || (!items[0].quoted && items[0].text.starts_with(';'))) continue;
    if (auto p = reader.line(items, number)) return p;
  }
  return reader.finish();
}

}  // namespace wb::tablix
