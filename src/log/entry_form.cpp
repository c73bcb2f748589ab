#include "log/entry_form.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>

#include "frame/airports.h"
#include "frame/form_message.h"
#include "frame/globals.h"
#include "frame/open_screen.h"
#include "frame/procedures.h"
#include "frame/screen_loop.h"
#include "frame/screen_names.h"
#include "frame/toggles.h"
#include "frame/words.h"
#include "log/computed_mileage.h"
#include "mouse/fixed_text.h"
#include "mouse/mouse_kit.h"
#include "mouse/window_style.h"
#include "runtime/screen/services.h"
#include "runtime/store/errors.h"
#include "store/airlines.h"
#include "store/flights.h"
#include "tables/record_list.h"
#include "tables/req_lookup.h"

namespace wb::log {
namespace {

using decl::FLI;
using decl::FLIGHTS;
using namespace entry;
using namespace screen_names;
constexpr uint8_t kHidden = 0x11;  // blue on blue
constexpr std::string_view kRecord = "Record";

// The numbers as the form edits them (the record holds them as four bytes each); they are taken
// from FLI before every pass and put back after it.
struct Numbers {
  int32_t date = 0, miles = 0, bonus = 0;
};
Numbers numbers;

void numbersFromRecord() {
  numbers = {FLI.FLIGHTDATE, FLI.MILES, FLI.BONUS};
}
void numbersToRecord() {
  FLI.FLIGHTDATE = numbers.date;
  FLI.MILES = numbers.miles;
  FLI.BONUS = numbers.bonus;
}

constexpr Text kEntryFormTexts[] = {
    {4, 15, "Flight Date"},     {4, 39, " calenDar=F8 "}, {6, 25, "Airline Program"},
    {9, 7, "Airline"},          {9, 43, "From"},          {9, 53, "To"},
    {12, 6, "Miles"},           {12, 24, "Bonus"},        {12, 44, " caLculator=F9 "},
    {18, 7, "  Help  "},        {18, 20, "   Ok   "},     {18, 33, " Cancel "},
    {18, 46, " Find mileage "}, {20, 38, "Posted"},
};
constexpr screen::Box kEntryFormBoxes[] = {
    {.row = 1, .col = 1, .rows = 21, .cols = 65, .frame = screen::kBlockFrame}};

constexpr screen::MenuItem kTypeItems[] = {
    {16, 18, "Air"}, {16, 26, "Car rental"}, {16, 41, "Hotel"}, {16, 51, "Other"}};
constexpr screen::MenuItem kPostedItems[] = {{20, 52, "Yes"}, {20, 60, "No"}};

// The heads of the two option groups: the current choice's first letter (what is stored), in
// the window's own colour on itself, which the kit compares with the options to draw the radio
// buttons. The menus keep them in step with the choice as it moves.
constexpr int kTypeHeadRow = 16, kTypeHeadCol = 62, kPostedHeadRow = 20, kPostedHeadCol = 64;
const screen::Show kEntryFormShows[] = {
    {2, 19, "@s30", frame::FORMMSG},
};
constexpr screen::Field optionGroup(screen::Var var, std::span<const screen::MenuItem> items,
                                    std::string_view help, int headRow, int headCol) {
  screen::Field f = screen::menu(var, items, help);
  f.echo = screen::Field::Echo{.row = headRow, .col = headCol, .width = 1, .attr = kHidden};
  return f;
}

const screen::Field kEntryFormFields[] = {
    screen::hidden(2, 49),
    screen::entry(4, 28, "@d", numbers.date, "DATEHELP"),
    screen::entry(6, 41, "@u2", FLI.AIRPROGRAM, "APHELP"),
    screen::entry(9, 15, "@s15", FLI.COMPANY, "COMPHELP"),
    screen::entry(9, 48, "@u3", FLI.FROM, "FRHELP"),
    screen::entry(9, 56, "@u3", FLI.DESTINATION, "TOHELP"),
    screen::entry(12, 12, "@n9,", numbers.miles, "MILEHELP"),
    screen::entry(12, 30, "@n6,", numbers.bonus, "BONHELP"),
    optionGroup(FLI.TYPE, kTypeItems, "TYPEHELP", kTypeHeadRow, kTypeHeadCol),
    optionGroup(FLI.POSTED, kPostedItems, "POSTHELP", kPostedHeadRow, kPostedHeadCol),
    screen::hidden(20, 62),
    screen::pause(20, 62),
};

const screen::ScreenDef kScreen{.rows = 22,
                                .cols = 66,
                                .at = screen::Position{2, 8},
                                .attr = kWhiteOnBlue,
                                .boxes = kEntryFormBoxes,
                                .texts = kEntryFormTexts,
                                .shows = kEntryFormShows,
                                .fields = kEntryFormFields};

// An option starts with the cells of its radio button; the item's text follows them.
constexpr uint8_t kGlyph = 4;
constexpr mouse::ClickRecord option(const screen::MenuItem& item, uint8_t field, uint8_t member) {
  return mouse::option(static_cast<uint8_t>(item.row), static_cast<uint8_t>(item.col - kGlyph),
                       field, member, static_cast<uint8_t>(kGlyph + item.text.size()));
}

constexpr mouse::ClickRecord kGroup[] = {
    mouse::shadowButton(4, 39, 14),
    mouse::shadowButton(12, 44, 16),
    mouse::shadowButton(18, 7, 9),
    mouse::shadowButton(18, 20, 9),
    mouse::shadowButton(18, 33, 9),
    mouse::shadowButton(18, 46, 15),
    mouse::fieldArea(4, 28, kDate, 1, 8),
    mouse::fieldArea(6, 41, kProgram, 1, 2),
    mouse::fieldArea(9, 15, kCompany, 1, 15),
    mouse::fieldArea(9, 48, kFrom, 1, 3),
    mouse::fieldArea(9, 56, kTo, 1, 3),
    mouse::fieldArea(12, 12, kMiles, 1, 9),
    mouse::fieldArea(12, 30, kBonus, 1, 6),
    mouse::optionHead(kTypeHeadRow, kTypeHeadCol, kType, 1),
    option(kTypeItems[0], kType, 1),
    option(kTypeItems[1], kType, 2),
    option(kTypeItems[2], kType, 3),
    option(kTypeItems[3], kType, 4),
    mouse::optionHead(kPostedHeadRow, kPostedHeadCol, kPosted, 1),
    option(kPostedItems[0], kPosted, 1),
    option(kPostedItems[1], kPosted, 2),
};

// The company look-up: a name that AIRLINES holds is kept; otherwise (blank, unknown, or F4) the
// company list opens in select mode. True when the field holds a listed name afterwards.
bool companyLookedUp(screen::Screen& s) {
  Action saved = Action::kNone;
  if (tables::REQLOOKUP(decl::AIR.AIRLINE, FLI.COMPANY, decl::AIRLINES, decl::AIR_AIRLINES,
                        saved) == 0) {
    return true;
  }
  s.select(kCompany);
  frame::call(frame::procedures().AIRLIST);
  const bool picked = FORMACTION.ACTION == Action::kNone;
  if (picked) {
    std::memcpy(FLI.COMPANY, decl::AIR.AIRLINE, sizeof FLI.COMPANY);
    s.display(kCompany);
    s.select(kCompany + 1);
  }
  FORMACTION.ACTION = saved;
  // The list's own forms set their message line; the form's own comes back with it.
  frame::FORMMESSAGE(kRecord);
  return picked;
}

// A click on an option of the two menus: its text goes into CLICKWORD, which ASSIGNMENU stores.
void readClickedOption() {
  if (MOUSESTATE.LASTKEY != code::kFieldClick) return;
  const int member = MOUSESTATE.HITCODE;
  std::span<const screen::MenuItem> items;
  if (MOUSESTATE.HITKIND == kType) items = kTypeItems;
  if (MOUSESTATE.HITKIND == kPosted) items = kPostedItems;
  if (member < 1 || member > static_cast<int>(items.size())) return;
  const std::string_view text = items[static_cast<size_t>(member - 1)].text;
  MOUSESTATE.CLICKWORD.fill(' ');
  std::copy_n(text.begin(), std::min(text.size(), MOUSESTATE.CLICKWORD.size()),
              MOUSESTATE.CLICKWORD.begin());
}

// "Find mileage" for a pair of known airports that the city-pair table lacks offers the computed
// miles; true when it did.
bool findMileageComputed() {
  const std::string_view word = "FIND MILEAGE";
  const std::string_view clicked(MOUSESTATE.COMMANDWORD.data(), MOUSESTATE.COMMANDWORD.size());
  return clicked.substr(0, word.size()) == word &&
         clicked.find_first_not_of(' ', word.size()) == std::string_view::npos &&
         offerComputedMileage();
}

// Once both airports are typed, the message line names their cities, so that a mistyped code
// shows at once.
void showPairCities() {
  const std::string cities =
      frame::pairMessage({FLI.FROM, sizeof FLI.FROM}, {FLI.DESTINATION, sizeof FLI.DESTINATION});
  if (!cities.empty()) mouse::setText(frame::FORMMSG, cities);
}

}  // namespace

void ADDDATA(std::optional<mouse::Action> action) {
  static int16_t jump = 0;
  frame::OPENSCREEN window(kScreen, mouse::style::kShadowed, kGroup);
  screen::Screen& s = window.screen();
  if (action) FORMACTION.ACTION = *action;
  frame::FORMMESSAGE(kRecord);
  Action remembered = FORMACTION.ACTION;
  jump = 0;
  numbersFromRecord();
  s.display();
  for (;;) {
    numbersFromRecord();
    frame::centerFormMessage();
    const bool walking = frame::walking(s);
    frame::preparePass(window, {.refresh = frame::PassSetup::Refresh::kNever});
    if (!walking) {
      frame::INITTOGGLE(window.map());
      frame::HILIGHTMENU();
      s.update();
      s.display();
      // The glyphs compare each option with what its group's head shows, so they are drawn
      // once the head shows the value just stored (a new record's type shows its first item).
      mouse::BULLET(s.row(), s.col());
    }
    const int leave = frame::ACCEPT_TEST(s, jump);
    numbersToRecord();
    if (leave == 1) break;
    frame::FORMMESSAGE(kRecord);

    if (MOUSESTATE.LASTKEY == code::kWord) {
      if (findMileageComputed()) {
        s.select();
        continue;
      }
      frame::handleWord(frame::MTMAINHOT);
      frame::FORMMESSAGE(kRecord);  // a nested form (the city pairs') may have set its own
      continue;
    }
    readClickedOption();
    frame::ASSIGNMENU(kType, FLI.TYPE);
    frame::ASSIGNMENU(kPosted, FLI.POSTED);

    const int k = MOUSESTATE.LASTKEY;
    switch (s.field()) {
      case kStart:
        if (FORMACTION.ACTION == Action::kDelete) s.select(kConfirm);
        break;
      case kFrom:
      case kTo:
        showPairCities();
        break;
      case kCompany: {
        // Going back, or Ok (checked when the form completes), is not leaving the field forward.
        const bool back =
            k == key::kEsc || k == key::kUp ||
            (k == code::kFieldClick && MOUSESTATE.HITKIND >= 1 && MOUSESTATE.HITKIND <= kCompany);
        if (!back && k != key::kCtrlEnter) companyLookedUp(s);
        break;
      }
      case kConfirm:
        if (FORMACTION.ACTION != Action::kDelete || k == key::kEnter || k == key::kCtrlEnter) {
          s.select(kWrite);
        } else {
          screen::beep();
          s.select(kConfirm);
        }
        break;
      case kWrite: {
        // A flight without a date is in no order of the log: it could never be seen again.
        if (FORMACTION.ACTION != Action::kDelete && FLI.FLIGHTDATE == 0) {
          screen::beep();
          mouse::setText(frame::FORMMSG, "Enter the flight date");
          s.select(kDate);
          break;
        }
        // Ok completes the last field at once: the company is checked here as well.
        if (FORMACTION.ACTION != Action::kDelete && !companyLookedUp(s)) break;
        s.select(kWrite);
        const store::Status st = tables::writeByAction(FLIGHTS);
        if (st.code() == store::kDuplicateKey) {
          frame::FORMMESSAGE(kRecord);
          std::memset(frame::FORMMSG.data(), ' ', frame::FORMMSG.size());
          std::memcpy(frame::FORMMSG.data(), st.text().data(),
                      std::min(st.text().size(), frame::FORMMSG.size()));
          s.select(kDate);
          break;
        }
        if (!st.ok()) {
          // Nothing was written: the entry stays in the form, to be written again or cancelled.
          frame::reportNotWritten(kRecord, st.text());
          s.select(FORMACTION.ACTION == Action::kDelete ? kConfirm : kDate);
          break;
        }
        remembered = Action::kNone;
        FORMACTION.ACTION = remembered;
        return;
      }
      default:
        break;
    }
  }
  FORMACTION.ACTION = remembered;
}

const screen::ScreenDef& entryFormScreen() {
  return kScreen;
}
mouse::ClickGroup entryFormGroup() {
  return kGroup;
}

}  // namespace wb::log
