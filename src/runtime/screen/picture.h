// Pictures: how a field shows its value and what typed text it takes back.
//
// The picture language:
//   @s<w>                 text, w wide, shown as it is
//   @u<w>                 text, w wide; typed letters become capitals
//   @n[-]<w>[,][.<d>][b]  number, right-aligned in w columns. '-' lets it be negative (a column
//                         is kept for the sign), ',' puts a separator between thousands, .<d>
//                         shows d decimals (rounded half away from zero), 'b' shows 0 as blanks.
//                         The integer digits it holds are what fits in w after the sign, the
//                         decimals and the separators: @n9, holds 7 digits, @n6, holds 5.
//   @d                    date, mm/dd/yy (8 wide); the day number 0 shows as blanks
//   (empty)               no picture: the field shows nothing
//
// Typed text is taken back by parse(); it refuses what the picture cannot hold rather than store
// something else: letters in a number, more integer digits than the picture shows, an impossible
// date. Dates are typed as m/d/y (one or two digits for month and day, two or four for the year)
// or as six (MMDDYY) or eight (MMDDYYYY) digits; blanks, or a date of all zeros, mean no date
// (0). A two-digit year 00-68 is 2000-2068 and 69-99 is 1969-1999.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wb::screen {

struct Picture {
  enum class Kind : uint8_t { kNone, kText, kNumber, kDate };
  Kind kind = Kind::kNone;
  int width = 0;
  bool upper = false;      // text: typed letters become capitals
  bool sign = false;       // number: may be negative
  bool commas = false;     // number: thousands separators
  int decimals = 0;        // number
  bool blankZero = false;  // number: 0 shows as blanks

  // nullopt for a malformed picture.
  static std::optional<Picture> parse(std::string_view picture);
  // The integer digits a number picture holds.
  int integerDigits() const;
  friend bool operator==(const Picture&, const Picture&) = default;
};

// The value a field holds: text for text pictures, a number (a day number for dates) otherwise.
struct Value {
  std::string text;
  double number = 0;
};

// Exactly picture.width characters; a number too large for the picture shows as asterisks.
std::string format(const Picture& picture, const Value& value);
std::string formatNumber(const Picture& picture, double number);
std::string formatText(const Picture& picture, std::string_view text);

// The value of typed text, or nullopt when the picture refuses it.
std::optional<Value> parse(const Picture& picture, std::string_view typed);

// Why the picture refuses typed text, in words that quote it ("02/30/91 is not a date"); empty
// when it takes the text.
std::string refusal(const Picture& picture, std::string_view typed);

// Whether a typed character can be part of the field's text at all (digits and punctuation for
// numbers and dates, anything printable for text), after the picture's upper-casing.
std::optional<uint8_t> acceptChar(const Picture& picture, uint8_t ch);

// The year that a two-digit year stands for.
int fullYear(int twoDigitYear);

// CONTENTS of a date field: its digits without separators (MMDDYY), so that the text reads as a
// whole number; other pictures give their text unchanged.
std::string contentsOf(const Picture& picture, std::string_view shown);

// TEXT cut or padded with blanks to WIDTH characters (none for a width below 1): what a field of
// that width shows.
std::string fitted(std::string_view text, int width);

}  // namespace wb::screen
