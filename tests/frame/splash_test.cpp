// The opening splash screen: how it looks, which keys end it, and the words it takes.
#include "frame/splash.h"

#include <gtest/gtest.h>

#include "frame/globals.h"
#include "frame_fixture.h"
#include "runtime/screen/screen.h"

namespace wb::frame {
namespace {

using testing::FrameTest;

// These are 1-based screen positions. The Ok button's text is 8 characters wide from column 36.
constexpr int kPromptRow = 17, kPromptCol = 28;
constexpr int kOkRow = 16, kSplashOkCol = 36;

// Runs OPENSCR after the frame-only start-up and records that it returned, along with
// FORMACTION.FORMACTIVE at that moment.
class Splash : public FrameTest {
 protected:
  headless::Scenario& startSplash() {
    auto& s = withFrame([this] {
      OPENSCR();
      ended = true;
      formActiveAtEnd = FORMACTION.FORMACTIVE;
    });
    s.start();
    return s;
  }
  // The splash counts as waiting only while the run is still going and the 23-character prompt is
  // on row 17.
  bool waitsAtPrompt() const {
    return !run_->finished() && run_->text(kPromptRow, kPromptCol, 23) == "Press Enter or Click Ok";
  }

  bool ended = false;
  // -1 stays when OPENSCR never returned. The cases compare it with 0 or 1.
  int formActiveAtEnd = -1;
};

// The title copy starts at column r + 2 and repeats every 13 columns: eight title characters, then
// five blanks. A column c holds title character (c - r - 2) mod 13. For row 10, column 2, that is
// (2 - 12) mod 13 = 3, the fourth title character.
TEST(TitlePattern, ACopyBeginsTwoColumnsRightOfTheRowNumberAndRepeatsEvery13) {
  EXPECT_EQ(titlePatternAt(2, 4), 'W');
  EXPECT_EQ(titlePatternAt(2, 17), 'W');
  EXPECT_EQ(titlePatternAt(2, 11), 'k');
  EXPECT_EQ(titlePatternAt(2, 12), ' ');  // the five blanks after the title
  EXPECT_EQ(titlePatternAt(2, 16), ' ');
  EXPECT_EQ(titlePatternAt(2, 3), ' ');
  EXPECT_EQ(titlePatternAt(5, 7), 'W');
  EXPECT_EQ(titlePatternAt(24, 26), 'W');
  EXPECT_EQ(titlePatternAt(24, 13), 'W');  // 26 - 13: a copy to the left, too
  EXPECT_EQ(titlePatternAt(10, 2), 'g');   // columns left of r + 2 continue the pattern
}

// Each sampled cell is checked for both its character byte and its attribute. FORMACTIVE is 1
// while the splash waits.
TEST_F(Splash, LooksAsDesigned) {
  auto& s = startSplash();
  struct CellCase {
    int row, col;
    uint8_t ch, attr;
  };
  const CellCase cells[] = {
      {1, 1, 0xDB, 0x14},   {1, 2, 0xDF, 0x14},  {1, 80, 0xDB, 0x14},  {12, 1, 0xDB, 0x14},
      {12, 80, 0xDB, 0x14}, {25, 1, 0xDB, 0x14}, {25, 40, 0xDC, 0x14}, {2, 4, 'W', 0x19},
      {2, 17, 'W', 0x19},   {2, 2, ' ', 0x19},   {8, 18, 0xDB, 0x14},  {18, 60, 0xDB, 0x14},
      {12, 18, 0xDB, 0x14}, {12, 30, ' ', 0x4F}, {9, 36, 'W', 0x4F},   {9, 43, 'k', 0x4F},
      {19, 21, 'W', 0x08},  {19, 20, ' ', 0x08}, {19, 60, 'W', 0x08},  {9, 61, ' ', 0x08},
      {14, 61, 'o', 0x08},  {19, 61, 'i', 0x08}, {20, 61, 'W', 0x19},  {12, 66, 'W', 0x19},
      {8, 17, 'k', 0x19},   {24, 79, 'i', 0x19},
  };
  for (const CellCase& c : cells) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " column " + std::to_string(c.col));
    EXPECT_EQ(s.cell(c.row, c.col).ch, c.ch);
    EXPECT_EQ(s.attr(c.row, c.col), c.attr);
  }
  EXPECT_EQ(s.text(kOkRow, kSplashOkCol, 8), "   Ok   ");
  EXPECT_EQ(s.text(kPromptRow, kPromptCol, 23), "Press Enter or Click Ok");
  EXPECT_EQ(FORMACTION.FORMACTIVE, 1);
}

// Each case starts a new run (run_ reset, then startNewRun), so one ending's FORMACTION state
// cannot decide the next.
TEST_F(Splash, EndsOnEnterCtrlEnterF2EscCtrlEscF3AndTheMouse) {
  struct EndCase {
    const char* how;
    int formActive;  // ended through the last field (0) or by leaving (1)
  };
  const EndCase cases[] = {{"Enter", 0}, {"Ctrl-Enter", 0}, {"F2", 0}, {"Ok", 0},
                           {"Esc", 1},   {"Ctrl-Esc", 1},   {"F3", 1}, {"right", 1}};
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.how);
    ended = false;
    auto& s = startSplash();
    ASSERT_TRUE(waitsAtPrompt());
    const std::string how = c.how;
    if (how == "Ok") {
      // Column 39 lies inside the 8-wide Ok button that starts at column 36.
      s.click(kOkRow, kSplashOkCol + 3);
    } else if (how == "right") {
      s.rightClick(5, 5);
    } else {
      s.key(how);
    }
    EXPECT_TRUE(ended);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(formActiveAtEnd, c.formActive);
    run_.reset();
    pc::startNewRun();
  }
}

// The tick is advanced first, since at most one bell sounds per tick. The click's chirp must then
// raise the count past the keys' bells.
TEST_F(Splash, OtherKeysLeaveItWaiting) {
  auto& s = startSplash();
  for (const char* k : {"x", "Space", "Down", "Tab", "PgDn", "Ctrl-K", "F5"}) {
    SCOPED_TRACE(k);
    s.key(k);
    EXPECT_TRUE(waitsAtPrompt());
  }
  s.advanceTicks(1);  // one bell per tick at most
  const auto bells = s.bells();
  s.click(5, 5);  // a click on nothing: an unknown word, refused with a chirp
  EXPECT_TRUE(waitsAtPrompt());
  EXPECT_GT(s.bells(), bells);
  s.key("Enter");
  EXPECT_TRUE(s.finished());
}

// The calculator and calendar procedures are replaced with counting stubs. The calculator stub
// opens a window over the prompt and closes it on any key. Each tool key must return to the
// waiting splash, and Enter still ends through the last field.
TEST_F(Splash, F9CtrlCF8AndCtrlLOpenTheToolsAndTheSplashWaitsAgain) {
  int calculator = 0, calendar = 0;
  bool splashCoveredInTool = false;
  const screen::Field toolFields[] = {screen::pause(1, 1)};
  const screen::ScreenDef tool{
      .rows = 3, .cols = 20, .at = screen::Position{16, 30}, .attr = 0x70, .fields = toolFields};
  procedures().MTCALC = [&] {
    ++calculator;
    screen::Screen window(tool);
    splashCoveredInTool = true;
    window.accept();  // any key closes it
  };
  procedures().MTCAL = [&] { ++calendar; };
  auto& s = startSplash();
  s.key("F9");
  EXPECT_EQ(calculator, 1);
  EXPECT_TRUE(splashCoveredInTool);
  EXPECT_NE(s.text(kPromptRow, kPromptCol, 23), "Press Enter or Click Ok");
  // Esc is taken by the tool's window, so the splash goes on waiting instead of ending with
  // FORMACTIVE 1.
  s.key("Esc");  // closes the tool only
  EXPECT_TRUE(waitsAtPrompt());
  s.key("Ctrl-C");
  s.key("Esc");
  EXPECT_EQ(calculator, 2);
  s.key("F8");
  EXPECT_EQ(calendar, 1);
  EXPECT_TRUE(waitsAtPrompt());
  s.key("Ctrl-L");  // the tools menu's label for the calendar
  EXPECT_EQ(calendar, 2);
  EXPECT_TRUE(waitsAtPrompt());
  s.key("Enter");
  EXPECT_TRUE(s.finished());
  EXPECT_EQ(formActiveAtEnd, 0);
}

}  // namespace
}  // namespace wb::frame
