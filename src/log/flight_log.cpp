#include "log/flight_log.h"

#include <cstring>

#include "frame/globals.h"
#include "frame/open_screen.h"
#include "frame/screen_names.h"
#include "frame/splash.h"
#include "frame/words.h"
#include "log/posting.h"
#include "mouse/window_style.h"
#include "tables/record_values.h"
#include "tables/table_procedure.h"
#include "tables/tag_table.h"

namespace wb::log {
namespace {

using decl::FLI;
using decl::FLIGHTS;
using namespace screen_names;

constexpr Text kFlightLogTexts[] = {
    {1, 1, " ", kBlackOnGrey, 80},     {1, 2, "Add", kBlackOnGrey},
    {1, 7, "Change", kBlackOnGrey},    {1, 15, "Delete", kBlackOnGrey},
    {1, 23, "Posted", kBlackOnGrey},   {1, 32, "ciTies", kBlackOnGrey},
    {1, 41, "Reports", kBlackOnGrey},  {1, 52, "cOlors", kBlackOnGrey},
    {1, 61, "tooLs", kBlackOnGrey},    {1, 69, "Quit", kBlackOnGrey},
    {1, 75, "Help", kBlackOnGrey},     {3, 3, "Date", kYellowOnBlue},
    {3, 13, "Company", kYellowOnBlue}, {3, 30, "From   To", kYellowOnBlue},
    {3, 43, "Miles", kYellowOnBlue},   {3, 53, "Bonus", kYellowOnBlue},
    {3, 63, "Total", kYellowOnBlue},   {3, 75, "Tag", kYellowOnBlue},
};
constexpr screen::Box kFlightLogBoxes[] = {
    {.row = 2, .col = 1, .rows = 24, .cols = 80, .frame = screen::kBlockFrame}};

constexpr int kFirstRow = 4, kRows = 21, kBarCol = 2, kBarWidth = 77;
constexpr int kTagCol = 75, kTagWidth = 3;

const screen::Field kFlightLogFields[] = {
    screen::hidden(2, 2),
    screen::hidden(2, 3),
    tables::barField(kFirstRow, kBarCol, kRows, kBarWidth, kBlackOnGrey),
};

const screen::ScreenDef kFlightLogScreen{.rows = 25,
                                         .cols = 80,
                                         .at = screen::Position{1, 1},
                                         .attr = kWhiteOnBlue,
                                         .help = "MTMAINF",
                                         .boxes = kFlightLogBoxes,
                                         .texts = kFlightLogTexts,
                                         .fields = kFlightLogFields};

constexpr mouse::ClickRecord kFlightLogGroup[] = {
    mouse::flatButton(1, 2, 3),
    mouse::flatButton(1, 7, 6),
    mouse::flatButton(1, 15, 6),
    mouse::flatButton(1, 23, 6),
    mouse::flatButton(1, 32, 6),
    mouse::flatButton(1, 41, 7),
    mouse::flatButton(1, 52, 6),
    mouse::flatButton(1, 61, 5),
    mouse::flatButton(1, 69, 4),
    mouse::flatButton(1, 75, 4),
    mouse::fieldArea(kFirstRow, kBarCol, 3, kRows, kBarWidth,
                     tables::TableProcedure::kTableAreaCode),
};

std::string rowOf(const void* record, uint32_t recordNumber) {
  decl::FlightsRecord r;
  std::memcpy(&r, record, sizeof r);
  // The mark is looked up as the row is drawn, so that a page drawn again never shows a tag
  // that has been taken off meanwhile, or misses one.
  return flightRow(r, tables::isTagged(recordNumber));
}

const tables::TableDef kTable{.file = &FLIGHTS,
                              .buffer = &FLI,
                              .key = decl::FLI_FLIGHTLIST,
                              .rows = kRows,
                              .barField = 3,
                              .askWhenEmpty = true,
                              .scrollBar = true,
                              .scrollBarColOffset = -1,
                              .shadowColumn = false,
                              .scrollBarAttr = kWhiteOnBlue,
                              .rowText = rowOf};

bool workModeSet() {
  for (char c : frame::WORKMODE)
    if (c != ' ' && c != '\0') return true;
  return false;
}

bool runStopped() {
  return MOUSESTATE.LASTKEY == key::kCtrlEsc || MOUSESTATE.LASTKEY == code::kCancel;
}

// For each tagged record, in tagging order, that can still be read: process it; stop when
// process answers false. Answers how many were processed.
template <typename Process>
int forEachTagged(Process process) {
  int processed = 0;
  tables::TagRow row;
  for (size_t p = 1; tables::TAGTABLE.get(p, row).ok(); ++p) {
    if (!FLIGHTS.get(static_cast<uint32_t>(row.RECNO))) continue;
    ++processed;
    if (!process()) break;
  }
  return processed;
}

class FlightLog : public tables::TableProcedure {
 public:
  explicit FlightLog(frame::OPENSCREEN& window) : TableProcedure(kTable, window) {}

 protected:
  bool noEscape() const override { return true; }

  void tableClick() override { tables::MTAGBUTTON(kTagCol, kTagWidth, kFirstRow, kRows, FLIGHTS); }

  void barKey(int k) override {
    switch (tables::requestOf(k)) {
      case tables::Request::kAdd:
        add(false);
        break;
      case tables::Request::kCopy:
        add(true);
        break;
      case tables::Request::kChange:
        change();
        break;
      case tables::Request::kDelete:
        remove();
        break;
      case tables::Request::kNone:
        break;
    }
  }

  void namedCommand() override;

 private:
  void add(bool copy);
  void change();
  void remove();
  // Reads the highlighted record; with none there, nothing is current for a run.
  bool readHighlighted() { return table().readHighlighted(); }
};

void FlightLog::add(bool copy) {
  // A posting request that met an empty log is over: the new record goes to the form.
  frame::WORKMODE.fill(' ');
  if (copy) {
    if (!readHighlighted()) return;
  } else {
    tables::clearRecord(decl::FLIGHTS_DECL, &FLI);
  }
  FORMACTION.ACTION = Action::kAdd;
  ADDDATA_();
  if (FORMACTION.ACTION != Action::kNone) return;
  tables::Table& t = table();
  t.target = FLIGHTS.recordNumber();
  t.takeCount();
  if (t.target != 0) FLIGHTS.get(t.target);
  t.pageFromRecord();
}

void FlightLog::change() {
  if (!readHighlighted() && tables::TAGTABLE.count() == 0) return;
  int32_t automatic = 0;
  tables::MTAGCHECK(automatic, FLIGHTS);
  forEachTagged([] {
    FORMACTION.ACTION = Action::kChange;
    ADDDATA_();
    return !runStopped();
  });
  frame::WORKMODE.fill(' ');
  tables::Table& t = table();
  t.target = FLIGHTS.recordNumber();
  tables::untagAll();
  if (t.target != 0 && FLIGHTS.get(t.target)) {
    t.pageFromRecord();
  } else {
    t.target = 0;
    t.rebuildFromFirstEntry();
  }
}

void FlightLog::remove() {
  if (!readHighlighted() && tables::TAGTABLE.count() == 0) return;
  int32_t automatic = 0;
  tables::MTAGCHECK(automatic, FLIGHTS);
  tables::Table& t = table();
  forEachTagged([&t] {
    FORMACTION.ACTION = Action::kDelete;
    ADDDATA_();
    if (FORMACTION.ACTION == Action::kNone && t.recordCount > 0) --t.recordCount;
    return !runStopped();
  });
  tables::untagAll();
  // Always from the file: the rows of deleted records must go, and every tag mark with them.
  // What a word refused inside the form left in TABLEREDRAW is no concern of the table's.
  t.rebuildFromFirstEntry();
}

void FlightLog::namedCommand() {
  readHighlightedForWord();
  const Action action = FORMACTION.ACTION;
  int32_t handled = 0;
  frame::GLOBALHOT(handled);
  if (handled == 0 && tables::MTAGKEY(FLIGHTS, handled) == 1) {
    tables::tagAll(FLIGHTS, decl::FLI_FLIGHTLIST);
  }
  if (handled == 0) {
    int32_t automatic = 0;
    tables::MTAGCHECK(automatic, FLIGHTS);
    const auto word = MOUSESTATE.COMMANDWORD;
    const int16_t lastKey = MOUSESTATE.LASTKEY;
    const int processed = forEachTagged([&] {
      MOUSESTATE.COMMANDWORD = word;
      MOUSESTATE.LASTKEY = lastKey;
      frame::MTMAINHOT();
      // A word that hands the tagged records to a run (Posted) has queued the one request that
      // works through all of them: asking again for each record would queue more, and each
      // would arrive as a change of the highlighted record once the run is over.
      if (workModeSet()) return false;
      return !runStopped();
    });
    // With no record to work on (an empty log) the menu words must still answer: the city
    // pairs, reports, colours and tools do not need one.
    if (processed == 0) {
      MOUSESTATE.COMMANDWORD = word;
      MOUSESTATE.LASTKEY = lastKey;
      frame::MTMAINHOT();
    }
    if (automatic) {
      tables::untagAll();
    } else {
      tables::sortByRecordNumber();
    }
    // The run left the last tagged record in the buffer: the row under the bar is drawn again
    // from its own record.
    readHighlightedForWord();
  }
  redrawAsAsked();
  screen().select();
  FORMACTION.ACTION = action;
}

}  // namespace

const screen::ScreenDef& flightLogScreen() {
  return kFlightLogScreen;
}
mouse::ClickGroup flightLogGroup() {
  return kFlightLogGroup;
}
const tables::TableDef& flightLogTable() {
  return kTable;
}

void MTMAIN() {
  frame::OPENSCR();
  tables::untagAll();
  frame::WORKMODE.fill(' ');
  frame::OPENSCREEN window(kFlightLogScreen, mouse::style::kNoGhost, kFlightLogGroup);
  FlightLog log(window);
  log.run();
}

}  // namespace wb::log
