#include "reference/airline_list.h"

#include <cstring>
#include <string>

#include "frame/accept_step.h"
#include "frame/globals.h"
#include "frame/open_screen.h"
#include "mouse/form_globals.h"
#include "mouse/mouse_state.h"
#include "mouse/window_style.h"
#include "reference/after_form.h"
#include "reference/record_form.h"
#include "runtime/pc/attributes.h"
#include "runtime/pc/keys.h"
#include "runtime/store/fields.h"
#include "store/airlines.h"
#include "tables/record_values.h"
#include "tables/table_procedure.h"

namespace wb::reference {
namespace {

using decl::AIR;
using decl::AIRLINES;
using frame::FORMACTION;
using screen::Text;
namespace key = pc::key;
namespace code = frame::code;

using namespace pc::attr;
constexpr uint8_t kActionWord = 0x63;
constexpr int kWindowStyle = mouse::style::kShadowColumn | mouse::style::kShadowRow;
constexpr screen::FrameChars kFullBlocks{0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB};

// ---- The list ----

constexpr int kFirstRow = 3, kRows = 18, kBarCol = 7, kBarWidth = 17;

constexpr Text kListTexts[] = {
    {2, 2, " ", kBlackOnGrey, 27},  {2, 29, "\xDB", kWhiteOnGrey},   {2, 3, "Add", kBlackOnGrey},
    {2, 8, "Change", kBlackOnGrey}, {2, 16, "Delete", kBlackOnGrey}, {2, 24, "Help", kBlackOnGrey},
};
constexpr screen::Box kListBoxes[] = {
    {.row = 1, .col = 1, .rows = 21, .cols = 29, .frame = kFullBlocks}};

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

constexpr mouse::ClickRecord kListGroup[] = {
    mouse::flatButton(2, 3, 3, kActionWord),
    mouse::flatButton(2, 8, 6, kActionWord),
    mouse::flatButton(2, 16, 6, kActionWord),
    mouse::flatButton(2, 24, 4, kActionWord),
    mouse::fieldArea(kFirstRow, kBarCol, 3, kRows, kBarWidth, mouse::code::kDoubleClick),
};
static_assert(mouse::code::kDoubleClick == tables::TableProcedure::kTableAreaCode);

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

class AirlineList : public tables::TableProcedure {
 public:
  explicit AirlineList(frame::OPENSCREEN& window) : TableProcedure(kTable, window) {}

 protected:
  void barKey(int k) override {
    switch (tables::requestOf(k)) {
      case tables::Request::kAdd:
        tables::clearRecord(decl::AIRLINES_DECL, &AIR);
        form(1, 0);
        break;
      case tables::Request::kCopy:
        if (table().readHighlighted()) form(1, 0);
        break;
      case tables::Request::kChange:
        if (table().readHighlighted()) form(2, AIRLINES.recordNumber());
        break;
      case tables::Request::kDelete:
        if (table().readHighlighted()) form(3, AIRLINES.recordNumber());
        break;
      case tables::Request::kNone:
        break;
    }
  }

 private:
  void form(int action, uint32_t highlighted) {
    FORMACTION.ACTION = static_cast<int16_t>(action);
    ADDAIRLINE();
    pageAfterForm(table(), action, highlighted);
  }
};

// ---- The form ----

constexpr int kWriteField = 3, kConfirmField = 4;

constexpr Text kFormTexts[] = {
    {4, 10, "Airline"},
    {7, 4, "  Help  "},
    {7, 17, "   Ok   "},
    {7, 30, " Cancel "},
};
constexpr screen::Box kFormBoxes[] = {
    {.row = 1, .col = 1, .rows = 9, .cols = 40, .frame = screen::kBlockFrame}};
const screen::Show kFormShows[] = {{3, 6, "@s30", frame::FORMMSG}};
const screen::Field kFormFields[] = {
    screen::hidden(3, 36),
    screen::entry(4, 18, "@s15", AIR.AIRLINE),
    screen::hidden(4, 33),
    screen::pause(4, 33),
};
const screen::ScreenDef kFormScreen{.rows = 10,
                                    .cols = 41,
                                    .attr = kWhiteOnRed,
                                    .help = "AIRFORM",
                                    .boxes = kFormBoxes,
                                    .texts = kFormTexts,
                                    .shows = kFormShows,
                                    .fields = kFormFields};
constexpr mouse::ClickRecord kFormGroup[] = {
    mouse::shadowButton(7, 4, 9),
    mouse::shadowButton(7, 17, 9),
    mouse::shadowButton(7, 30, 9),
    mouse::fieldArea(4, 18, 2, 1, 15),
};

std::string writeAirline() {
  store::Status st;
  switch (FORMACTION.ACTION) {
    case 1:
      st = AIRLINES.add();
      break;
    case 2:
      st = AIRLINES.put();
      break;
    case 3:
      st = AIRLINES.remove();
      break;
    default:
      return {};
  }
  return st.ok() ? std::string() : std::string(st.text());
}

}  // namespace

void AIRLIST() {
  frame::OPENSCREEN window(kListScreen, kWindowStyle, kListGroup);
  AirlineList list(window);
  list.run();
}

void ADDAIRLINE() {
  frame::OPENSCREEN window(kFormScreen, kWindowStyle, kFormGroup);
  runRecordForm(window,
                {.writeField = kWriteField, .confirmField = kConfirmField, .write = writeAirline});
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
const screen::ScreenDef& airlineFormScreen() {
  return kFormScreen;
}
mouse::ClickGroup airlineFormGroup() {
  return kFormGroup;
}

}  // namespace wb::reference
