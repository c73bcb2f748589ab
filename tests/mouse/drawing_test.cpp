// Window decoration, buttons, ghosting and option glyphs, checked cell by cell.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

#include "kit_fixture.h"

namespace wb::mouse {
namespace {

class Drawing : public testing::KitTest {
 protected:
  void SetUp() override {
    start();  // the screen is now 0x20 on 0x1F everywhere
  }
  // Writes blanks in attr over the rectangle, using the display's 1-based rows and columns.
  void fillWindow(int row, int col, int rows, int cols, uint8_t attr) {
    for (int r = row; r < row + rows; ++r) {
      for (int c = col; c < col + cols; ++c) display().put(r, c, {' ', attr});
    }
  }
  // Compares the whole screen: inside the picture (placed at row, col) each cell must show the
  // character given and the attribute named by the legend; outside, the cleared screen.
  void expectScreen(int row, int col, const std::vector<std::string>& chars,
                    const std::vector<std::string>& attrs, const std::map<char, uint8_t>& legend) {
    // Every screen cell is checked, so a stray write anywhere outside the picture also fails.
    for (int r = 1; r <= pc::Display::kRows; ++r) {
      for (int c = 1; c <= pc::Display::kCols; ++c) {
        pc::Cell want{' ', 0x1F};
        // These are the cell's offsets within the picture. Negative values or values past a
        // string's length mean the cell lies outside it.
        const int pr = r - row, pc_ = c - col;
        if (pr >= 0 && pr < static_cast<int>(chars.size()) && pc_ >= 0 &&
            pc_ < static_cast<int>(chars[pr].size())) {
          // legend.at throws if an attribute letter has no entry, so each picture letter must be
          // given a legend entry.
          want = {static_cast<uint8_t>(chars[pr][pc_]), legend.at(attrs[pr][pc_])};
        }
        EXPECT_EQ(display().cell(r, c), want) << "row " << r << " column " << c;
      }
    }
  }
};

// The shadow is drawn inside the given rectangle, in its last column from the second row down and
// along its last row. It uses 0x40, the window's 0x4F with the foreground cleared, and the corner
// cell is 0x00.
TEST_F(Drawing, Style3DropShadows) {
  fillWindow(3, 5, 4, 8, 0x4F);
  SHADOW(3, 5, 4, 8, style::kShadowColumn | style::kShadowRow, {});
  expectScreen(3, 5, {"        ", "       \xDB", "       \xDB", " \xDF\xDF\xDF\xDF\xDF\xDF\xDC"},
               {"wwwwwwww", "wwwwwwws", "wwwwwwws", "wssssssk"},
               {{'w', 0x4F}, {'s', 0x40}, {'k', 0x00}});
}

TEST_F(Drawing, ShadowsCanBeSwitchedOff) {
  fillWindow(3, 5, 4, 8, 0x4F);
  MOUSESTATE.shadowsOn = 'N';
  SHADOW(3, 5, 4, 8, 3, {});
  expectScreen(3, 5, std::vector<std::string>(4, std::string(8, ' ')),
               std::vector<std::string>(4, std::string(8, 'w')), {{'w', 0x4F}});
}

// A 10 by 3 box is centred along the window: columns 10 + 30 / 2 - 5 = 20 to 29, rows 11 to 13.
// Its " Ok " becomes the only click record. A click on the 'k' at 12,25 gives 3 with HITKIND 1.
TEST_F(Drawing, Style64OkBoxBecomesTheClickGroup) {
  fillWindow(5, 10, 10, 30, 0x4F);
  SHADOW(5, 10, 10, 30, style::kOkBox, {});
  std::vector<std::string> chars(10, std::string(30, ' '));
  std::vector<std::string> attrs(10, std::string(30, 'w'));
  chars[6].replace(10, 10, "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
  chars[7].replace(10, 10, "\xB3   Ok   \xBA");
  chars[8].replace(10, 10, "\xC0\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC");
  attrs[6].replace(10, 10, "ffffffffff");
  attrs[7].replace(10, 10, "fgggOggggf");
  attrs[8].replace(10, 10, "ffffffffff");
  expectScreen(5, 10, chars, attrs, {{'w', 0x4F}, {'f', 0x4E}, {'g', 0x70}, {'O', 0x74}});
  EXPECT_EQ(display().cell(12, 24), (pc::Cell{'O', 0x74}));
  EXPECT_EQ(display().cell(12, 25), (pc::Cell{'k', 0x70}));

  click(12, 25);
  EXPECT_EQ(nextKey(), 3);
  EXPECT_EQ(int{MOUSESTATE.HITKIND}, 1);
}

TEST_F(Drawing, OkBoxSitsAboveTheShadowRow) {
  fillWindow(5, 10, 11, 31, 0x4F);
  SHADOW(5, 10, 11, 31, style::kOkBox | 3, {});
  EXPECT_EQ(display().cell(11, 20).ch, 0xDA);  // 5 + 11 - 4 - 1; 10 + 30 / 2 - 5
  EXPECT_EQ(display().cell(13, 29).ch, 0xBC);
}

// The frame is drawn in 0x4C and the shadow column lies outside the rectangle. Its top cell keeps
// the window colour, and the rows below get 0x40 blocks.
TEST_F(Drawing, Style32FrameOnABlankCorner) {
  fillWindow(5, 10, 5, 12, 0x4F);
  SHADOW(5, 10, 5, 12, style::kFrameOnBlank | style::kShadowColumn, {});
  expectScreen(5, 10,
               {"\xDB\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDB ", "\xDB         \xDB\xDB",
                "\xDB         \xDB\xDB", "\xDB         \xDB\xDB",
                "\xDB\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDB\xDB"},
               {"fffffffffffw", "fwwwwwwwwwfs", "fwwwwwwwwwfs", "fwwwwwwwwwfs", "fffffffffffs"},
               {{'w', 0x4F}, {'f', 0x4C}, {'s', 0x40}});
}

// A '*' in the top left cell calls for the frame even with style 0. The frame replaces the star
// and takes the star's attribute 0x2A.
TEST_F(Drawing, StarCornerFrameTakesTheStarsAttribute) {
  fillWindow(5, 10, 3, 4, 0x2F);
  display().put(5, 10, {'*', 0x2A});
  SHADOW(5, 10, 3, 4, 0, {});
  expectScreen(5, 10, {"\xDB\xDF\xDF\xDB", "\xDB  \xDB", "\xDB\xDC\xDC\xDB"},
               {"ffff", "fwwf", "ffff"}, {{'w', 0x2F}, {'f', 0x2A}});
}

TEST_F(Drawing, NoFrameWithoutStarOrStyle32) {
  fillWindow(5, 10, 3, 4, 0x2F);
  SHADOW(5, 10, 3, 4, 0, {});
  expectScreen(5, 10, {"    ", "    ", "    "}, {"wwww", "wwww", "wwww"}, {{'w', 0x2F}});
}

constexpr std::array<ClickRecord, 2> kButtons = {{shadowButton(1, 1, 6), flatButton(4, 1, 7)}};

// The shadow button's 'O' and the flat button's "F12" are shown in the hot attribute 0x74. The
// shadow button also gets a 0xDC cell at its right end and a row of 0xDF below it.
TEST_F(Drawing, ButtonsWithHotLettersAndShadow) {
  fillWindow(5, 10, 6, 10, 0x70);
  display().putText(5, 10, "  Ok  ", 0x70);
  display().putText(8, 10, "F12 Cal", 0x70);
  SETCLMGROUP(kButtons, 5, 10);
  expectScreen(5, 10,
               {"  Ok  \xDC   ", "\xDF\xDF\xDF\xDF\xDF\xDF    ", "          ", "F12 Cal   ",
                "          ", "          "},
               {"bbhbbbkwww", "kkkkkkwwww", "wwwwwwwwww", "hhhbbbbwww", "wwwwwwwwww", "wwwwwwwwww"},
               {{'w', 0x70}, {'b', 0x70}, {'h', 0x74}, {'k', 0x70}});
  // Drawn again on the next pass of the screen loop: the same picture.
  SETCLMGROUP(kButtons, 5, 10);
  EXPECT_EQ(display().cell(6, 10), (pc::Cell{0xDF, 0x70}));
  EXPECT_EQ(display().cell(5, 16), (pc::Cell{0xDC, 0x70}));
}

// On a 0x1E window the shadow below the button is 0xDF in 0x10. A 0xDC already in the path keeps
// its character and gets 0x0E.
TEST_F(Drawing, ButtonShadowKeepsLowerHalfBlocksOnABlackBackground) {
  fillWindow(5, 10, 3, 10, 0x1E);
  display().putText(5, 10, " Go ", 0x1E);
  display().put(6, 11, {0xDC, 0x1E});
  constexpr std::array<ClickRecord, 1> one = {{shadowButton(1, 1, 4)}};
  SETCLMGROUP(one, 5, 10);
  EXPECT_EQ(display().cell(6, 10), (pc::Cell{0xDF, 0x10}));
  EXPECT_EQ(display().cell(6, 11), (pc::Cell{0xDC, 0x0E}));
}

// Setting the menu shows hot letters in 0x74 and the rest in 0x70. A style-0 SHADOW ghosts every
// button cell to 0x78. Columns 4 and 5, between the buttons, keep 0x30.
TEST_F(Drawing, GhostingTheGroupBelow) {
  display().putText(1, 1, "Add  Quit", 0x30);
  constexpr std::array<ClickRecord, 2> menu = {
      {flatButton(1, 1, 3, 0x63), flatButton(1, 6, 4, 0x63)}};
  SETCLMGROUP(menu, 1, 1);
  EXPECT_EQ(display().cell(1, 1).attr, 0x74);
  EXPECT_EQ(display().cell(1, 2).attr, 0x70);
  SHADOW(10, 10, 3, 10, style::kNoGhost, {});
  EXPECT_EQ(display().cell(1, 2).attr, 0x70);  // style 128: left alone
  SHADOW(10, 10, 3, 10, 0, {});
  for (int c = 1; c <= 9; ++c) {
    EXPECT_EQ(display().cell(1, c).attr, c == 4 || c == 5 ? 0x30 : 0x78) << c;
  }
}

// GHOSTLAST ghosts the group remembered by the last CHECKBUTTON with OUTSIDEESC at 0, here the
// menu, not the popup. Clicking Quit at 1,7 still gives 6.
TEST_F(Drawing, GhostlastRestoresTheRememberedGroup) {
  display().putText(1, 1, "Add  Quit", 0x30);
  constexpr std::array<ClickRecord, 2> menu = {
      {flatButton(1, 1, 3, 0x63), flatButton(1, 6, 4, 0x63)}};
  SETCLMGROUP(menu, 1, 1);
  CHECKBUTTON();  // remembered here, OUTSIDEESC being 0
  constexpr std::array<ClickRecord, 1> popup = {{fieldArea(2, 2, 1, 1, 10, 1)}};
  SETCLMGROUP(popup, 3, 5);
  MOUSESTATE.OUTSIDEESC = 1;
  CHECKBUTTON();  // not remembered while the popup is open
  GHOSTLAST();
  EXPECT_EQ(display().cell(1, 1).attr, 0x78);
  click(1, 7);
  MOUSESTATE.OUTSIDEESC = 0;
  EXPECT_EQ(settle(), std::vector<int>{6});

  // With ghosting set to 'N', the remembered menu keeps its 0x74 hot letter.
  MOUSESTATE.ghosting = 'N';
  SETCLMGROUP(menu, 1, 1);
  CHECKBUTTON();
  SETCLMGROUP(popup, 3, 5);
  GHOSTLAST();
  EXPECT_EQ(display().cell(1, 1).attr, 0x74);
}

// An option group of field 9 (head and two radio options) and a check box of field 4.
constexpr std::array<ClickRecord, 6> kOptions = {{
    optionHead(1, 1, 9, 6),
    option(2, 1, 9, 1, 10),
    option(3, 1, 9, 2, 10),
    shadowButton(5, 1, 6),
    optionHead(7, 1, 4, 1),
    option(4, 1, 4, 1, 10),
}};

class OptionGlyphs : public Drawing {
 protected:
  void SetUp() override {
    Drawing::SetUp();
    display().putText(5, 10, "Car   ", 0x70);
    display().putText(6, 10, "    Flight", 0x70);
    display().putText(7, 10, "    Car   ", 0x70);
    display().putText(8, 10, "    Tagged", 0x70);
    SETCLMGROUP(kOptions, 5, 10);
  }
};

// The head's text, "Car", selects the radio option with the same label. The check box shows
// TOGGLEMARK[3] while TOGGLEON[3] is set. After the head text changes, REBULLET moves the bullet
// and blanks the box.
TEST_F(OptionGlyphs, RadioButtonsFollowTheHeadAndCheckBoxesTheirMark) {
  MOUSESTATE.TOGGLEON[3] = 1;
  MOUSESTATE.TOGGLEMARK[3] = 'X';
  BULLET(5, 10);
  EXPECT_EQ(MOUSESTATE.bulletDrawn, 1);
  EXPECT_EQ(text(6, 10, 10), "( ) Flight");
  EXPECT_EQ(text(7, 10, 10), "(\x07) Car   ");
  EXPECT_EQ(text(8, 10, 10), "[X] Tagged");
  EXPECT_EQ(display().cell(6, 10).attr, 0x70);

  display().putText(5, 10, "Flight", 0x70);
  MOUSESTATE.TOGGLEMARK[3] = ' ';
  REBULLET();
  EXPECT_EQ(text(6, 10, 10), "(\x07) Flight");
  EXPECT_EQ(text(7, 10, 10), "( ) Car   ");
  EXPECT_EQ(text(8, 10, 10), "[ ] Tagged");
}

// radioOn and radioOff replace the bullet strings, and bulletsOn = 0 stops drawing them.
TEST_F(OptionGlyphs, GraphicGlyphStringsAndTheSwitch) {
  setText(MOUSESTATE.radioOn, " \xD1\xE6");
  setText(MOUSESTATE.radioOff, " \xC6\xE7");
  BULLET(5, 10);
  EXPECT_EQ(text(7, 10, 4), " \xD1\xE6 ");
  EXPECT_EQ(text(6, 10, 4), " \xC6\xE7 ");
  MOUSESTATE.bulletsOn = 0;
  display().putText(6, 10, "    ", 0x70);
  BULLET(5, 10);
  EXPECT_EQ(text(6, 10, 4), "    ");
}

// Row 7 is option(3, 1, 9, 2, 10). HITKIND gives its group field, 9, and HITCODE gives its member,
// 2.
TEST_F(OptionGlyphs, ClickOnAnOptionGivesItsFieldAndMember) {
  click(7, 15);
  EXPECT_EQ(nextKey(), 3);
  EXPECT_EQ(int{MOUSESTATE.HITKIND}, 9);
  EXPECT_EQ(int{MOUSESTATE.HITCODE}, 2);
}

// The first start cleared the screen and homed the cursor. A second start must leave the 'x' it
// finds.
TEST_F(Drawing, MouseresetClearsTheScreenUnlessTold) {
  EXPECT_EQ(display().cell(13, 40), (pc::Cell{' ', 0x1F}));
  EXPECT_EQ(display().cursorRow(), 1);
  EXPECT_EQ(display().cursorCol(), 1);
  display().put(13, 40, {'x', 0x07});
  start();  // later calls only reload the display set
  EXPECT_EQ(display().cell(13, 40), (pc::Cell{'x', 0x07}));
}

// This test builds its own machine and runtime. resetKit runs before and after, so the shared kit
// state set up by other tests does not reach this one and this one's state does not leak out.
// MOUSERESET installs the kit as the keyboard hook, and MOUSEEXIT2 removes it.
TEST(MouseresetFirstCall, KeepsTheScreenWhenByte184IsSet) {
  pc::ManualTimeSource time({40000, 0});
  testing::ScriptBackend backend(time);
  pc::Machine machine(backend, time);
  pc::Runtime runtime(machine);
  resetKit();
  MouseState state;
  state.keepScreen = 1;
  HotWords words = initialHotWords();
  MouseDisplay sets = initialMouseDisplay();
  FormAction action;
  FormMsg message = blanks<30>();
  machine.display().put(2, 2, {'x', 0x07});
  MOUSERESET(state, words, action, message, sets);
  EXPECT_EQ(machine.display().cell(2, 2), (pc::Cell{'x', 0x07}));
  EXPECT_EQ(runtime.keyboardHook(), &kit());
  MOUSEEXIT2();
  EXPECT_EQ(runtime.keyboardHook(), nullptr);
  resetKit();
}

}  // namespace
}  // namespace wb::mouse
