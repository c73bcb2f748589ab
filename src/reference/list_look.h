// What the reference lists' windows share: a frame of full blocks.
#pragma once

#include "runtime/screen/screen_def.h"

namespace wb::reference {

inline constexpr screen::FrameChars kFullBlocks{0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB};

}  // namespace wb::reference
