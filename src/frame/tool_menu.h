// TOOLMENU: the tools popup (calculator, calendar) that the word TOOLS opens under the word.
// Up and Down move, Enter or a click chooses; Esc, cancel or a click outside close it; Left and
// Right close it and move the keyboard button menu of the screen below to the neighbouring word.
#pragma once

#include "mouse/click_group.h"
#include "runtime/screen/screen_def.h"

namespace wb::frame {

void TOOLMENU();

// The window and its item map.
const screen::ScreenDef& toolMenuScreen();
mouse::ClickGroup toolMenuMap();
// The item chosen last (0 before the first choice).
int toolMenuLastItem();

}  // namespace wb::frame
