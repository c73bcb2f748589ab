/*
 * Checks SCROLLBAR's drawing and its mouse handling. Each test starts the kit and registers bar_
 * in SetUp. Clicks go through click() and settle(), which collect every key produced, while drags
 * step CHECKBUTTON one event at a time through stepKey and nextKey to watch the thumb move.
 */
#include <gtest/gtest.h>

#include "kit_fixture.h"

namespace wb::mouse {
namespace {

using testing::motion;
using testing::press;
using testing::release;

// Up arrow on screen row 3, down arrow on row 20, column 28; thumb on row 6.
class ScrollBar : public testing::KitTest {
 protected:
  void SetUp() override {
    start();
    // The screen places each part one past the values given: row 2 and column 27 put the up arrow
    // at row 3, column 28, and thumb 5 is drawn on row 6.
    bar_ = {2, 27, 19, 15, 5, 0x1F};
    SCROLLBAR(bar_);
  }
  ScrollBarDef bar_;
};

TEST_F(ScrollBar, IsDrawnWithArrowsTrackAndThumb) {
  EXPECT_EQ(display().cell(3, 28), (pc::Cell{0x18, 0x1F}));
  EXPECT_EQ(display().cell(4, 28), (pc::Cell{0xB1, 0x1F}));
  EXPECT_EQ(display().cell(6, 28), (pc::Cell{0x07, 0x1F}));
  EXPECT_EQ(display().cell(19, 28), (pc::Cell{0xB1, 0x1F}));
  EXPECT_EQ(display().cell(20, 28), (pc::Cell{0x19, 0x1F}));
  EXPECT_EQ(display().cell(21, 28).ch, 0x20);
  EXPECT_EQ(display().cell(2, 28).ch, 0x20);
}

TEST_F(ScrollBar, ClicksOnArrowsAndTrack) {
  struct Case {
    int row;
    int key;
  };
  // The arrows give 286 and 285; track cells above the thumb (rows 4 and 5) give 263, and cells
  // below it (rows 7 to 19) give 270.
  for (const Case c :
       {Case{3, 286}, Case{20, 285}, Case{4, 263}, Case{5, 263}, Case{7, 270}, Case{19, 270}}) {
    click(c.row, 28);
    EXPECT_EQ(settle(), std::vector<int>{c.key}) << "row " << c.row;
  }
  click(21, 28);  // below the bar: nothing
  // Below the bar no scroll key is made; settle() collects only the 12 that the click produces.
  EXPECT_EQ(settle(), std::vector<int>{12});
}

TEST_F(ScrollBar, ThumbDragGivesNoKeyUntilRelease) {
  machine_.mouseReport(press(6, 28));
  EXPECT_EQ(stepKey(), 0);
  EXPECT_TRUE(kit().dragging());
  // Moving to row 9 sets the thumb to 8, one less than the screen row; that cell is redrawn as the
  // thumb and row 6 goes back to track.
  machine_.mouseReport(motion(9, 40));  // the row counts, not the column
  EXPECT_EQ(stepKey(), 0);
  EXPECT_EQ(bar_.thumb, 8);
  EXPECT_EQ(display().cell(6, 28).ch, 0xB1);
  EXPECT_EQ(display().cell(9, 28).ch, 0x07);
  machine_.mouseReport(motion(20, 28));  // onto the arrow: the thumb stays
  EXPECT_EQ(stepKey(), 0);
  EXPECT_EQ(bar_.thumb, 8);
  machine_.mouseReport(motion(12, 28));
  machine_.mouseReport(release(12, 28));
  // Only the release yields a key, 3, with HITKIND 90; the thumb ends at 11 for screen row 12.
  EXPECT_EQ(nextKey(), 3);
  EXPECT_EQ(int{MOUSESTATE.HITKIND}, 90);
  EXPECT_EQ(bar_.thumb, 11);
  EXPECT_EQ(display().cell(12, 28).ch, 0x07);
  EXPECT_EQ(display().cell(9, 28).ch, 0xB1);
  EXPECT_FALSE(kit().dragging());
}

TEST_F(ScrollBar, ColumnZeroMeansNoBar) {
  // A bar with column 0 draws nothing, and a click where it would be gives only 12.
  ScrollBarDef none{2, 0, 19, 15, 5, 0x1F};
  SCROLLBAR(none);
  click(6, 1);
  EXPECT_EQ(settle(), std::vector<int>{12});
  EXPECT_EQ(display().cell(6, 1).ch, 0x20);
}

}  // namespace
}  // namespace wb::mouse
