// RESTARTCOLOR: the notice after the colours were stored, which says that they show at once and
// at every start: any key on it but Esc, Ctrl-Enter, or a click on "  Quit  " ends the program;
// Esc, Ctrl-Esc and cancel return.
#pragma once

#include "mouse/click_group.h"
#include "runtime/screen/screen_def.h"

namespace wb::tools {

void RESTARTCOLOR();

const screen::ScreenDef& restartNotice();
mouse::ClickGroup restartNoticeMap();

}  // namespace wb::tools
