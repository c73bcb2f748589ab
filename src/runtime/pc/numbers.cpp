/*
 * Converts between runtime numbers and text. Whole numbers are read from text with saturation into
 * int32, and reals are truncated into int32 with the same saturation. Decimal text is checked by
 * isNumeric before strtod reads it, and reals are written back as plain text.
 */
#include "runtime/pc/numbers.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

namespace wb::pc {
namespace {

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

int32_t textToLong(std::string_view text) {
  // Cutting at the first '.' means '12.9' gives 12 and '.5' gives 0, since no digits are left.
  if (auto dot = text.find('.'); dot != std::string_view::npos) text = text.substr(0, dot);
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    // Holding at 2^32 keeps value*10 from overflowing int64 on long digit runs; 2^32 still lies
    // past both int32 ends after negation, so the clamps below give the same answer.
    if (value > (int64_t{1} << 32)) value = int64_t{1} << 32;  // held; the clamp below decides
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

bool isNumeric(std::string_view text) {
  text = trimBlanks(text);
  size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  int digits = 0, dots = 0;
  for (; i < text.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++digits;
    } else if (text[i] == '.' && dots == 0) {
      ++dots;
    } else {
      return false;
    }
  }
  return digits > 0;
}

double textToReal(std::string_view text) {
  // strtod alone would also take forms isNumeric refuses, such as exponents or hex. The trimmed
  // copy gives strtod the NUL-terminated string it needs.
  if (!isNumeric(text)) return 0;
  const std::string s(trimBlanks(text));
  return std::strtod(s.c_str(), nullptr);
}

int32_t truncToLong(double value) {
  if (std::isnan(value)) return 0;
  const double t = std::trunc(value);
  // The comparisons use the truncated value, so 2147483647.9 gives the maximum and -2147483648.5
  // gives the minimum.
  if (t >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::max();
  }
  if (t <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
    return std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(t);
}

std::string numberToText(double value) {
  if (std::isnan(value) || std::isinf(value)) return "0";
  // Whole values under 1e15 print with %.0f, so 3.0 gives '3'; larger or fractional values take
  // the decimal path below.
  if (value == std::trunc(value) && std::fabs(value) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", value);
    // -0.0 prints as '-0' and is returned as '0'.
    return buf[0] == '-' && buf[1] == '0' && buf[2] == 0 ? "0" : buf;
  }
  char buf[64];
  // Ten decimals are printed, then trailing zeros and a bare point are cut. 2.5 goes
  // '2.5000000000' to '2.5', and 1e15 loses only its decimals because the point stops the cut.
  std::snprintf(buf, sizeof buf, "%.10f", value);
  std::string s(buf);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace wb::pc
