#include "tables/empty_table.h"

#include <string_view>
#include <vector>

#include "frame/accept_step.h"
#include "frame/globals.h"
#include "frame/startup.h"
#include "mouse/mouse_kit.h"
#include "mouse/window_style.h"
#include "runtime/pc/keys.h"
#include "runtime/pc/machine.h"
#include "runtime/pc/runtime.h"
#include "runtime/screen/help.h"
#include "runtime/screen/services.h"

namespace wb::tables {
namespace {

using frame::MOUSESTATE;
namespace key = pc::key;

constexpr screen::Box kBoxes[] = {
    {.row = 7, .col = 9, .rows = 3, .cols = 9, .frame = screen::kSingleFrame, .attr = 0x4E}};
constexpr screen::Text kTexts[] = {
    {2, 4, "This table is empty."}, {3, 4, "Press INS to add"}, {4, 4, "the first record."},
    {5, 4, "Press ESC to exit."},   {8, 10, "  Add  ", 0x70},
};
// Where the notice opens on the calling screen.
constexpr int kNoticeRow = 8, kNoticeCol = 29;
const screen::ScreenDef kNotice{.rows = 11,
                                .cols = 27,
                                .at = screen::Position{kNoticeRow, kNoticeCol},
                                .attr = 0x4F,
                                .boxes = kBoxes,
                                .texts = kTexts};
// The Add button: the label inside its frame.
constexpr mouse::ClickRecord kGroup[] = {mouse::framedButton(7, 9, 3, 9)};

// The notice answers to its Add button and, around it, to the calling screen's own words, which
// act at once: the button joins the caller's group, placed where the notice shows it.
std::vector<mouse::ClickRecord> noticeGroup(const screen::Screen& notice,
                                            const screen::Screen& caller,
                                            mouse::ClickGroup callerGroup) {
  mouse::ClickRecord add = kGroup[0];
  add.row = static_cast<uint8_t>(add.row + notice.row() - caller.row());
  add.col = static_cast<uint8_t>(add.col + notice.col() - caller.col());
  std::vector<mouse::ClickRecord> group{add};
  group.insert(group.end(), callerGroup.begin(), callerGroup.end());
  return group;
}

bool commandIs(std::string_view word) {
  std::string_view w(MOUSESTATE.COMMANDWORD.data(), MOUSESTATE.COMMANDWORD.size());
  while (!w.empty() && w.back() == ' ') w.remove_suffix(1);
  return w == word;
}

}  // namespace

const screen::ScreenDef& emptyTableNotice() {
  return kNotice;
}
mouse::ClickGroup emptyTableGroup() {
  return kGroup;
}

int EMPTYTABLE(screen::Screen& caller, mouse::ClickGroup callerGroup) {
  pc::Runtime& m = pc::runtime();
  screen::beep();
  for (;;) {
    const char ghosting = MOUSESTATE.ghosting;
    MOUSESTATE.ghosting = 'N';
    MOUSESTATE.missGivesField = 1;
    int k = 0;
    {
      screen::Screen notice(kNotice,
                            {caller.row() + kNoticeRow - 1, caller.col() + kNoticeCol - 1});
      notice.display();
      mouse::SETCLMGROUP(noticeGroup(notice, caller, callerGroup), caller.row(), caller.col());
      // A key code 3 without a place is the Alt-letter of no button (the kit has chirped).
      MOUSESTATE.CLICKROW = 0;
      for (;;) {
        k = m.ask();
        if (k != key::kF + 1) break;
        screen::showHelp(caller.def().help);
      }
    }
    MOUSESTATE.ghosting = ghosting;
    MOUSESTATE.LASTKEY = static_cast<int16_t>(k);
    frame::setCommandWord();
    mouse::SHADOW(caller.row(), caller.col(), caller.rows(), caller.cols(), mouse::style::kNoGhost,
                  callerGroup);
    const int row = MOUSESTATE.CLICKROW, col = MOUSESTATE.CLICKCOL;
    const bool onAdd =
        k == frame::code::kFieldClick && row >= 14 && row <= 16 && col >= 35 && col <= 47;
    // The Add button's label is a hot word: a click on it arrives as the add code itself.
    if (k == key::kIns || k == frame::code::kAdd || (k == frame::code::kWord && commandIs("ADD")) ||
        onAdd) {
      MOUSESTATE.LASTKEY = frame::code::kAdd;
      return kEmptyAdd;
    }
    const bool outside = row < caller.row() + kNoticeRow - 1 ||
                         row >= caller.row() + kNoticeRow - 1 + kNotice.rows ||
                         col < caller.col() + kNoticeCol - 1 ||
                         col >= caller.col() + kNoticeCol - 1 + kNotice.cols;
    if (k == frame::code::kFieldClick && row == 0) continue;
    if (k == frame::code::kFieldClick && outside) return kEmptyAside;
    if (k == frame::code::kWord) return kEmptyWord;
    if (k == key::kEsc || k == key::kCtrlEsc || k == frame::code::kCancel) return kEmptyLeave;
    if (k == frame::code::kQuit) frame::bailOut();
    mouse::CHIRP();
  }
}

}  // namespace wb::tables
