// The run-time state of one scrolling table and the operations every table performs on its
// page: fill, scroll, page and redraw. The table shows its page in the repeat (bar) field of its
// screen; the bar's row is the highlight row.
//
// Positioning uses the key's order statistics (setAt with a record number, position,
// getAtPosition), so paging, the scroll bar and a jump to a relative position cost the same on
// a log of ten records and of a million.
#pragma once

#include <cstdint>

#include "mouse/scroll_bar.h"
#include "runtime/screen/screen.h"
#include "tables/page.h"
#include "tables/table_def.h"

namespace wb::tables {

class Table {
 public:
  Table(const TableDef& def, screen::Screen& screen);
  // Takes the scroll bar back from the kit, which may hold it as its current one.
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  const TableDef& def() const { return *def_; }
  screen::Screen& screen() { return *screen_; }
  Page& page() { return page_; }
  const Page& page() const { return page_; }

  // The highlight row (1..R), kept in step with the bar field's row.
  int highlight() const { return highlight_; }
  void setHighlight(int row);
  // Takes the bar's row after an accept moved it.
  void takeHighlightFromScreen();
  // The entry on the highlight row; nullptr when the row holds none.
  const PageEntry* highlighted() const;
  // Reads the highlighted entry's record into the buffer; false when there is none or it is gone.
  bool readHighlighted();

  uint32_t target = 0;  // record the next fill highlights (0: none)
  bool found = false;   // the last single-record read found one
  bool started = false;
  uint32_t recordCount = 0;  // entries in the key, as the scroll bar counts them

  // The operations on the page.
  PageEntry fillEntry() const;
  void showRow(int row, const PageEntry& entry);
  void nextLine();
  void previousLine();
  void afterLast();
  void beforeFirst();
  void fillFromPosition();
  void firstPage();
  // lastRow: the bar on the last entry (Ctrl-PgDn, a start at the last page).
  void lastPage(bool lastRow = false);
  void pageFromRecord();
  void showPage();
  void refreshRow();
  // Rebuilds the page from its first entry's record (the redraw after a change or delete).
  void rebuildFromFirstEntry();

  // The scrolling keys.
  void lineDown();
  void lineUp();
  void pageDown();
  void pageUp();

  // The record count of the key, read again.
  void takeCount();

  // The scroll bar: its geometry from the screen, the thumb from the highlighted record's place
  // in the key, and the record at the place of a released thumb.
  mouse::ScrollBarDef bar{};
  void placeScrollBar();
  void computeThumb();
  void drawScrollBar();
  // Sets the target to the record at the released thumb's relative position.
  void targetFromThumb();

  // Empties the page and blanks the area.
  void emptyPage();

 private:
  void clearBuffer();
  void restoreKeyValue(const PageEntry& e);
  void syncRowCount();

  const TableDef* def_;
  screen::Screen* screen_;
  Page page_;
  int highlight_ = 1;
  bool lastDropped_ = false;  // the last next/previous line pushed an entry off the page
};

// TABLESCROLL: with found, scrolls the table area by count rows (positive: up) and answers 1.
// Without: the scroll-bar arrows (LASTKEY 285 down, 286 up) move the bar a row within the
// entries, or beep when it cannot move; plain Up and Down do nothing. Answers 0.
int TABLESCROLL(screen::Screen& screen, int barField, int count, const Page& page, int& highlight,
                int pageSize, bool found, int entryNumber);

}  // namespace wb::tables
