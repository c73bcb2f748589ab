// A month as the calendar shows it: its name and year, and which day stands in which of the
// 6 x 7 cells (weeks down, Sunday to Saturday across).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace wb::tools {

// Month names, right-aligned in 9 characters, January first.
inline constexpr std::array<std::string_view, 12> kMonthNames = {
    "  January", " February", "    March", "    April", "      May", "     June",
    "     July", "   August", "September", "  October", " November", " December"};

struct MonthPage {
  static constexpr int kWeeks = 6;
  static constexpr int kWeekdays = 7;  // 0 Sunday .. 6 Saturday

  int month = 0;  // 1 to 12
  int year = 0;
  // days[week][weekday]: the day of the month in that cell; 0 for a cell left blank.
  std::array<std::array<int, kWeekdays>, kWeeks> days{};
  // The cell of the chosen day, which blinks.
  int chosenWeek = 0;
  int chosenWeekday = 0;

  std::string_view monthName() const { return kMonthNames[static_cast<size_t>(month - 1)]; }
};

// The page of the month that holds `date`, a valid day number, with `date` as the chosen day.
MonthPage monthPage(int32_t date);

}  // namespace wb::tools
