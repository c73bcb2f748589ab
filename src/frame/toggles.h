// Option fields and menu colours: INITTOGGLE, ASSIGNMENU, HILIGHTMENU.
#pragma once

#include <span>
#include <string_view>

#include "mouse/click_group.h"

namespace wb::frame {

// Marks in TOGGLEON the fields whose item map has a first option not followed by a second: the
// check boxes. Every other entry is cleared.
void INITTOGGLE(mouse::ClickGroup map);

// After an accept, for an option field of the current screen and the text it edits: a check box
// flips its mark on Space or a click (and takes the variable's mark when the screen is entered
// through field 1); an option group takes the text of the clicked option (CLICKWORD).
void ASSIGNMENU(int field, std::span<char> mark);

// Switches off any colour override, so that what follows is drawn in the screens' colours.
// Callers pass no positions; with none it colours nothing itself.
void HILIGHTMENU(std::string_view positions = {});

}  // namespace wb::frame
