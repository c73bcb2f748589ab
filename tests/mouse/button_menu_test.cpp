// The keyboard button menu: Alt with a letter, PANMENU, the Alt tap and its F10 stand-in.
#include <gtest/gtest.h>

#include <array>

#include "kit_fixture.h"

namespace wb::mouse {
namespace {

// The main browse's menu line, as flat buttons on row 1.
constexpr std::array<ClickRecord, 5> kMenuLine = {{
    flatButton(1, 2, 3, 0x63),   // "Add"
    flatButton(1, 7, 7, 0x63),   // "Reports"
    flatButton(1, 16, 5, 0x63),  // "tooLs"
    flatButton(1, 23, 4, 0x63),  // "Quit"
    flatButton(1, 29, 4, 0x63),  // "Help"
}};

class ButtonMenu : public testing::KitTest {
 protected:
  void SetUp() override {
    start();
    display().putText(1, 2, "Add  Reports  tooLs  Quit  Help", 0x30);
    SETCLMGROUP(kMenuLine, 1, 1);
  }
};

TEST_F(ButtonMenu, AltLetterChoosesTheFirstButtonWithThatHotLetter) {
  machine_.typeAhead(pc::altLetterWord('R'));
  EXPECT_FALSE(runtime_.keyWaiting());  // swallowed
  EXPECT_EQ(settle(), std::vector<int>{12});
  EXPECT_EQ(clickWord(), "Reports             ");
  EXPECT_EQ(int{MOUSESTATE.BUTTONROW}, 2);
  EXPECT_EQ(int{MOUSESTATE.BUTTONCOL}, 6);

  machine_.typeAhead(pc::altLetterWord('L'));
  EXPECT_EQ(settle(), std::vector<int>{12});
  EXPECT_EQ(clickWord(), "tooLs               ");
}

TEST_F(ButtonMenu, AltLetterWithoutSuchButtonChirpsAndGivesCodeThree) {
  const auto bells = machine_.bells();
  machine_.typeAhead(pc::altLetterWord('N'));
  EXPECT_EQ(settle(), std::vector<int>{3});
  EXPECT_EQ(machine_.bells(), bells + 1);
  EXPECT_EQ(int{MOUSESTATE.HITKIND}, 0);
}

TEST_F(ButtonMenu, AltLetterArrivesAsTheCapitalWhileAPopupIsOpen) {
  MOUSESTATE.OUTSIDEESC = 1;
  machine_.typeAhead(pc::altLetterWord('N'));
  EXPECT_EQ(settle(), std::vector<int>{78});
}

TEST_F(ButtonMenu, PanmenuWithALetterMatchesExactly) {
  PANMENU('Q');
  EXPECT_EQ(settle(), std::vector<int>{6});
  PANMENU('q');  // hot letters are capitals; no upper-casing here
  EXPECT_EQ(settle(), std::vector<int>{3});
}

TEST_F(ButtonMenu, PanmenuRightChoosesAPlainWordAtOnce) {
  PANMENU('A');  // start from "Add"
  EXPECT_EQ(settle(), std::vector<int>{9});
  PANMENU(pc::key::kRight);
  EXPECT_EQ(settle(), std::vector<int>{12});
  EXPECT_EQ(clickWord(), "Reports             ");
}

TEST_F(ButtonMenu, PanmenuOntoAHotWordWaitsForTheUser) {
  PANMENU('L');  // the tools word was chosen last
  EXPECT_EQ(settle(), std::vector<int>{12});
  backend_.script = {uint16_t{0x1C0D}};
  PANMENU(pc::key::kRight);  // "Quit" is a hot word: it is shown, not taken
  EXPECT_EQ(settle(), std::vector<int>{6});

  backend_.script = {uint16_t{0x011B}};
  PANMENU(pc::key::kLeft);  // from "Quit" back to "tooLs", a plain word: taken at once
  EXPECT_EQ(settle(), std::vector<int>{12});
  EXPECT_EQ(backend_.script.size(), 1u);  // the menu did not wait
}

TEST_F(ButtonMenu, InteractiveMenuAfterAnAltTap) {
  backend_.script = {uint16_t{0x4D00}, uint16_t{0x0F09}, uint16_t{0x4B00}, uint16_t{0x1C0D}};
  altTapped();
  EXPECT_EQ(settle(), std::vector<int>{12});  // Add -> Reports -> tooLs -> Reports
  EXPECT_EQ(clickWord(), "Reports             ");
}

TEST_F(ButtonMenu, InteractiveMenuEndsWithoutChoice) {
  backend_.script = {uint16_t{0x011B}};
  altTapped();
  EXPECT_EQ(settle(), std::vector<int>{3});
  backend_.script = {uint16_t{0x5000}};  // Down: any other key
  altTapped();
  EXPECT_EQ(settle(), std::vector<int>{3});
  backend_.script = {testing::press(10, 10), testing::release(10, 10)};
  altTapped();
  EXPECT_EQ(settle(), std::vector<int>{3});  // the click itself is discarded
  EXPECT_EQ(kit().pendingEvents(), 0u);
}

TEST_F(ButtonMenu, InteractiveLetterIsUpperCasedAndSearchedFromTheCurrentButton) {
  backend_.script = {uint16_t{0x1071}};  // 'q'
  altTapped();
  EXPECT_EQ(settle(), std::vector<int>{6});
}

TEST_F(ButtonMenu, F10StandsInForTheAltTap) {
  backend_.script = {uint16_t{0x4D00}, uint16_t{0x1C0D}};
  machine_.typeAhead(0x4400);
  EXPECT_EQ(settle(), std::vector<int>{12});
  EXPECT_EQ(clickWord(), "Reports             ");
}

TEST_F(ButtonMenu, AltTapFromPressAndReleaseTimes) {
  altPressed();
  time_.advanceTicks(3);
  altReleased();
  backend_.script = {uint16_t{0x011B}};
  EXPECT_EQ(settle(), std::vector<int>{3});

  altPressed();
  time_.advanceTicks(4);  // held too long
  altReleased();
  EXPECT_EQ(settle(), std::vector<int>{});

  altPressed();
  machine_.typeAhead(pc::wordForChar('x'));  // Alt used with another key
  EXPECT_EQ(settle(), std::vector<int>{'x'});
  altReleased();
  EXPECT_EQ(settle(), std::vector<int>{});
}

TEST_F(ButtonMenu, AltTapIsIgnoredWhenSwitchedOff) {
  MOUSESTATE.altTapMenu = 'N';
  altTapped();
  EXPECT_EQ(settle(), std::vector<int>{});
}

TEST_F(ButtonMenu, InteractiveMenuShowsTheCurrentButtonPressed) {
  const std::string line = text(1, 1, 40);
  const uint8_t normal = display().cell(1, 7).attr;
  std::vector<uint8_t> seen;
  backend_.onWait = [&] { seen.push_back(display().cell(1, 7).attr); };
  backend_.script = {uint16_t{0x4D00}, uint16_t{0x011B}};
  altTapped();
  EXPECT_EQ(settle(), std::vector<int>{3});
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0], normal);                    // "Add" is the current button first
  EXPECT_NE(seen[1], normal);                    // then "Reports", shown pressed
  EXPECT_EQ(display().cell(1, 7).attr, normal);  // and drawn as before afterwards
  EXPECT_EQ(text(1, 1, 40), line);
}

}  // namespace
}  // namespace wb::mouse
