// The popup menus (the tools menu, the report menus): a framed window with one menu field whose
// items are listed in an item map, and what choosing each item calls.
//
// The window opens at its declared place, or, without one, under the word that called it
// (BUTTONROW, BUTTONCOL, moved to fit). The bar stands on the item chosen last time. Up and Down
// move, Enter or a click chooses: the window closes, the click group below comes back, the item
// is remembered and its procedure called; the menu then returns at once. Esc, cancel or a click
// outside close it without a choice; Left and Right close it and move the keyboard button menu
// of the screen below to the neighbouring word. OUTSIDEESC is 1 from the opening until the menu
// returns. The window has a shadow on its last row and column and leaves the screen below
// unghosted.
#pragma once

#include <cstdint>
#include <span>

#include "mouse/click_group.h"
#include "runtime/screen/screen_def.h"

namespace wb::frame {

using MenuChoice = void (*)();

struct PopupMenu {
  const screen::ScreenDef& screen;      // field 1 is the menu, its variable CLICKWORD
  mouse::ClickGroup map;                // item n is record n
  std::span<const MenuChoice> choices;  // item n calls choices[n - 1]
};

// Runs the menu; lastItem is the item it remembers between calls (0: none chosen yet).
void runPopupMenu(const PopupMenu& menu, int16_t& lastItem);

}  // namespace wb::frame
