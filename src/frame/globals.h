// The program's global variables. MOUSESTATE, HOTWORDS, FORMACTION, FORMMSG and MOUSEDISPLAY are
// the areas the frame hands the mouse kit at start-up (MOUSERESET); their shapes are the kit's.
#pragma once

#include <array>
#include <cstdint>

#include "mouse/display_set.h"
#include "mouse/form_globals.h"
#include "mouse/hot_words.h"
#include "mouse/mouse_state.h"

namespace wb::frame {

// 1 while SET_COLOR is called from start-up: it then only loads the stored colours.
extern uint8_t COLORSTARTUP;
// 1: OPEN1FILE may create the file when it does not exist; OPEN1FILE puts it back to 0.
extern uint8_t CREATEOK;
// The current pointer or menu item of the screen, taken before each accept.
extern int16_t LASTCHOICE;
// The command applied to the tagged records ("POSTED").
extern std::array<char, 16> WORKMODE;
// The jump target of the tools and report menus.
extern int16_t MENUJUMP;

// What the kit reports of clicks and keys, and the screen's toggles and table redraw.
extern mouse::MouseState MOUSESTATE;
// The words a clicked label or a named key can stand for.
extern mouse::HotWords HOTWORDS;
// ACTION and FORMACTIVE.
extern mouse::FormAction FORMACTION;
// The form's message line.
extern mouse::FormMsg FORMMSG;
// The kit's colours and characters.
extern mouse::MouseDisplay MOUSEDISPLAY;

}  // namespace wb::frame
