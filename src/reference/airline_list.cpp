/*
 * Defines the airline list window: a command line of Add, Change, Delete and Help, a highlight bar
 * over 18 rows, and a table definition that ties the bar to AIRLINES through the AIR_AIRLINES key.
 * AIRLIST opens the window and runs a RecordList that calls ADDAIRLINE whenever a form is needed.
 * airlineRow renders each record for the bar.
 */
#include "reference/airline_list.h"

#include <cstring>
#include <string>

#include "frame/open_screen.h"
#include "frame/screen_names.h"
#include "mouse/window_style.h"
#include "reference/airline_form.h"
#include "reference/list_look.h"
#include "store/airlines.h"
#include "tables/record_list.h"

namespace wb::reference {
namespace {

using decl::AIR;
using decl::AIRLINES;
using namespace screen_names;
constexpr uint8_t kActionWord = mouse::kind::kWordButton;

// The bar covers rows 3 through 20, inside the box whose rows run from 1 to 21. airlineRow puts
// one blank on each side of the name, so a 15-character name fills the 17 columns.
constexpr int kFirstRow = 3, kRows = 18, kBarCol = 7, kBarWidth = 17;

// The command words' columns and widths are repeated by the flatButton records in kListGroup, so
// both must change together.
constexpr Text kListTexts[] = {
    {2, 2, " ", kBlackOnGrey, 27},  {2, 29, "\xDB", kWhiteOnGrey},   {2, 3, "Add", kBlackOnGrey},
    {2, 8, "Change", kBlackOnGrey}, {2, 16, "Delete", kBlackOnGrey}, {2, 24, "Help", kBlackOnGrey},
};
constexpr screen::Box kListBoxes[] = {
    {.row = 1, .col = 1, .rows = 21, .cols = 29, .frame = kFullBlocks}};

// This third field is the one kTable names with barField = 3.
const screen::Field kListFields[] = {
    screen::hidden(1, 2),
    screen::hidden(1, 3),
    tables::barField(kFirstRow, kBarCol, kRows, kBarWidth, kBlackOnGrey),
};

const screen::ScreenDef kListScreen{.rows = 22,
                                    .cols = 30,
                                    .attr = kWhiteOnRed,
                                    .help = "AIRTABLE",
                                    .boxes = kListBoxes,
                                    .texts = kListTexts,
                                    .fields = kListFields};

// The buttons give kActionWord at Add (2,3,3), Change (2,8,6), Delete (2,16,6) and Help (2,24,4).
// The field area spans the bar rows with the table's area code, so clicks in the list reach the
// table.
constexpr mouse::ClickRecord kListGroup[] = {
    mouse::flatButton(2, 3, 3, kActionWord),
    mouse::flatButton(2, 8, 6, kActionWord),
    mouse::flatButton(2, 16, 6, kActionWord),
    mouse::flatButton(2, 24, 4, kActionWord),
    mouse::fieldArea(kFirstRow, kBarCol, 3, kRows, kBarWidth,
                     tables::TableProcedure::kTableAreaCode),
};

// The raw record is copied into a typed local before it is read. The name is taken at its full
// width, not up to a terminator, so every row has the same length. The record number is ignored.
std::string airlineRow(const void* record, uint32_t) {
  decl::AirlinesRecord r;
  std::memcpy(&r, record, sizeof r);
  return " " + std::string(r.AIRLINE, sizeof r.AIRLINE) + " ";
}

const tables::TableDef kTable{.file = &AIRLINES,
                              .buffer = &AIR,
                              .key = decl::AIR_AIRLINES,
                              .rows = kRows,
                              .barField = 3,
                              .askWhenEmpty = true,
                              .scrollBar = true,
                              .scrollBarColOffset = -1,
                              .shadowColumn = true,
                              .scrollBarAttr = kWhiteOnRed,
                              .rowText = airlineRow};

class AirlineList : public tables::RecordList {
 public:
  // ADDAIRLINE is the form that the list runs for add, change and delete; the list sets ACTION
  // before calling it.
  explicit AirlineList(frame::OPENSCREEN& window) : RecordList(kTable, window, ADDAIRLINE) {}
};

}  // namespace

void AIRLIST() {
  frame::OPENSCREEN window(kListScreen, mouse::style::kShadowed, kListGroup);
  AirlineList list(window);
  list.run();
}

const screen::ScreenDef& airlineListScreen() {
  return kListScreen;
}
mouse::ClickGroup airlineListGroup() {
  return kListGroup;
}
const tables::TableDef& airlineListTable() {
  return kTable;
}

}  // namespace wb::reference
