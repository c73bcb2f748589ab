// The colour setup screen: a menu of colour uses on the left, a sample of the program's screens
// on the right, and what each menu row edits in the colour map.
#pragma once

#include <optional>

#include "mouse/click_group.h"
#include "runtime/screen/screen_def.h"

namespace wb::tools {

// The screen's fields: two that complete at once, then the menu of colour uses.
inline constexpr int kSetupStartField = 1, kSetupSecondField = 2, kSetupMenuField = 3;

// What a code of the menu (a clicked row, or a chosen item) edits: the 1-based position of a
// colour map entry (entry = position - 1), or every entry (Restore Defaults).
struct ColorUse {
  int code;
  int row;                      // the menu box's row that a click gives the code on
  std::optional<int> position;  // none: Restore Defaults
};

const screen::ScreenDef& colorSetupScreen();
mouse::ClickGroup colorSetupMap();

// The use of a code; nullopt for a code no row carries.
std::optional<ColorUse> colorUseOfCode(int code);
// The code of a menu item chosen with the keyboard (1-based item number): the code of its row;
// 0 for none.
int colorCodeOfItem(int item);

}  // namespace wb::tools
