// PC text attributes by name (foreground on background), as the screens are designed.
#pragma once

#include <cstdint>

namespace wb::pc::attr {

inline constexpr uint8_t kWhiteOnBlue = 0x1F;
inline constexpr uint8_t kYellowOnBlue = 0x1E;
inline constexpr uint8_t kBlackOnGrey = 0x70;
inline constexpr uint8_t kWhiteOnGrey = 0x7F;
inline constexpr uint8_t kWhiteOnRed = 0x4F;
inline constexpr uint8_t kWhiteOnBrown = 0x6F;
inline constexpr uint8_t kBlink = 0x80;

}  // namespace wb::pc::attr
