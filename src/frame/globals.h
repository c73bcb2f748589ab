// The frame's global variables. ACTION and FORMACTIVE (FORMACTION), FORMMSG and MOUSESTATE are
// the mouse kit's shared areas (mouse/form_globals.h, mouse/mouse_state.h).
#pragma once

#include <array>
#include <cstdint>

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

// Puts the frame's globals, and the item the tools menu remembers, back to their values at
// program start (a new run in the same process: tests).
void resetFrameGlobals();

}  // namespace wb::frame
