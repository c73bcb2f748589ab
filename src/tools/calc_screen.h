// MTCALC: the pop-up calculator over any screen, with its paper tape in a second window.
//
// Every button has a key and a click; Paste types the display and Enter into the field the
// caller was editing, and leaves. While it runs NumLock is on (the keypad gives digits), F1
// comes as the calculator's own help key, and its help file is "MTCALC"; leaving puts NumLock,
// F1 and the help file back. Esc or a right click leaves without pasting. The numbers, the
// memory, the tape and whether it shows live as long as the program (a new run starts them
// afresh).
#pragma once

#include "tools/calculator.h"

namespace wb::tools {

void MTCALC();

// The calculator the screen works on.
Calculator& calculator();

}  // namespace wb::tools
