/*
 * Shows the CITIES file as a scrolling table of pairs in CITYINDX order, each row laid out by
 * pairRow, with CITYFORM as the form for one pair. CityTable adds a "Jump to" locator to
 * RecordList. Typeable keys at the bar go to LOCATOR, which seeks by CITYPAIR and refills the page
 * at the record found. The text typed so far is kept in jumpText between keys. Any other key, or
 * any bar move while text is shown, empties it. Named commands are offered to the global hot keys
 * first, then to MTMAINHOT2.
 */
#include "reference/city_pairs.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/open_screen.h"
#include "frame/screen_names.h"
#include "frame/words.h"
#include "mouse/window_style.h"
#include "reference/city_form.h"
#include "reference/list_look.h"
#include "runtime/pc/machine.h"
#include "runtime/screen/picture.h"
#include "store/cities.h"
#include "store/flights.h"
#include "tables/locator.h"
#include "tables/record_list.h"
#include "tables/record_values.h"
#include "tables/table_globals.h"

namespace wb::reference {
namespace {

using decl::CIT;
using decl::CITIES;
using namespace screen_names;
// All six buttons of the top line use this one kind.
constexpr uint8_t kPairsActionWord = mouse::kind::kWordButton;

// The bar covers rows 5 to 20 (16 rows) and columns 11 to 38 (28 wide).
constexpr int kPairsFirstRow = 5, kPairsRows = 16, kPairsBarCol = 11, kPairsBarWidth = 28;
// Counted from 1 in kTableFields: the bar is the third field and the jump text the fourth.
constexpr int kBarField = 3, kJumpField = 4;

// The "Jump to -" text, kept between calls like the locator's own string.
std::array<char, 6> jumpText = {' ', ' ', ' ', ' ', ' ', ' '};

constexpr Text kTableTexts[] = {
    {2, 2, " ", kBlackOnGrey, 48},     {2, 3, "Add", kBlackOnGrey},
    {2, 8, "Change", kBlackOnGrey},    {2, 16, "Delete", kBlackOnGrey},
    {2, 24, "Help", kBlackOnGrey},     {2, 30, "Place", kBlackOnGrey},
    {2, 37, "Exit", kBlackOnGrey},     {21, 2, "\xDB", kWhiteOnBlue, 49},
    {3, 3, "Jump to -", kWhiteOnBlue}, {4, 12, "From", kWhiteOnBlue},
    {4, 20, "To", kWhiteOnBlue},       {4, 26, "Miles", kWhiteOnBlue},
    {4, 34, "Airline", kWhiteOnBlue},
};
// The blue inside first: the frame drawn over it keeps its right column (column 50).
constexpr screen::Box kTableBoxes[] = {
    {.row = 3, .col = 2, .rows = 19, .cols = 49, .fill = kWhiteOnBlue},
    {.row = 1, .col = 1, .rows = 21, .cols = 50, .frame = kFullBlocks},
};

const screen::Field kTableFields[] = {
    screen::hidden(3, 2),
    screen::hidden(3, 12),
    tables::barField(kPairsFirstRow, kPairsBarCol, kPairsRows, kPairsBarWidth, kBlackOnGrey,
                     kWhiteOnBlue),
    // Shows the locator's text; input never reaches it (it lies beyond the bar).
    [] {
      // Sits at column 13, right after "Jump to -", six characters wide like CITYPAIR.
      screen::Field f = screen::entry(3, 13, "@s6", jumpText);
      f.attr = kWhiteOnBlue;
      return f;
    }(),
};

const screen::ScreenDef kTableScreen{.rows = 22,
                                     .cols = 51,
                                     .attr = kWhiteOnBrown,
                                     .help = "CITTABLE",
                                     .boxes = kTableBoxes,
                                     .texts = kTableTexts,
                                     .fields = kTableFields};

constexpr mouse::ClickRecord kTableGroup[] = {
    mouse::flatButton(2, 3, 3, kPairsActionWord),
    mouse::flatButton(2, 8, 6, kPairsActionWord),
    mouse::flatButton(2, 16, 6, kPairsActionWord),
    mouse::flatButton(2, 24, 4, kPairsActionWord),
    mouse::flatButton(2, 30, 5, kPairsActionWord),
    mouse::flatButton(2, 37, 4, kPairsActionWord),
    mouse::fieldArea(kPairsFirstRow, kPairsBarCol, kBarField, kPairsRows, kPairsBarWidth,
                     tables::TableProcedure::kTableAreaCode),
};

// Builds a 28-column blank row with From at column 1, To at 9, the miles right-aligned in seven
// columns from 15, and the airline at 25. The record is first copied into a typed local before its
// fields are read. The picture is parsed once, on the first call.
std::string pairRow(const void* record, uint32_t) {
  decl::CitiesRecord r;
  std::memcpy(&r, record, sizeof r);
  static const screen::Picture miles = *screen::Picture::parse("@n7");
  std::string row(kPairsBarWidth, ' ');
  row.replace(1, 3, r.FROM, 3);
  row.replace(9, 3, r.TOO, 3);
  row.replace(15, 7, screen::formatNumber(miles, static_cast<int32_t>(r.MILEAGE)));
  row.replace(25, 2, r.AIRLINE, 2);
  return row;
}

// Rows follow the CITYINDX key. The scroll bar sits one column left of its default place.
const tables::TableDef kPairsTable{.file = &CITIES,
                                   .buffer = &CIT,
                                   .key = decl::CIT_CITYINDX,
                                   .rows = kPairsRows,
                                   .barField = kBarField,
                                   .askWhenEmpty = true,
                                   .scrollBar = true,
                                   .scrollBarColOffset = -1,
                                   .shadowColumn = true,
                                   .scrollBarAttr = kWhiteOnBlue,
                                   .rowText = pairRow};

// Codes 32 to 254 and Backspace are the keys that edit the jump text; any other key ends it.
bool locatorKey(int k) {
  return (k >= 32 && k <= 254) || k == key::kBackspace;
}

class CityTable : public tables::RecordList {
 public:
  // jumpText lives at file scope, so each opening blanks it and sets LOCATORON to 0 to start a
  // fresh locator session.
  explicit CityTable(frame::OPENSCREEN& window) : RecordList(kPairsTable, window, CITYFORM) {
    jumpText.fill(' ');
    tables::LOCATORON = 0;
  }

 protected:
  // Any key but those that edit it empties the "Jump to" text, and so does any move of the bar:
  // while there is text, even a move within the page comes back here.
  void keyAtBar(int k) override {
    if (!locatorKey(k)) forgetJump();
  }
  // With no text typed, moves within the page are left to RecordList alone.
  bool followsBarMoves() const override { return typed_ != 0; }
  void barMoved() override { forgetJump(); }

  void barKey(int k) override {
    if (locatorKey(k)) {
      locate();
    } else {
      RecordList::barKey(k);
    }
  }

  // The highlighted record is read first, so the command acts on the pair under the bar.
  // MTMAINHOT2 is tried only when GLOBALHOT left handled at 0. The screen is then redrawn as asked
  // and selected again.
  void namedCommand() override {
    readHighlightedForWord();
    int32_t handled = 0;
    frame::GLOBALHOT(handled);
    if (handled == 0) frame::MTMAINHOT2();
    redrawAsAsked();
    screen().select();
  }

 private:
  // The locator builds on the key field's text, which its own reads replace with records: the
  // string it showed in "Jump to -" is what was typed, and is put back before each key.
  void locate() {
    // Six, the width of CITYPAIR and of jumpText.
    int maxLength = 6;
    uint32_t record = 0;
    // The first locator key of a session calls LOCATOR once with typed_ at 0 to start it.
    // LOCATORON then keeps later keys from starting it again.
    if (tables::LOCATORON == 0) {
      typed_ = 0;
      tables::LOCATOR(typed_, kJumpField, maxLength, kBarField, CITIES, decl::CIT_CITYINDX, record,
                      CIT.CITYPAIR);
      tables::LOCATORON = 1;
    }
    // The record is cleared so that no other field of the last record read lingers around the
    // restored key text.
    tables::clearRecord(decl::CITIES_DECL, &CIT);
    std::memcpy(CIT.CITYPAIR, jumpText.data(), jumpText.size());
    const int32_t moved = tables::LOCATOR(typed_, kJumpField, maxLength, kBarField, CITIES,
                                          decl::CIT_CITYINDX, record, CIT.CITYPAIR);
    // The typed text is read back from the jump field's screen cells: up to typed_ characters and
    // never more than six, with the rest left blank.
    jumpText.fill(' ');
    const screen::Position at = screen().place(kJumpField);
    const pc::Display& d = pc::machine().display();
    for (int k = 0; k < typed_ && k < static_cast<int>(jumpText.size()); ++k) {
      jumpText[static_cast<size_t>(k)] = static_cast<char>(d.cell(at.row, at.col + k).ch);
    }
    // Only a result of 1 moves the table. The page is cleared and refilled from the found record,
    // so the bar lands on it; other results leave the page as it was.
    if (moved == 1) {
      tables::Table& t = table();
      t.target = record;
      t.page().clear();
      t.fillFromPosition();
    }
  }

  // Returns at once when nothing was typed. Otherwise it resets the count and redisplays the
  // field, so the blanked text disappears from the screen.
  void forgetJump() {
    if (typed_ == 0) return;
    typed_ = 0;
    jumpText.fill(' ');
    screen().display(kJumpField);
  }

  int typed_ = 0;
};

}  // namespace

void ADDCITIES() {
  frame::OPENSCREEN window(kTableScreen, mouse::style::kShadowed, kTableGroup);
  CityTable table(window);
  table.run();
}

// Uses CIT as the table last left it; the unsigned mileage is cast to the flight's signed field.
void PLACEMILES() {
  decl::FLI.MILES = static_cast<int32_t>(CIT.MILEAGE);
}

const screen::ScreenDef& cityTableScreen() {
  return kTableScreen;
}
mouse::ClickGroup cityTableGroup() {
  return kTableGroup;
}
const tables::TableDef& cityTable() {
  return kPairsTable;
}

}  // namespace wb::reference
