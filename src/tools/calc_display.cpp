#include "tools/calc_display.h"

#include <charconv>
#include <cmath>

namespace wb::tools {
namespace {

// Beyond this no picture holds the integer part, and the fixed form would be long.
constexpr double kNoPictureHolds = 1e15;

// The magnitude's digits before and after the point, rounded to `places` decimals, halves up.
struct Digits {
  std::string whole;     // without leading zeros; empty for 0
  std::string fraction;  // exactly `places` digits
};

Digits roundedDigits(double magnitude, int places) {
  char buf[400];  // room for the fixed form of the smallest double
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed);
  const std::string_view text(buf, ec == std::errc{} ? static_cast<size_t>(end - buf) : 0);
  const size_t point = text.find('.');
  std::string whole(text.substr(0, point));
  std::string fraction(point == std::string_view::npos ? "" : text.substr(point + 1));
  const bool up = static_cast<int>(fraction.size()) > places && fraction[places] >= '5';
  fraction.resize(static_cast<size_t>(places), '0');
  std::string all = whole + fraction;
  if (up) {
    size_t k = all.size();
    while (k > 0 && all[k - 1] == '9') all[--k] = '0';
    if (k == 0) {
      all.insert(all.begin(), '1');
    } else {
      ++all[k - 1];
    }
  }
  Digits d;
  d.fraction = all.substr(all.size() - static_cast<size_t>(places));
  d.whole = all.substr(0, all.size() - static_cast<size_t>(places));
  d.whole.erase(0, d.whole.find_first_not_of('0'));
  return d;
}

}  // namespace

std::string displayText(double value, int decimalPlaces) {
  const std::string overflow(kDisplayWidth, '*');
  if (decimalPlaces < 0 || decimalPlaces > kMaxDecimalPlaces) decimalPlaces = 2;
  if (!std::isfinite(value) || std::fabs(value) >= kNoPictureHolds) return overflow;
  const std::string_view picture = kDisplayPictures[static_cast<size_t>(decimalPlaces)];
  const Digits digits = roundedDigits(std::fabs(value), decimalPlaces);

  std::string out(picture);
  const size_t point = picture.find('.');
  const size_t wholeEnd = point == std::string_view::npos ? picture.size() : point;
  for (size_t k = 0; k < digits.fraction.size(); ++k) out[point + 1 + k] = digits.fraction[k];

  size_t next = digits.whole.size();  // digits still to place, taken from the right
  size_t firstShown = wholeEnd;
  for (size_t pos = wholeEnd; pos-- > 1;) {
    const char p = picture[pos];
    if (p == ',') {
      out[pos] = next > 0 ? ',' : ' ';
    } else if (next > 0) {
      out[pos] = digits.whole[--next];
      firstShown = pos;
    } else if (p == '0') {
      out[pos] = '0';
      firstShown = pos;
    } else {
      out[pos] = ' ';
    }
  }
  if (next > 0) return overflow;
  out[0] = ' ';
  const bool zero =
      digits.whole.empty() && digits.fraction.find_first_not_of('0') == std::string::npos;
  if (value < 0 && !zero) out[firstShown - 1] = '-';
  return out;
}

}  // namespace wb::tools
