/*
 * Checks renameKey, which turns a keyboard word into the word the program receives. It writes a
 * key's name into CLICKWORD and can send Alt letters and F10 to the button menu instead. The table
 * shows F1 to F4 and Ctrl-F1 taking their hot-word values, other function and control keys
 * becoming 0x000C with their name, and plain keys passing through with CLICKWORD untouched. The
 * KitTest cases then feed keys through the Machine and runtime and read the codes ask() returns.
 * They show the quit key is 0 without a debug file in the folder and 0x2D00 with one.
 */
#include "mouse/named_keys.h"

#include <gtest/gtest.h>

#include "kit_fixture.h"

namespace wb::mouse {
namespace {

using pc::functionKeyWord;
using pc::Mod;

struct RenameCase {
  const char* name;
  uint16_t word;
  // Empty when the word goes to the button menu instead of to the program.
  std::optional<uint16_t> result;
  const char* clickWord;  // nullptr: CLICKWORD untouched
};

TEST(NamedKeys, RenamingTable) {
  const HotWords words = initialHotWords();
  const RenameCase cases[] = {
      {"F1", functionKeyWord(1, Mod::kNone), 0x3B00, "F1_KEY"},
      {"F2", functionKeyWord(2, Mod::kNone), 0x1C0A, "F2_KEY"},
      {"F3", functionKeyWord(3, Mod::kNone), 0x0004, "F3_KEY"},
      {"F4", functionKeyWord(4, Mod::kNone), 0x0005, "F4_KEY"},
      {"F5", functionKeyWord(5, Mod::kNone), 0x000C, "F5_KEY"},
      {"F8", functionKeyWord(8, Mod::kNone), 0x000C, "F8_KEY"},
      {"F9", functionKeyWord(9, Mod::kNone), 0x000C, "F9_KEY"},
      {"F12", functionKeyWord(12, Mod::kNone), 0x000C, "F12_KEY"},
      {"Shift-F1", functionKeyWord(1, Mod::kShift), 0x000C, "SHFT_F1"},
      {"Shift-F10", functionKeyWord(10, Mod::kShift), 0x000C, "SHFT_F10"},
      {"Ctrl-F1", functionKeyWord(1, Mod::kCtrl), 0x5E00, "CTRL_F1"},
      {"Ctrl-F4", 0x6100, 0x000C, "CTRL_F4"},
      {"Alt-F10", functionKeyWord(10, Mod::kAlt), 0x000C, "ALT_F10"},
      {"Alt-F11", functionKeyWord(11, Mod::kAlt), 0x000C, "ALT_F11"},
      {"Ctrl-T", 0x1414, 0x000C, "CTRL_T"},
      {"Ctrl-A", 0x1E01, 0x000C, "CTRL_A"},
      {"Ctrl-C", 0x2E03, 0x000C, "CTRL_C"},
      {"Ctrl-Z", 0x2C1A, 0x000C, "CTRL_Z"},
      {"Enter", 0x1C0D, 0x1C0D, nullptr},
      {"Tab", 0x0F09, 0x0F09, nullptr},
      {"Backspace", 0x0E08, 0x0E08, nullptr},
      {"Ctrl-Enter", 0x1C0A, 0x1C0A, nullptr},
      {"Esc", 0x011B, 0x011B, nullptr},
      {"a", 0x1E61, 0x1E61, nullptr},
      {"Down", 0x5000, 0x5000, nullptr},
      {"queued character 1", 0x0031, 0x0031, nullptr},
      {"queued code 9", 0x0009, 0x0009, nullptr},
      {"Alt-X without DEBUG", 0x2D00, std::nullopt, nullptr},  // to the button menu
  };
  for (const auto& c : cases) {
    MouseState s;
    // The quit key is cleared so the Alt-X row is tested as an ordinary Alt key, and CLICKWORD is
    // preset so a row that writes no name shows "untouched".
    s.quitKey = 0;
    setText(s.CLICKWORD, "untouched");
    const Renamed r = renameKey(c.word, s, words);
    EXPECT_EQ(r.word, c.result) << c.name;
    EXPECT_EQ(trimmedRight(textOf(s.CLICKWORD)), c.clickWord ? c.clickWord : "untouched") << c.name;
  }
}

TEST(NamedKeys, AltLetterGoesToTheButtonMenuOrBecomesTheCapital) {
  const HotWords words = initialHotWords();
  MouseState s;
  // With OUTSIDEESC at 0, Alt-N gives no word and only sets menuLetter 'N'; with OUTSIDEESC 1 it
  // comes back as a word whose key code is 78, a capital N.
  Renamed r = renameKey(pc::altLetterWord('N'), s, words);
  EXPECT_FALSE(r.word);
  EXPECT_EQ(r.menuLetter, 'N');
  s.OUTSIDEESC = 1;
  r = renameKey(pc::altLetterWord('N'), s, words);
  ASSERT_TRUE(r.word);
  EXPECT_EQ(pc::keyCodeOf(*r.word), 78);
}

TEST(NamedKeys, QuitKeyComesBeforeTheAltLetterRule) {
  const HotWords words = initialHotWords();
  MouseState s;  // quit key Alt-X still set
  // The quit key is checked before the Alt rule, so Alt-X becomes 0x0006. 0x2D78 carries a
  // character in its low byte, so it is not the extended Alt-X word and passes unchanged.
  EXPECT_EQ(renameKey(0x2D00, s, words).word, 0x0006);
  EXPECT_EQ(renameKey(0x2D78, s, words).word, 0x2D78);  // 'x' typed: not an extended key
}

TEST(NamedKeys, F10OpensTheMenuOnlyWhileAltTapsDo) {
  const HotWords words = initialHotWords();
  MouseState s;
  // With altTapMenu unset, F10 gives no word and asks to open the menu; once it is set, F10 is
  // named F10_KEY and becomes 0x000C like the other function keys.
  Renamed r = renameKey(kMenuKeyWord, s, words);
  EXPECT_FALSE(r.word);
  EXPECT_TRUE(r.openMenu);
  s.altTapMenu = 'N';
  r = renameKey(kMenuKeyWord, s, words);
  EXPECT_EQ(r.word, 0x000C);
  EXPECT_EQ(trimmedRight(textOf(s.CLICKWORD)), "F10_KEY");
}

using NamedKeysThroughMachine = testing::KitTest;

TEST_F(NamedKeysThroughMachine, TypedAndQueuedCtrlTArriveAsNamedCommand) {
  start();
  machine_.typeAhead(0x1414);
  // Ctrl-T typed and Ctrl-T queued by KEYSTUFF both arrive as code 12 with CLICKWORD reading
  // CTRL_T, padded to 20 characters.
  EXPECT_EQ(runtime_.ask(), 12);
  EXPECT_EQ(clickWord(), "CTRL_T              ");
  setText(MOUSESTATE.CLICKWORD, "");
  KEYSTUFF(0x1414);
  EXPECT_EQ(runtime_.ask(), 12);
  EXPECT_EQ(clickWord(), "CTRL_T              ");
}

TEST_F(NamedKeysThroughMachine, FunctionKeysAndPlainKeys) {
  start();
  for (uint16_t w :
       {uint16_t{0x3D00}, uint16_t{0x3C00}, uint16_t{0x3F00}, uint16_t{0x1C0D}, uint16_t{0x0F09}}) {
    machine_.typeAhead(w);
  }
  // Type-ahead comes out in order: F3 has hot word 0x0004 and gives 4, F2 gives 280, and F5 has no
  // hot word and is named, giving 12.
  EXPECT_EQ(runtime_.ask(), 4);    // F3
  EXPECT_EQ(runtime_.ask(), 280);  // F2
  EXPECT_EQ(runtime_.ask(), 12);   // F5
  EXPECT_EQ(clickWord(), "F5_KEY              ");
  EXPECT_EQ(runtime_.ask(), 257);  // Enter
  EXPECT_EQ(runtime_.ask(), 259);  // Tab
}

TEST_F(NamedKeysThroughMachine, AltXIsOrdinaryWithoutDebugFile) {
  testing::TempFolder folder;
  start();
  // The empty temporary folder has no debug file, so MOUSERESET leaves the quit key at 0.
  EXPECT_EQ(int{MOUSESTATE.quitKey}, 0);
  machine_.typeAhead(0x2D00);
  machine_.typeAhead(0x1C0D);
  // Alt-X gives the program nothing, so the first code ask() returns is Enter's 257.
  EXPECT_EQ(runtime_.ask(), 257);  // Alt-X went to the button menu, not to the program
}

TEST_F(NamedKeysThroughMachine, AltXQuitsWithDebugFile) {
  testing::TempFolder folder;
  folder.touch("debug");  // found without regard to case
  start();
  // The file was made in lower case yet MOUSERESET still finds it and sets Alt-X as the quit key.
  EXPECT_EQ(int{MOUSESTATE.quitKey}, 0x2D00);
  machine_.typeAhead(0x2D00);
  EXPECT_EQ(runtime_.ask(), 6);
}

TEST_F(NamedKeysThroughMachine, KeysPassUnchangedBeforeMouseresetAndAfterMouseexit2) {
  machine_.typeAhead(0x1414);
  // Before start() runs MOUSERESET, Ctrl-T reaches the program raw as 596 rather than as the named
  // 12.
  EXPECT_EQ(runtime_.ask(), 596);
  start();
  MOUSEEXIT2();
  machine_.typeAhead(0x1414);
  EXPECT_EQ(runtime_.ask(), 596);
  // A MOUSERESET after MOUSEEXIT2 does not hook the keyboard again, so Ctrl-T still arrives as
  // 596.
  MOUSERESET(MOUSESTATE, HOTWORDS, FORMACTION, FORMMSG, MOUSEDISPLAY);  // only reloads
  machine_.typeAhead(0x1414);
  EXPECT_EQ(runtime_.ask(), 596);
}

}  // namespace
}  // namespace wb::mouse
