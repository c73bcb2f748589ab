/*
 * Converts between calendar dates and the runtime's day numbers by way of a proleptic Gregorian
 * day count. dateOf folds month and day overflow into a count and subtracts the count of 28
 * December 1800; dayOf, monthOf and yearOf add it back and split it into a date. Results outside
 * kFirstDay..kLastDay become 0.
 */
#include "runtime/pc/dates.h"

namespace wb::pc {
namespace {

// Days from 1 March of year 0 based arithmetic (proleptic Gregorian), relative to 1970-01-01.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Counting the year from March puts 29 February at its end, so January and February belong to
  // the year before.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  int year, month, day;
};

Civil civilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

// 28 December 1800 is day 0.
const int64_t kEpoch = daysFromCivil(1800, 12, 28);

bool valid(int64_t n) {
  return n >= kFirstDay && n <= kLastDay;
}

}  // namespace

int32_t dateOf(int64_t month, int64_t day, int64_t year) {
  // After this, years 100 to 999 are still below 1000 and give 0.
  if (year >= 0 && year < 100) year += 1900;
  // Keep the arithmetic far from overflow; anything this far out is outside the range anyway.
  if (year < 1000 || year > 3000 || month < -1200 || month > 1200 || day < -100000 ||
      day > 100000) {
    return 0;
  }
  // Month overflow carries into the year: DATE(13, 1, 99) gives index 1999 * 12 + 12, so y = 2000
  // and m = 1; month 0 gives December of the year before.
  const int64_t monthIndex = year * 12 + (month - 1);
  const int64_t y = monthIndex / 12;
  const int64_t m = monthIndex % 12 + 1;
  const int64_t n = daysFromCivil(y, m, 1) + (day - 1) - kEpoch;
  return valid(n) ? static_cast<int32_t>(n) : 0;
}

int dayOf(int64_t n) {
  return valid(n) ? civilFromDays(n + kEpoch).day : 0;
}
int monthOf(int64_t n) {
  return valid(n) ? civilFromDays(n + kEpoch).month : 0;
}
int yearOf(int64_t n) {
  return valid(n) ? civilFromDays(n + kEpoch).year : 0;
}
int weekdayOf(int64_t n) {
  // The remainder keeps the sign of n in C++, so adding 7 keeps the result in 0..6 for negative n
  // too.
  return static_cast<int>(((n % 7) + 7) % 7);
}

int daysInMonth(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

}  // namespace wb::pc
