// Reports off the screen, floods, odd click groups: no crash, nothing drawn off the screen, and
// presses and releases are not lost to motion.
#include <gtest/gtest.h>

#include <array>

#include "kit_fixture.h"

namespace wb::mouse {
namespace {

using testing::motion;
using testing::press;
using testing::release;

using BadInput = testing::KitTest;

// A click far off each edge is held to the 25 by 80 screen. (-5, 0) lands at row 1, column 1, and
// (400, 9000) at row 25, column 80. Both hit no record, so each still settles to key 12.
TEST_F(BadInput, ReportsOffTheScreenAreHeldToItsEdge) {
  start();
  click(-5, 0);
  EXPECT_EQ(settle(), std::vector<int>{12});
  EXPECT_EQ(int{MOUSESTATE.CLICKROW}, 1);
  EXPECT_EQ(int{MOUSESTATE.CLICKCOL}, 1);
  click(400, 9000);
  EXPECT_EQ(settle(), std::vector<int>{12});
  EXPECT_EQ(int{MOUSESTATE.CLICKROW}, 25);
  EXPECT_EQ(int{MOUSESTATE.CLICKCOL}, 80);
}

// The bar is dragged by 200 motion reports and then released, and a right press follows. All of
// this must still come out as the drag's 3 and then the right click's 4, in that order.
TEST_F(BadInput, MotionFloodDuringAThumbDragKeepsTheRelease) {
  start();
  ScrollBarDef bar{2, 27, 19, 15, 5, 0x1F};
  SCROLLBAR(bar);
  machine_.mouseReport(press(6, 28));
  // Rows cycle through 4 to 17. The last motion, with k = 199, is at row 4 + 199 % 14 = 7.
  for (int k = 0; k < 200; ++k) machine_.mouseReport(motion(4 + k % 14, 28));
  machine_.mouseReport(release(10, 28));
  machine_.mouseReport(press(15, 70, pc::MouseReport::kRight));
  EXPECT_EQ(nextKey(), 3);
  EXPECT_EQ(int{MOUSESTATE.HITKIND}, 90);
  EXPECT_EQ(nextKey(), 4);
  // The thumb ends one row above the last motion row: 7 - 1 = 6.
  EXPECT_EQ(bar.thumb, 4 + 199 % 14 - 1);
}

// A thousand reports with no button held, spread over every row and column, leave the event queue
// empty.
TEST_F(BadInput, MotionWithoutButtonsMakesNoEvents) {
  start();
  for (int k = 0; k < 1000; ++k) machine_.mouseReport(motion(k % 25 + 1, k % 80 + 1, 0));
  kit().sample();
  EXPECT_EQ(kit().pendingEvents(), 0u);
}

// Nine press and release pairs go in. The first six use the right button and the last three the
// left. Only six events are kept, and they are the first six, so every key read is the right
// click's 4.
TEST_F(BadInput, MoreThanSixEventsKeepTheOldest) {
  start();
  for (int k = 0; k < 9; ++k) {
    machine_.mouseReport(
        press(10 + k, 40, k < 6 ? pc::MouseReport::kRight : pc::MouseReport::kLeft));
    machine_.mouseReport(release(10 + k, 40));
  }
  kit().sample();
  EXPECT_EQ(kit().pendingEvents(), 6u);
  EXPECT_EQ(settle(), (std::vector<int>{4, 4, 4, 4, 4, 4}));
}

// Three malformed groups are tried. None of them may crash, and each click on them reads as a miss
// with key 12.
TEST_F(BadInput, OddClickGroups) {
  start();
  // One record has zero in its last three values. A click on it gives the miss word "XXXX", not a
  // button.
  constexpr std::array<ClickRecord, 2> zeroSize = {{{3, 3, 0x60, 0, 0, 0}, {3, 3, 5, 0, 0, 10}}};
  SETCLMGROUP(zeroSize, 1, 1);
  click(3, 3);
  EXPECT_EQ(settle(), std::vector<int>{12});
  EXPECT_EQ(clickWord(), "XXXX                ");

  constexpr std::array<ClickRecord, 2> firstByteZero = {{{0, 1, 5, 0, 5, 5}, {1, 1, 6, 0, 5, 5}}};
  SETCLMGROUP(firstByteZero, 1, 1);
  click(2, 2);
  EXPECT_EQ(settle(), std::vector<int>{12});
  // Only one record of this group is kept as current.
  EXPECT_EQ(kit().currentGroup().size(), 1u);

  SETCLMGROUP({}, 1, 1);
  click(1, 1);
  EXPECT_EQ(settle(), std::vector<int>{12});
}

// The group origin is 5,5, so the 20-blank button covers row 5, columns 5 to 24. Column 10 hits
// it, and its label comes back as 20 blanks.
TEST_F(BadInput, ButtonOfTwentyBlanks) {
  start();
  constexpr std::array<ClickRecord, 1> blank = {{flatButton(1, 1, 20)}};
  SETCLMGROUP(blank, 5, 5);
  click(5, 10);
  EXPECT_EQ(settle(), std::vector<int>{12});
  EXPECT_EQ(clickWord(), std::string(20, ' '));
}

// Shadows, buttons, a scroll bar and a bullet are placed partly or wholly past the edges. Drawing
// must stop at row 25 and column 80, and a later click there must settle without fault.
TEST_F(BadInput, DrawingPastTheScreenEdgeIsCutOff) {
  start();
  const auto before = display().cells();
  constexpr std::array<ClickRecord, 3> wide = {
      {shadowButton(1, 1, 255), framedButton(200, 200, 255, 1), flatButton(255, 255, 255)}};
  SETCLMGROUP(wide, 25, 70);
  SHADOW(24, 75, 200, 200, 0xFF, wide);
  SHADOW(-10, -10, 5, 5, 0xFF, wide);
  SHADOW(1, 1, 0, 0, 3, {});
  ScrollBarDef bar{20, 79, 250, 0, 240, 0x1F};
  SCROLLBAR(bar);
  BULLET(25, 80);
  CHECKBUTTON();
  // Only cells on the screen exist; the picture simply ends at its edge.
  EXPECT_NE(display().cells(), before);
  EXPECT_EQ(display().cell(21, 80).ch, 0x18);
  EXPECT_EQ(display().cell(25, 80).ch, 0xB1);
  click(25, 80);
  settle();
}

// Ten words beyond capacity are refused. Exactly kQueueCapacity keys stay queued, and exactly that
// many are read back.
TEST_F(BadInput, KeystrokeQueueRefusesWordsBeyondItsCapacity) {
  start();
  for (size_t k = 0; k < Kit::kQueueCapacity + 10; ++k) KEYSTUFF(static_cast<uint16_t>('a'));
  EXPECT_EQ(kit().queuedKeys(), Kit::kQueueCapacity);
  EXPECT_EQ(settle().size(), Kit::kQueueCapacity);
}

}  // namespace
}  // namespace wb::mouse
