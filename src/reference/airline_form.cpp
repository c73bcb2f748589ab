/*
 * Defines the small airline form: its layout, fields and click group. ADDAIRLINE opens it as a
 * shadowed window and runs the shared record form, which writes AIRLINES through writeByAction.
 * The accessors expose the same screen and group.
 */
#include "reference/airline_form.h"

#include "frame/open_screen.h"
#include "frame/screen_names.h"
#include "mouse/window_style.h"
#include "store/airlines.h"
#include "tables/record_form.h"
#include "tables/record_list.h"

namespace wb::reference {
namespace {

using decl::AIR;
using decl::AIRLINES;
using namespace screen_names;

// Counting kFormFields from 1, field 3 is the hidden field at (4, 33) and field 4 is the pause at
// the same place.
constexpr int kWriteField = 3, kConfirmField = 4;

constexpr Text kFormTexts[] = {
    {4, 10, "Airline"},
    {7, 4, "  Help  "},
    {7, 17, "   Ok   "},
    {7, 30, " Cancel "},
};
constexpr screen::Box kFormBoxes[] = {
    {.row = 1, .col = 1, .rows = 9, .cols = 40, .frame = screen::kBlockFrame}};
// FORMMSG is shown at row 3, above the entry.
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
// The three shadow buttons sit at the row and columns of the Help, Ok and Cancel texts. The field
// area covers the AIRLINE entry at (4, 18), 15 wide like its @s15 picture.
constexpr mouse::ClickRecord kFormGroup[] = {
    mouse::shadowButton(7, 4, 9),
    mouse::shadowButton(7, 17, 9),
    mouse::shadowButton(7, 30, 9),
    mouse::fieldArea(4, 18, 2, 1, 15),
};

}  // namespace

void ADDAIRLINE() {
  // The window object lives until ADDAIRLINE returns, so the form runs inside it.
  frame::OPENSCREEN window(kFormScreen, mouse::style::kShadowed, kFormGroup);
  tables::runRecordForm(window, {.writeField = kWriteField,
                                 .confirmField = kConfirmField,
                                 .write = [] { return tables::writeByAction(AIRLINES); }});
}

const screen::ScreenDef& airlineFormScreen() {
  return kFormScreen;
}
mouse::ClickGroup airlineFormGroup() {
  return kFormGroup;
}

}  // namespace wb::reference
