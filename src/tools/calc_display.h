// The calculator's display: the value in one of ten pictures of 16 characters, chosen by the
// number of decimal places (0 to 9).
//
// In a picture '#' is a digit that stays blank while it would be a leading zero, '0' a digit
// always shown, ',' a thousands separator shown only when a digit stands to its left; the first
// position is for the sign, and a negative value gets its minus directly left of its first digit.
// The digits a picture holds are its '#' and '0' positions, so the leading group may be longer
// than three ("####,###,##0.00" shows 1234567890 as "1234,567,890.00").
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace wb::tools {

inline constexpr int kMaxDecimalPlaces = 9;
inline constexpr int kDisplayWidth = 16;

inline constexpr std::array<std::string_view, kMaxDecimalPlaces + 1> kDisplayPictures = {
    "-###,###,###,##0", "-#,###,###,##0.0", "-####,###,##0.00", "-###,###,##0.000",
    "-##,###,##0.0000", "-#,###,##0.00000", "-####,##0.000000", "-###,##0.0000000",
    "-##,##0.00000000", "-#,##0.000000000"};

// The 16 characters the display shows: the value rounded to the decimal places, halves away
// from zero (as its shortest decimal form reads, so 2.675 shows as 2.68), in the picture of
// those places; 16 asterisks when it has more integer digits than the picture holds, or is not
// a finite number. Zero after rounding never shows a minus.
std::string displayText(double value, int decimalPlaces);

}  // namespace wb::tools
