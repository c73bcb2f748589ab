#include "tools/calendar_page.h"

#include "runtime/pc/dates.h"

namespace wb::tools {

MonthPage monthPage(int32_t date) {
  MonthPage page;
  page.month = pc::monthOf(date);
  page.year = pc::yearOf(date);
  // The 1st stands in the top row under its own weekday; the days run on across and down.
  const int firstCell = pc::weekdayOf(pc::dateOf(page.month, 1, page.year));
  const int chosen = pc::dayOf(date);
  for (int day = 1; day <= pc::daysInMonth(page.month, page.year); ++day) {
    const int cell = firstCell + day - 1;
    const int week = cell / MonthPage::kWeekdays;
    const int weekday = cell % MonthPage::kWeekdays;
    page.days[static_cast<size_t>(week)][static_cast<size_t>(weekday)] = day;
    if (day == chosen) {
      page.chosenWeek = week;
      page.chosenWeekday = weekday;
    }
  }
  return page;
}

}  // namespace wb::tools
