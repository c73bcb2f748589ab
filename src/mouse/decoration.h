// Window decoration (frame, Ok box, drop shadows), option glyphs and the scroll bar, drawn
// straight into display memory.
#pragma once

#include <optional>

#include "mouse/click_group.h"
#include "mouse/display_set.h"
#include "mouse/mouse_state.h"
#include "mouse/scroll_bar.h"
#include "mouse/window_style.h"
#include "runtime/pc/display.h"

namespace wb::mouse {

struct Window {
  int row = 1, col = 1, rows = 0, cols = 0;
};

// The frame of a window whose corner (or the cell below it) holds '*', or of style 32 on a
// blank corner.
void drawFrame(pc::Display& display, const Window& w, int styleBits, const MouseState& state,
               const DisplaySet& set);

// The Ok box of style 64, when its top-left cell is blank. Returns its top-left cell when drawn.
struct CellPos {
  int row = 0, col = 0;
};
std::optional<CellPos> drawOkBox(pc::Display& display, const Window& w, int styleBits,
                                 const DisplaySet& set);
inline constexpr ClickRecord kOkBoxRecord = {1, 1, 1, code::kPlain, 3, 10};

// The drop shadows of styles 1 and 2.
void drawDropShadows(pc::Display& display, const Window& w, int styleBits, const DisplaySet& set);

// The option glyphs of the group's option records (check boxes and radio buttons).
void drawOptionGlyphs(pc::Display& display, ClickGroup group, int originRow, int originCol,
                      const MouseState& state);

// The bar of a scroll-bar definition: arrows, track and thumb.
void drawScrollBar(pc::Display& display, const ScrollBarDef& bar, const MouseState& state);

}  // namespace wb::mouse
