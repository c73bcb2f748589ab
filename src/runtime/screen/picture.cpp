/*
 * Parses picture strings into Picture values and converts field values to and from the text a
 * field shows. Picture::parse accepts only a fully used picture string and records its kind, width
 * and number options. integerDigits derives from those how many integer digits fit, and
 * parseNumber, formatNumber and refusal all test against that same count, so what a picture shows
 * and what it takes back agree. format and parse dispatch on the kind. parse returns nullopt
 * instead of altering text it cannot hold, and refusal re-runs parse to word the reason.
 * acceptChar screens single keystrokes, leaving the whole-text check to parse.
 */
#include "runtime/screen/picture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "runtime/pc/cp437.h"
#include "runtime/pc/dates.h"

namespace wb::screen {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Reads a run of digits at s[i] into value; returns how many digits there were.
int readNumber(std::string_view s, size_t& i, int& value) {
  // Only the first nine digits are added into value, so a long run cannot overflow an int; the
  // count still covers every digit, which lets callers refuse the run by its length.
  int n = 0;
  value = 0;
  while (i < s.size() && isDigit(s[i])) {
    if (n < 9) value = value * 10 + (s[i] - '0');
    ++n;
    ++i;
  }
  return n;
}

// Blank text is the empty date, day number 0. With a slash, month and day take one or two digits
// and the year two or four, and nothing may follow: "7/4/1976" passes, "7/4/976" does not. Without
// a slash, every character must be a digit and the length must be 6 or 8, read as MMDDYY or
// MMDDYYYY.
std::optional<Value> parseDate(std::string_view typed) {
  typed = trimBlanks(typed);
  if (typed.empty()) return Value{{}, 0};
  int month = 0, day = 0, year = 0, yearDigits = 0;
  if (typed.find('/') != std::string_view::npos) {
    size_t i = 0;
    const int nm = readNumber(typed, i, month);
    if (nm < 1 || nm > 2 || i >= typed.size() || typed[i++] != '/') return std::nullopt;
    const int nd = readNumber(typed, i, day);
    if (nd < 1 || nd > 2 || i >= typed.size() || typed[i++] != '/') return std::nullopt;
    yearDigits = readNumber(typed, i, year);
    if (i != typed.size() || (yearDigits != 2 && yearDigits != 4)) return std::nullopt;
  } else {
    for (char c : typed) {
      if (!isDigit(c)) return std::nullopt;
    }
    if (typed.size() != 6 && typed.size() != 8) return std::nullopt;
    auto num = [&](size_t at, size_t n) {
      int v = 0;
      for (size_t k = at; k < at + n; ++k) v = v * 10 + (typed[k] - '0');
      return v;
    };
    month = num(0, 2);
    day = num(2, 2);
    yearDigits = static_cast<int>(typed.size()) - 4;
    year = num(4, yearDigits);
  }
  // All-zero parts, as in "00/00/00" or "000000", also mean no date; any other zero part fails the
  // range check below.
  if (month == 0 && day == 0 && year == 0) return Value{{}, 0};
  // The year is completed before the day check, so a February 29 is judged against the full year.
  if (yearDigits == 2) year = fullYear(year);
  if (month < 1 || month > 12 || day < 1 || day > pc::daysInMonth(month, year)) {
    return std::nullopt;
  }
  const int32_t n = pc::dateOf(month, day, year);
  // A day number of 0 is refused, because 0 already stands for no date.
  if (n == 0) return std::nullopt;
  return Value{{}, static_cast<double>(n)};
}

// Returns the typed number rounded to the picture's decimals, or nullopt for text the picture
// cannot hold.
std::optional<Value> parseNumber(const Picture& p, std::string_view typed) {
  typed = trimBlanks(typed);
  size_t i = 0;
  bool negative = false;
  // A minus is taken only as the first character after trimming, and only when the picture allows
  // a sign.
  if (i < typed.size() && typed[i] == '-') {
    if (!p.sign) return std::nullopt;
    negative = true;
    ++i;
  }
  std::string digits;  // integer digits, separators dropped
  std::string fraction;
  bool dot = false;
  // Commas are dropped anywhere before the point without checking their spacing. A second point, a
  // comma after the point, or any other character refuses the text.
  for (; i < typed.size(); ++i) {
    const char c = typed[i];
    if (isDigit(c)) {
      (dot ? fraction : digits) += c;
    } else if (c == ',' && !dot) {
      continue;
    } else if (c == '.' && !dot) {
      dot = true;
    } else {
      return std::nullopt;
    }
  }
  // Leading zeros don't count against integerDigits, so "007" fits a three-digit picture.
  size_t lead = 0;
  while (lead < digits.size() && digits[lead] == '0') ++lead;
  digits.erase(0, lead);
  if (static_cast<int>(digits.size()) > p.integerDigits()) return std::nullopt;
  double value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  double scale = 0.1;
  for (char c : fraction) {
    value += (c - '0') * scale;
    scale /= 10;
  }
  const double factor = std::pow(10.0, p.decimals);
  // Rounding is half away from zero, as std::round does: with @n3, "12.5" becomes 13, and with
  // @n2, "99.6" becomes 100, which the next check refuses.
  value = std::round(value * factor) / factor;
  // Rounding up may carry into one digit more than the picture shows.
  if (value >= std::pow(10.0, p.integerDigits())) return std::nullopt;
  return Value{{}, negative ? -value : value};
}

}  // namespace

// An empty string is the no-picture kind. The letter after '@' is compared ignoring case, and the
// rest must be used up exactly, so "@s10x" is malformed. Widths run from 1 to 80. The width lambda
// stops reading once the value reaches 1000 so it cannot overflow; any digits left over then fail
// the later end check.
std::optional<Picture> Picture::parse(std::string_view s) {
  Picture p;
  if (s.empty()) return p;
  if (s.size() < 2 || s[0] != '@') return std::nullopt;
  const char kind = static_cast<char>(std::tolower(static_cast<unsigned char>(s[1])));
  s.remove_prefix(2);
  auto width = [&](int& out) {
    size_t i = 0;
    out = 0;
    while (i < s.size() && isDigit(s[i]) && out < 1000) out = out * 10 + (s[i++] - '0');
    s.remove_prefix(i);
    return i > 0 && out > 0 && out <= 80;
  };
  switch (kind) {
    case 's':
    case 'u':
      p.kind = Kind::kText;
      p.upper = kind == 'u';
      if (!width(p.width) || !s.empty()) return std::nullopt;
      return p;
    case 'd':
      p.kind = Kind::kDate;
      // A date always takes eight columns, mm/dd/yy, and @d accepts no width of its own.
      p.width = 8;
      if (!s.empty()) return std::nullopt;
      return p;
    case 'n':
      p.kind = Kind::kNumber;
      if (!s.empty() && s[0] == '-') {
        p.sign = true;
        s.remove_prefix(1);
      }
      if (!width(p.width)) return std::nullopt;
      if (!s.empty() && s[0] == ',') {
        p.commas = true;
        s.remove_prefix(1);
      }
      if (!s.empty() && s[0] == '.') {
        s.remove_prefix(1);
        // Only one decimal digit is read, so decimals run from 0 to 9.
        if (s.empty() || !isDigit(s[0])) return std::nullopt;
        p.decimals = s[0] - '0';
        s.remove_prefix(1);
      }
      if (!s.empty() && (s[0] == 'b' || s[0] == 'B')) {
        p.blankZero = true;
        s.remove_prefix(1);
      }
      // A picture whose width leaves no room for one integer digit after the sign and the decimals
      // is malformed: @n-2.1 leaves 2 - 1 - 2, fewer than one column.
      if (!s.empty() || p.integerDigits() < 1) return std::nullopt;
      return p;
    default:
      return std::nullopt;
  }
}

// Counts n upward while n + 1 digits and their n / 3 separators fit in the room left after the
// sign and the decimals, with at most 15. For @n9, the room is 9: seven digits need 7 + 2 = 9
// columns and eight would need 10, so 7. For @n6, the result is 5 (5 + 1 = 6).
int Picture::integerDigits() const {
  if (kind != Kind::kNumber) return 0;
  const int room = width - (sign ? 1 : 0) - (decimals > 0 ? decimals + 1 : 0);
  int n = 0;
  while ((n + 1) + (commas ? n / 3 : 0) <= room && n < 15) ++n;
  return n;
}

int fullYear(int twoDigitYear) {
  return twoDigitYear <= 68 ? 2000 + twoDigitYear : 1900 + twoDigitYear;
}

std::string formatText(const Picture& p, std::string_view text) {
  std::string out(text.substr(0, static_cast<size_t>(p.width)));
  out.resize(static_cast<size_t>(p.width), ' ');
  return out;
}

std::string formatNumber(const Picture& p, double number) {
  const std::string stars(static_cast<size_t>(p.width), '*');
  if (!std::isfinite(number)) return stars;
  const double factor = std::pow(10.0, p.decimals);
  double scaled = std::round(std::fabs(number) * factor);
  if (scaled == 0 && p.blankZero) return std::string(static_cast<size_t>(p.width), ' ');
  // The minus is kept only if something nonzero survives rounding, so -0.004 with two decimals
  // shows as 0.00 with no sign.
  const bool negative = number < 0 && scaled != 0;
  if (scaled >= 1e17) return stars;
  auto whole = static_cast<uint64_t>(scaled);
  std::string fraction;
  for (int k = 0; k < p.decimals; ++k) {
    fraction.insert(fraction.begin(), static_cast<char>('0' + whole % 10));
    whole /= 10;
  }
  std::string digits = std::to_string(whole);
  if (static_cast<int>(digits.size()) > p.integerDigits()) return stars;
  std::string body;
  for (size_t k = 0; k < digits.size(); ++k) {
    // A comma goes before each digit that is followed by a multiple of three digits: 1234567 gives
    // 1,234,567.
    if (p.commas && k > 0 && (digits.size() - k) % 3 == 0) body += ',';
    body += digits[k];
  }
  if (p.decimals > 0) body += "." + fraction;
  if (negative) body.insert(body.begin(), '-');
  // The width is checked again after the sign is added: -123 under @n3 fits the digit count, but
  // "-123" is four wide, so it shows as asterisks.
  if (static_cast<int>(body.size()) > p.width) return stars;
  return std::string(static_cast<size_t>(p.width) - body.size(), ' ') + body;
}

std::string format(const Picture& p, const Value& value) {
  switch (p.kind) {
    case Picture::Kind::kNone:
      return {};
    case Picture::Kind::kText:
      return formatText(p, value.text);
    case Picture::Kind::kNumber:
      return formatNumber(p, value.number);
    // Writes month and day, and the year modulo 100, as two digits each; a day number whose month
    // comes back as 0 shows as eight blanks.
    case Picture::Kind::kDate: {
      const auto n = static_cast<int64_t>(value.number);
      const int month = pc::monthOf(n);
      if (month == 0) return std::string(8, ' ');
      char buf[16];
      std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", month, pc::dayOf(n), pc::yearOf(n) % 100);
      return buf;
    }
  }
  return {};
}

std::optional<Value> parse(const Picture& p, std::string_view typed) {
  switch (p.kind) {
    case Picture::Kind::kNone:
      return Value{};
    case Picture::Kind::kText: {
      if (static_cast<int>(typed.size()) > p.width) {
        // Only trailing blanks may go beyond the width; text never is cut silently.
        if (trimBlanks(typed.substr(static_cast<size_t>(p.width))).size() > 0) return std::nullopt;
        typed = typed.substr(0, static_cast<size_t>(p.width));
      }
      Value v;
      // For @u pictures the whole stored text is upper-cased here as well as key by key in
      // acceptChar, so text that reaches parse without being typed is stored in capitals too.
      v.text = p.upper ? pc::cp437Upper(typed) : std::string(typed);
      return v;
    }
    case Picture::Kind::kNumber:
      return parseNumber(p, typed);
    case Picture::Kind::kDate:
      return parseDate(typed);
  }
  return std::nullopt;
}

// Returns empty as soon as parse accepts, so the wording below is only for refused text, which is
// quoted after trimming. For numbers, text made only of digits and commas with at most one point
// is "too large", and anything else is "not a number": under @n3, "1,234" is too large and "12a"
// is not a number. A minus in a picture without a sign stays in the body and makes it not a
// number.
std::string refusal(const Picture& p, std::string_view typed) {
  if (parse(p, typed)) return {};
  const std::string quoted(trimBlanks(typed));
  switch (p.kind) {
    case Picture::Kind::kDate:
      return quoted + " is not a date";
    case Picture::Kind::kNumber: {
      // A well-formed number is refused only for its size.
      std::string_view body = quoted;
      if (!body.empty() && body.front() == '-' && p.sign) body.remove_prefix(1);
      const bool wellFormed = body.find_first_not_of("0123456789,.") == std::string::npos &&
                              std::count(body.begin(), body.end(), '.') <= 1;
      return quoted + (wellFormed ? " is too large" : " is not a number");
    }
    default:
      return quoted + " does not fit";
  }
}

// Control characters and 127 are refused for every kind. Number fields take digits, comma, point
// and blank, plus minus only when signed; date fields take digits, slash and blank. The
// character's position is not checked; parse judges the whole text.
std::optional<uint8_t> acceptChar(const Picture& p, uint8_t ch) {
  if (ch < 32 || ch == 127) return std::nullopt;
  switch (p.kind) {
    case Picture::Kind::kNone:
      return std::nullopt;
    case Picture::Kind::kText:
      return p.upper ? pc::cp437Upper(ch) : ch;
    case Picture::Kind::kNumber:
      if (isDigit(static_cast<char>(ch)) || ch == ',' || ch == '.' || ch == ' ') return ch;
      if (ch == '-' && p.sign) return ch;
      return std::nullopt;
    case Picture::Kind::kDate:
      if (isDigit(static_cast<char>(ch)) || ch == '/' || ch == ' ') return ch;
      return std::nullopt;
  }
  return std::nullopt;
}

// Dropping every non-digit turns "07/04/76" into "070476", and the blanks of an empty date into an
// empty string.
std::string contentsOf(const Picture& p, std::string_view shown) {
  if (p.kind != Picture::Kind::kDate) return std::string(shown);
  std::string digits;
  for (char c : shown) {
    if (isDigit(c)) digits += c;
  }
  return digits;
}

std::string fitted(std::string_view text, int width) {
  // A negative width counts as 0 and gives an empty string.
  const auto n = static_cast<size_t>(std::max(width, 0));
  std::string out(text.substr(0, n));
  out.resize(n, ' ');
  return out;
}

}  // namespace wb::screen
