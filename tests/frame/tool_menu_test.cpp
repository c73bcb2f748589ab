// The tools popup menu, opened from a form's "tooLs" button.
#include "frame/tool_menu.h"

#include <gtest/gtest.h>

#include "frame/globals.h"
#include "frame/open_screen.h"
#include "frame_fixture.h"
#include "test_form.h"

namespace wb::frame {
namespace {

// The form's "tooLs" button is at display row 12, column 11: the menu opens one row below and
// one column left of it, at row 13, column 10.
constexpr int kToolsRow = 12, kToolsCol = 11;
constexpr int kMenuRow = 13, kToolMenuCol = 10;

// Replaces MTCALC and MTCAL with recorders that append their names to called, so each test reads
// which tool ran, how often and in what order.
class ToolMenu : public testing::FrameTest {
 protected:
  ToolMenu() {
    procedures().MTCALC = [this] { called += "MTCALC "; };
    procedures().MTCAL = [this] { called += "MTCAL "; };
  }
  // Runs the test form under the frame's scenario and starts it, leaving the form waiting for
  // input.
  headless::Scenario& startForm() {
    auto& s = withFrame([this] { form.run(); });
    s.start();
    return s;
  }
  void openMenu() { run().click(kToolsRow, kToolsCol + 1); }
  // The menu counts as open only when the 21 cells from row 14, column 11, the first item's row
  // inside the frame, read exactly that text, trailing spaces included.
  bool menuOpen() const {
    return run_->text(kMenuRow + 1, kToolMenuCol + 1, 21) == " Calculator: CTRL-C  ";
  }

  testing::TestForm form;
  std::string called;
};

TEST_F(ToolMenu, OpensUnderTheWordFramedWithItsItems) {
  auto& s = startForm();
  openMenu();
  ASSERT_TRUE(menuOpen()) << s.dump();
  EXPECT_EQ(s.text(kMenuRow + 2, kToolMenuCol + 1, 21), " caLendar: CTRL-L    ");
  // The top-left corner is at row 13, column 10; the bottom-right one lies three rows down and 22
  // columns right, at row 16, column 32.
  EXPECT_EQ(s.cell(kMenuRow, kToolMenuCol).ch, 0xDA);
  EXPECT_EQ(s.attr(kMenuRow, kToolMenuCol), 0x7B);
  EXPECT_EQ(s.cell(kMenuRow + 3, kToolMenuCol + 22).ch, 0xD9);
  EXPECT_EQ(s.attr(kMenuRow + 2, kToolMenuCol + 1), 0x7E);
  // OUTSIDEESC is 1 while the menu is open and back to 0 after any close; no item has been chosen
  // yet.
  EXPECT_EQ(MOUSESTATE.OUTSIDEESC, 1);
  EXPECT_EQ(toolMenuLastItem(), 0);
}

TEST_F(ToolMenu, DownOrTabAndEnterChooseTheCalendar) {
  for (const char* move : {"Down", "Tab"}) {
    SCOPED_TRACE(move);
    called.clear();
    // The second pass reuses the first pass's scenario, since choosing an item closes the menu and
    // leaves the form running.
    auto& s = run_ ? run() : startForm();
    openMenu();
    s.key(move);
    s.key("Enter");
    EXPECT_EQ(called, "MTCAL ");
    EXPECT_FALSE(menuOpen());
    EXPECT_EQ(MOUSESTATE.OUTSIDEESC, 0);
    EXPECT_EQ(toolMenuLastItem(), 2);
  }
}

TEST_F(ToolMenu, AClickOnAnItemChoosesIt) {
  auto& s = startForm();
  openMenu();
  s.click(kMenuRow + 1, kToolMenuCol + 5);
  EXPECT_EQ(called, "MTCALC ");
  EXPECT_FALSE(menuOpen());
  EXPECT_EQ(toolMenuLastItem(), 1);
}

TEST_F(ToolMenu, EscCancelAndAClickOutsideCloseItWithoutAChoice) {
  auto& s = startForm();
  for (const char* how : {"Esc", "F3", "outside"}) {
    SCOPED_TRACE(how);
    openMenu();
    ASSERT_TRUE(menuOpen());
    if (std::string(how) == "outside") {
      // Row 3, column 70 lies outside the menu's frame.
      s.click(3, 70);
    } else {
      s.key(how);
    }
    EXPECT_FALSE(menuOpen());
    EXPECT_EQ(MOUSESTATE.OUTSIDEESC, 0);
    EXPECT_FALSE(s.finished());
  }
  EXPECT_EQ(called, "");
  EXPECT_FALSE(form.left);  // the form below stays
}

TEST_F(ToolMenu, RemembersTheLastItemForTheNextOpening) {
  auto& s = startForm();
  openMenu();
  s.key("Down");
  s.key("Enter");
  openMenu();
  // Reopening puts CLICKWORD on the calendar item chosen before, so Enter alone chooses it again.
  EXPECT_EQ(std::string(mouse::textOf(MOUSESTATE.CLICKWORD)), " caLendar: CTRL-L   ");
  s.key("Enter");  // the bar stands on the remembered item
  EXPECT_EQ(called, "MTCAL MTCAL ");
}

TEST_F(ToolMenu, RightClosesItAndMovesTheButtonMenuToTheNextWord) {
  auto& s = startForm();
  openMenu();
  s.key("Right");
  EXPECT_FALSE(menuOpen());
  // The keyboard button menu now stands on "Quit", the word right of "tooLs": Enter chooses it.
  s.key("Enter");
  EXPECT_TRUE(s.finished());
  EXPECT_EQ(called, "");
}

TEST(AdjustWindow, APopupEndsOnTheLastRowOrColumnAtTheLatest) {
  // Needs no form, so it builds its own terminal, time source and machine rather than using the
  // fixture.
  pc::startNewRun();
  headless::HeadlessTerminal terminal;
  pc::ManualTimeSource time({40000, 0});
  pc::Machine machine(terminal, time);
  struct Case {
    int row, col, wantRow, wantCol;
  };
  const Case cases[] = {{13, 10, 13, 10}, {19, 10, 19, 10}, {20, 10, 21, 10},
                        {24, 56, 21, 57}, {5, 57, 5, 57},   {5, 70, 5, 57}};
  // Each case sets the button position, lets ADJUSTWINDOW place the tools menu and reads what it
  // leaves: column 70 is pulled back to 57, while row 5, column 57 is kept.
  for (const Case& c : cases) {
    MOUSESTATE.BUTTONROW = static_cast<int16_t>(c.row);
    MOUSESTATE.BUTTONCOL = static_cast<int16_t>(c.col);
    ADJUSTWINDOW(toolMenuScreen());
    EXPECT_EQ(MOUSESTATE.BUTTONROW, c.wantRow) << c.row;
    EXPECT_EQ(MOUSESTATE.BUTTONCOL, c.wantCol) << c.col;
  }
  pc::startNewRun();
}

}  // namespace
}  // namespace wb::frame
