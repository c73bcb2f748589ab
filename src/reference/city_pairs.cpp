#include "reference/city_pairs.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/accept_step.h"
#include "frame/globals.h"
#include "frame/open_screen.h"
#include "frame/words.h"
#include "mouse/form_globals.h"
#include "mouse/mouse_state.h"
#include "mouse/window_style.h"
#include "reference/after_form.h"
#include "reference/record_form.h"
#include "runtime/pc/attributes.h"
#include "runtime/pc/keys.h"
#include "runtime/pc/machine.h"
#include "runtime/screen/picture.h"
#include "runtime/store/fields.h"
#include "store/cities.h"
#include "store/flights.h"
#include "tables/locator.h"
#include "tables/record_values.h"
#include "tables/table_globals.h"
#include "tables/table_procedure.h"

namespace wb::reference {
namespace {

using decl::CIT;
using decl::CITIES;
using frame::FORMACTION;
using frame::MOUSESTATE;
using screen::Text;
namespace key = pc::key;
namespace code = frame::code;

using namespace pc::attr;
constexpr uint8_t kActionWord = 0x63;
constexpr int kWindowStyle = mouse::style::kShadowColumn | mouse::style::kShadowRow;
constexpr screen::FrameChars kFullBlocks{0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB};

// ---- The table ----

constexpr int kFirstRow = 5, kRows = 16, kBarCol = 11, kBarWidth = 28;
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
constexpr screen::Box kTableBoxes[] = {
    {.row = 1, .col = 1, .rows = 21, .cols = 50, .frame = kFullBlocks},
    {.row = 3, .col = 2, .rows = 19, .cols = 49, .fill = kWhiteOnBlue},
    {.row = 3, .col = 50, .rows = 18, .cols = 1, .frame = kFullBlocks, .attr = kWhiteOnBlue},
};

const screen::Field kTableFields[] = {
    screen::hidden(3, 2),
    screen::hidden(3, 12),
    tables::barField(kFirstRow, kBarCol, kRows, kBarWidth, kBlackOnGrey, kWhiteOnBlue),
    // Shows the locator's text; input never reaches it (it lies beyond the bar).
    [] {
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
    mouse::flatButton(2, 3, 3, kActionWord),
    mouse::flatButton(2, 8, 6, kActionWord),
    mouse::flatButton(2, 16, 6, kActionWord),
    mouse::flatButton(2, 24, 4, kActionWord),
    mouse::flatButton(2, 30, 5, kActionWord),
    mouse::flatButton(2, 37, 4, kActionWord),
    mouse::fieldArea(kFirstRow, kBarCol, kBarField, kRows, kBarWidth, mouse::code::kDoubleClick),
};

std::string pairRow(const void* record, uint32_t) {
  decl::CitiesRecord r;
  std::memcpy(&r, record, sizeof r);
  static const screen::Picture miles = *screen::Picture::parse("@n7");
  std::string row(kBarWidth, ' ');
  row.replace(1, 3, r.FROM, 3);
  row.replace(9, 3, r.TOO, 3);
  row.replace(15, 7, screen::formatNumber(miles, static_cast<int32_t>(r.MILEAGE)));
  row.replace(25, 2, r.AIRLINE, 2);
  return row;
}

const tables::TableDef kTable{.file = &CITIES,
                              .buffer = &CIT,
                              .key = decl::CIT_CITYINDX,
                              .rows = kRows,
                              .barField = kBarField,
                              .askWhenEmpty = true,
                              .scrollBar = true,
                              .scrollBarColOffset = -1,
                              .shadowColumn = true,
                              .scrollBarAttr = kWhiteOnBlue,
                              .rowText = pairRow};

bool locatorKey(int k) {
  return (k >= 32 && k <= 254) || k == key::kBackspace;
}

class CityTable : public tables::TableProcedure {
 public:
  explicit CityTable(frame::OPENSCREEN& window) : TableProcedure(kTable, window) {
    jumpText.fill(' ');
    tables::LOCATORON = 0;
  }

 protected:
  void barKey(int k) override {
    if (locatorKey(k)) {
      locate();
      return;
    }
    switch (tables::requestOf(k)) {
      case tables::Request::kAdd:
        tables::clearRecord(decl::CITIES_DECL, &CIT);
        form(1, 0);
        break;
      case tables::Request::kCopy:
        if (table().readHighlighted()) form(1, 0);
        break;
      case tables::Request::kChange:
        if (table().readHighlighted()) form(2, CITIES.recordNumber());
        break;
      case tables::Request::kDelete:
        if (table().readHighlighted()) form(3, CITIES.recordNumber());
        break;
      case tables::Request::kNone:
        break;
    }
  }

  void namedCommand() override {
    screen::Screen& s = screen();
    if (s.field() == kBarField) {
      s.update();
      table().readHighlighted();
    }
    int32_t handled = 0;
    frame::GLOBALHOT(handled);
    if (handled == 0) frame::MTMAINHOT2();
    if (MOUSESTATE.TABLEREDRAW == 1) {
      table().refreshRow();
    } else {
      table().rebuildFromFirstEntry();
    }
    s.select();
  }

 private:
  void form(int action, uint32_t highlighted) {
    FORMACTION.ACTION = static_cast<int16_t>(action);
    CITYFORM();
    pageAfterForm(table(), action, highlighted);
  }

  // The locator builds on the key field's text, which its own reads replace with records: the
  // string it showed in "Jump to -" is what was typed, and is put back before each key.
  void locate() {
    int maxLength = 6;
    uint32_t record = 0;
    if (tables::LOCATORON == 0) {
      typed_ = 0;
      tables::LOCATOR(typed_, kJumpField, maxLength, kBarField, CITIES, decl::CIT_CITYINDX, record,
                      CIT.CITYPAIR);
      tables::LOCATORON = 1;
    }
    tables::clearRecord(decl::CITIES_DECL, &CIT);
    std::memcpy(CIT.CITYPAIR, jumpText.data(), jumpText.size());
    const int32_t moved = tables::LOCATOR(typed_, kJumpField, maxLength, kBarField, CITIES,
                                          decl::CIT_CITYINDX, record, CIT.CITYPAIR);
    jumpText.fill(' ');
    const screen::Position at = screen().place(kJumpField);
    const pc::Display& d = pc::machine().display();
    for (int k = 0; k < typed_ && k < static_cast<int>(jumpText.size()); ++k) {
      jumpText[static_cast<size_t>(k)] = static_cast<char>(d.cell(at.row, at.col + k).ch);
    }
    if (moved == 1) {
      tables::Table& t = table();
      t.target = record;
      t.page().clear();
      t.fillFromPosition();
    }
  }

  int typed_ = 0;
};

// ---- The form ----

constexpr int kFromField = 2, kToField = 3, kMileageField = 4, kAirlineField = 5;
constexpr int kWriteField = 6, kConfirmField = 7;

// The mileage as the form edits it (CIT.MILEAGE is stored as four bytes).
int32_t mileage = 0;
// Kept while the reverse pair is stored.
int32_t holdMileage = 0;
std::array<char, 3> holdTo{}, holdFrom{};

constexpr Text kFormTexts[] = {
    {4, 10, "From"},      {4, 28, "To"},       {6, 5, "Mileage"},    {6, 29, "Airline"},
    {8, 14, "City Pair"}, {10, 5, "  Help  "}, {10, 18, "   Ok   "}, {10, 31, " Cancel "},
};
constexpr screen::Box kFormBoxes[] = {{.row = 1,
                                       .col = 1,
                                       .rows = 12,
                                       .cols = 42,
                                       .frame = screen::kBlockFrame,
                                       .attr = kWhiteOnBlue,
                                       .fill = kWhiteOnBlue}};
const screen::Show kFormShows[] = {{3, 7, "@s30", frame::FORMMSG, kWhiteOnBlue},
                                   {8, 24, "@s6", CIT.CITYPAIR, kWhiteOnBlue}};
const screen::Field kFormFields[] = {
    screen::hidden(8, 30),
    [] {
      screen::Field f = screen::entry(4, 15, "@u3", CIT.FROM);
      f.attr = kWhiteOnBlue;
      return f;
    }(),
    [] {
      screen::Field f = screen::entry(4, 31, "@u3", CIT.TOO);
      f.attr = kWhiteOnBlue;
      return f;
    }(),
    [] {
      screen::Field f = screen::entry(6, 13, "@n7", mileage);
      f.attr = kWhiteOnBlue;
      return f;
    }(),
    [] {
      screen::Field f = screen::entry(6, 37, "@u2", CIT.AIRLINE);
      f.attr = kWhiteOnBlue;
      return f;
    }(),
    screen::hidden(6, 39),
    screen::pause(6, 39),
};
const screen::ScreenDef kFormScreen{.rows = 13,
                                    .cols = 43,
                                    .attr = kWhiteOnBrown,
                                    .help = "CITYFORM",
                                    .boxes = kFormBoxes,
                                    .texts = kFormTexts,
                                    .shows = kFormShows,
                                    .fields = kFormFields};
constexpr mouse::ClickRecord kFormGroup[] = {
    mouse::shadowButton(10, 5, 9),
    mouse::shadowButton(10, 18, 9),
    mouse::shadowButton(10, 31, 9),
    mouse::fieldArea(4, 15, kFromField, 1, 3),
    mouse::fieldArea(4, 31, kToField, 1, 3),
    mouse::fieldArea(6, 13, kMileageField, 1, 7),
    mouse::fieldArea(6, 37, kAirlineField, 1, 2),
};

void pairFromFields() {
  std::memcpy(CIT.CITYPAIR, CIT.FROM, 3);
  std::memcpy(CIT.CITYPAIR + 3, CIT.TOO, 3);
}

std::string writePair() {
  CIT.MILEAGE = mileage;
  pairFromFields();
  store::Status st;
  switch (FORMACTION.ACTION) {
    case 1:
      st = CITIES.add();
      break;
    case 2:
      st = CITIES.put();
      break;
    case 3:
      st = CITIES.remove();
      break;
    default:
      return {};
  }
  if (FORMACTION.ACTION == 1 && st.ok()) {
    // The reverse pair: a second record, turned round. Its writes answer nothing.
    const uint32_t pair = CITIES.recordNumber();
    holdMileage = CIT.MILEAGE;
    std::memcpy(holdTo.data(), CIT.TOO, 3);
    std::memcpy(holdFrom.data(), CIT.FROM, 3);
    if (CITIES.add().ok()) {
      std::memcpy(CIT.FROM, holdTo.data(), 3);
      std::memcpy(CIT.TOO, holdFrom.data(), 3);
      pairFromFields();
      CIT.MILEAGE = holdMileage;
      CITIES.put();
    }
    // The table highlights the pair as it was typed.
    CITIES.get(pair);
  }
  return st.ok() ? std::string() : std::string(st.text());
}

}  // namespace

void ADDCITIES() {
  frame::OPENSCREEN window(kTableScreen, kWindowStyle, kTableGroup);
  CityTable table(window);
  table.run();
}

void CITYFORM() {
  mileage = CIT.MILEAGE;
  frame::OPENSCREEN window(kFormScreen, kWindowStyle, kFormGroup);
  runRecordForm(window, {.writeField = kWriteField,
                         .confirmField = kConfirmField,
                         .beforePass = [] { pairFromFields(); },
                         .check =
                             [](int field) {
                               return field != kMileageField ||
                                      (mileage >= 0 && mileage <= kMaxMileage);
                             },
                         .write = writePair});
}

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
  return kTable;
}
const screen::ScreenDef& cityFormScreen() {
  return kFormScreen;
}
mouse::ClickGroup cityFormGroup() {
  return kFormGroup;
}

}  // namespace wb::reference
