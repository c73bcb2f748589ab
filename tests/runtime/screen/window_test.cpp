/*
 * Checks where windows are placed and how Screen draws one over the display and puts the display
 * back. placeWindow is tested on its own with a last-text anchor and an optional fixed position.
 * The Window fixture fills the whole display with a pattern and a visible cursor, so that a Screen
 * leaving any cell, the cursor or currentScreen changed shows up on comparison. Further tests
 * cover the colour map and setColor override, nested screens unwound by a restart, display-only
 * shows, and center.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "rig.h"
#include "runtime/screen/placement.h"
#include "runtime/screen/screen.h"
#include "runtime/screen/services.h"

namespace wb::screen {
namespace {

using testing::Rig;

TEST(Placement, FollowsTheLastTextWritten) {
  struct Case {
    Anchor last;
    int rows, cols;
    Position want;
  } cases[] = {
      {{1, 1, 0}, 5, 20, {2, 1}},      // program start: below, from column 1
      {{10, 30, 8}, 5, 20, {11, 38}},  // below, right after the text
      {{20, 30, 8}, 5, 20, {21, 38}},  // exactly fits below (rows 21-25)
      {{21, 30, 8}, 5, 20, {16, 38}},  // no room below: just above
      {{3, 30, 8}, 23, 20, {2, 38}},   // fits neither below nor above: centred
      {{10, 70, 8}, 5, 20, {11, 51}},  // no room to the right: ends at the text's column
      {{10, 10, 5}, 5, 70, {11, 6}},   // neither: centred ((80 - 70) / 2 + 1)
      {{10, 61, 0}, 5, 20, {11, 61}},  // from column 61 the window ends at 80
  };
  for (const auto& c : cases) {
    // In the case at 21,30, five rows below would run to row 26, so the window ends just above at
    // row 16; at 10,70, column 78 has no room for 20 columns, so it ends at column 70 and starts
    // at 51.
    EXPECT_EQ(placeWindow(c.rows, c.cols, std::nullopt, c.last), c.want)
        << c.last.row << "," << c.last.col << "," << c.last.width;
  }
}

TEST(Placement, AFixedPositionIsKeptWhenItFitsAndMovedWhenNot) {
  EXPECT_EQ(placeWindow(5, 20, Position{3, 4}, {1, 1, 0}), (Position{3, 4}));
  EXPECT_EQ(placeWindow(5, 20, Position{23, 4}, {1, 1, 0}), (Position{18, 4}));
  EXPECT_EQ(placeWindow(5, 20, Position{3, 70}, {1, 1, 0}), (Position{3, 51}));
  // A full-screen window fits only at 1,1, whatever the anchor.
  EXPECT_EQ(placeWindow(25, 80, Position{1, 1}, {12, 40, 3}), (Position{1, 1}));
}

class Window : public ::testing::Test {
 protected:
  // Each cell gets a letter from its row and column, so a cell restored from the wrong place
  // differs from before.
  Window() {
    auto& d = rig.machine.display();
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) d.put(r, c, {static_cast<uint8_t>('a' + (r + c) % 26), 0x07});
    }
    d.setCursor(7, 9);
    d.showCursor(true);
    before = d.cells();
  }
  Rig rig;
  std::array<pc::Cell, 25 * 80> before{};
};

constexpr Text kTexts[] = {{1, 2, "Title"}, {3, 1, "\xC4", 0x1E, 10}};
constexpr Box kBoxes[] = {
    {.row = 2, .col = 1, .rows = 3, .cols = 12, .frame = kSingleFrame, .attr = 0x1B}};
const Field kNoFields[] = {hidden(1, 1)};
const ScreenDef kPopup{.rows = 5,
                       .cols = 12,
                       .at = Position{4, 6},
                       .attr = 0x17,
                       .boxes = kBoxes,
                       .texts = kTexts,
                       .fields = kNoFields};

// The window is at 4,6, so its title row starts at display 4,6 and the box at form 2,1 puts its
// corner at 5,6 in the box's own attribute.
TEST_F(Window, SavesTheDisplayBeneathAndRestoresItWhenItsScopeEnds) {
  {
    Screen s(kPopup);
    EXPECT_EQ(s.row(), 4);
    EXPECT_EQ(s.col(), 6);
    EXPECT_EQ(rig.rowText(4, 6, 12), " Title      ");
    EXPECT_EQ(rig.machine.display().cell(5, 6).ch, 0xDA);
    EXPECT_EQ(rig.machine.display().cell(5, 6).attr, 0x1B);
    EXPECT_EQ(rig.machine.display().cell(6, 7).attr, 0x1E);
    EXPECT_EQ(rig.machine.display().cell(8, 17).attr, 0x17);
    EXPECT_EQ(currentScreen(), &s);
    // Hiding the cursor inside the window must not outlast it: the checks below expect the saved
    // cursor back.
    cursorOff();
  }
  EXPECT_EQ(rig.machine.display().cells(), before);
  EXPECT_TRUE(rig.machine.display().cursorVisible());
  EXPECT_EQ(rig.machine.display().cursorRow(), 7);
  EXPECT_EQ(currentScreen(), nullptr);
}

// The restart leaves run while both screens are open; unwinding must close inner then outer and
// leave the display exactly as before.
TEST_F(Window, NestedWindowsCloseInTurnAndARestartUnwindsThemAll) {
  int status = rig.runtime.run([&] {
    Screen outer(kPopup);
    Screen inner(kPopup, Position{10, 40});
    EXPECT_EQ(inner.row(), 10);
    EXPECT_EQ(currentScreen(), &inner);
    rig.runtime.restart([] {});
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(rig.machine.display().cells(), before);
}

TEST_F(Window, ThroughTheColourMapAndTheOverride) {
  auto& d = rig.machine.display();
  std::array<uint8_t, 32> map{};
  for (int k = 0; k < 32; ++k) map[static_cast<size_t>(k)] = static_cast<uint8_t>(k);
  // The window's attribute 0x17 has foreground 7, so through the map it shows as 0x1E.
  map[7] = 14;  // light grey shows as yellow
  d.colorMap().set(map);
  Screen s(kPopup);
  EXPECT_EQ(d.cell(8, 17).attr, 0x1E);
  setColor(0x4F);
  s.show(2, 2, "hot");
  EXPECT_EQ(d.cell(5, 7).attr, 0x4F);
  // With no argument the override ends and text is shown in the window's mapped colour again; the
  // display keeps the last text written (5,11, width 4) for placement.
  setColor();
  s.show(2, 6, "cold");
  EXPECT_EQ(d.cell(5, 11).attr, 0x1E);
  EXPECT_EQ(d.lastRow(), 5);
  EXPECT_EQ(d.lastCol(), 11);
  EXPECT_EQ(d.lastWidth(), 4);
  // The map is set back to identity after the test.
  d.colorMap().setIdentity();
}

TEST_F(Window, WithoutAPositionItOpensNextToTheLastTextWritten) {
  // "Reports" ends at column 76; five rows below row 21 would pass row 25, so the window goes
  // above to row 16, and twelve columns from 77 would pass 80, so it ends at column 70 and starts
  // at 59.
  rig.machine.display().write(21, 70, "Reports", 0x07);
  const ScreenDef floating{.rows = 5, .cols = 12, .fields = kNoFields};
  Screen s(floating);
  EXPECT_EQ(s.row(), 16);
  EXPECT_EQ(s.col(), 59);
}

TEST_F(Window, DisplayOnlyVariablesShowWithoutTakingAFieldNumber) {
  char message[30];
  std::string text = center("Record will be Added", 30);
  std::copy(text.begin(), text.end(), message);
  const Show shows[] = {{.row = 2, .col = 2, .picture = "@s30", .var = message}};
  const Field fields[] = {hidden(1, 1), entry(3, 2, "@s4", message)};
  const ScreenDef def{
      .rows = 4, .cols = 34, .at = Position{10, 10}, .shows = shows, .fields = fields};
  Screen s(def);
  EXPECT_EQ(rig.rowText(11, 11, 30), text);
  // The show takes no field number: the two fields are the hidden one and the entry, and field 2
  // sits at 10+3-1, 10+2-1.
  EXPECT_EQ(s.fieldCount(), 2);
  EXPECT_EQ(s.place(2), (Position{12, 11}));
  text = center("CREATES DUPLICATE KEY", 30);
  std::copy(text.begin(), text.end(), message);
  // display redraws the shows from the variable's current contents.
  s.display();
  EXPECT_EQ(rig.rowText(11, 11, 30), text);
}

TEST(Center, CentresWithTheOddBlankOnTheLeft) {
  // Surrounding blanks are dropped before centring: "ab" in 6 gets two blanks on each side; "abc"
  // has three spare, two of them on the left.
  EXPECT_EQ(center("  ab ", 6), "  ab  ");
  EXPECT_EQ(center("abc", 6), "  abc ");
  EXPECT_EQ(center("Wingbook", 41), std::string(17, ' ') + "Wingbook" + std::string(16, ' '));
  // Text longer than the width is cut to the width.
  EXPECT_EQ(center("abcdef", 4), "abcd");
}

}  // namespace
}  // namespace wb::screen
