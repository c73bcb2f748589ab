// MOUSEIDLE inside the runtime's wait for a key, MOUSEEXIT, and AKAMouse.
#include <gtest/gtest.h>

#include <array>

#include "kit_fixture.h"

namespace wb::mouse {
namespace {

using testing::press;
using testing::release;

// Every test here starts the kit and makes MOUSEIDLE the runtime's idle hook, so each ask() runs
// the kit's wait loop while it waits for a key.
class Idle : public testing::KitTest {
 protected:
  void SetUp() override {
    start();
    runtime_.setIdle(MOUSEIDLE);
  }
};

// One shadow button of width 8; SETCLMGROUP puts it at row 3, column 3, over the "  Help  " text.
constexpr std::array<ClickRecord, 1> kHelp = {{shadowButton(1, 1, 8)}};

TEST_F(Idle, AClickDuringTheWaitEndsItWithTheButtonsKey) {
  display().putText(3, 3, "  Help  ", 0x70);
  SETCLMGROUP(kHelp, 3, 3);
  backend_.script = {uint16_t{0}, press(3, 5), release(3, 5)};
  // Dropping the leading zero word leaves just the press and release in the script.
  backend_.script.pop_front();
  // The click on the button gives 2049, the same code Alt-H gives below, and the pointer is hidden
  // again once ask() returns.
  EXPECT_EQ(runtime_.ask(), 2049);
  EXPECT_FALSE(kit().pointerShown());  // hidden again on return
}

TEST_F(Idle, WaitsATickAtATimeInsteadOfSpinning) {
  // The three releases give the program nothing; Enter comes on the fourth wait, so ask() returns
  // 257 after exactly four backend waits.
  backend_.script = {release(1, 1), release(1, 1), release(1, 1), uint16_t{0x1C0D}};
  EXPECT_EQ(runtime_.ask(), 257);
  EXPECT_EQ(backend_.waits, 4);
}

TEST_F(Idle, SpaceEndsTheAcceptOnACheckBoxField) {
  int field = 3;
  // With field 3 and TOGGLEON[2] set to 1, the word raises alert 32; TOGGLEON[2] being field 3's
  // entry is what ties them. Field 40 lies past the 32 entries.
  setIdleHooks({[&] { return field; }, nullptr, nullptr, nullptr});
  backend_.script = {uint16_t{0x1C0D}};
  runtime_.ask();
  EXPECT_FALSE(runtime_.isAlerted(32));
  MOUSESTATE.TOGGLEON[2] = 1;
  backend_.script = {uint16_t{0x1C0D}};
  runtime_.ask();
  EXPECT_TRUE(runtime_.isAlerted(32));
  field = 40;  // beyond the 32 fields: no check box there
  runtime_.clearAlerts();
  backend_.script = {uint16_t{0x1C0D}};
  runtime_.ask();
  EXPECT_FALSE(runtime_.isAlerted(32));
}

TEST_F(Idle, ANewChoiceRedrawsGlyphsAndMenu) {
  int16_t lastChoice = 0;
  int choice = 2, hilights = 0;
  // The first ask() sees choice 2 differ from lastChoice 0, so it stores 2 and runs the redraw
  // hook once; the second sees no change and does not redraw.
  setIdleHooks({nullptr, [&] { return choice; }, &lastChoice, [&] { ++hilights; }});
  backend_.script = {uint16_t{0x1C0D}};
  runtime_.ask();
  EXPECT_EQ(lastChoice, 2);
  EXPECT_EQ(hilights, 1);
  backend_.script = {uint16_t{0x1C0D}};
  runtime_.ask();
  EXPECT_EQ(hilights, 1);
}

TEST_F(Idle, AltLetterDuringTheWaitChoosesAButton) {
  display().putText(3, 3, "  Help  ", 0x70);
  SETCLMGROUP(kHelp, 3, 3);
  backend_.script = {pc::altLetterWord('H')};
  EXPECT_EQ(runtime_.ask(), 2049);
}

TEST_F(Idle, MouseexitGivesTheKeyboardBackAndReloadsOnly) {
  // The idle hook is removed first so ask() reads straight from the machine; MOUSEEXIT drops the
  // keyboard hook and leaves the screen as it was, so Ctrl-T arrives raw as 596.
  runtime_.setIdle(nullptr);
  display().put(5, 5, {'x', 0x07});
  MOUSEEXIT();
  EXPECT_EQ(runtime_.keyboardHook(), nullptr);
  EXPECT_EQ(display().cell(5, 5), (pc::Cell{'x', 0x07}));
  machine_.typeAhead(0x1414);
  EXPECT_EQ(runtime_.ask(), 596);
}

TEST_F(Idle, AkaMouseComesOnOnlyWhereTheTerminalShowsUnicode) {
  // Until the terminal is marked as showing Unicode, AKAMOUSE_ON returns 0 and leaves the glyph
  // table empty.
  EXPECT_EQ(AKAMOUSE_ON(AKAGLYPHS), 0);
  EXPECT_EQ(akaGlyphTable()[0xD5], 0u);
  setTerminalRendersUnicode(true);
  const auto version = akaGlyphTableVersion();
  EXPECT_NE(AKAMOUSE_ON(AKAGLYPHS), 0);
  EXPECT_NE(AKAMOUSE_ON(AKAGLYPHS), 0);  // again: nothing more happens
  // Only the first successful call bumps the table version.
  EXPECT_EQ(akaGlyphTableVersion(), version + 1);
  const GlyphTable& t = akaGlyphTable();
  EXPECT_EQ(t[0xD5], U'\u2612');
  EXPECT_EQ(t[0xE4], U' ');
  EXPECT_EQ(t[0xD3], U'\u2610');
  EXPECT_EQ(t[0xD1], U'\u25C9');
  EXPECT_EQ(t[0xC6], U'\u25CB');
  EXPECT_EQ(t[0xCF], 0u);  // pointer codes keep their characters
  EXPECT_EQ(t['A'], 0u);
  AKAMOUSE_OFF();
  EXPECT_EQ(akaGlyphTable()[0xD5], 0u);
}

// Without MOUSERESET, AKAMOUSE_ON refuses even on a Unicode terminal; resetKit at both ends clears
// the kit state that other tests share.
TEST(AkaMouseBeforeMousereset, Refuses) {
  pc::ManualTimeSource time({40000, 0});
  testing::ScriptBackend backend(time);
  pc::Machine machine(backend, time);
  resetKit();
  setTerminalRendersUnicode(true);
  EXPECT_EQ(AKAMOUSE_ON(AKAGLYPHS), 0);
  resetKit();
}

TEST(ExistFile, FindsFilesOfTheCurrentFolderWhateverTheirCase) {
  testing::TempFolder folder;
  // TempFolder makes an empty current folder, so the marker is absent until touch() creates it in
  // lower case.
  EXPECT_EQ(EXISTFILE("NOAKA"), 0);
  folder.touch("noaka");
  EXPECT_EQ(EXISTFILE("NOAKA"), 1);
  EXPECT_EQ(EXISTFILE("noaka"), 1);
  EXPECT_EQ(EXISTFILE(""), 0);
  EXPECT_EQ(EXISTFILE("."), 0);
}

}  // namespace
}  // namespace wb::mouse
