// Code page 437's block characters, which shadows and pressed buttons are drawn with.
#pragma once

#include <cstdint>

namespace wb::mouse {

inline constexpr uint8_t kFullBlock = 0xDB, kLowerHalf = 0xDC, kUpperHalf = 0xDF;

}  // namespace wb::mouse
