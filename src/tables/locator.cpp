#include "tables/locator.h"

#include <string>

#include "frame/globals.h"
#include "runtime/pc/keys.h"
#include "runtime/pc/machine.h"
#include "runtime/pc/runtime.h"
#include "runtime/screen/screen.h"
#include "runtime/screen/services.h"
#include "tables/table_globals.h"

namespace wb::tables {
namespace {

namespace key = pc::key;

// The string typed so far; it lives from one call to the next.
std::string locatorString;

bool printable(int k) {
  return k >= 32 && k <= 254;
}

// Hundredths of a second counted from day 0, so that a wait goes on over midnight.
int64_t hundredthsNow() {
  const pc::Clock& c = pc::machine().clock();
  return int64_t(c.today()) * 8'640'000 + c.clock();
}

// Waits up to a quarter of a second for another key; its code (not yet read), or 0.
int keyWithinAQuarterSecond() {
  pc::Runtime& m = pc::runtime();
  const int64_t deadline = hundredthsNow() + 25;
  for (;;) {
    if (const int k = m.peekKey()) return k;
    if (hundredthsNow() >= deadline) return 0;
    m.waitTick();
  }
}

}  // namespace

int32_t LOCATOR(int& typedCount, int displayField, int& maxLength, int barField,
                store::DataFile& file, store::Key key, uint32_t& recordNumber,
                screen::Var keyField) {
  screen::Screen* s = screen::currentScreen();
  if (!s) return 0;
  pc::Runtime& m = pc::runtime();
  const screen::Position at = s->place(displayField);
  const int displayWidth = std::max(1, static_cast<int>(s->contents(displayField).size()));

  if (LOCATORON == 0) {
    locatorString.clear();
    typedCount = 0;
    maxLength = static_cast<int>(keyField.text().size());
    const int next = s->nextField();
    if (next >= 1 && next <= barField - 2) {
      screen::cursorOff();
    } else {
      screen::cursorAt(at.row, at.col);
    }
    return 0;
  }

  int k = frame::MOUSESTATE.LASTKEY;
  for (;;) {
    const std::string current = keyField.text();
    if (printable(k)) {
      if (typedCount < displayWidth) {
        locatorString = current.substr(0, static_cast<size_t>(typedCount)) + char(k);
        ++typedCount;
      }
    } else if (k == key::kBackspace) {
      if (typedCount > 0) --typedCount;
      locatorString = current.substr(0, static_cast<size_t>(typedCount));
    } else {
      locatorString.clear();
      typedCount = 0;
    }
    screen::cursorAt(at.row, at.col + typedCount);
    keyField.setText(locatorString);
    if (typedCount == 0) return 0;
    const int next = keyWithinAQuarterSecond();
    if (!printable(next) && next != key::kBackspace) break;
    k = m.ask();
  }

  s->show(at.row - s->row() + 1, at.col - s->col() + 1,
          std::string(static_cast<size_t>(displayWidth), ' '));
  s->show(at.row - s->row() + 1, at.col - s->col() + 1,
          locatorString == "0" ? std::string() : locatorString);
  file.setAt(key);
  // Past the last value: a failed read leaves the position at the end, so the record read
  // backward is the last one.
  if (!file.next() && !file.previous()) return 0;
  recordNumber = file.recordNumber();
  // Five records back: the fill then starts there, so the found record is drawn a few rows
  // below the top of the page with the records before it above it.
  // Nearer the start a failed read leaves the position at the start.
  int back = 0;
  while (back < 5 && file.previous()) ++back;
  if (back == 5) file.setAt(key, file.recordNumber());
  return 1;
}

}  // namespace wb::tables
