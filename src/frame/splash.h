// OPENSCR: the opening splash screen, the first thing the main browse shows. Enter, Ctrl-Enter
// (F2), a click on Ok, Esc, Ctrl-Esc and cancel (F3, the right button) end it; the calculator
// and the calendar can be opened from it; any other key leaves it waiting.
#pragma once

#include <string_view>

#include "mouse/click_group.h"
#include "runtime/screen/screen_def.h"

namespace wb::frame {

inline constexpr std::string_view kProductTitle = "Wingbook";

void OPENSCR();

const screen::ScreenDef& splashScreen();
mouse::ClickGroup splashMap();

// The character of the title pattern at a display cell: on row r a copy of the title begins in
// column r + 2 and repeats with the period of the title plus five blanks.
char titlePatternAt(int row, int col, std::string_view title = kProductTitle);

}  // namespace wb::frame
