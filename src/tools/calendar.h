// The calendar's model: the chosen day, where it opens, how keys and clicks move it, and what it
// types back into the calling field. One object lives as long as the program (the last date
// shown and the jump's number of days carry over from call to call). Nothing here draws.
//
// The chosen day always lies in the month shown: turning to a month that lacks the day (January
// 31, then the next month) chooses that month's last day. Moves stop at the ends of the years
// it opened with, with Outcome::kRefused: January 1801 and December 2099, the range of the day
// numbers, or, for a date field, the years its two-digit year reads back as.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/calendar_page.h"

namespace wb::tools {

// The words of the calendar's buttons, as COMMANDWORD carries them.
inline constexpr std::string_view kJumpAheadWord = "+";
inline constexpr std::string_view kJumpBackWord = "\xC4";

// Two clicks on day cells, at these times of the runtime clock in ticks (18.2 a second, counted
// on over midnight), are a double click: less than half a second apart.
bool isDoubleClick(int64_t firstTick, int64_t secondTick);

// The years the calendar may show, both included.
struct Years {
  int first, last;
};
inline constexpr Years kDayNumberYears{1801, 2099};
// The years a date field takes a two-digit year for: what the calendar pastes there reads back
// as the date it showed only within them.
Years twoDigitYears();

class Calendar {
 public:
  enum class Outcome {
    kNextPass,   // draw the page again and wait for the next key
    kRefused,    // nothing changed: sound CHIRP, then the next pass
    kJumpAhead,  // open the jump window, direction ahead; then call jump(1) on Ok
    kJumpBack,   // the same, direction back; jump(-1) on Ok
    kPaste,      // queue pasteKeys() and leave
  };

  // Opening, with the text of the calling screen's current field (CONTENTS: a date field gives
  // its digits MMDDYY) and today's day number. The field's text chooses the day when it reads as
  // MMDDYY (two-digit years as date fields take them: 00-68 2000 on, 69-99 1900s), as m/d/y, or
  // as a day number; otherwise the calendar opens on the date it showed when last left, or on
  // today the first time. A date outside the years is passed over (today is brought within).
  void open(std::string_view fieldText, int32_t today, Years years = kDayNumberYears);

  // A key code of the runtime: Enter pastes; PgDn and PgUp turn a month, Home and End go to
  // January and December of the shown year; the arrows move a day or a week, turning the page
  // when they leave the month. Other keys do nothing.
  Outcome key(int keyCode);
  // A named command (key code 12), COMMANDWORD's text: a day cell's number chooses that day (the
  // second of two clicks less than half a second apart pastes the day of the first), "NEXT MONTH",
  // "LAST MONTH", "NEXT YEAR", "LAST YEAR", the jump buttons kJumpAheadWord and kJumpBackWord;
  // an empty word (bare window, empty cell) is refused, other words do nothing. nowTicks is the
  // runtime clock's tick count.
  Outcome word(std::string_view commandWord, int64_t nowTicks);

  // The number of days the jump window asks for (0 to 999), kept between jumps and calls.
  int jumpDays() const { return jumpDays_; }
  void setJumpDays(int days) { jumpDays_ = days; }
  // After Ok in the jump window: moves the chosen day jumpDays() ahead (direction 1) or back (-1).
  Outcome jump(int direction);

  // Every way out of the calendar (Enter, double click, Esc) ends here: the chosen day becomes
  // the date to open on next time.
  void leave() { lastDate_ = date_; }

  // The chosen day and its page; valid once open() has run.
  int32_t date() const { return date_; }
  int32_t lastDate() const { return lastDate_; }
  MonthPage page() const { return monthPage(date_); }
  // What pasting types: MMDDYY, then Enter.
  std::string pasteText() const;
  std::vector<uint16_t> pasteKeys() const;

 private:
  Outcome turnMonths(int months);
  Outcome toMonth(int month, int year);
  Outcome moveDays(int64_t days);
  Outcome clickDay(int day, int64_t nowTicks);
  int32_t firstDay() const;
  int32_t lastDay() const;
  bool within(int32_t date) const { return date >= firstDay() && date <= lastDay(); }

  int32_t date_ = 0;      // the chosen day, a day number
  int32_t lastDate_ = 0;  // 0 until the calendar was first left
  int jumpDays_ = 0;
  Years years_ = kDayNumberYears;
  std::optional<int64_t> lastDayClick_;  // tick of the last click on a day since opening
};

}  // namespace wb::tools
