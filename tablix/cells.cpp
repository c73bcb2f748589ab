#include "tablix/cells.h"

#include <algorithm>
#include <charconv>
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

void fill(char* out, int width, char c) {
  std::memset(out, c, static_cast<size_t>(width));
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

void NumberPicture::formatScaled(uint64_t scaled, bool negative, char* out) const {
  const screen::Picture& p = picture_;
  // The digits by std::to_chars, then laid out from the right: decimals, point, the integer
  // digits with a separator before every third from the right, sign.
  char digits[24];
  const int count =
      static_cast<int>(std::to_chars(digits, digits + sizeof digits, scaled).ptr - digits);
  const int decimals = p.decimals;
  // Digits before the point: at least one (0.05 shows as 0.05).
  const int whole = std::max(count - decimals, 1);
  if (whole > integerDigits_) return fill(out, p.width, '*');
  const int separators = p.commas ? (whole - 1) / 3 : 0;
  const int length = (negative ? 1 : 0) + whole + separators + (decimals > 0 ? decimals + 1 : 0);
  if (length > p.width) return fill(out, p.width, '*');
  fill(out, p.width - length, ' ');
  char* at = out + p.width - length;
  if (negative) *at++ = '-';
  // Leading zeros where the number has fewer digits than the picture shows (0.05, 0.5).
  const int zeros = whole + decimals - count;
  if (zeros > 0) {
    int next = 0;  // the next digit of `digits` to write
    for (int i = 0; i < whole; ++i) *at++ = i < zeros ? '0' : digits[next++];
    *at++ = '.';
    for (int i = 0; i < decimals; ++i) *at++ = whole + i < zeros ? '0' : digits[next++];
    return;
  }
  // The integer digits in groups of three from the right, the first group shorter.
  const char* next = digits;
  const int first = p.commas ? (whole - 1) % 3 + 1 : whole;
  std::memcpy(at, next, static_cast<size_t>(first));
  at += first;
  next += first;
  for (int i = first; i < whole; i += 3) {
    *at++ = ',';
    std::memcpy(at, next, 3);
    at += 3;
    next += 3;
  }
  if (decimals > 0) {
    *at++ = '.';
    std::memcpy(at, next, static_cast<size_t>(decimals));
  }
}

CellWriter::CellWriter(const Column& column) : column_(column), number_(column.picture) {
  if (column.picture.kind == screen::Picture::Kind::kDate) dates_.resize(kKnownDates);
}

template <class Number>
void CellWriter::putFormatted(Number number, std::string& line) const {
  char text[kLongestFastNumber];
  if (column_.picture.width > kLongestFastNumber) {
    putCell(line, column_, screen::formatNumber(column_.picture, static_cast<double>(number)));
    return;
  }
  number_.format(number, text);
  putCell(line, column_, {text, static_cast<size_t>(column_.picture.width)});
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

double CellWriter::put(const uint8_t* record, std::string& line) {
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
