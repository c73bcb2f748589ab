// The cells of a report line, written straight into the line: what screen::format shows for the
// column's picture, byte for byte, without a string for every cell (a large report has millions
// of them). Numbers are formatted in place; dates, of which a log has few distinct ones, are
// formatted once each and kept.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/screen/picture.h"
#include "tablix/bound_report.h"

namespace wb::tablix {

// Writes `text` into `line` from column `at`, lengthening the line with blanks when needed.
void putAt(std::string& line, size_t at, std::string_view text);
// A cell of the column's width: numbers to the right, the rest to the left; never wider.
void putCell(std::string& line, const Column& column, std::string_view text);

// A number picture with what showing a number needs of it worked out once.
class NumberPicture {
 public:
  explicit NumberPicture(const screen::Picture& picture);
  // Exactly the picture's width of characters into `out`, as screen::formatNumber gives them.
  // Long doubles: a total of whole numbers keeps every digit up to 2 to the 64th.
  void format(long double number, char* out) const;
  // The same for an entry's value: a whole number, the usual case, in 64-bit integers only.
  void format(double number, char* out) const;
  // The same for a whole number of LONG fields.
  void format(int64_t number, char* out) const;

 private:
  // `scaled`: the magnitude times 10 to the decimals, rounded.
  void formatScaled(uint64_t scaled, bool negative, char* out) const;
  // A whole number below fitsWhole_, which needs none of formatScaled()'s checks.
  void formatWhole(uint64_t magnitude, bool negative, char* out) const;
  // The digits of a whole number, their separators and sign laid out leftwards from `at`, and
  // blanks from `out` up to them.
  void layOutWhole(uint64_t whole, bool negative, char* at, char* out) const;

  screen::Picture picture_;
  long double factor_;  // 10 to the decimals
  int integerDigits_;
  bool fast_;               // short enough for the digits to be built here
  uint64_t scale_ = 0;      // 10 to the decimals, when whole numbers can be scaled exactly
  uint64_t mostWhole_ = 0;  // the largest magnitude whose scaled value fits 64 bits
  uint64_t fitsWhole_ = 0;  // whole magnitudes below this fit a picture without decimals
};

class CellWriter {
 public:
  explicit CellWriter(const Column& column);
  // Writes the column's value of `record` into `line` (blank, lineWidth long) at its place;
  // returns the value's number (0 for text).
  double put(const uint8_t* record, std::string& line) {
    // The usual cells straight from the caller's loop; a text field most often of all.
    switch (shape_) {
      case Shape::kTextField:
        if (putField(record, line)) return 0;
        break;
      case Shape::kLongNumber:
        return static_cast<double>(putLongSum(record, line));
      case Shape::kLongDate:
        return putLongDate(record, line);
      case Shape::kOther:
        break;
    }
    return putOther(record, line);
  }
  // A number in the column's picture at the column's place, as a total line shows it.
  void putNumber(long double number, std::string& line) const;
  // Whether the column shows LONG fields added up as a number; putLongSum() then writes it as
  // put() does and gives its value whole.
  bool showsLongSum() const { return shape_ == Shape::kLongNumber; }
  int64_t putLongSum(const uint8_t* record, std::string& line) const;

 private:
  // Doubles for entries, long doubles for totals.
  template <class Number>
  void putFormatted(Number number, std::string& line) const;
  std::string_view dateText(double dayNumber);
  // A text column that shows one field (kTextField), copied into the line where the cell lies
  // within it; false when the line is too short for that.
  bool putField(const uint8_t* record, std::string& line) const {
    if (line.size() < cellEnd_) return false;
    // The field's bytes as they are, on a blank line: the blanks (or zeros) that end a field
    // show as blanks, as the trimmed text leaves them.
    const size_t n = fieldShown_;
    char* to = line.data() + cellAt_;
    copyShort(to, record + fieldOffset_, n);
    for (size_t i = n; i > 0 && (to[i - 1] == ' ' || to[i - 1] == '\0'); --i) to[i - 1] = ' ';
    return true;
  }
  // A few bytes copied without a call: most fields shown are a code of one to three letters.
  static void copyShort(char* to, const uint8_t* from, size_t n) {
    switch (n) {
      case 3:
        to[2] = static_cast<char>(from[2]);
        [[fallthrough]];
      case 2:
        to[1] = static_cast<char>(from[1]);
        [[fallthrough]];
      case 1:
        to[0] = static_cast<char>(from[0]);
        [[fallthrough]];
      case 0:
        return;
      default:
        std::memcpy(to, from, n);
    }
  }
  double putLongDate(const uint8_t* record, std::string& line);
  double putOther(const uint8_t* record, std::string& line);

  // The usual cells, told apart once: one text field shown as text, LONG fields added up shown
  // as a number, one LONG field as a date. Any other is written by the general path.
  enum class Shape : uint8_t { kOther, kTextField, kLongNumber, kLongDate };
  static Shape shapeOf(const Column& column);

  const Column& column_;
  const Shape shape_;
  NumberPicture number_;
  // Worked out once per column: where a text field's bytes or a number's picture go in a line
  // that holds at least cellEnd_ bytes, and how many of the field's bytes show.
  size_t cellAt_ = 0;
  size_t cellEnd_ = 0;
  size_t fieldShown_ = 0;
  uint16_t fieldOffset_ = 0;
  bool numberInPlace_ = false;  // a number's picture fits the cell and is built in place
  struct KnownDate {
    int64_t day = 0;
    bool known = false;
    std::string text;
  };
  static constexpr size_t kKnownDates = 4096;  // over eleven years of distinct days
  std::vector<KnownDate> dates_;               // date columns only
};

}  // namespace wb::tablix
