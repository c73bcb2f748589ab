#include "tablix/cells.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace wb::tablix {

namespace {

// Longer pictures than this are left to screen::formatNumber.
constexpr int kLongestFastNumber = 40;
constexpr int kMostFastDecimals = 15;
// Beyond what the digits are built from (an unsigned 64-bit number).
constexpr long double kTooLarge = 0x1p64L;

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
      integerDigits_(picture.integerDigits()) {}

void NumberPicture::format(long double number, char* out) const {
  const screen::Picture& p = picture_;
  if (p.width > kLongestFastNumber || p.decimals > kMostFastDecimals || p.decimals < 0) {
    const std::string s = screen::formatNumber(p, static_cast<double>(number));
    std::memcpy(out, s.data(), s.size());
    return;
  }
  if (!std::isfinite(number)) return fill(out, p.width, '*');
  const long double scaled = std::round(std::fabs(number) * factor_);
  if (scaled == 0 && p.blankZero) return fill(out, p.width, ' ');
  const bool negative = number < 0 && scaled != 0;
  if (scaled >= kTooLarge) return fill(out, p.width, '*');
  auto whole = static_cast<uint64_t>(scaled);
  // Built from the right: decimals, point, digits with separators, sign.
  char body[64];
  char* at = body + sizeof body;
  for (int k = 0; k < p.decimals; ++k) {
    *--at = static_cast<char>('0' + whole % 10);
    whole /= 10;
  }
  if (p.decimals > 0) *--at = '.';
  int digits = 0;
  do {
    if (p.commas && digits > 0 && digits % 3 == 0) *--at = ',';
    *--at = static_cast<char>('0' + whole % 10);
    whole /= 10;
    ++digits;
  } while (whole > 0);
  if (digits > integerDigits_) return fill(out, p.width, '*');
  if (negative) *--at = '-';
  const int length = static_cast<int>(body + sizeof body - at);
  if (length > p.width) return fill(out, p.width, '*');
  fill(out, p.width - length, ' ');
  std::memcpy(out + p.width - length, at, static_cast<size_t>(length));
}

CellWriter::CellWriter(const Column& column) : column_(column), number_(column.picture) {
  if (column.picture.kind == screen::Picture::Kind::kDate) dates_.resize(kKnownDates);
}

void CellWriter::putNumber(long double number, std::string& line) const {
  char text[kLongestFastNumber];
  if (column_.picture.width > kLongestFastNumber) {
    putCell(line, column_, screen::formatNumber(column_.picture, static_cast<double>(number)));
    return;
  }
  number_.format(number, text);
  putCell(line, column_, {text, static_cast<size_t>(column_.picture.width)});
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
      putNumber(n, line);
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
