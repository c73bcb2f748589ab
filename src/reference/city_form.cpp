/*
 * Edits one city pair: From, To, Mileage and Airline entries over the CIT buffer, with the mileage
 * held in a local int while editing and copied into CIT.MILEAGE only when writing. runRecordForm
 * drives the passes. Before each pass, CITYPAIR is rebuilt from FROM and TO, and on an add a
 * still-empty mileage may be filled with computed miles. The write stores the record by the
 * current action; on an add it also stores the reversed pair, then reads the first record back.
 * CITYFORM seeds the mileage from CIT.MILEAGE, so CIT must be prepared before it is called.
 */
#include "reference/city_form.h"

#include <array>
#include <cstring>

#include "frame/airports.h"
#include "frame/open_screen.h"
#include "frame/screen_names.h"
#include "mouse/window_style.h"
#include "runtime/store/fields.h"
#include "store/cities.h"
#include "tables/record_form.h"
#include "tables/record_list.h"

namespace wb::reference {
namespace {

using decl::CIT;
using decl::CITIES;
using namespace screen_names;

// Field numbers count kCityFormFields from 1: the hidden start field is 1, then From, To, Mileage
// and Airline are 2 to 5.
constexpr int kFromField = 2, kToField = 3, kMileageField = 4, kAirlineField = 5;
// The hidden field and the pause at row 6, column 39 are fields 6 and 7, handed to runRecordForm
// as its write and confirm fields.
constexpr int kCityWriteField = 6, kCityConfirmField = 7;

// The mileage as the form edits it (CIT.MILEAGE is stored as four bytes).
int32_t mileage = 0;
// Kept while the reverse pair is stored.
int32_t holdMileage = 0;
// Three-byte airport codes with no terminator, copied whole with memcpy.
std::array<char, 3> holdTo{}, holdFrom{};

constexpr Text kCityFormTexts[] = {
    {4, 10, "From"},      {4, 28, "To"},       {6, 5, "Mileage"},    {6, 29, "Airline"},
    {8, 14, "City Pair"}, {10, 5, "  Help  "}, {10, 18, "   Ok   "}, {10, 31, " Cancel "},
};
constexpr screen::Box kCityFormBoxes[] = {{.row = 1,
                                           .col = 1,
                                           .rows = 12,
                                           .cols = 42,
                                           .frame = screen::kBlockFrame,
                                           .attr = kWhiteOnBlue,
                                           .fill = kWhiteOnBlue}};
// FORMMSG fills row 3. CITYPAIR is shown at row 8 beside the "City Pair" text, so the key built
// from the two codes is visible as it is typed.
const screen::Show kCityFormShows[] = {{3, 7, "@s30", frame::FORMMSG, kWhiteOnBlue},
                                       {8, 24, "@s6", CIT.CITYPAIR, kWhiteOnBlue}};
const screen::Field kCityFormFields[] = {
    screen::hidden(8, 30),
    [] {
      // Each entry gets the box's white on blue, so the typed values sit on the window's own
      // colour.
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
      // Bound to the local mileage rather than the four-byte CIT.MILEAGE. The check in CITYFORM
      // holds it to 0 through kMaxMileage.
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
const screen::ScreenDef kCityFormScreen{.rows = 13,
                                        .cols = 43,
                                        .attr = kWhiteOnBrown,
                                        .help = "CITYFORM",
                                        .boxes = kCityFormBoxes,
                                        .texts = kCityFormTexts,
                                        .shows = kCityFormShows,
                                        .fields = kCityFormFields};
// The three buttons cover Help, Ok and Cancel, nine columns each. The areas send clicks to fields
// 2 to 5, with widths 3, 3, 7 and 2 matching each entry's picture.
constexpr mouse::ClickRecord kCityFormGroup[] = {
    mouse::shadowButton(10, 5, 9),
    mouse::shadowButton(10, 18, 9),
    mouse::shadowButton(10, 31, 9),
    mouse::fieldArea(4, 15, kFromField, 1, 3),
    mouse::fieldArea(4, 31, kToField, 1, 3),
    mouse::fieldArea(6, 13, kMileageField, 1, 7),
    mouse::fieldArea(6, 37, kAirlineField, 1, 2),
};

// The six-byte key is FROM followed by TOO, so FROM "JFK" and TOO "LAX" give "JFKLAX".
void pairFromFields() {
  std::memcpy(CIT.CITYPAIR, CIT.FROM, 3);
  std::memcpy(CIT.CITYPAIR + 3, CIT.TOO, 3);
}

// The first record is written by the current action; the reverse is attempted only after a
// successful add.
store::Status writePair() {
  CIT.MILEAGE = mileage;
  pairFromFields();
  const store::Status st = tables::writeByAction(CITIES);
  if (FORMACTION.ACTION == Action::kAdd && st.ok()) {
    // The reverse pair: a second record, turned round. Its writes answer nothing.
    const uint32_t pair = CITIES.recordNumber();
    // The codes are held apart because swapping FROM and TOO in place would overwrite one before
    // the other is read.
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
  // Only the first write's status is returned. A reverse that fails is neither reported nor
  // undone.
  return st;
}

// A new pair's Mileage, still empty as the cursor reaches it, takes the miles between its two
// airports when both are known; the user may type over them.
void fillComputedMileage(const screen::Screen& s) {
  // Nothing is filled on a change, over a mileage already nonzero, or unless the cursor is about
  // to enter Mileage. When computedMiles has no answer, the mileage stays 0.
  if (FORMACTION.ACTION != Action::kAdd || mileage != 0 || s.nextField() != kMileageField) return;
  if (const auto miles = frame::computedMiles({CIT.FROM, 3}, {CIT.TOO, 3})) mileage = *miles;
}

}  // namespace

void CITYFORM() {
  // Seeded before the window opens, so the Mileage entry first shows the stored value.
  mileage = CIT.MILEAGE;
  frame::OPENSCREEN window(kCityFormScreen, mouse::style::kShadowed, kCityFormGroup);
  tables::runRecordForm(window, {.writeField = kCityWriteField,
                                 .confirmField = kCityConfirmField,
                                 .beforePass =
                                     [&window] {
                                       // Rebuilt on every pass, so the "City Pair" show follows
                                       // the codes typed so far.
                                       pairFromFields();
                                       fillComputedMileage(window.screen());
                                     },
                                 .check =
                                     [](int field) {
                                       // Only Mileage is checked; every other field passes. For
                                       // example, 99999 is accepted and 100000 is refused.
                                       return field != kMileageField ||
                                              (mileage >= 0 && mileage <= kMaxMileage);
                                     },
                                 .write = writePair,
                                 .missing =
                                     [] {
                                       // A pair without its airports could never be found again.
                                       constexpr std::string_view kBoth = "Enter both airports";
                                       // From is tested first, so with both codes blank the cursor
                                       // is sent to From.
                                       if (store::text(CIT.FROM).empty()) {
                                         return tables::RecordForm::Missing{kFromField, kBoth};
                                       }
                                       if (store::text(CIT.TOO).empty()) {
                                         return tables::RecordForm::Missing{kToField, kBoth};
                                       }
                                       // An empty Missing reports that nothing is missing and lets
                                       // the write go ahead.
                                       return tables::RecordForm::Missing{};
                                     }});
}

const screen::ScreenDef& cityFormScreen() {
  return kCityFormScreen;
}
mouse::ClickGroup cityFormGroup() {
  return kCityFormGroup;
}

}  // namespace wb::reference
