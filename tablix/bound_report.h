// A report definition bound to its data file's declaration and to the runtime fields of the
// control file: every name checked, every value ready to be read from a record.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/screen/picture.h"
#include "runtime/store/declaration.h"
#include "runtime/store/little_endian.h"
#include "tablix/problem.h"
#include "tablix/report_def.h"
#include "tablix/stored_declaration.h"

namespace wb::tablix {

// A value read from a record: a field, a literal, a runtime field (bound as a literal), or a sum
// of such terms.
class Expr {
 public:
  struct Term {
    // kYear: the calendar year of a date field (day number), 0 for no date.
    enum class Kind : uint8_t { kField, kText, kNumber, kYear };
    Kind kind = Kind::kText;
    store::FieldType type = store::FieldType::String;
    uint16_t offset = 0, length = 0;
    std::string text;
    double number = 0;
    bool minus = false;
  };

  bool isText() const { return textValue; }
  // Whether the value is one LONG field as it stands (the usual value of a column), read by
  // number() without the walk over the terms.
  bool isSoleLong() const {
    return terms.size() == 1 && terms.front().kind == Term::Kind::kField &&
           terms.front().type == store::FieldType::Long && !terms.front().minus;
  }
  // Whether the value is a few LONG fields added or taken away (the usual value of a number
  // column, one field most often): longSum() adds them in integers to the very number that
  // number() makes of them in doubles.
  bool isLongSum() const;
  int64_t longSum(const uint8_t* record) const {
    // One field as it stands, most often: no walk over the terms.
    if (terms.size() == 1 && !terms.front().minus)
      return static_cast<int32_t>(store::get32(record + terms.front().offset));
    int64_t sum = 0;
    for (const Term& t : terms) {
      const int64_t v = static_cast<int32_t>(store::get32(record + t.offset));
      sum += t.minus ? -v : v;
    }
    return sum;
  }
  // A text value: the field's bytes (code page 437) or the literal, trailing blanks removed.
  std::string_view text(const uint8_t* record) const;
  double number(const uint8_t* record) const;
  screen::Value value(const uint8_t* record) const;

  std::vector<Term> terms;  // read-only after binding
  bool textValue = false;
};

// -1, 0 or 1: text compared upper-cased by the PC's rule, trailing blanks ignored.
int compareText(std::string_view a, std::string_view b);

struct Filter {
  enum class Op : uint8_t { kEq, kNe, kLt, kGt, kLe, kGe };
  Expr left;
  Op op = Op::kEq;
  Expr right;

  bool holds(const uint8_t* record) const;
};

struct Column {
  std::string heading;
  screen::Picture picture;
  bool sum = false;
  bool rightAligned = false;  // numbers
  int width = 0;              // the wider of the picture and the heading
  int start = 0;              // 0-based column on the line
  Expr value;
  std::optional<Filter> when;  // entries that fail it have no value here
};

struct Break {
  Expr field;
  std::string label;
  bool yearly = false;  // a YEAR(...) value: the years between show too
};

struct CsvColumn {
  std::string name;
  bool date = false;  // written mm/dd/yyyy
  Expr value;
};

struct BoundReport {
  std::string title;
  int key = -1;  // the key whose order the entries take; -1: record-number order
  int pageLength = 60;
  std::vector<Filter> filters;
  std::vector<Break> breaks;
  std::vector<Column> columns;
  int lineWidth = 0;
  std::optional<std::string> totalLabel;
  std::vector<CsvColumn> csv;
  bool summary = false;  // group totals only
  struct Bar {
    int width = 0;
    size_t column = 0;  // the summed column it draws
  };
  std::optional<Bar> bar;

  bool passes(const uint8_t* record) const;
};

// `values` are the control file's V= values by upper-case name.
std::optional<Problem> bindReport(const ReportDef& def, const StoredDeclaration& file,
                                  const std::map<std::string, std::string>& values,
                                  std::string_view fileName, BoundReport& out);

}  // namespace wb::tablix
