/*
 * Resets byte ranges of the shared MOUSESTATE. clearScreenPart zeroes bytes 22-96 and then refills
 * TOGGLEMARK, whose resting value is blanks, not zero.
 */
#include "mouse/mouse_state.h"

#include <cstring>

namespace wb::mouse {

void clearEventPart(MouseState& state) {
  auto* bytes = reinterpret_cast<unsigned char*>(&state);
  std::memset(bytes, 0, kEventPartEnd);
}

void clearScreenPart(MouseState& state) {
  auto* bytes = reinterpret_cast<unsigned char*>(&state);
  std::memset(bytes + kScreenPartBegin, 0, kScreenPartEnd - kScreenPartBegin);
  state.TOGGLEMARK = blanks<32>();
}

}  // namespace wb::mouse
