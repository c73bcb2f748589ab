/*
 * Runs a popup menu. placeOf takes the declared position or the adjusted spot under the calling
 * word, OPENSCREEN opens the window, and a loop of ACCEPT_TEST passes decides the outcome. Before
 * each pass, the bar is put on lastItem by copying that item's shown text into CLICKWORD. A drag
 * key redisplays and reselects the menu field, Left and Right pan and end, and any other
 * completion closes the window and runs the chosen item's procedure.
 */
#include "frame/popup_menu.h"

#include <algorithm>

#include "frame/accept_step.h"
#include "frame/globals.h"
#include "frame/open_screen.h"
#include "frame/toggles.h"
#include "mouse/mouse_kit.h"
#include "mouse/window_style.h"
#include "runtime/pc/keys.h"
#include "runtime/pc/machine.h"
#include "runtime/pc/runtime.h"

namespace wb::frame {
namespace {

namespace key = pc::key;
using screen::Screen;

constexpr int kMenuField = 1;
constexpr int kStyle = mouse::style::kShadowed | mouse::style::kNoGhost;

using Word = decltype(MOUSESTATE.CLICKWORD);

// The text shown in an item's area of the item map, cut to the area's width and to CLICKWORD.
Word shownText(const Screen& s, const mouse::ClickRecord& r) {
  // The text is read off the display, not from the definition; record row and col count from 1
  // inside the window, hence the minus ones.
  const pc::Display& d = pc::machine().display();
  Word text;
  text.fill(' ');
  const int width = std::min<int>(r.width, static_cast<int>(text.size()));
  for (int k = 0; k < width; ++k) {
    text[static_cast<size_t>(k)] =
        static_cast<char>(d.cell(s.row() + r.row - 1, s.col() + r.col - 1 + k).ch);
  }
  return text;
}

screen::Position placeOf(const screen::ScreenDef& def) {
  if (def.at) return *def.at;
  ADJUSTWINDOW(def);
  return popupPosition();
}

}  // namespace

void runPopupMenu(const PopupMenu& menu, int16_t& lastItem) {
  pc::Runtime& m = pc::runtime();
  MOUSESTATE.CLICKWORD.fill(' ');
  OPENSCREEN window(menu.screen, placeOf(menu.screen), kStyle, menu.map);
  Screen& s = window.screen();
  HILIGHTMENU();
  MOUSESTATE.OUTSIDEESC = 1;
  // The guard puts OUTSIDEESC back to 0 on every return path, the early ones included.
  struct OutsideEscOff {
    ~OutsideEscOff() { MOUSESTATE.OUTSIDEESC = 0; }
  } outsideEscOff;

  m.clearAlerts();
  s.display();
  mouse::SETCLMGROUP(menu.map, s.row(), s.col());
  const int drag = pc::keyCodeOf(MOUSESTATE.dragWord);
  m.alert(8, 8);
  m.alert(drag, drag);
  m.alert(key::kEsc, key::kEsc);
  m.alert(key::kLeft, key::kRight);

  const int items = static_cast<int>(menu.map.size());
  for (;;) {
    mouse::clearEventPart(MOUSESTATE);
    // Only when the menu field comes next and lastItem names an existing item, e.g. lastItem 2
    // copies record 2's text.
    if (s.nextField() == kMenuField && lastItem >= 1 && lastItem <= items) {
      MOUSESTATE.CLICKWORD = shownText(s, menu.map[static_cast<size_t>(lastItem - 1)]);
      s.display(kMenuField);  // the bar goes to the item the variable names
    }
    if (ACCEPT_TEST(s, MENUJUMP) == 1) return;
    const int last = MOUSESTATE.LASTKEY;
    if (last == key::kLeft || last == key::kRight) {
      mouse::PANMENU(last);
      MOUSESTATE.TABLEREDRAW = 1;
      return;
    }
    if (last == drag) {
      s.display();
      s.select(kMenuField);
      continue;
    }
    // A zero HITCODE means no click chose, so the field's own choice number is taken instead.
    if (MOUSESTATE.HITCODE == 0) MOUSESTATE.HITCODE = static_cast<int16_t>(s.choice(kMenuField));
    const int item = MOUSESTATE.HITCODE;
    window.close();
    mouse::GHOSTLAST();
    lastItem = static_cast<int16_t>(item);
    // An item outside 1 to choices.size() is still stored in lastItem but calls nothing.
    if (item >= 1 && item <= static_cast<int>(menu.choices.size())) {
      menu.choices[static_cast<size_t>(item - 1)]();
    }
    return;
  }
}

}  // namespace wb::frame
