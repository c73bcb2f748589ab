// Day numbers: days since 28 December 1800, so 1 January 1801 is day 4 and the day number
// modulo 7 is the weekday (0 Sunday). Valid day numbers run from 4 to 109211 (31 December 2099).
#pragma once

#include <cstdint>

namespace wb::pc {

inline constexpr int32_t kFirstDay = 4;
inline constexpr int32_t kLastDay = 109211;

// DATE(month, day, year): years below 100 mean 1900 + year; a day beyond the month's length
// counts on from the 1st of that month; month 13 is January of the next year; 0 outside the range.
int32_t dateOf(int64_t month, int64_t day, int64_t year);
// DAY, MONTH, YEAR of a day number; 0 for a number outside the valid range.
int dayOf(int64_t dayNumber);
int monthOf(int64_t dayNumber);
int yearOf(int64_t dayNumber);
int weekdayOf(int64_t dayNumber);  // 0 Sunday .. 6 Saturday
int daysInMonth(int month, int year);

}  // namespace wb::pc
