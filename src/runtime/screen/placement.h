// Where a window opens. A window without a fixed position is placed next to the last text
// written (row r, column c, width w): vertically just below it (top r + 1) when the rows below
// are enough, else just above it (top r - R) when it fits there, else centred; horizontally from
// column c + w when it fits there, else ending at column c when c >= C, else centred. A window
// with a fixed position opens there when it fits; on an axis where it does not, the fixed
// position takes the place of the last text (width 0) and the same rules move it.
#pragma once

#include <optional>

#include "runtime/screen/screen_def.h"

namespace wb::screen {

struct Anchor {
  int row = 1, col = 1, width = 0;
};

Position placeWindow(int rows, int cols, std::optional<Position> fixed, Anchor lastText,
                     int screenRows = 25, int screenCols = 80);

}  // namespace wb::screen
