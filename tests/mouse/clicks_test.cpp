// What a click produces: the key the program reads and the words and places in MOUSESTATE.
#include <gtest/gtest.h>

#include <array>

#include "kit_fixture.h"

namespace wb::mouse {
namespace {

using testing::press;
using testing::release;

// A window at row 5, column 10 with three buttons, a table area and an option group.
constexpr std::array<ClickRecord, 6> kGroup = {{
    shadowButton(2, 2, 8),                          // "  Help  " at 6,11
    shadowButton(2, 12, 8),                         // "OKAY    " at 6,21
    shadowButton(2, 22, 3),                         // " - " at 6,31
    fieldArea(5, 2, 3, 4, 30, code::kDoubleClick),  // table rows 9-12, columns 11-40
    fieldArea(14, 2, 7, 1, 10),                     // a plain field area at 18,11
    flatButton(16, 2, 6, 0x63),                     // "Tag   " at 20,11
}};

// With the group origin at 5,10, a record at row r, column c is drawn at 4 + r, 9 + c. The labels
// are written where the records land: (2,2) lands at 6,11.
class Clicks : public testing::KitTest {
 protected:
  void SetUp() override {
    start();
    display().putText(6, 11, "  Help  ", 0x17);
    display().putText(6, 21, "OKAY    ", 0x17);
    display().putText(6, 31, " - ", 0x17);
    display().putText(20, 11, "Tag   ", 0x17);
    SETCLMGROUP(kGroup, 5, 10);
  }
};

// A click inside the Help button takes its label as CLICKWORD. CHECKBUTTON then turns the hot word
// into the queued F1, read as 2049.
TEST_F(Clicks, ButtonLabelsThroughTheHotWords) {
  click(6, 14);
  CHECKBUTTON();
  EXPECT_EQ(clickWord(), "  Help              ");
  EXPECT_EQ(nextKey(), 2049);
  // The queued F1 passes the key renaming like a typed one, which names it.
  EXPECT_EQ(clickWord(), "F1_KEY              ");
  EXPECT_EQ(int{MOUSESTATE.HITKIND}, 0);
  EXPECT_EQ(int{MOUSESTATE.BUTTONROW}, 7);   // row 6 + 1
  EXPECT_EQ(int{MOUSESTATE.BUTTONCOL}, 10);  // column 11 - 1
  EXPECT_EQ(int{MOUSESTATE.CLICKROW}, 6);
  EXPECT_EQ(int{MOUSESTATE.CLICKCOL}, 14);

  click(6, 21);
  EXPECT_EQ(settle(), std::vector<int>{12});
  EXPECT_EQ(clickWord(), "OKAY                ");

  // The " - " button's label matches no hot word and comes back blank.
  click(6, 32);
  EXPECT_EQ(settle(), std::vector<int>{12});
  EXPECT_EQ(clickWord(), std::string(20, ' '));
}

// The flat Tag button's label is renamed to CTRL_T but still reads as the plain click code 12.
TEST_F(Clicks, TagButtonArrivesAsTheNamedCtrlT) {
  click(20, 12);
  EXPECT_EQ(settle(), std::vector<int>{12});
  EXPECT_EQ(clickWord(), "CTRL_T              ");
}

// A right click alone gives 4. Both buttons at once give 2049, the same key as the Help button.
TEST_F(Clicks, RightClickCancelsAndBothButtonsAskForHelp) {
  machine_.mouseReport(press(15, 70, pc::MouseReport::kRight));
  machine_.mouseReport(release(15, 70));
  EXPECT_EQ(settle(), std::vector<int>{4});
  machine_.mouseReport(press(15, 70, pc::MouseReport::kLeft | pc::MouseReport::kRight));
  EXPECT_EQ(settle(), std::vector<int>{2049});
  // Left then right within one tick is one "both" event, as a per-tick sample sees it.
  machine_.mouseReport(press(15, 70, pc::MouseReport::kLeft));
  machine_.mouseReport(press(15, 70, pc::MouseReport::kLeft | pc::MouseReport::kRight));
  EXPECT_EQ(settle(), std::vector<int>{2049});
  EXPECT_EQ(int{MOUSESTATE.HITKIND}, 0);
}

// The default miss gives 12 with "XXXX". With missGivesField set it gives 3, and with OUTSIDEESC
// set it gives 256 and asks for a table redraw. Each flag is cleared again so the next case sees
// the defaults.
TEST_F(Clicks, ClickOnNothing) {
  click(15, 70);
  EXPECT_EQ(settle(), std::vector<int>{12});
  EXPECT_EQ(clickWord(), "XXXX                ");

  MOUSESTATE.missGivesField = 1;
  click(15, 70);
  EXPECT_EQ(settle(), std::vector<int>{3});
  MOUSESTATE.missGivesField = 0;

  MOUSESTATE.OUTSIDEESC = 1;
  click(15, 70);
  EXPECT_EQ(settle(), std::vector<int>{256});
  EXPECT_EQ(MOUSESTATE.TABLEREDRAW, 1);
}

// The plain field area at 18,11 is ten columns wide, so column 15 is inside it. The click reports
// HITKIND 7 with HITCODE 0.
TEST_F(Clicks, FieldAreaGivesCodeThreeWithItsField) {
  click(18, 15);
  EXPECT_EQ(nextKey(), 3);
  EXPECT_EQ(int{MOUSESTATE.HITKIND}, 7);
  EXPECT_EQ(int{MOUSESTATE.HITCODE}, 0);
}

// The table area was built with code::kDoubleClick. The first click gives 3 with HITKIND 3 and
// HITCODE '['. A second click 15 ticks later at the same cell gives 257 and clears HITKIND.
TEST_F(Clicks, DoubleClickOnATableRow) {
  click(10, 20);
  EXPECT_EQ(nextKey(), 3);
  EXPECT_EQ(int{MOUSESTATE.HITKIND}, 3);
  EXPECT_EQ(int{MOUSESTATE.HITCODE}, '[');
  time_.advanceTicks(15);
  click(10, 20);
  EXPECT_EQ(nextKey(), 257);
  EXPECT_EQ(int{MOUSESTATE.HITKIND}, 0);
  // A third press starts over.
  click(10, 20);
  // After a double click the next press is counted as a first click again.
  EXPECT_EQ(settle(), std::vector<int>{3});
}

// Each of these cases must count as a first click: a second press 16 ticks later, a press at
// another row, and a press at the same place after CLEARDOUBLE has forgotten the last one.
TEST_F(Clicks, SecondPressTooLateOrElsewhereIsAFirstClickAgain) {
  click(10, 20);
  EXPECT_EQ(settle(), std::vector<int>{3});
  time_.advanceTicks(16);
  click(10, 20);
  EXPECT_EQ(settle(), std::vector<int>{3});
  click(11, 20);  // another place
  EXPECT_EQ(settle(), std::vector<int>{3});
  CLEARDOUBLE();
  click(11, 20);
  EXPECT_EQ(settle(), std::vector<int>{3});
}

// Two quick clicks on the plain field area or on a button give two single results, never 257.
TEST_F(Clicks, OnlyDoubleClickAreasMakeDoubleClicks) {
  click(18, 15);
  click(18, 15);
  EXPECT_EQ(settle(), (std::vector<int>{3, 3}));
  click(6, 14);
  click(6, 14);
  EXPECT_EQ(settle(), (std::vector<int>{2049, 2049}));
}

// The shift state of a report is copied into the BIOS flag byte. The next report without shift
// clears it again.
TEST_F(Clicks, ShiftWithAClickReachesTheFlagByte) {
  pc::MouseReport p = press(10, 20);
  p.shift = true;
  machine_.mouseReport(p);
  settle();
  EXPECT_TRUE(machine_.bios().flags() & pc::flag::kLeftShift);
  click(10, 25);
  settle();
  EXPECT_FALSE(machine_.bios().flags() & pc::flag::kLeftShift);
}

// While a popup is open, the press, the drag and the release each give a key: 3, 7, 3. With no
// popup and no record under the pointer, only the press yields a key, and that key is 12.
TEST_F(Clicks, PopupMenuDragAndRelease) {
  MOUSESTATE.OUTSIDEESC = 1;
  machine_.mouseReport(press(18, 15));
  machine_.mouseReport(testing::motion(18, 16));
  machine_.mouseReport(release(18, 16));
  EXPECT_EQ(settle(), (std::vector<int>{3, 7, 3}));
  // Off every record: drags and releases say nothing.
  MOUSESTATE.OUTSIDEESC = 0;
  machine_.mouseReport(press(24, 70));
  machine_.mouseReport(testing::motion(24, 71));
  machine_.mouseReport(release(24, 71));
  EXPECT_EQ(settle(), std::vector<int>{12});
}

// HITCODE is the number of the CLICK_HOT list whose words contain COMMANDWORD as a whole word.
// CALC is in list 1 and CALENDAR in list 2. CAL is only a prefix and gives 0. An empty word also
// gives 0.
TEST_F(Clicks, ClickHotCountsListsAndMatchesWholeWords) {
  struct Case {
    const char* commandWord;
    int hitCode;
  };
  for (const Case c : {Case{"CALENDAR", 2}, Case{"CALC", 1}, Case{"CAL", 0}, Case{"CTRL_C", 1},
                       Case{"F8_KEY", 2}, Case{"", 0}}) {
    setText(MOUSESTATE.COMMANDWORD, c.commandWord);
    // RESET_HOT starts each case from no match, so the result of one case does not carry into the
    // next.
    RESET_HOT();
    CLICK_HOT("CALCULATOR,CALC,F9_KEY,CTRL_C");
    CLICK_HOT("CALENDAR,F8_KEY");
    EXPECT_EQ(int{MOUSESTATE.HITCODE}, c.hitCode) << c.commandWord;
  }
  // The first list that matched stays.
  setText(MOUSESTATE.COMMANDWORD, "POSTED");
  RESET_HOT();
  CLICK_HOT("POSTED");
  CLICK_HOT("POSTED");
  EXPECT_EQ(int{MOUSESTATE.HITCODE}, 1);
}

// Four names go in and only three keys come out. These calls show that some names yield no key.
TEST_F(Clicks, Keystuff2) {
  KEYSTUFF2("esc");
  KEYSTUFF2("_ESC");
  KEYSTUFF2("PRINT");
  KEYSTUFF2("_Help");
  EXPECT_EQ(settle(), (std::vector<int>{256, 256, 2049}));
}

// The typed 'a' comes first, then all 39 queued words in order. The Enter word 0x1C0D is read as
// 257.
TEST_F(Clicks, QueuedKeysComeInOrderAfterTypedOnes) {
  machine_.typeAhead(pc::wordForChar('a'));
  const std::string paste = "1234567890.1234567";  // 18 characters, as the calculator pastes
  for (char ch : paste) KEYSTUFF(static_cast<uint8_t>(ch));
  KEYSTUFF(0x1C0D);
  for (int k = 0; k < 20; ++k) KEYSTUFF(static_cast<uint16_t>('a' + k));
  std::vector<int> expected = {'a'};
  for (char ch : paste) expected.push_back(ch);
  expected.push_back(257);
  for (int k = 0; k < 20; ++k) expected.push_back('a' + k);
  EXPECT_EQ(settle(), expected);
}

TEST_F(Clicks, ChirpRingsTheBellAndReturns) {
  const auto before = machine_.bells();
  CHIRP();
  EXPECT_EQ(machine_.bells(), before + 1);
}

}  // namespace
}  // namespace wb::mouse
