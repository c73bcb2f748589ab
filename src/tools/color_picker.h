// PICK_COLOR: a row of colour swatches over the colour setup, a frame around the selected one.
// Left and Right move the frame (round from one end to the other), Home and End to the ends;
// Enter or a click on a swatch takes the colour, Esc or a right click keeps the one there was;
// F1 shows the picker's help and other keys beep. The swatches show their true colours: the
// identity map is put in force.
#pragma once

#include <cstdint>

#include "runtime/screen/screen_def.h"

namespace wb::tools {

// The colour handed to PICK_COLOR (the entry's colour) and returned by it.
extern uint8_t PICKEDCOLOR;

// position: the 1-based position of the colour map entry. Positions 1 to 6 (the dark colours)
// get the eight background colours, the others the sixteen foreground colours. 1 when a colour
// was taken with Enter or a click (in PICKEDCOLOR), 0 after Esc or a right click (PICKEDCOLOR as
// it was).
int PICK_COLOR(int position);

// The two pickers and the selector's frame.
const screen::ScreenDef& foregroundPicker();
const screen::ScreenDef& backgroundPicker();
const screen::ScreenDef& colorSelector();

}  // namespace wb::tools
