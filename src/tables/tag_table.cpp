#include "tables/tag_table.h"

#include <algorithm>
#include <cstdio>

#include "frame/globals.h"
#include "mouse/mouse_kit.h"
#include "runtime/pc/keys.h"
#include "runtime/pc/machine.h"
#include "runtime/pc/new_run.h"
#include "runtime/pc/runtime.h"
#include "runtime/screen/screen.h"

namespace wb::tables {

store::MemoryTable<TagRow> TAGTABLE;

namespace {

using frame::MOUSESTATE;

// The tagging order of the next tag. It only grows until the table is emptied, so that a record
// tagged after an untag still comes after every record tagged before it.
int32_t nextOrder = 0;

// The position (from 1) of the first row whose record number is not below recno.
size_t lowerBound(uint32_t recordNumber) {
  size_t lo = 1, hi = TAGTABLE.count() + 1;
  TagRow row;
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    TAGTABLE.get(mid, row);
    if (static_cast<uint32_t>(row.RECNO) < recordNumber) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

bool commandIs(std::string_view word) {
  std::string_view w(MOUSESTATE.COMMANDWORD.data(), MOUSESTATE.COMMANDWORD.size());
  while (!w.empty() && w.back() == ' ') w.remove_suffix(1);
  return w == word;
}

constexpr uint16_t kDownWord = pc::word::kDown;
constexpr uint16_t kCtrlF4Word = 0x6100;

constexpr screen::Box kNoticeBoxes[] = {
    {.row = 1, .col = 1, .rows = 8, .cols = 28, .frame = screen::kBlockFrame, .attr = 0x4F}};
constexpr screen::Text kNoticeTexts[] = {{3, 6, "One Moment Please"}, {5, 4, "Tagging Records"}};
const screen::ScreenDef kTaggingNotice{.rows = 8,
                                       .cols = 28,
                                       .at = screen::Position{10, 28},
                                       .attr = 0x4F,
                                       .boxes = kNoticeBoxes,
                                       .texts = kNoticeTexts};

void showCounter(screen::Screen& notice, uint32_t count) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%6u", count % 1000000u);
  pc::machine().display().write(notice.row() + 4, notice.col() + 19, digits, 0x70);
}

}  // namespace

bool isTagged(uint32_t recordNumber) {
  const size_t at = lowerBound(recordNumber);
  TagRow row;
  return TAGTABLE.get(at, row).ok() && static_cast<uint32_t>(row.RECNO) == recordNumber;
}

void toggleTag(uint32_t recordNumber) {
  if (recordNumber == 0) return;
  const size_t at = lowerBound(recordNumber);
  TagRow row;
  if (TAGTABLE.get(at, row).ok() && static_cast<uint32_t>(row.RECNO) == recordNumber) {
    TAGTABLE.remove(at);
    if (TAGTABLE.count() == 0) nextOrder = 0;
    return;
  }
  // Inserted at its place: the same order as adding it and sorting by record number.
  TAGTABLE.add(TagRow{static_cast<int32_t>(recordNumber), nextOrder++}, at);
}

void untagAll() {
  TAGTABLE.free();
  nextOrder = 0;
}

namespace {
[[maybe_unused]] const bool tagTableRegistered = pc::onNewRun(untagAll);
}  // namespace

void sortByRecordNumber() {
  TAGTABLE.sort(&TagRow::RECNO);
}

void sortByTaggingOrder() {
  TAGTABLE.sort(&TagRow::ORDER);
}

std::string MTAGGED(store::DataFile& file) {
  return isTagged(file.recordNumber()) ? std::string(1, kTagMark) : std::string();
}

int32_t MTAGKEY(store::DataFile& file, int32_t& handled) {
  if (MOUSESTATE.LASTKEY != 12) return 0;
  if (commandIs("CTRL_T")) {
    toggleTag(file.recordNumber());
    mouse::KEYSTUFF(kDownWord);
    handled = 1;
    MOUSESTATE.TABLEREDRAW = 1;
  } else if (commandIs("CTRL_F4")) {
    toggleTag(file.recordNumber());
    handled = 1;
    MOUSESTATE.TABLEREDRAW = 1;
  } else if (commandIs("CTRL_A")) {
    handled = 1;
    return 1;
  } else if (commandIs("CTRL_U")) {
    untagAll();
    handled = 1;
  }
  return 0;
}

void MTAGCHECK(int32_t& automatic, store::DataFile& file) {
  automatic = 0;
  if (TAGTABLE.count() == 0) {
    if (file.recordNumber() != 0) toggleTag(file.recordNumber());
    automatic = 1;
  } else {
    sortByTaggingOrder();
  }
}

void MTAGBUTTON(int column, int width, int firstRow, int rows, store::DataFile&) {
  const int row = MOUSESTATE.CLICKROW, col = MOUSESTATE.CLICKCOL;
  const bool inTagColumn = column != 0 && col >= column && col <= column + width - 1 &&
                           row >= firstRow && row <= firstRow + rows - 1;
  const uint8_t flags = pc::machine().peek(0x0417);
  const bool shift = (flags & (pc::flag::kRightShift | pc::flag::kLeftShift)) != 0;
  if (inTagColumn || shift) {
    mouse::CLEARDOUBLE();
    mouse::KEYSTUFF(kCtrlF4Word);
  }
}

bool tagAll(store::DataFile& file, store::Key key) {
  pc::Runtime& m = pc::runtime();
  screen::Screen notice(kTaggingNotice);
  notice.display();
  uint32_t counter = 0;
  showCounter(notice, counter);
  untagAll();
  file.set(key);
  // Rows are appended in key order and sorted once at the end: a million records take a
  // fraction of a second. The keyboard is looked at every few hundred records, which no one can
  // tell from every record, and the counter is drawn as often.
  constexpr uint32_t kLookEvery = 256;
  while (!file.eof()) {
    ++counter;
    if (counter % kLookEvery == 1) {
      showCounter(notice, counter);
      if (m.keyWaiting()) {
        m.ask();
        untagAll();
        return false;
      }
    }
    if (!file.next()) break;
    TAGTABLE.add(TagRow{static_cast<int32_t>(file.recordNumber()), nextOrder++});
  }
  showCounter(notice, counter);
  sortByRecordNumber();
  return true;
}

}  // namespace wb::tables
