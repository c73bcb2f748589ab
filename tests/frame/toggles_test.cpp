// Option fields: which are check boxes, and how their marks and texts follow the user.
#include "frame/toggles.h"

#include <gtest/gtest.h>

#include <string>

#include "frame/globals.h"
#include "frame_fixture.h"
#include "mouse/click_group.h"
#include "runtime/screen/services.h"

namespace wb::frame {
namespace {

using mouse::option;

class Toggles : public testing::FrameTest {};

TEST_F(Toggles, AFirstOptionWithoutASecondMakesACheckBox) {
  MOUSESTATE.TOGGLEON[8] = 1;  // stale: cleared
  const mouse::ClickRecord map[] = {
      mouse::flatButton(1, 1, 4),  // buttons are no options
      option(2, 1, 3, 1, 5),       // field 3: two options, radio buttons
      option(2, 8, 3, 2, 5),
      option(3, 1, 4, 1, 5),  // field 4: one option, then another field's first
      option(4, 1, 5, 1, 5),  // field 5: one option followed by a group head
      mouse::optionHead(4, 9, 6, 5),
      option(5, 1, 7, 1, 5),  // field 7: last record
  };
  INITTOGGLE(map);
  std::string on;
  for (int f = 1; f <= 10; ++f) on += MOUSESTATE.toggleOn(f) ? '1' : '0';
  EXPECT_EQ(on, "0001101000");
}

TEST_F(Toggles, ACheckBoxFlipsOnAClickAndTakesTheVariablesMark) {
  MOUSESTATE.TOGGLEON[3] = 1;  // field 4
  std::array<char, 1> mark = {' '};
  MOUSESTATE.HITKIND = 4;
  ASSIGNMENU(4, mark);
  EXPECT_EQ(mark[0], 'X');
  ASSIGNMENU(4, mark);
  EXPECT_EQ(mark[0], ' ');
  MOUSESTATE.HITKIND = 0;
  MOUSESTATE.LASTKEY = 32;  // Space, but field 4 did not complete
  ASSIGNMENU(4, mark);
  EXPECT_EQ(mark[0], ' ');
}

TEST_F(Toggles, AClickOnAnOptionCopiesItsText) {
  std::array<char, 8> mark;
  mark.fill(' ');
  mouse::setText(MOUSESTATE.CLICKWORD, "Hotel");
  MOUSESTATE.HITKIND = 5;
  MOUSESTATE.HITCODE = 2;
  ASSIGNMENU(5, mark);
  EXPECT_EQ(std::string(mark.data(), mark.size()), "Hotel   ");
  mouse::setText(MOUSESTATE.CLICKWORD, "Car");
  MOUSESTATE.HITKIND = 6;  // another field's option
  ASSIGNMENU(5, mark);
  EXPECT_EQ(std::string(mark.data(), mark.size()), "Hotel   ");
}

TEST_F(Toggles, HilightMenuEndsTheColourOverride) {
  screen::setColor(0x4E);
  HILIGHTMENU();
  EXPECT_FALSE(screen::colorOverride().has_value());
}

}  // namespace
}  // namespace wb::frame
