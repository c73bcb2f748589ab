/*
 * Defines the report menu and six destination menus as popup menus, each a ScreenDef, a click map
 * and a list of choices run by frame::runPopupMenu. The six destination menus share their items,
 * frame, menu field and click map, and differ only in where destinationMenuAt places them. Each
 * menu passes its own member of last to runPopupMenu. All of last is reset to zero at the start of
 * each new run through pc::onNewRun.
 */
#include "reports/report_menus.h"

#include "frame/globals.h"
#include "frame/popup_menu.h"
#include "mouse/click_group.h"
#include "reports/program_prompt.h"
#include "reports/report_starters.h"
#include "runtime/pc/new_run.h"
#include "runtime/screen/screen_def.h"

namespace wb::reports {
namespace {

using namespace screen;
using frame::MenuChoice;
using frame::MOUSESTATE;

constexpr uint8_t kYellowOnGrey = 0x7E;     // the windows and their items
constexpr uint8_t kLightCyanOnGrey = 0x7B;  // the frames
constexpr uint8_t kWhiteOnMagenta = 0x5F;   // the selection bar
// The menu is each window's only field, so clicks name field 1.
constexpr int kMenuField = 1;

// The frame, rows by columns from the window's corner, inside the shadow.
constexpr Box frameOf(int rows, int cols) {
  // The frame starts at the window's corner and is one row and one column smaller than the window,
  // leaving the last row and column for the shadow: 9 by 28 gives a frame of 8 by 27.
  return {.row = 1,
          .col = 1,
          .rows = rows,
          .cols = cols,
          .frame = kSingleFrame,
          .attr = kLightCyanOnGrey};
}
// The menu field: the items from row 2, column 2; the chosen item's text goes to CLICKWORD.
constexpr Field menuOf(std::span<const MenuItem> items) {
  // The items start at row 2, column 2, inside the frame. The chosen item's text is written to
  // CLICKWORD.
  return {.kind = FieldKind::kMenu,
          .row = 2,
          .col = 2,
          .var = Var(MOUSESTATE.CLICKWORD),
          .barAttr = kWhiteOnMagenta,
          .items = items};
}

// The report menu: 9 rows by 28, the last row and column its shadow.
constexpr MenuItem kReportItems[] = {
    {2, 2, " All Companies           "}, {3, 2, " Selected Companies      "},
    {4, 2, " Unposted Miles-All      "}, {5, 2, " Unposted Miles-Selected "},
    {6, 2, " City Report             "}, {7, 2, " Year by Year            "},
};
constexpr Box kReportBoxes[] = {frameOf(8, 27)};
const Field kReportFields[] = {menuOf(kReportItems)};
const ScreenDef kReportMenu{.rows = 9,
                            .cols = 28,
                            .attr = kYellowOnGrey,
                            .help = "REPSELEC",
                            .boxes = kReportBoxes,
                            .fields = kReportFields};
// Each row maps to item 1 through 6 of the menu field. The width 25 matches the padded item texts,
// such as " Selected Companies      ".
constexpr mouse::ClickRecord kReportMap[] = {
    mouse::option(2, 2, kMenuField, 1, 25), mouse::option(3, 2, kMenuField, 2, 25),
    mouse::option(4, 2, kMenuField, 3, 25), mouse::option(5, 2, kMenuField, 4, 25),
    mouse::option(6, 2, kMenuField, 5, 25), mouse::option(7, 2, kMenuField, 6, 25),
};

// The destination menus: 6 rows by 12 with the shadow, alike but for their place.
constexpr MenuItem kDestinationItems[] = {
    {2, 2, " Screen  "}, {3, 2, " Printer "}, {4, 2, " File    "}};
// 5 by 11 inside the 6 by 12 window. Each item is nine characters, matching the click width of 9.
constexpr Box kDestinationBoxes[] = {frameOf(5, 11)};
const Field kDestinationFields[] = {menuOf(kDestinationItems)};
constexpr mouse::ClickRecord kDestinationMap[] = {
    mouse::option(2, 2, kMenuField, 1, 9),
    mouse::option(3, 2, kMenuField, 2, 9),
    mouse::option(4, 2, kMenuField, 3, 9),
};
// Sets a fixed place through .at; everything else is shared.
constexpr ScreenDef destinationMenuAt(int row, int col) {
  return {.rows = 6,
          .cols = 12,
          .at = Position{row, col},
          .attr = kYellowOnGrey,
          .boxes = kDestinationBoxes,
          .fields = kDestinationFields};
}
// The Unposted Miles-Selected and City Report menus open at the same place, row 11, column 52.
const ScreenDef kAllCompanyMenu = destinationMenuAt(11, 55);
const ScreenDef kSelectComp2Menu = destinationMenuAt(10, 55);
const ScreenDef kUnpostedMenu = destinationMenuAt(11, 51);
const ScreenDef kUnpostSel2Menu = destinationMenuAt(11, 52);
const ScreenDef kCityReptMenu = destinationMenuAt(11, 52);
const ScreenDef kYearByYearMenu = destinationMenuAt(12, 52);

// Choices are listed in item order: item n calls the nth choice, so Year by Year, the sixth item,
// calls YEARBYYEAR.
constexpr MenuChoice kReportChoices[] = {ALLCOMPANY, SELECTCOMP2, UNPOSTED,
                                         UNPOSTSEL2, CITYREPT,    YEARBYYEAR};
constexpr MenuChoice kAllCompanyChoices[] = {ALLCOMPANYS, ALLCOMPANYP, ALLCOMPANYF};
constexpr MenuChoice kSelectComp2Choices[] = {SELECTCOMPS, SELECTCOMPP, SELECTCOMPF};
constexpr MenuChoice kUnpostedChoices[] = {UNPOSTEDS, UNPOSTEDP, UNPOSTEDF};
constexpr MenuChoice kUnpostSel2Choices[] = {UNPOSTSELS, UNPOSTSELP, UNPOSTSELF};
constexpr MenuChoice kCityReptChoices[] = {CITYREPTS, CITYREPTP, CITYREPTF};
constexpr MenuChoice kYearByYearChoices[] = {YEARBYYEARS, YEARBYYEARP, YEARBYYEARF};

// The item each menu had chosen last, for the run of the program.
struct LastItems {
  // One remembered item per menu, each starting at zero.
  int16_t report, allCompany, selectComp2, unposted, unpostSel2, cityRept, yearByYear;
};
LastItems last{};
// Registers the reset once, during static initialization; the bool itself is never read.
[[maybe_unused]] const bool registered = pc::onNewRun([] { last = {}; });

}  // namespace

// Each menu function passes its own member of last by reference, so each menu's remembered item is
// kept apart from the others.
void PRINTRPTS() {
  frame::runPopupMenu({kReportMenu, kReportMap, kReportChoices}, last.report);
}
void ALLCOMPANY() {
  frame::runPopupMenu({kAllCompanyMenu, kDestinationMap, kAllCompanyChoices}, last.allCompany);
}
void SELECTCOMP2() {
  frame::runPopupMenu({kSelectComp2Menu, kDestinationMap, kSelectComp2Choices}, last.selectComp2);
}
void UNPOSTED() {
  frame::runPopupMenu({kUnpostedMenu, kDestinationMap, kUnpostedChoices}, last.unposted);
}
void UNPOSTSEL2() {
  frame::runPopupMenu({kUnpostSel2Menu, kDestinationMap, kUnpostSel2Choices}, last.unpostSel2);
}
void CITYREPT() {
  frame::runPopupMenu({kCityReptMenu, kDestinationMap, kCityReptChoices}, last.cityRept);
}
void YEARBYYEAR() {
  frame::runPopupMenu({kYearByYearMenu, kDestinationMap, kYearByYearChoices}, last.yearByYear);
}

}  // namespace wb::reports
