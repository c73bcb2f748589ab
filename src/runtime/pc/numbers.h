// Conversions between numbers and text as the runtime does them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace wb::pc {

// A whole number read from text: cut at the first '.', leading blanks skipped, an optional sign
// and the digits after it; the first other character ends the number; no digits give 0. Values
// beyond the range of a LONG are held at its ends.
int32_t textToLong(std::string_view text);
// A number read from text with its decimals (blanks around it allowed); 0 when it is not one.
double textToReal(std::string_view text);
// NUMERIC: the text (blanks around it allowed) is a number: an optional sign, digits, at most
// one decimal point, at least one digit.
bool isNumeric(std::string_view text);
// INT and the store of a REAL into a LONG: truncation toward zero, held at the LONG's ends.
int32_t truncToLong(double value);
// The plain text of a number: no separators, no trailing zeros after the decimal point.
std::string numberToText(double value);

}  // namespace wb::pc
