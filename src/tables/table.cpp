/*
 * Keeps a table's page of records in step with its file and its bar field on screen. Reads move
 * the file along the key, and each record read is copied into the page with its number. showPage
 * draws the page, moves the highlight to the target record if it is shown, and then blanks the
 * buffer. found and lastDropped_ report the last one-line read to the scrolling code. The scroll
 * bar's thumb comes from the highlighted record's key position over recordCount, and
 * targetFromThumb maps a thumb place back to a target record.
 */
#include "tables/table.h"

#include <algorithm>
#include <cstring>

#include "frame/globals.h"
#include "mouse/mouse_kit.h"
#include "runtime/pc/keys.h"
#include "runtime/screen/services.h"
#include "tables/record_values.h"

namespace wb::tables {

namespace key = pc::key;

// The page holds as many entries as the table has rows.
Table::Table(const TableDef& def, screen::Screen& screen)
    : def_(&def), screen_(&screen), page_(def.rows) {}

Table::~Table() {
  mouse::forgetScrollBar(bar);
}

void Table::setHighlight(int row) {
  // Clamped to the table's rows, not the page's entries, so on a short page the highlight can sit
  // on an empty row.
  highlight_ = std::clamp(row, 1, def_->rows);
  screen_->setChoice(def_->barField, highlight_);
}

void Table::takeHighlightFromScreen() {
  highlight_ = std::clamp(screen_->choice(def_->barField), 1, def_->rows);
}

// Null when the highlight is on a row past the page's entries.
const PageEntry* Table::highlighted() const {
  if (highlight_ < 1 || highlight_ > page_.count()) return nullptr;
  return &page_.entry(highlight_);
}

bool Table::readHighlighted() {
  const PageEntry* e = highlighted();
  if (!e) return false;
  // The read leaves the record in the buffer. On failure the buffer is blanked so that no earlier
  // values linger.
  if (def_->file->get(e->recordNumber)) return true;
  clearBuffer();
  return false;
}

void Table::clearBuffer() {
  clearRecord(def_->file->declaration(), def_->buffer);
}

void Table::restoreKeyValue(const PageEntry& e) {
  // The whole record as it was read: its key value, whatever the key's components.
  std::memcpy(def_->buffer, e.record.data(), e.record.size());
}

void Table::syncRowCount() {
  screen_->setRowCount(def_->barField, page_.count());
}

// Must follow a read directly: it pairs the buffer with the file's current record number.
PageEntry Table::fillEntry() const {
  const auto* bytes = static_cast<const uint8_t*>(def_->buffer);
  const size_t length = def_->file->declaration().recordLength;
  return PageEntry{def_->file->recordNumber(), std::vector<uint8_t>(bytes, bytes + length)};
}

void Table::showRow(int row, const PageEntry& entry) {
  screen_->showRow(def_->barField, row, def_->rowText(entry.record.data(), entry.recordNumber));
}

void Table::nextLine() {
  found = false;
  lastDropped_ = false;
  // found and lastDropped_ are reset first, so a failed read reports neither.
  if (!def_->file->next()) return;
  found = true;
  lastDropped_ = page_.append(fillEntry());
}

void Table::previousLine() {
  found = false;
  lastDropped_ = false;
  if (!def_->file->previous()) return;
  found = true;
  lastDropped_ = page_.prepend(fillEntry());
}

void Table::afterLast() {
  if (page_.empty()) return;
  const PageEntry& e = page_.last();
  restoreKeyValue(e);
  // Just past the entry (its key value, the record number after it): the next forward read
  // returns the record after it, even when that record has changed or gone since.
  def_->file->setAt(def_->key, e.recordNumber + 1);
}

void Table::beforeFirst() {
  if (page_.empty()) return;
  const PageEntry& e = page_.first();
  restoreKeyValue(e);
  // Positions at the first entry itself, so the next backward read returns the record before it.
  def_->file->setAt(def_->key, e.recordNumber);
}

void Table::fillFromPosition() {
  const bool wasEmpty = page_.empty();
  for (int n = 0; n < def_->rows; ++n) {
    nextLine();
    if (!found) {
      // A page that started empty and found nothing lies past the last record, so the last page is
      // shown instead of an empty one.
      if (wasEmpty) {
        lastPage();
        return;
      }
      // On pageDown the page is already full, so each append drops its first entry. If the end of
      // the file comes after k reads, the page has moved down by k rows.
      break;
    }
  }
  showPage();
}

void Table::emptyPage() {
  page_.clear();
  screen_->clearRows(def_->barField);
  syncRowCount();
}

void Table::firstPage() {
  emptyPage();
  // The cleared buffer holds the lowest key values, so forward reads begin at the start of the
  // key.
  clearBuffer();
  def_->file->set(def_->key);
  for (int n = 0; n < def_->rows; ++n) {
    nextLine();
    if (!found) break;
  }
  highlight_ = 1;
  showPage();
}

void Table::lastPage(bool lastRow) {
  emptyPage();
  // Highest values and the largest record number place the position after every record. Backward
  // reads then fill the page from its last row up.
  highestValues(def_->file->declaration(), def_->buffer);
  def_->file->setAt(def_->key, UINT32_MAX);
  // Restored when lastRow is false, so the highlight keeps its row.
  const int remembered = highlight_;
  for (int row = def_->rows; row >= 1; --row) {
    previousLine();
    if (!found) break;
  }
  // Example: with 10 rows and 3 records the page holds 3 entries and lastRow puts the highlight on
  // row 3. The highlight is at least 1, even for an empty file.
  highlight_ = lastRow ? std::max(page_.count(), 1) : remembered;
  showPage();
}

void Table::pageFromRecord() {
  store::DataFile& file = *def_->file;
  if (target == 0) {
    // The first record at or after the key value in the buffer; the fill starts with it.
    file.setAt(def_->key);
    if (file.next()) {
      target = file.recordNumber();
      // Set back just before target, so the fill's first read returns it.
      file.setAt(def_->key, target);
    }
  } else {
    file.setAt(def_->key, target);
  }
  page_.clear();
  fillFromPosition();
}

void Table::showPage() {
  int row = highlight_;
  for (int n = 1; n <= def_->rows; ++n) {
    if (n <= page_.count()) {
      showRow(n, page_.entry(n));
      // The target's row takes the highlight; if target is not on the page, the highlight stays
      // where it was.
      if (target != 0 && page_.entry(n).recordNumber == target) row = n;
    } else {
      screen_->showRow(def_->barField, n, {});
    }
  }
  syncRowCount();
  setHighlight(row);
  // The target is used for one drawing only. The buffer is blanked afterwards, so the last record
  // read does not stay in it.
  target = 0;
  clearBuffer();
}

void Table::refreshRow() {
  // Redraws the highlighted row from the buffer as it is now, without reading the file.
  if (!highlighted()) return;
  screen_->showRow(def_->barField, highlight_,
                   def_->rowText(def_->buffer, def_->file->recordNumber()));
}

void Table::rebuildFromFirstEntry() {
  if (page_.empty()) {
    firstPage();
    return;
  }
  // The fill starts again at the page's first entry, so the page keeps its top record and picks up
  // any changes below it.
  beforeFirst();
  page_.clear();
  fillFromPosition();
}

void Table::lineDown() {
  int h = highlight_;
  highlight_ = def_->rows;
  afterLast();
  nextLine();
  if (found && !lastDropped_) {
    // A page short of R entries takes the new one on its first free row; nothing scrolls.
    showRow(page_.count(), page_.last());
    syncRowCount();
    setHighlight(h);
    return;
  }
  // A full page has dropped its first entry, so the rows scroll and the new last entry is drawn on
  // the bottom row. At the end of the file nothing was read and TABLESCROLL only adjusts h.
  if (TABLESCROLL(*screen_, def_->barField, 1, page_, h, def_->rows, found, page_.count()) == 1) {
    showRow(def_->rows, page_.last());
  }
  syncRowCount();
  setHighlight(h);
}

void Table::lineUp() {
  int h = highlight_;
  highlight_ = 1;
  beforeFirst();
  previousLine();
  // On a full page, prepend drops the last entry. The rows scroll and the new first entry is drawn
  // on row 1.
  if (TABLESCROLL(*screen_, def_->barField, -1, page_, h, def_->rows, found, 1) == 1) {
    showRow(1, page_.first());
  }
  syncRowCount();
  setHighlight(h);
}

void Table::pageDown() {
  afterLast();
  fillFromPosition();
}

void Table::pageUp() {
  beforeFirst();
  // Prepends up to one page of records before the first entry, each one dropping the last entry
  // once the page is full. Near the start of the file, the page moves up only as far as records
  // remain.
  for (int n = 0; n < def_->rows; ++n) {
    previousLine();
    if (!found) break;
  }
  showPage();
}

void Table::takeCount() {
  recordCount = def_->file->count(def_->key);
}

void Table::placeScrollBar() {
  if (!def_->scrollBar) {
    bar = {};
    return;
  }
  const screen::Position first = screen_->place(def_->barField);
  // Example: first table row 5 and 10 rows give top 4, bottom 13 and length 7, the cells between
  // the two end cells. The thumb starts in the first cell.
  const int top = first.row - 1;
  const int bottom = first.row + def_->rows - 2;
  // Counted in from the screen's right side, one column further left when there is a shadow
  // column, then shifted by the table's offset.
  int col = screen_->col() + screen_->cols() - 2;
  if (def_->shadowColumn) --col;
  col += def_->scrollBarColOffset;
  bar.top = static_cast<uint8_t>(top);
  bar.bottom = static_cast<uint8_t>(bottom);
  bar.col = static_cast<uint8_t>(col);
  bar.length = static_cast<uint8_t>(bottom - top - 2);
  bar.thumb = static_cast<uint8_t>(top + 1);
  bar.attr = def_->scrollBarAttr;
}

void Table::computeThumb() {
  // A column of 0 means the table has no scroll bar.
  if (bar.col == 0) return;
  store::DataFile& file = *def_->file;
  // Reading the highlighted record disturbs the buffer, so the record held before is read back at
  // the end.
  const uint32_t remembered = file.recordNumber();
  uint64_t place = 0;
  if (const PageEntry* e = highlighted(); e && file.get(e->recordNumber)) {
    place = file.position(def_->key);
  }
  int offset = 0;
  if (recordCount > 0) {
    // Rounds place times length over the count to the nearest cell. Example: place 50, length 7,
    // count 100 gives (700 + 100) / 200 = 4, for an exact 3.5.
    offset = static_cast<int>((place * bar.length * 2 + recordCount) / (2 * uint64_t(recordCount)));
  }
  bar.thumb = static_cast<uint8_t>(bar.top + 1 + std::clamp(offset, 0, int(bar.length)));
  // A zero number means no record was in the buffer. Otherwise that record is read back, and the
  // buffer is blanked if it can no longer be read.
  if (remembered != 0 && !file.get(remembered)) clearBuffer();
}

void Table::drawScrollBar() {
  if (bar.col == 0) return;
  mouse::SCROLLBAR(bar);
}

void Table::targetFromThumb() {
  if (bar.col == 0 || bar.length == 0) return;
  const int cell = std::clamp(int(bar.thumb) - int(bar.top) - 1, 0, int(bar.length));
  const uint32_t count = def_->file->count(def_->key);
  if (count == 0) return;
  // Example: cell 3, count 100, length 7 gives place 42. The clamp keeps cell 0 at the first
  // position and never goes past the count.
  uint64_t place = uint64_t(cell) * count / bar.length;
  place = std::clamp<uint64_t>(place, 1, count);
  // When the read fails, target keeps its earlier value.
  if (def_->file->getAtPosition(def_->key, static_cast<uint32_t>(place))) {
    target = def_->file->recordNumber();
  }
}

// When a record was read, scrolls the bar field's rows by count and answers 1, so the caller draws
// the freed row. Otherwise it answers 0: Ctrl-Right moves the highlight up a row and Ctrl-Left
// down a row within the filled rows, with a beep when it cannot move.
int TABLESCROLL(screen::Screen& screen, int barField, int count, const Page& page, int& highlight,
                int pageSize, bool found, int entryNumber) {
  (void)entryNumber;  // the caller draws the entry on the freed row
  if (found) {
    screen.scrollRows(barField, count);
    return 1;
  }
  const int lastKey = frame::MOUSESTATE.LASTKEY;
  // The highlight's lowest row is the last filled one, but never below row 1 or beyond the page
  // size.
  const int lastRow = std::min(pageSize, std::max(page.count(), 1));
  if (lastKey == key::kCtrlRight && highlight > 1) {
    --highlight;
  } else if (lastKey == key::kCtrlLeft && highlight < lastRow) {
    ++highlight;
  } else if (lastKey == key::kCtrlRight || lastKey == key::kCtrlLeft) {
    screen::beep();
  }
  return 0;
}

}  // namespace wb::tables
