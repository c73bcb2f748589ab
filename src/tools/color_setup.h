// SET_COLOR: the program's colours. Called at start-up (COLORSTARTUP 1) it puts the colour map
// stored in COLOR.DAT in force (color_startup.h); called from the main menu ("cOlors") it runs
// the colour setup: a colour use chosen in the menu (Enter or a click) opens the colour picker,
// and the colour taken is in force at once; Restore Defaults puts the designed colours back and
// stores them; Esc stores the map and shows the restart notice; Ctrl-Esc or a right click leave
// without storing, the new colours in force until the program ends. Whichever way the setup is
// left, the screen below shows again whole in the colours in force.
#pragma once

#include <array>
#include <cstdint>

namespace wb::tools {

void SET_COLOR();

// The identity map: entry k holds k.
std::array<uint8_t, 32> defaultColorRecord();

}  // namespace wb::tools
