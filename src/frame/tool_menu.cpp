/*
 * Declares the tools popup: one menu field with two items, a framed window, and an item map whose
 * records lie over the items. TOOLMENU runs it through runPopupMenu, which keeps the chosen item
 * in lastItem so the bar comes back to it; a new run puts it back to 0. Each choice calls its
 * procedure slot and chirps when the slot is empty.
 */
#include "frame/tool_menu.h"

#include "frame/globals.h"
#include "frame/popup_menu.h"
#include "frame/procedures.h"
#include "mouse/mouse_kit.h"
#include "runtime/pc/new_run.h"

namespace wb::frame {
namespace {

using namespace screen;

constexpr MenuItem kItems[] = {{2, 2, " Calculator: CTRL-C  "}, {3, 2, " caLendar: CTRL-L    "}};
const Field kToolMenuFields[] = {{.kind = FieldKind::kMenu,
                                  .row = 2,
                                  .col = 2,
                                  .var = Var(MOUSESTATE.CLICKWORD),
                                  .attr = uint8_t{0x7E},
                                  .items = kItems}};
constexpr Box kToolMenuBoxes[] = {
    {.row = 1, .col = 1, .rows = 4, .cols = 23, .frame = kSingleFrame, .attr = uint8_t{0x7B}}};
const ScreenDef kMenu{
    .rows = 5, .cols = 24, .attr = 0x70, .boxes = kToolMenuBoxes, .fields = kToolMenuFields};

// Records 1 and 2 lie on rows 2 and 3 from column 2, 21 wide, as long as each item text; record n
// is item n.
constexpr mouse::ClickRecord kToolMenuMap[] = {{2, 2, 1, 1, 1, 21}, {3, 2, 1, 2, 1, 21}};

// A tool that is not there chirps.
constexpr MenuChoice kChoices[] = {[] {
                                     if (!call(procedures().MTCALC)) mouse::CHIRP();
                                   },
                                   [] {
                                     if (!call(procedures().MTCAL)) mouse::CHIRP();
                                   }};

int16_t lastItem = 0;
[[maybe_unused]] const bool toolMenuRegistered = pc::onNewRun([] { lastItem = 0; });

}  // namespace

const ScreenDef& toolMenuScreen() {
  return kMenu;
}
mouse::ClickGroup toolMenuMap() {
  return kToolMenuMap;
}
int toolMenuLastItem() {
  return lastItem;
}

void TOOLMENU() {
  runPopupMenu({kMenu, kToolMenuMap, kChoices}, lastItem);
}

}  // namespace wb::frame
