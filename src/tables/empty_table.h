// EMPTYTABLE: the notice a table shows when it has nothing to show.
#pragma once

#include "mouse/click_group.h"
#include "runtime/screen/screen.h"
#include "runtime/screen/screen_def.h"

namespace wb::tables {

enum EmptyAnswer : int { kEmptyAdd = 0, kEmptyWord = 1, kEmptyLeave = 2, kEmptyAside = 3 };

// Beeps and shows the notice over the calling screen until a key decides: Ins, its Add button,
// the word ADD or a click on the button's place → kEmptyAdd (LASTKEY 9); a named command →
// kEmptyWord; Esc, Ctrl-Esc or cancel → kEmptyLeave; the quit code ends the program. The calling
// screen's words answer over the notice at once, clicked or by their Alt-letters (Quit ends the
// program, Help shows help, another word is a named command); a click elsewhere outside the notice
// → kEmptyAside (the notice is put aside). Other keys chirp. F1 shows the calling screen's help.
int EMPTYTABLE(screen::Screen& caller, mouse::ClickGroup callerGroup);

const screen::ScreenDef& emptyTableNotice();
mouse::ClickGroup emptyTableGroup();

}  // namespace wb::tables
