// MTCAL: the pop-up month calendar, over whatever screen is current.
//
// It opens on the date in the calling screen's current field (MMDDYY or a day number), else on
// the date it showed when last left, else on today. Arrows move the blinking chosen day, PgDn and
// PgUp turn a month, Home and End go to January and December; the buttons turn months and years
// and open the jump window ("+" ahead, "─" back by a number of days). Enter, or two clicks on day
// cells less than half a second apart, types the chosen date into the calling field as MMDDYY
// and Enter; Esc, a right click or Ctrl-Esc leave typing nothing. Called from a date field it
// keeps to the years whose two digits that field reads back as them, and chirps at their ends.
// NumLock is off while it runs (the keypad gives arrows) and comes back as it was; the help file is
// the calendar's own.
#pragma once

namespace wb::tools {

void MTCAL();

}  // namespace wb::tools
