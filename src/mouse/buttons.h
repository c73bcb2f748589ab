// Drawing and reading buttons of a click group on the display: the colours and hot letter, the
// 3-D shadow, the ghosted look, the pressed look, and the label that a click reads back.
#pragma once

#include <array>
#include <cstdint>

#include "mouse/click_group.h"
#include "mouse/display_set.h"
#include "runtime/pc/display.h"

namespace wb::mouse {

// Where a button's highlight lies on the screen (1-based): framed buttons one row lower, one
// column further right and two columns narrower than their record.
struct ButtonCells {
  int row = 0, col = 0, width = 0;
};
ButtonCells buttonCells(const ClickRecord& rec, int originRow, int originCol);

// The cell that carries the button's hot letter (the first character from '!' to 'Z'), or -1.
int hotLetterIndex(const pc::Display& display, const ButtonCells& cells);
// The hot letter itself, or 0.
uint8_t hotLetter(const pc::Display& display, const ButtonCells& cells);

// Draws the buttons of a group from its last record to its first.
void drawButtons(pc::Display& display, ClickGroup group, int originRow, int originCol,
                 const DisplaySet& set);

// Gives the group's buttons the ghost attribute (cells in one of the button attributes only).
void ghostButtons(pc::Display& display, ClickGroup group, int originRow, int originCol,
                  const DisplaySet& set);

// The pressed look: the highlight in reverse colours, the shadow gone. Restore with the region
// that pressedRegion() saved beforehand.
pc::Region pressedRegion(const pc::Display& display, const ButtonCells& cells);
void drawPressed(pc::Display& display, const ButtonCells& cells);

// The label of a clicked button as the kit reads it from the screen: at most 20 cells, an
// option glyph skipped, border characters left out, ended before '=' or '-', blank-padded.
std::array<char, 20> readLabel(const pc::Display& display, const ClickRecord& rec, int originRow,
                               int originCol, const DisplaySet& set, int glyphCells);

}  // namespace wb::mouse
