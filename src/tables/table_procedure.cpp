/*
 * Runs the accept cycle of a table screen. Each pass draws the scroll bar, restores the opening
 * ACTION and alerts the table keys, then normally accepts once. The key that ended the accept is
 * routed by what happened: a released thumb, a click in the table area, a named command, or the
 * current field. At the bar field, atBar chooses between the empty-table notice, moves within the
 * page, the scrolling keys, a select-mode Enter that reads and leaves, and the subclass's barKey.
 * Table holds the page state; the page is cleared when the loop ends.
 */
#include "tables/table_procedure.h"

#include <algorithm>
#include <span>

#include "frame/accept_step.h"
#include "frame/globals.h"
#include "frame/screen_loop.h"
#include "frame/toggles.h"
#include "frame/words.h"
#include "runtime/pc/keys.h"
#include "tables/build_table.h"
#include "tables/empty_table.h"
#include "tables/table_globals.h"

namespace wb::tables {
namespace {

using frame::FORMACTION;
using frame::MOUSESTATE;
namespace key = pc::key;

// Add, change and delete requests, the scroll bar's arrows, and copy; then the keys that move
// the bar within the page, alerted only for a table that follows those moves.
constexpr frame::KeyRange kTableKeys[] = {{frame::code::kAdd, frame::code::kDelete},
                                          {key::kCtrlLeft, key::kCtrlRight},
                                          {key::kPadStar, key::kPadStar},
                                          {key::kHome, key::kUp},
                                          {key::kEnd, key::kDown}};
// These are the last two ranges of kTableKeys ({Home..Up} and {End..Down}). tableKeys drops them
// from the tail, so they must stay at the end of the array.
constexpr size_t kBarMoveRanges = 2;

std::span<const frame::KeyRange> tableKeys(bool withBarMoves) {
  const std::span<const frame::KeyRange> all(kTableKeys);
  // Without bar moves, only the first three ranges are alerted: requests, scroll-bar arrows and
  // copy.
  return withBarMoves ? all : all.first(all.size() - kBarMoveRanges);
}

}  // namespace

// This is a linear scan. A physical key and the frame's request code give the same request (Ins
// and kAdd both give kAdd), and any other key gives kNone.
Request requestOf(int k) {
  struct KeyRequest {
    int key;
    Request request;
  };
  static constexpr KeyRequest kRequests[] = {
      {key::kIns, Request::kAdd},          {frame::code::kAdd, Request::kAdd},
      {key::kPadStar, Request::kCopy},     {key::kEnter, Request::kChange},
      {key::kCtrlEnter, Request::kChange}, {frame::code::kChange, Request::kChange},
      {key::kDel, Request::kDelete},       {frame::code::kDelete, Request::kDelete},
  };
  for (const auto& r : kRequests) {
    if (r.key == k) return r.request;
  }
  return Request::kNone;
}

// ACTION is captured once here and put back before every pass. The thumb drawn on the first pass
// needs the bar placed and the count read first.
TableProcedure::TableProcedure(const TableDef& def, frame::OPENSCREEN& window)
    : window_(&window), table_(def, window.screen()), openingAction_(FORMACTION.ACTION) {
  table_.setHighlight(1);
  table_.placeScrollBar();
  table_.takeCount();
}

void TableProcedure::namedCommand() {
  frame::handleWord();
}

void TableProcedure::readHighlightedForWord() {
  screen::Screen& s = screen();
  // The record is read only when the bar field is current; otherwise the buffer is left untouched.
  if (s.field() == table_.def().barField) {
    s.update();
    table_.readHighlighted();
  }
}

void TableProcedure::redrawAsAsked() {
  // A value of 1 redraws only the highlighted row; any other value rebuilds the page from its
  // first entry.
  if (MOUSESTATE.TABLEREDRAW == 1) {
    table_.refreshRow();
  } else {
    table_.rebuildFromFirstEntry();
  }
}

void TableProcedure::run() {
  screen::Screen& s = screen();
  const int bar = table_.def().barField;
  while (!leaving_) {
    table_.computeThumb();
    table_.drawScrollBar();

    // Restored on each pass so that a change made during one pass (such as a select-mode Enter
    // setting kNone) does not carry into the next accept.
    FORMACTION.ACTION = openingAction_;
    frame::preparePass(*window_, {.alerts = tableKeys(followsBarMoves()),
                                  .noEscape = noEscape(),
                                  .refresh = frame::PassSetup::Refresh::kNever});
    const int current = s.field();
    if (current == 0 || current == 2) {
      frame::INITTOGGLE(window_->map());
      frame::HILIGHTMENU();
      s.update();
    }
    if (current > 1) MOUSESTATE.TABLEREDRAW = 0;

    // An empty table asks at once, without waiting for a key that would only bring the notice.
    if (emptyAtBar() && !noticeAside_) {
      atBar();
      if (!leaving_) s.select(bar);
      continue;
    }
    noticeAside_ = false;
    // A result of 1 ends the cycle, and the page is then cleared.
    if (frame::ACCEPT_TEST(s, jump_) == 1) break;
    table_.takeHighlightFromScreen();

    if (MOUSESTATE.HITKIND == mouse::kThumbReleased) {
      table_.targetFromThumb();
      // A target of 0 means no record was found at the thumb's place, so the page stays as it is;
      // barMoved is still called.
      if (table_.target != 0) table_.pageFromRecord();
      barMoved();
      s.select(bar);
      continue;
    }
    // Only a left press (or a double click) moves the bar: a right press over the table is the
    // cancel code and nothing more.
    const bool leftPress =
        MOUSESTATE.LASTKEY == frame::code::kFieldClick || MOUSESTATE.LASTKEY == key::kEnter;
    if (MOUSESTATE.HITCODE == kTableAreaCode && leftPress) {
      const int first = s.place(bar).row;
      const int rows = table_.def().rows;
      // For example, with the bar field's first row 5, CLICKROW 8 and 21 rows: (3*21)/21+1 = 4.
      // With only 2 entries, the clamp stops the bar on row 2 and no tableClick follows.
      const int row = (MOUSESTATE.CLICKROW - first) * rows / rows + 1;
      table_.setHighlight(std::clamp(row, 1, std::max(table_.page().count(), 1)));
      // Below the last entry the bar stops on that entry, but the click is not on it.
      if (row <= table_.page().count()) tableClick();
    }
    // A named command skips the field routing for this pass.
    if (MOUSESTATE.LASTKEY == frame::code::kWord) {
      namedCommand();
      continue;
    }
    const int field = s.field();
    if (field == 1) {
      start();
    } else if (field == 2) {
      // Esc in the locator field goes back to the start field; any other key goes on to the bar.
      s.select(MOUSESTATE.LASTKEY == key::kEsc ? 1 : bar);
      LOCATORON = 1;
    } else if (field == bar) {
      atBar();
      // The bar field is selected again unless the table is leaving or the next field lies before
      // the bar.
      if (!leaving_ && s.nextField() >= bar) s.select(bar);
    }
  }
  table_.page().clear();
}

void TableProcedure::start() {
  uint32_t recordNumber = 0;
  // BUILDTABLE's answer picks the page: one built around the returned record, the last page with
  // the bar on its last entry, or otherwise the first page.
  switch (BUILDTABLE(recordNumber, *table_.def().file, table_.def().key, table_.started)) {
    case kStartAtRecord:
      table_.target = recordNumber;
      table_.pageFromRecord();
      break;
    case kStartAtLastPage:
      table_.lastPage(true);
      break;
    default:
      table_.firstPage();
      break;
  }
}

bool TableProcedure::emptyAtBar() {
  return table_.page().empty() && table_.def().askWhenEmpty &&
         screen().nextField() == table_.def().barField;
}

void TableProcedure::atBar() {
  // An add asked for at an empty table (the notice put aside) needs no notice.
  const bool addAsked = requestOf(MOUSESTATE.LASTKEY) == Request::kAdd;
  if (table_.page().empty() && !addAsked) {
    if (!table_.def().askWhenEmpty) {
      // A table that does not ask turns the key into the add code. It then passes through keyAtBar
      // and reaches barKey as an add.
      MOUSESTATE.LASTKEY = frame::code::kAdd;
    } else {
      switch (EMPTYTABLE(screen(), window_->map())) {
        case kEmptyWord:
          namedCommand();
          return;
        case kEmptyLeave:
          leave();
          return;
        case kEmptyAside:
          noticeAside_ = true;
          return;
        // Any other answer falls through to the key handling with LASTKEY as it stands.
        default:
          break;
      }
    }
  }
  const int k = MOUSESTATE.LASTKEY;
  keyAtBar(k);
  // Up and Down move the bar within the page first; they scroll only when the bar is already at
  // the first row or the last entry.
  if (moveWithinPage(k)) return;
  switch (k) {
    case key::kDown:
    case key::kCtrlLeft:
    case key::kUp:
    case key::kCtrlRight:
    case key::kPgDn:
    case key::kPgUp:
    case key::kCtrlPgDn:
    case key::kCtrlPgUp:
      scrollingKey(k);
      return;
    default:
      break;
  }
  // In select mode, Enter reads the highlighted record, clears ACTION and leaves the table.
  if (openingAction_ == mouse::Action::kSelect && k == key::kEnter) {
    table_.readHighlighted();
    FORMACTION.ACTION = mouse::Action::kNone;
    leave();
    return;
  }
  barKey(k);
}

bool TableProcedure::moveWithinPage(int k) {
  const int row = table_.highlight();
  // At least 1, so End on an empty page puts the bar on row 1.
  const int last = std::max(table_.page().count(), 1);
  int to = 0;
  switch (k) {
    case key::kHome:
      to = 1;
      break;
    case key::kEnd:
      to = last;
      break;
    case key::kUp:  // on the first row the key scrolls
      to = row > 1 ? row - 1 : 0;
      break;
    case key::kDown:  // on the last entry the key scrolls
      to = row < last ? row + 1 : 0;
      break;
    default:
      break;
  }
  // A target of 0 means an edge: for example, Down on row 21 of a full 21-entry page returns false
  // and the key scrolls.
  if (to == 0) return false;
  table_.setHighlight(to);
  return true;
}

void TableProcedure::scrollingKey(int k) {
  switch (k) {
    case key::kDown:
    case key::kCtrlLeft:  // the scroll bar's down arrow
      table_.lineDown();
      break;
    case key::kUp:
    case key::kCtrlRight:  // the scroll bar's up arrow
      table_.lineUp();
      break;
    case key::kPgDn:
      table_.pageDown();
      break;
    case key::kPgUp:
      table_.pageUp();
      break;
    case key::kCtrlPgDn:
      // Ctrl-PgDn puts the bar on the last entry, not on the first row of the last page.
      table_.lastPage(true);
      break;
    case key::kCtrlPgUp:
      table_.firstPage();
      break;
    default:
      break;
  }
}

}  // namespace wb::tables
