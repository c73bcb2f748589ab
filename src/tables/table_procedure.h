// The accept cycle of a table screen, written once for every table. A table procedure opens its
// screen, makes a TableProcedure over it and runs it; the table's own requests come back
// through the virtual functions.
//
//   OPENSCREEN window(kLogScreen, style::kNoGhost, kLogGroup);
//   FlightLog log(window);            // : TableProcedure
//   log.run();                        // until the table is left
//
// The cycle: the scroll bar drawn with its thumb; ACTION as it was when the table opened; the
// alerted keys (add, change, delete, the scroll-bar arrows, copy, and the keys that move the bar
// for a table that follows its moves); one ACCEPT_TEST; then a released thumb pages to the record
// at its place, a click in the table area moves the bar, a named command goes to namedCommand(),
// field 1 builds the page, field 2 (the locator field) sends input on, and at the bar field an
// empty page offers EMPTYTABLE, the moving keys move the bar and the scrolling keys scroll. Other
// keys at the bar go to barKey().
#pragma once

#include <cstdint>

#include "frame/open_screen.h"
#include "mouse/click_group.h"
#include "tables/table.h"
#include "tables/table_def.h"

namespace wb::tables {

// What a key at a table's bar asks of the table's update form; every table reads the keys alike.
enum class Request { kNone, kAdd, kCopy, kChange, kDelete };
Request requestOf(int key);

class TableProcedure {
 public:
  TableProcedure(const TableDef& def, frame::OPENSCREEN& window);
  virtual ~TableProcedure() = default;
  TableProcedure(const TableProcedure&) = delete;
  TableProcedure& operator=(const TableProcedure&) = delete;

  // Runs the cycle until the table is left.
  void run();

  Table& table() { return table_; }
  screen::Screen& screen() { return window_->screen(); }
  frame::OPENSCREEN& window() { return *window_; }

  // The code of the click-group record that covers the table area: a double click there is
  // Enter.
  static constexpr uint8_t kTableAreaCode = mouse::code::kDoubleClick;

 protected:
  // A named command (LASTKEY 12). By default the global words, then a chirp.
  virtual void namedCommand();
  // Every key that ends an accept at the bar, before the engine or barKey() acts on it.
  virtual void keyAtBar(int key) { (void)key; }
  // A key at the bar that the engine does not take itself (Ins, Enter, Del, the add code ...).
  virtual void barKey(int key) { (void)key; }
  // A click on an entry of the table area, after the bar has moved to the clicked row.
  virtual void tableClick() {}
  // Whether the keys that move the bar within the page (Up, Down, Home, End) must come back to
  // the table too, which then moves the bar itself (asked before each accept).
  virtual bool followsBarMoves() const { return false; }
  // The bar has moved by a released thumb (every other move ends at the bar with its key).
  virtual void barMoved() {}
  // Whether Esc and cancel must not leave the table (set before each accept).
  virtual bool noEscape() const { return false; }

  // Around a named command that may act on the highlighted record: before it, the record under
  // the bar read (when the bar field is the current one); after it, the row or the page drawn
  // again as TABLEREDRAW asks (1: the highlighted row only).
  void readHighlightedForWord();
  void redrawAsAsked();

  // Leaves the table at the end of this pass.
  void leave() { leaving_ = true; }
  bool leaving() const { return leaving_; }
  // The value ACTION had when the table opened; a select-mode table has kSelect.
  mouse::Action openingAction() const { return openingAction_; }

 private:
  void start();
  // Whether input is about to reach the bar of an empty table that asks what to do.
  bool emptyAtBar();
  void atBar();
  // Moves the bar as the bar field would for a key it was not let to act on; false when the key
  // is not one that moves the bar within the page.
  bool moveWithinPage(int key);
  void scrollingKey(int key);

  frame::OPENSCREEN* window_;
  Table table_;
  mouse::Action openingAction_ = mouse::Action::kNone;
  int16_t jump_ = 0;
  bool leaving_ = false;
  bool noticeAside_ = false;  // a click outside the empty-table notice put it aside for a pass
};

}  // namespace wb::tables
