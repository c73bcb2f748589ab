#include "frame/tool_menu.h"

#include <algorithm>
#include <array>

#include "frame/accept_step.h"
#include "frame/globals.h"
#include "frame/open_screen.h"
#include "frame/procedures.h"
#include "frame/toggles.h"
#include "mouse/mouse_kit.h"
#include "runtime/pc/keys.h"
#include "runtime/pc/machine.h"
#include "runtime/pc/new_run.h"
#include "runtime/pc/runtime.h"

namespace wb::frame {
namespace {

namespace key = pc::key;
using namespace screen;

constexpr int kMenuField = 1;
constexpr int kCalculatorItem = 1, kCalendarItem = 2;
// Shadow on the last row and column; the screen below is not ghosted.
constexpr int kStyle = 3 + 128;

constexpr MenuItem kItems[] = {{2, 2, " Calculator: CTRL-C  "}, {3, 2, " caLendar: CTRL-L    "}};
const Field kFields[] = {{.kind = FieldKind::kMenu,
                          .row = 2,
                          .col = 2,
                          .var = Var(MOUSESTATE.CLICKWORD),
                          .attr = uint8_t{0x7E},
                          .items = kItems}};
constexpr Box kBoxes[] = {
    {.row = 1, .col = 1, .rows = 4, .cols = 23, .frame = kSingleFrame, .attr = uint8_t{0x7B}}};
const ScreenDef kMenu{.rows = 5, .cols = 24, .attr = 0x70, .boxes = kBoxes, .fields = kFields};

constexpr mouse::ClickRecord kMap[] = {{2, 2, 1, 1, 1, 21}, {3, 2, 1, 2, 1, 21}};

int16_t lastItem = 0;
[[maybe_unused]] const bool registered = pc::onNewRun([] { lastItem = 0; });

// The text shown in an item's area of the item map, cut to the area's width.
std::array<char, 20> shownText(const Screen& s, const mouse::ClickRecord& r) {
  const pc::Display& d = pc::machine().display();
  std::array<char, 20> text;
  text.fill(' ');
  const int width = std::min<int>(r.width, static_cast<int>(text.size()));
  for (int k = 0; k < width; ++k) {
    text[static_cast<size_t>(k)] =
        static_cast<char>(d.cell(s.row() + r.row - 1, s.col() + r.col - 1 + k).ch);
  }
  return text;
}

}  // namespace

const ScreenDef& toolMenuScreen() {
  return kMenu;
}
mouse::ClickGroup toolMenuMap() {
  return kMap;
}
int toolMenuLastItem() {
  return lastItem;
}

void TOOLMENU() {
  pc::Runtime& m = pc::runtime();
  MOUSESTATE.CLICKWORD.fill(' ');
  ADJUSTWINDOW(kMenu);
  OPENSCREEN window(kMenu, popupPosition(), kStyle, kMap);
  Screen& s = window.screen();
  HILIGHTMENU();
  MOUSESTATE.OUTSIDEESC = 1;
  struct OutsideEscOff {
    ~OutsideEscOff() { MOUSESTATE.OUTSIDEESC = 0; }
  } outsideEscOff;

  m.clearAlerts();
  s.display();
  mouse::SETCLMGROUP(kMap, s.row(), s.col());
  const int drag = pc::keyCodeOf(MOUSESTATE.dragWord);
  m.alert(8, 8);
  m.alert(drag, drag);
  m.alert(key::kEsc, key::kEsc);
  m.alert(key::kLeft, key::kRight);

  for (;;) {
    mouse::clearEventPart(MOUSESTATE);
    if (s.nextField() == kMenuField && lastItem >= 1 &&
        lastItem <= static_cast<int>(std::size(kMap))) {
      MOUSESTATE.CLICKWORD = shownText(s, kMap[lastItem - 1]);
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
    if (MOUSESTATE.HITCODE == 0) MOUSESTATE.HITCODE = static_cast<int16_t>(s.choice(kMenuField));
    const int item = MOUSESTATE.HITCODE;
    window.close();
    mouse::GHOSTLAST();
    lastItem = static_cast<int16_t>(item);
    const bool opened = (item == kCalculatorItem && call(procedures().MTCALC)) ||
                        (item == kCalendarItem && call(procedures().MTCAL));
    if (!opened) mouse::CHIRP();  // a tool that is not there
    return;
  }
}

}  // namespace wb::frame
