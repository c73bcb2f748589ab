/*
 * Checks the day-number calendar and the conversions between text and numbers. Dates map to day
 * numbers from 4 (January 1, 1801) to 109211 (December 31, 2099), and dates out of that range map
 * to 0. Number parsing stops at the first character it cannot use and clamps to the 32-bit range.
 */
#include <gtest/gtest.h>

#include "runtime/pc/dates.h"
#include "runtime/pc/numbers.h"

namespace wb::pc {
namespace {

TEST(Dates, DayNumbersAndTheirLimits) {
  EXPECT_EQ(dateOf(1, 1, 1801), 4);
  EXPECT_EQ(dateOf(1, 1, 1990), 69035);
  EXPECT_EQ(dateOf(12, 31, 2099), 109211);
  EXPECT_EQ(dateOf(12, 31, 1800), 0);
  EXPECT_EQ(dateOf(1, 1, 2100), 0);
  EXPECT_EQ(dateOf(12, 25, 95), dateOf(12, 25, 1995));  // years below 100 are 19xx
  EXPECT_EQ(dateOf(12, 25, 1995), 71219);
  EXPECT_EQ(dateOf(12, 26, 2001), 73412);
  // Numbers outside 4..109211 decode to 0 in every field.
  for (int n : {3, 0, -5, 109212}) {
    EXPECT_EQ(dayOf(n), 0);
    EXPECT_EQ(monthOf(n), 0);
    EXPECT_EQ(yearOf(n), 0);
  }
  EXPECT_EQ(weekdayOf(dateOf(1, 1, 1801)), 4);    // a Thursday
  EXPECT_EQ(weekdayOf(dateOf(12, 13, 2026)), 0);  // a Sunday
}

TEST(Dates, OverflowCarriesOn) {
  // Day 31 runs on past February's end: 1991 has 28 days, so it lands on March 3, and leap year
  // 1992 lands on March 2.
  EXPECT_EQ(dateOf(2, 31, 1991), dateOf(3, 3, 1991));  // 30 days after February 1
  EXPECT_EQ(dateOf(2, 31, 1992), dateOf(3, 2, 1992));
  EXPECT_EQ(dateOf(13, 1, 1995), dateOf(1, 1, 1996));
  // Year 99 is read as 1999 before month 13 carries it into 2000.
  EXPECT_EQ(dateOf(13, 1, 99), dateOf(1, 1, 2000));
  // The last day of a month, as the calendar finds it.
  EXPECT_EQ(dayOf(dateOf(3, 1, 2000) - 1), 29);
  EXPECT_EQ(dayOf(dateOf(13, 1, 2026) - 1), 31);
}

TEST(Dates, RoundTripEveryDay) {
  // Steps by 37 through the whole range, and each sampled day must survive a decode and re-encode.
  for (int32_t n = kFirstDay; n <= kLastDay; n += 37) {
    ASSERT_EQ(dateOf(monthOf(n), dayOf(n), yearOf(n)), n);
  }
}

TEST(Numbers, WholeNumberFromText) {
  struct Case {
    const char* text;
    int32_t value;
  };
  const Case cases[] = {{"122595", 122595},
                        {"  42", 42},
                        {"-17x", -17},
                        {"+8", 8},
                        {"12.99", 12},
                        {"12/25/95", 12},
                        {"", 0},
                        {"abc", 0},
                        {"-", 0},
                        {" 1 2", 1},
                        {"99999999999", 2147483647},
                        {"-99999999999", -2147483647 - 1}};
  // Parsing stops at the first non-digit after optional blanks and a sign, so "12.99" and
  // "12/25/95" give 12 and " 1 2" gives 1.
  for (const auto& c : cases) EXPECT_EQ(textToLong(c.text), c.value) << c.text;
}

TEST(Numbers, NumericTruncAndText) {
  EXPECT_TRUE(isNumeric(" -12.5 "));
  EXPECT_TRUE(isNumeric("7"));
  EXPECT_FALSE(isNumeric(""));
  EXPECT_FALSE(isNumeric("1.2.3"));
  EXPECT_FALSE(isNumeric("1,250"));
  EXPECT_FALSE(isNumeric("."));
  EXPECT_EQ(truncToLong(-2.9), -2);
  EXPECT_EQ(truncToLong(2.9), 2);
  // Converts toward zero and clamps at the 32-bit maximum.
  EXPECT_EQ(truncToLong(1e12), 2147483647);
  EXPECT_EQ(numberToText(1750), "1750");
  EXPECT_EQ(numberToText(-0.0), "0");
  EXPECT_EQ(numberToText(2.5), "2.5");
  EXPECT_DOUBLE_EQ(textToReal(" 3.25"), 3.25);
}

}  // namespace
}  // namespace wb::pc
