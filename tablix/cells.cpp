#include "tablix/cells.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace wb::tablix {

namespace {

// Longer pictures than this are left to screen::formatNumber.
constexpr int kLongestFastNumber = 40;
constexpr int kMostFastDecimals = 15;
// Beyond what the digits are built from (an unsigned 64-bit number).
constexpr long double kTooLarge = 0x1p64L;
// Whole doubles below this are exact in a 64-bit integer; the decimals a whole number is scaled
// by in integers (10 to the 19th is the largest power that fits).
constexpr double kExactWhole = 0x1p53;
constexpr int kMostScaledDecimals = 18;

// Every number below a thousand as three digits after a separator: ",000" to ",999".
constexpr std::array<char, 4000> kThreeDigits = [] {
  std::array<char, 4000> t{};
  for (int n = 0; n < 1000; ++n) {
    t[4 * n] = ',';
    t[4 * n + 1] = static_cast<char>('0' + n / 100);
    t[4 * n + 2] = static_cast<char>('0' + n / 10 % 10);
    t[4 * n + 3] = static_cast<char>('0' + n % 10);
  }
  return t;
}();

// Decimal digits of a number, 1 for 0: from its bits' count (times log10 2, near enough) and
// the power of ten that decides between the two counts that leaves.
int digitCount(uint64_t n) {
  static constexpr std::array<uint64_t, 20> kPowers = [] {
    std::array<uint64_t, 20> t{};
    uint64_t power = 1;
    for (uint64_t& p : t) {
      p = power;
      power *= 10;
    }
    return t;
  }();
  const int guess = (std::bit_width(n) * 1233) >> 12;
  return std::max(1, guess + (n >= kPowers[static_cast<size_t>(guess)] ? 1 : 0));
}

void fill(char* out, int width, char c) {
  std::memset(out, c, static_cast<size_t>(width));
}

// The blanks before a number, most often fewer than 16: two stores that may overlap, each
// within the n bytes, rather than a call.
void blanks(char* out, size_t n) {
  constexpr char kEight[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  if (n > 16) {
    std::memset(out, ' ', n);
  } else if (n >= 8) {
    std::memcpy(out, kEight, 8);
    std::memcpy(out + n - 8, kEight, 8);
  } else if (n >= 4) {
    std::memcpy(out, kEight, 4);
    std::memcpy(out + n - 4, kEight, 4);
  } else {
    if (n > 0) out[0] = ' ';
    if (n > 1) out[1] = ' ';
    if (n > 2) out[2] = ' ';
  }
}

}  // namespace

void putAt(std::string& line, size_t at, std::string_view text) {
  if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
  std::copy(text.begin(), text.end(), line.begin() + static_cast<std::ptrdiff_t>(at));
}

void putCell(std::string& line, const Column& column, std::string_view text) {
  const size_t width = static_cast<size_t>(column.width);
  text = text.substr(0, width);
  putAt(line, static_cast<size_t>(column.start) + (column.rightAligned ? width - text.size() : 0),
        text);
}

NumberPicture::NumberPicture(const screen::Picture& picture)
    : picture_(picture),
      factor_(std::pow(10.0L, picture.decimals)),
      integerDigits_(picture.integerDigits()),
      fast_(picture.width <= kLongestFastNumber && picture.decimals <= kMostFastDecimals &&
            picture.decimals >= 0) {
  if (fast_ && picture.decimals <= kMostScaledDecimals) {
    scale_ = 1;
    for (int k = 0; k < picture.decimals; ++k) scale_ *= 10;
    mostWhole_ = std::numeric_limits<uint64_t>::max() / scale_;
  }
  // The most digits a whole number can have and still fit with its separators and a sign.
  if (fast_ && picture.decimals == 0) {
    int digits = 0;
    while (digits < integerDigits_ && digits < kMostScaledDecimals &&
           digits + 1 + (picture.commas ? digits / 3 : 0) + 1 <= picture.width)
      ++digits;
    for (fitsWhole_ = digits > 0 ? 1 : 0; digits > 0; --digits) fitsWhole_ *= 10;
    fitsWhole_ = std::min(fitsWhole_, static_cast<uint64_t>(kExactWhole));
  }
}

void NumberPicture::format(long double number, char* out) const {
  const screen::Picture& p = picture_;
  if (!fast_) {
    const std::string s = screen::formatNumber(p, static_cast<double>(number));
    std::memcpy(out, s.data(), s.size());
    return;
  }
  if (!std::isfinite(number)) return fill(out, p.width, '*');
  const long double scaled = std::round(std::fabs(number) * factor_);
  if (scaled == 0 && p.blankZero) return fill(out, p.width, ' ');
  if (scaled >= kTooLarge) return fill(out, p.width, '*');
  formatScaled(static_cast<uint64_t>(scaled), number < 0 && scaled != 0, out);
}

void NumberPicture::format(double number, char* out) const {
  // A whole number times a power of ten that fits 64 bits is exact both ways: the digits are
  // the ones the long double path rounds to.
  const double magnitude = std::fabs(number);
  if (scale_ == 0 || !(magnitude < kExactWhole))
    return format(static_cast<long double>(number), out);
  // Whole when its integer is the same number (cheaper than std::trunc, a call here).
  const auto whole = static_cast<uint64_t>(magnitude);
  if (static_cast<double>(whole) != magnitude || whole > mostWhole_)
    return format(static_cast<long double>(number), out);
  const uint64_t scaled = whole * scale_;
  if (scaled == 0 && picture_.blankZero) return fill(out, picture_.width, ' ');
  formatScaled(scaled, number < 0 && scaled != 0, out);
}

void NumberPicture::format(int64_t number, char* out) const {
  // As format(double) lays out a whole number, without going through a double.
  const uint64_t magnitude =
      number < 0 ? uint64_t(0) - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
  if (magnitude < fitsWhole_) return formatWhole(magnitude, number < 0, out);
  if (scale_ == 0 || !(static_cast<double>(magnitude) < kExactWhole) || magnitude > mostWhole_)
    return format(static_cast<double>(number), out);
  const uint64_t scaled = magnitude * scale_;
  if (scaled == 0 && picture_.blankZero) return fill(out, picture_.width, ' ');
  formatScaled(scaled, number < 0 && scaled != 0, out);
}

void NumberPicture::formatScaled(uint64_t scaled, bool negative, char* out) const {
  const screen::Picture& p = picture_;
  // Laid out from the right: decimals, point, the integer digits with a separator before every
  // third from the right, sign, blanks. A number that does not fit the picture shows as stars.
  const int decimals = p.decimals;
  if (decimals + (decimals > 0 ? 1 : 0) >= p.width) return fill(out, p.width, '*');
  char* at = out + p.width;
  // Zeros where the number has fewer digits than the picture shows (0.05, 0.5).
  for (int i = 0; i < decimals; ++i, scaled /= 10) *--at = static_cast<char>('0' + scaled % 10);
  if (decimals > 0) *--at = '.';
  // At least one integer digit (0.05 shows as 0.05).
  const int digits = digitCount(scaled);
  const int separators = p.commas ? (digits - 1) / 3 : 0;
  if (digits > integerDigits_ ||
      digits + separators + (negative ? 1 : 0) > static_cast<int>(at - out))
    return fill(out, p.width, '*');
  layOutWhole(scaled, negative, at, out);
}

void NumberPicture::formatWhole(uint64_t magnitude, bool negative, char* out) const {
  if (magnitude == 0 && picture_.blankZero) return fill(out, picture_.width, ' ');
  layOutWhole(magnitude, negative, out + picture_.width, out);
}

void NumberPicture::layOutWhole(uint64_t whole, bool negative, char* at, char* out) const {
  // Three digits at a time, with their separator before them when there are separators
  // (copies of a fixed length, which need no call).
  const bool commas = picture_.commas;
  while (whole >= 1000) {
    const uint64_t rest = whole / 1000;
    const char* three = &kThreeDigits[4 * (whole - rest * 1000)];
    if (commas) {
      at -= 4;
      std::memcpy(at, three, 4);
    } else {
      at -= 3;
      std::memcpy(at, three + 1, 3);
    }
    whole = rest;
  }
  const char* three = &kThreeDigits[4 * whole];
  *--at = three[3];
  if (whole >= 10) *--at = three[2];
  if (whole >= 100) *--at = three[1];
  if (negative) *--at = '-';
  blanks(out, static_cast<size_t>(at - out));
}

CellWriter::Shape CellWriter::shapeOf(const Column& column) {
  const Expr& value = column.value;
  switch (column.picture.kind) {
    case screen::Picture::Kind::kText:
      return value.isText() && value.terms.size() == 1 &&
                     value.terms.front().kind == Expr::Term::Kind::kField
                 ? Shape::kTextField
                 : Shape::kOther;
    case screen::Picture::Kind::kNumber:
      return value.isLongSum() ? Shape::kLongNumber : Shape::kOther;
    case screen::Picture::Kind::kDate:
      return value.isSoleLong() ? Shape::kLongDate : Shape::kOther;
    case screen::Picture::Kind::kNone:
      break;
  }
  return Shape::kOther;
}

CellWriter::CellWriter(const Column& column)
    : column_(column), shape_(shapeOf(column)), number_(column.picture) {
  if (column.picture.kind == screen::Picture::Kind::kDate) dates_.resize(kKnownDates);
  const size_t start = static_cast<size_t>(column.start);
  const int width = column.picture.width;
  if (shape_ == Shape::kTextField) {
    const Expr::Term& field = column.value.terms.front();
    const size_t shown = static_cast<size_t>(std::min(width, column.width));
    cellAt_ = start;
    cellEnd_ = start + shown;
    fieldShown_ = std::min<size_t>(field.length, shown);
    fieldOffset_ = field.offset;
  } else if (column.picture.kind == screen::Picture::Kind::kNumber) {
    numberInPlace_ = width <= kLongestFastNumber && width <= column.width;
    if (numberInPlace_) {
      cellAt_ = start + static_cast<size_t>(column.rightAligned ? column.width - width : 0);
      cellEnd_ = start + static_cast<size_t>(column.width);
    }
  }
}

template <class Number>
void CellWriter::putFormatted(Number number, std::string& line) const {
  // Straight into the line where the cell lies within it, as it does on an entry's line.
  if (numberInPlace_ && line.size() >= cellEnd_) {
    number_.format(number, line.data() + cellAt_);
    return;
  }
  const int width = column_.picture.width;
  if (width > kLongestFastNumber) {
    putCell(line, column_, screen::formatNumber(column_.picture, static_cast<double>(number)));
    return;
  }
  char text[kLongestFastNumber];
  number_.format(number, text);
  putCell(line, column_, {text, static_cast<size_t>(width)});
}

void CellWriter::putNumber(long double number, std::string& line) const {
  putFormatted(number, line);
}

std::string_view CellWriter::dateText(double dayNumber) {
  const auto day = static_cast<int64_t>(dayNumber);
  KnownDate& d = dates_[static_cast<uint64_t>(day) % kKnownDates];
  if (!d.known || d.day != day) {
    d.text = screen::format(column_.picture, {"", dayNumber});
    d.day = day;
    d.known = true;
  }
  return d.text;
}

int64_t CellWriter::putLongSum(const uint8_t* record, std::string& line) const {
  const int64_t n = column_.value.longSum(record);
  // putFormatted()'s first case, without its call: every entry's line has one or more of these.
  if (numberInPlace_ && line.size() >= cellEnd_)
    number_.format(n, line.data() + cellAt_);
  else
    putFormatted(n, line);
  return n;
}

double CellWriter::putLongDate(const uint8_t* record, std::string& line) {
  const auto day = static_cast<double>(column_.value.longSum(record));
  putCell(line, column_, dateText(day));
  return day;
}

double CellWriter::putOther(const uint8_t* record, std::string& line) {
  const Expr& value = column_.value;
  switch (column_.picture.kind) {
    case screen::Picture::Kind::kNone:
      return value.isText() ? 0 : value.number(record);
    case screen::Picture::Kind::kText: {
      // A number under a text picture shows as blanks, as on the screens.
      if (!value.isText()) return value.number(record);
      const std::string_view text = value.text(record);
      putCell(line, column_, text.substr(0, static_cast<size_t>(column_.picture.width)));
      return 0;
    }
    case screen::Picture::Kind::kNumber: {
      const double n = value.number(record);
      putFormatted(n, line);
      return n;
    }
    case screen::Picture::Kind::kDate: {
      const double n = value.number(record);
      putCell(line, column_, dateText(n));
      return n;
    }
  }
  return 0;
}

}  // namespace wb::tablix
