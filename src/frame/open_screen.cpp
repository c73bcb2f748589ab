/*
 * Opens frame windows and places popups through MOUSESTATE. Each public constructor passes
 * prepare() to the private one, so the per-screen mouse state is cleared and the cursor hidden
 * before the screen member is built; the built window then gets the kit's SHADOW. ADJUSTWINDOW
 * writes BUTTONROW and BUTTONCOL, which popupPosition reads, so it must run before the popup's
 * OPENSCREEN.
 */
#include "frame/open_screen.h"

#include "frame/globals.h"
#include "mouse/mouse_kit.h"
#include "runtime/screen/services.h"

namespace wb::frame {

OPENSCREEN::Prepared OPENSCREEN::prepare() {
  mouse::clearScreenPart(MOUSESTATE);
  screen::cursorOff();
  return {};
}

OPENSCREEN::OPENSCREEN(const screen::ScreenDef& def, int style, mouse::ClickGroup map)
    : OPENSCREEN(prepare(), def, std::nullopt, style, map) {}

OPENSCREEN::OPENSCREEN(const screen::ScreenDef& def, screen::Position at, int style,
                       mouse::ClickGroup map)
    : OPENSCREEN(prepare(), def, at, style, map) {}

OPENSCREEN::OPENSCREEN(Prepared, const screen::ScreenDef& def, std::optional<screen::Position> at,
                       int style, mouse::ClickGroup map)
    : map_(map), screen_(at ? screen::Screen(def, *at) : screen::Screen(def)) {
  mouse::SHADOW(screen_.row(), screen_.col(), screen_.rows(), screen_.cols(), style, map_);
}

void ADJUSTWINDOW(const screen::ScreenDef& def) {
  screen::cursorOff();
  // The window is pulled back until its last row lands on screenRows at the latest, e.g.
  // screenRows 25, rows 5, BUTTONROW 22: 27 >= 25, so BUTTONROW becomes 21 and the window covers
  // rows 21 to 25.
  if (def.rows + MOUSESTATE.BUTTONROW >= MOUSESTATE.screenRows) {
    MOUSESTATE.BUTTONROW = static_cast<int16_t>(MOUSESTATE.screenRows + 1 - def.rows);
  }
  if (def.cols + MOUSESTATE.BUTTONCOL >= MOUSESTATE.screenCols) {
    MOUSESTATE.BUTTONCOL = static_cast<int16_t>(MOUSESTATE.screenCols + 1 - def.cols);
  }
}

screen::Position popupPosition() {
  return {MOUSESTATE.BUTTONROW, MOUSESTATE.BUTTONCOL};
}

}  // namespace wb::frame
