// The mouse kit's operations, called by the application like its own procedures. The kit reads
// and writes the areas handed to MOUSERESET for the whole run; its other state lives in kit().
#pragma once

#include <cstdint>
#include <string_view>

#include "mouse/aka_glyphs.h"
#include "mouse/click_group.h"
#include "mouse/display_set.h"
#include "mouse/form_globals.h"
#include "mouse/hot_words.h"
#include "mouse/mouse_state.h"
#include "mouse/scroll_bar.h"
#include "mouse/window_style.h"

namespace wb::mouse {

// First call: keeps the areas, hooks the keyboard (named keys, queued keystrokes), clears the
// screen unless MOUSESTATE byte 184 says not to, puts the cursor top-left, and clears the quit
// key unless a file named DEBUG can be opened. Later calls only reload the display set.
void MOUSERESET(MouseState& state, HotWords& words, FormAction& action, FormMsg& message,
                MouseDisplay& display);
// Hides the pointer, silences the speaker and gives the keyboard back.
void MOUSEEXIT2();
void MOUSESHOW();
void MOUSEHIDE();
// Processes the oldest pending mouse event, or runs the keyboard button menu.
void CHECKBUTTON();
// Makes the group current at (row, col) and draws its buttons.
void SETCLMGROUP(ClickGroup group, int row, int col);
// Decorates a window just opened (frame, Ok box, ghosting below, drop shadows) and draws the
// group's buttons at its corner; the group does not become current.
void SHADOW(int row, int col, int rows, int cols, int style, ClickGroup group);
void BULLET(int row, int col);
void REBULLET();
// Makes the definition current (the kit keeps its address: the thumb row is written back into
// it while dragging) and draws the bar. Whoever owns the definition hands it back with
// forgetScrollBar before it goes, so that the kit never keeps the address of a bar that is gone.
void SCROLLBAR(ScrollBarDef& bar);
void forgetScrollBar(const ScrollBarDef& bar);
void RESET_HOT();
void CLICK_HOT(std::string_view list);
void CHIRP();
void KEYSTUFF(uint16_t keyboardWord);
void KEYSTUFF2(std::string_view name);
void PANMENU(int keyCode);
void GHOSTLAST();
void CLEARDOUBLE();
int EXISTFILE(std::string_view name);
int AKAMOUSE_ON(const AkaGlyphs& glyphs);
void AKAMOUSE_OFF();
void EACHSECOND();
void EACHMINUTE();
void MTEXIT();

// For the terminal layer. A lone tap of Alt (press and release within three ticks with no key in
// between) starts the keyboard button menu; where key releases cannot be seen, F10 does.
void altPressed();
void altReleased();
void altTapped();
// Whether the terminal shows Unicode: AKAMOUSE_ON comes on only then.
void setTerminalRendersUnicode(bool on);

}  // namespace wb::mouse
