// Opening a screen the frame's way, and placing popups.
//
//   OPENSCREEN window(kSplash, 0, kSplashMap);   // the window lives as long as `window`
//   for (;;) {
//     preparePass(window);
//     if (ACCEPT_TEST(jump) == 1) return;        // leaving the scope closes the window
//     ...
//   }
//
// Popups: ADJUSTWINDOW(kMenu), then OPENSCREEN window(kMenu, popupPosition(), style, map).
#pragma once

#include <optional>

#include "frame/globals.h"
#include "mouse/click_group.h"
#include "runtime/screen/screen.h"
#include "runtime/screen/screen_def.h"

namespace wb::frame {

// OPENSCREEN: clears the per-screen part of MOUSESTATE, hides the cursor, opens the screen (its
// window saves the display beneath) and decorates it with the kit's SHADOW at the window's row,
// column and size with the style and the item map. The object owns the open screen; destroying
// it, or close(), restores the display beneath.
class OPENSCREEN {
 public:
  OPENSCREEN(const screen::ScreenDef& def, int style, mouse::ClickGroup map);
  // At `at` instead of the screen's own position (moved to fit).
  OPENSCREEN(const screen::ScreenDef& def, screen::Position at, int style, mouse::ClickGroup map);
  OPENSCREEN(const OPENSCREEN&) = delete;
  OPENSCREEN& operator=(const OPENSCREEN&) = delete;

  screen::Screen& screen() { return screen_; }
  screen::Screen* operator->() { return &screen_; }
  mouse::ClickGroup map() const { return map_; }
  void close() { screen_.close(); }

 private:
  struct Prepared {};
  static Prepared prepare();
  OPENSCREEN(Prepared, const screen::ScreenDef& def, std::optional<screen::Position> at, int style,
             mouse::ClickGroup map);

  mouse::ClickGroup map_;
  screen::Screen screen_;
};

// ADJUSTWINDOW: moves BUTTONROW and BUTTONCOL (where a popup opens: under the word that called
// it) so that a window of the screen's size ends on the display's last row or column at the
// latest. Hides the cursor.
void ADJUSTWINDOW(const screen::ScreenDef& def);
// Where a popup opens: BUTTONROW, BUTTONCOL.
screen::Position popupPosition();

}  // namespace wb::frame
