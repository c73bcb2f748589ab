// ADDAIRLINE: the small form that adds, changes or deletes one name of the company list.
#pragma once

#include "mouse/click_group.h"
#include "runtime/screen/screen_def.h"

namespace wb::reference {

// The form for one name, with ACTION 1, 2 or 3 and AIR prepared; ACTION 0 once it wrote.
void ADDAIRLINE();

const screen::ScreenDef& airlineFormScreen();
mouse::ClickGroup airlineFormGroup();

}  // namespace wb::reference
