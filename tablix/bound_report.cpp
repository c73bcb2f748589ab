/*
 * Binds a parsed report definition to a data file's declaration and to the control file's runtime
 * values, then reads the bound values from raw record bytes. bindReport walks the definition in
 * order and hands each written item to a Binder. The Binder resolves the item to a literal, a
 * runtime field, the YEAR of a date field, or a field's type, offset and length, and binding stops
 * at the first Problem. The resulting Expr terms are read by text(), number() and value().
 * Filter::holds compares two of them, and BoundReport::passes requires every filter to hold.
 */
#include "tablix/bound_report.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "runtime/pc/cp437.h"
#include "runtime/pc/dates.h"
#include "runtime/store/little_endian.h"

namespace wb::tablix {

namespace {

using Kind = Expr::Term::Kind;
// Blank characters left between adjacent columns; the last column gets none, so lineWidth
// subtracts one gap once.
constexpr int kColumnGap = 1;
constexpr std::string_view kYearOf = "YEAR(";

// Drops trailing spaces and NUL bytes, the padding of fixed-length fields; leading blanks stay.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return s;
}

// A number only when unquoted and from_chars consumes the whole text: "12" gives 12, while "12A"
// and "" give nothing and fall to the later cases of term().
std::optional<double> numberLiteral(const Item& item) {
  if (item.quoted || item.text.empty()) return std::nullopt;
  double v = 0;
  const char* end = item.text.data() + item.text.size();
  const auto r = std::from_chars(item.text.data(), end, v);
  if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
  return v;
}

// Returns nothing for any text other than the six comparison operators.
std::optional<Filter::Op> opOf(std::string_view op) {
  constexpr std::pair<std::string_view, Filter::Op> kOps[] = {
      {"=", Filter::Op::kEq}, {"<>", Filter::Op::kNe}, {"<", Filter::Op::kLt},
      {">", Filter::Op::kGt}, {"<=", Filter::Op::kLe}, {">=", Filter::Op::kGe}};
  for (const auto& [text, value] : kOps)
    if (text == op) return value;
  return std::nullopt;
}

class Binder {
 public:
  Binder(const StoredDeclaration& file, const std::map<std::string, std::string>& values,
         std::string fileName)
      : file_(file), values_(values), fileName_(std::move(fileName)) {}

  // Names are kept upper-case so that term() and blankOptional() match them however they were
  // written.
  void declare(const std::string& var) { vars_.push_back(upper(var)); }

  // Whether `w` is an optional runtime field left blank, which every entry matches.
  bool blankOptional(const Written& w, const std::vector<std::string>& optional) const {
    // Only a lone unquoted name can be a runtime field left blank; any sum or literal keeps its
    // filter.
    if (w.items.size() != 1 || w.items[0].quoted) return false;
    const std::string name = upper(w.items[0].text);
    if (std::find(optional.begin(), optional.end(), name) == optional.end()) return false;
    const auto v = values_.find(name);
    // A value that is missing, or that holds only blanks and NULs, counts as left blank.
    return v == values_.end() || trimmed(v->second).empty();
  }

  std::optional<Problem> condition(const FilterDef& f, Filter& out) {
    if (auto p = expr(f.left, out.left)) return p;
    if (auto p = expr(f.right, out.right)) return p;
    // Both sides are bound first, so an unknown name is reported before a mismatch of kinds.
    if (out.left.isText() != out.right.isText())
      return fail(f.left.line, "a filter compares text with text or numbers with numbers");
    out.op = *opOf(f.op);
    return std::nullopt;
  }

  // Tries, in order: a quoted text, a number literal, YEAR(...) around another item, a name
  // without a colon as a declared runtime field, and last a field of the data file.
  std::optional<Problem> term(const Item& item, int line, Expr::Term& out) {
    if (item.quoted) {
      out.kind = Kind::kText;
      out.text = item.text;
      return std::nullopt;
    }
    if (auto n = numberLiteral(item)) {
      out.kind = Kind::kNumber;
      out.number = *n;
      return std::nullopt;
    }
    if (const std::string u = upper(item.text); u.starts_with(kYearOf) && u.ends_with(')')) {
      // The inner item is cut from the text as written, keeping its case: YEAR(FLI:FLIGHTDATE) is
      // 20 characters, so 14 are taken from position 5, giving FLI:FLIGHTDATE.
      const std::string inner =
          item.text.substr(kYearOf.size(), item.text.size() - kYearOf.size() - 1);
      if (auto p = term(Item{inner, false}, line, out)) return p;
      if (out.kind != Kind::kField || out.type != store::FieldType::Long)
        return fail(line, "YEAR needs a date field, as in YEAR(FLI:FLIGHTDATE)");
      // The field's type, offset and length stay as bound; only the kind changes, so number()
      // reads the day number at that offset.
      out.kind = Kind::kYear;
      return std::nullopt;
    }
    if (item.text.find(':') == std::string::npos) {
      const std::string name = upper(item.text);
      if (std::find(vars_.begin(), vars_.end(), name) == vars_.end())
        return fail(line,
                    "unknown field " + item.text + " (a runtime field must be declared with VAR)");
      const auto v = values_.find(name);
      // A runtime field always binds as text, even when its value reads as a number; if it is
      // declared but has no value, it is empty.
      out.kind = Kind::kText;
      out.text = v == values_.end() ? "" : v->second;
      return std::nullopt;
    }
    // A negative index means the name is not among the declaration's fields.
    const int index = file_.fieldIndex(item.text);
    if (index < 0)
      return fail(line, "unknown field " + item.text + " in " + file_.decl().fileName.data());
    const store::FieldDecl& f = file_.decl().fields[static_cast<size_t>(index)];
    out.kind = Kind::kField;
    out.type = f.type;
    out.offset = f.offset;
    out.length = f.length;
    return std::nullopt;
  }

  std::optional<Problem> expr(const Written& w, Expr& out) {
    // Reset so that terms left in out from an earlier use are not kept.
    out = Expr{};
    bool minus = false;
    for (size_t i = 0; i < w.items.size(); ++i) {
      const Item& item = w.items[i];
      // Items alternate value, operator, value: even positions are values, and odd ones must be an
      // unquoted + or -.
      if (i % 2 == 1) {
        if (item.quoted || (item.text != "+" && item.text != "-"))
          return fail(w.line, "expected + or - before \"" + item.text + "\"");
        // The sign set here applies to the next value only, since each operator sets it anew.
        minus = item.text == "-";
        continue;
      }
      Expr::Term t;
      if (auto p = term(item, w.line, t)) return p;
      t.minus = minus;
      out.terms.push_back(std::move(t));
    }
    // An even item count ends on an operator: "A +" has two items and fails, while "A + B" has
    // three and binds.
    if (out.terms.empty() || w.items.size() % 2 == 0)
      return fail(w.line, "a value is missing after + or -");
    const auto isTextTerm = [](const Expr::Term& t) {
      return t.kind == Kind::kText ||
             (t.kind == Kind::kField &&
              (t.type == store::FieldType::String || t.type == store::FieldType::Group));
    };
    // Only a single text term makes a text value; a sum that includes any text is refused below.
    out.textValue = out.terms.size() == 1 && isTextTerm(out.terms[0]);
    if (out.terms.size() > 1 && std::any_of(out.terms.begin(), out.terms.end(), isTextTerm))
      return fail(w.line, "only numbers can be added or taken away");
    return std::nullopt;
  }

  // Quoted texts and runtime fields, joined.
  std::optional<Problem> label(const Written& w, std::string& out) {
    out.clear();
    for (const Item& item : w.items) {
      Expr::Term t;
      // Any unquoted item with a colon, whether a data-file field or YEAR of one, is refused, so a
      // title or label cannot vary from entry to entry.
      if (!item.quoted && item.text.find(':') != std::string::npos)
        return fail(w.line, "a title or label takes texts and runtime fields only");
      if (auto p = term(item, w.line, t)) return p;
      // Quoted texts and numbers are kept exactly as written, so 1.50 stays 1.50; runtime fields
      // lose their trailing blanks.
      out += item.quoted || t.kind == Kind::kNumber ? item.text : std::string(trimmed(t.text));
    }
    return std::nullopt;
  }

  std::optional<screen::Picture> picture(const std::string& text, int line,
                                         std::optional<Problem>& p) {
    // Callers must check p before using the result, which is empty when parsing fails.
    auto pic = screen::Picture::parse(text);
    if (!pic || pic->kind == screen::Picture::Kind::kNone) p = fail(line, "bad picture " + text);
    return pic;
  }

  Problem fail(int line, std::string message) const {
    return Problem{fileName_, line, std::move(message)};
  }

 private:
  const StoredDeclaration& file_;
  const std::map<std::string, std::string>& values_;
  std::string fileName_;
  std::vector<std::string> vars_;
};

}  // namespace

std::string_view Expr::text(const uint8_t* record) const {
  // Reads the first term only, which suffices for a text value since only a single term can be
  // one.
  const Term& t = terms[0];
  if (t.kind == Kind::kField)
    return trimmed({reinterpret_cast<const char*>(record + t.offset), t.length});
  return trimmed(t.text);
}

namespace {

int32_t longAt(const uint8_t* p) {
  return static_cast<int32_t>(store::get32(p));
}

}  // namespace

bool Expr::isLongSum() const {
  // Few enough that no sum of them comes near 2 to the 53rd, where doubles stop being exact.
  constexpr size_t kMostTerms = 16;
  // Text values, empty sums and sums beyond the limit are not long sums; terms taken away are
  // allowed.
  if (textValue || terms.empty() || terms.size() > kMostTerms) return false;
  for (const Term& t : terms)
    if (t.kind != Kind::kField || t.type != store::FieldType::Long) return false;
  return true;
}

double Expr::number(const uint8_t* record) const {
  // A single LONG field without a sign skips the walk over the terms.
  if (isSoleLong()) return longAt(record + terms.front().offset);
  double sum = 0;
  for (const Term& t : terms) {
    double v = 0;
    if (t.kind == Kind::kNumber) {
      v = t.number;
    } else if (t.kind == Kind::kYear) {
      const uint8_t* p = record + t.offset;
      // The four bytes are assembled little-endian into the signed day number that pc::yearOf
      // takes.
      const uint32_t day = p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
      v = pc::yearOf(static_cast<int32_t>(day));
    } else if (t.kind == Kind::kField) {
      const uint8_t* p = record + t.offset;
      switch (t.type) {
        case store::FieldType::Long:
          v = longAt(p);
          break;
        case store::FieldType::Short:
          // Sign-extended from 16 bits, so bytes FF FF give -1; BYTE fields below stay unsigned, 0
          // to 255.
          v = static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
          break;
        case store::FieldType::Byte:
          v = p[0];
          break;
        case store::FieldType::Real:
          // A REAL field of any length other than 8 bytes counts as 0, as do text fields and text
          // literals, which match no case.
          if (t.length == sizeof(double)) std::memcpy(&v, p, sizeof v);
          break;
        default:
          break;
      }
    }
    sum += t.minus ? -v : v;
  }
  return sum;
}

screen::Value Expr::value(const uint8_t* record) const {
  // The number is left 0 for text, and the text is left empty for numbers.
  if (textValue) return {std::string(text(record)), 0};
  return {"", number(record)};
}

int compareText(std::string_view a, std::string_view b) {
  a = trimmed(a);
  b = trimmed(b);
  // Compares the cp437 upper-cased bytes over the common length; if they are equal there, the
  // shorter text is less: "ab " against "ABC" trims to "ab", matches on two bytes and gives -1.
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const uint8_t x = pc::cp437Upper(static_cast<uint8_t>(a[i]));
    const uint8_t y = pc::cp437Upper(static_cast<uint8_t>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool Filter::holds(const uint8_t* record) const {
  int c = 0;
  // Binding keeps both sides of one kind, so either both are read as text or both as numbers.
  if (left.isText() || right.isText()) {
    c = compareText(left.isText() ? left.text(record) : std::string_view(),
                    right.isText() ? right.text(record) : std::string_view());
  } else {
    const double a = left.number(record), b = right.number(record);
    // A NaN on either side gives 0, so it counts as equal.
    c = a < b ? -1 : (a > b ? 1 : 0);
  }
  switch (op) {
    case Op::kEq:
      return c == 0;
    case Op::kNe:
      return c != 0;
    case Op::kLt:
      return c < 0;
    case Op::kGt:
      return c > 0;
    case Op::kLe:
      return c <= 0;
    case Op::kGe:
      return c >= 0;
  }
  return false;
}

bool BoundReport::passes(const uint8_t* record) const {
  // Every filter must hold; a report without filters passes every record.
  for (const Filter& f : filters)
    if (!f.holds(record)) return false;
  return true;
}

std::optional<Problem> bindReport(const ReportDef& def, const StoredDeclaration& file,
                                  const std::map<std::string, std::string>& values,
                                  std::string_view fileName, BoundReport& out) {
  // Reset first, so a report that fails partway holds only what was bound before the problem.
  out = BoundReport{};
  Binder b(file, values, std::string(fileName));
  // Every VAR is declared before anything is bound, so titles, filters and columns may name any of
  // them; each VAR's first item is its name.
  for (const Written& v : def.vars) b.declare(v.items[0].text);
  if (auto p = b.label(def.title, out.title)) return p;
  if (def.total) {
    out.totalLabel.emplace();
    if (auto p = b.label(*def.total, *out.totalLabel)) return p;
  }
  if (!def.order.items.empty()) {
    // Only the order's first item names the key; without an order, key stays -1.
    out.key = file.keyIndex(def.order.items[0].text);
    if (out.key < 0)
      return b.fail(def.order.line, "unknown key " + def.order.items[0].text + " in " +
                                        file.decl().fileName.data());
  }
  out.pageLength = def.pageLength;
  for (const FilterDef& f : def.filters) {
    Filter bound;
    // Bound before the blank check, so a filter that is dropped for a blank runtime field still
    // has its names checked.
    if (auto p = b.condition(f, bound)) return p;
    if (b.blankOptional(f.left, def.optionalVars) || b.blankOptional(f.right, def.optionalVars))
      continue;
    out.filters.push_back(std::move(bound));
  }
  for (const BreakDef& br : def.breaks) {
    Break bound;
    if (auto p = b.expr(br.field, bound.field)) return p;
    bound.label = br.label;
    // Yearly only when the break value is YEAR(...) alone, with no terms added or taken away.
    bound.yearly = bound.field.terms.size() == 1 && bound.field.terms[0].kind == Kind::kYear;
    out.breaks.push_back(std::move(bound));
  }
  int at = 0;
  for (const ColumnDef& c : def.columns) {
    Column col;
    std::optional<Problem> p;
    const auto pic = b.picture(c.picture, c.value.line, p);
    if (p) return p;
    col.picture = *pic;
    if (auto q = b.expr(c.value, col.value)) return q;
    if (c.when) {
      col.when.emplace();
      if (auto q = b.condition(*c.when, *col.when)) return q;
    }
    // Number and date pictures both need a number value; SUM further needs a number picture.
    const bool numeric = pic->kind != screen::Picture::Kind::kText;
    if (numeric && col.value.isText())
      return b.fail(c.value.line, "a number or date picture needs a number");
    if (c.sum && (pic->kind != screen::Picture::Kind::kNumber))
      return b.fail(c.value.line, "SUM needs a number picture");
    col.heading = c.heading;
    col.sum = c.sum;
    col.rightAligned = pic->kind == screen::Picture::Kind::kNumber;
    // Each column is as wide as the wider of its picture and heading, and starts one gap after the
    // previous one: widths 5 and 8 start at 0 and 6, and the line is 14 wide.
    col.width = std::max(pic->width, static_cast<int>(c.heading.size()));
    col.start = at;
    at += col.width + kColumnGap;
    out.columns.push_back(std::move(col));
  }
  out.lineWidth = at - kColumnGap;
  out.summary = def.summary;
  if (def.bar) {
    // The first summed column whose heading equals the bar's column name is drawn, kept by its
    // index into out.columns.
    const auto drawn = std::find_if(out.columns.begin(), out.columns.end(), [&](const Column& c) {
      return c.sum && c.heading == def.bar->column;
    });
    if (drawn == out.columns.end())
      return b.fail(def.bar->line,
                    "BAR draws a summed column: no COLUMN \"" + def.bar->column + "\" with SUM");
    out.bar = BoundReport::Bar{def.bar->width, static_cast<size_t>(drawn - out.columns.begin())};
  }
  for (const CsvDef& c : def.csv) {
    CsvColumn col;
    col.name = c.name;
    // A CSV picture only marks the column as a date; without one, the column is written as its
    // plain value.
    if (!c.picture.empty()) {
      std::optional<Problem> p;
      const auto pic = b.picture(c.picture, c.value.line, p);
      if (p) return p;
      col.date = pic->kind == screen::Picture::Kind::kDate;
    }
    if (auto p = b.expr(c.value, col.value)) return p;
    out.csv.push_back(std::move(col));
  }
  return std::nullopt;
}

}  // namespace wb::tablix
