// The scroll-bar definition handed to SCROLLBAR. Rows and the column are 0-based screen
// positions; the kit writes the thumb row back while the thumb is dragged.
#pragma once

#include <cstdint>

namespace wb::mouse {

#pragma pack(push, 1)
struct ScrollBarDef {
  uint8_t top = 0;     // row of the up arrow
  uint8_t col = 0;     // 0: no scroll bar
  uint8_t bottom = 0;  // row of the down arrow
  uint8_t length = 0;  // the application's track length; the kit does not read it
  uint8_t thumb = 0;   // row of the thumb
  uint8_t attr = 0;    // attribute of the whole bar
};
#pragma pack(pop)
static_assert(sizeof(ScrollBarDef) == 6);

}  // namespace wb::mouse
