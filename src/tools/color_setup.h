// SET_COLOR: the program's colours. Called at start-up (COLORSTARTUP 1) it puts the colour map
// stored in COLOR.DAT in force, or creates COLOR.DAT holding the identity map when it is
// missing; called from the main menu it runs the colour setup.
#pragma once

#include <array>
#include <cstdint>

namespace wb::tools {

void SET_COLOR();

// The identity map: entry k holds k.
std::array<uint8_t, 32> defaultColorRecord();

}  // namespace wb::tools
