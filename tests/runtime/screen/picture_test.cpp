/*
 * Checks the picture language used by screen fields: how a picture string is parsed, how numbers,
 * dates and text are shown under it, and how typed input is taken back or refused. Each test runs
 * a table of cases through one free function (formatNumber, parse, format, formatText, acceptChar,
 * contentsOf) with a picture made by the pic helper. Number and date cases give worked widths,
 * rounding and overflow; date cases also fix the two-digit-year window.
 */
#include "runtime/screen/picture.h"

#include <gtest/gtest.h>

#include "runtime/pc/dates.h"

namespace wb::screen {
namespace {

// Records a failure for a picture that does not parse but still returns a default Picture, so the
// remaining checks in a case still run.
Picture pic(std::string_view s) {
  auto p = Picture::parse(s);
  EXPECT_TRUE(p.has_value()) << s;
  return p.value_or(Picture{});
}

TEST(Picture, ParsesTheLanguageAndRefusesMalformedPictures) {
  EXPECT_EQ(pic("@s15").width, 15);
  EXPECT_TRUE(pic("@u3").upper);
  EXPECT_EQ(pic("@d").width, 8);
  const Picture miles = pic("@n9,");
  EXPECT_TRUE(miles.commas);
  // With width 9 and commas, two of the nine places go to commas, leaving 7 digits, as in
  // 1,234,567; width 6 leaves 5, as in 99,999.
  EXPECT_EQ(miles.integerDigits(), 7);
  EXPECT_EQ(pic("@n6,").integerDigits(), 5);
  // Width 8 less one place for the sign and three for ".2" leaves 4 integer digits.
  EXPECT_EQ(pic("@n-8.2").integerDigits(), 4);
  EXPECT_EQ(pic("").kind, Picture::Kind::kNone);
  // Refused: no leading @, no width, a zero width, an unknown letter, nothing after @n, trailing
  // text, and a width as large as 200.
  for (const char* bad :
       {"s15", "@s", "@s0", "@x5", "@n", "@n9,.", "@d8", "@s15x", "@n.2", "@s200"}) {
    EXPECT_FALSE(Picture::parse(bad).has_value()) << bad;
  }
}

// A value with more digits than the picture allows fills the width with asterisks; a "b" picture
// shows zero as blanks; decimals are rounded, so -12.345 shows as -12.35.
TEST(Picture, FormatsNumbersRightAlignedWithSeparators) {
  struct Case {
    const char* picture;
    double value;
    const char* shown;
  } cases[] = {
      {"@n9,", 1234567, "1,234,567"},
      {"@n9,", 0, "        0"},
      {"@n9,", 999, "      999"},
      {"@n9,", 1000, "    1,000"},
      {"@n9,", 12345678, "*********"},
      {"@n6,", 99999, "99,999"},
      {"@n6,", 100000, "******"},
      {"@n6,b", 0, "      "},
      {"@n-8.2", -12.345, "  -12.35"},
      {"@n-8.2", 12.344, "   12.34"},
      {"@n5", -3, "   -3"},
      {"@n5.1", 0.04, "  0.0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(formatNumber(pic(c.picture), c.value), c.shown) << c.picture << " " << c.value;
}

TEST(Picture, NumberInputIsTakenOrRefusedNeverGarbled) {
  struct Case {
    const char* picture;
    const char* typed;
    std::optional<double> value;
  } cases[] = {
      {"@n9,", "1,234", 1234},
      {"@n9,", "1234567", 1234567},
      {"@n9,", "12345678", std::nullopt},
      {"@n9,", "12a", std::nullopt},
      {"@n9,", "abc", std::nullopt},
      {"@n9,", "", 0},
      {"@n9,", "  42 ", 42},
      {"@n9,", "-5", std::nullopt},
      {"@n-9", "-5", -5},
      {"@n9,", "1.5", 2},
      {"@n9,", "1.2.3", std::nullopt},
      {"@n6,", "99,999", 99999},
      {"@n6,", "100000", std::nullopt},
      {"@n6,", "0099999", 99999},
      {"@n4.1", "99.96", std::nullopt},
      {"@n9,", "5-", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto v = parse(pic(c.picture), c.typed);
    ASSERT_EQ(v.has_value(), c.value.has_value()) << c.picture << " '" << c.typed << "'";
    if (v) {
      EXPECT_DOUBLE_EQ(v->number, *c.value) << c.picture << " '" << c.typed << "'";
    }
  }
}

// Two-digit years 00 to 68 fall in the 2000s and 69 to 99 in the 1900s; four-digit years are kept
// as typed, so 02/29/1900 is refused because 1900 is not a leap year.
TEST(Picture, DatesTakeTwoDigitYearsIntoTheWindowAndRefuseImpossibleDays) {
  struct Case {
    const char* typed;
    int month, day, year;  // 0: refused; all -1: no date (0)
  } cases[] = {
      {"12/13/26", 12, 13, 2026}, {"121326", 12, 13, 2026},   {"1/2/26", 1, 2, 2026},
      {"01/01/00", 1, 1, 2000},   {"12/31/68", 12, 31, 2068}, {"01/01/69", 1, 1, 1969},
      {"07/04/99", 7, 4, 1999},   {"02/29/00", 2, 29, 2000},  {"03/15/1950", 3, 15, 1950},
      {"03151950", 3, 15, 1950},  {"02/30/91", 0, 0, 0},      {"02/29/91", 0, 0, 0},
      {"13/01/20", 0, 0, 0},      {"00/10/20", 0, 0, 0},      {"12/00/20", 0, 0, 0},
      {"02/29/1900", 0, 0, 0},    {"1/2/3", 0, 0, 0},         {"12-13-26", 0, 0, 0},
      {"1213", 0, 0, 0},          {"12/13/2100", 0, 0, 0},    {"ab/cd/ef", 0, 0, 0},
      {"", -1, -1, -1},           {"  /  /  ", 0, 0, 0},      {"00/00/00", -1, -1, -1},
  };
  const Picture date = pic("@d");
  for (const auto& c : cases) {
    const auto v = parse(date, c.typed);
    if (c.month == 0) {
      EXPECT_FALSE(v.has_value()) << c.typed;
    } else if (c.month == -1) {
      ASSERT_TRUE(v.has_value()) << c.typed;
      EXPECT_EQ(v->number, 0) << c.typed;
    } else {
      ASSERT_TRUE(v.has_value()) << c.typed;
      EXPECT_EQ(v->number, pc::dateOf(c.month, c.day, c.year)) << c.typed;
    }
  }
}

// A zero date, or a number the test treats as out of range, shows as eight blanks; contentsOf
// drops the slashes only for a date picture.
TEST(Picture, DatesShowAsMonthDayTwoDigitYear) {
  const Picture date = pic("@d");
  EXPECT_EQ(format(date, {{}, static_cast<double>(pc::dateOf(12, 13, 2026))}), "12/13/26");
  EXPECT_EQ(format(date, {{}, static_cast<double>(pc::dateOf(1, 2, 1969))}), "01/02/69");
  EXPECT_EQ(format(date, {{}, 0}), "        ");
  EXPECT_EQ(format(date, {{}, 999999}), "        ");
  EXPECT_EQ(contentsOf(date, "12/13/26"), "121326");
  EXPECT_EQ(contentsOf(pic("@s5"), "a/b  "), "a/b  ");
}

TEST(Picture, TextIsPaddedAndUpperCasedButNeverCut) {
  // Text shorter than the width is padded with blanks; on display a longer text is shortened to
  // the width.
  EXPECT_EQ(formatText(pic("@s5"), "ab"), "ab   ");
  EXPECT_EQ(formatText(pic("@s2"), "abc"), "ab");
  EXPECT_EQ(parse(pic("@u3"), "lax")->text, "LAX");
  EXPECT_EQ(parse(pic("@u3"), "\x82t\x82")->text, "\x90T\x90");  // é -> É
  EXPECT_EQ(parse(pic("@s3"), "abc   ")->text, "abc");
  // Typed text longer than the width is refused rather than shortened, while trailing blanks are
  // dropped before the width check.
  EXPECT_FALSE(parse(pic("@s3"), "abcd").has_value());
  // acceptChar filters one key at a time: an upper-case picture folds the letter, a number picture
  // refuses letters, and it takes a minus only when the picture has "-".
  EXPECT_EQ(acceptChar(pic("@u3"), 'q'), uint8_t{'Q'});
  EXPECT_FALSE(acceptChar(pic("@n9,"), 'q').has_value());
  EXPECT_FALSE(acceptChar(pic("@n9,"), '-').has_value());
  EXPECT_EQ(acceptChar(pic("@n-9"), '-'), uint8_t{'-'});
  EXPECT_FALSE(acceptChar(pic("@d"), 'x').has_value());
  // 68 is the last year of the window that goes to the 2000s.
  EXPECT_EQ(fullYear(68), 2068);
  EXPECT_EQ(fullYear(69), 1969);
}

}  // namespace
}  // namespace wb::screen
