/*
 * Checks the key-name table and the key-code mapping. wordByName turns a key name into its 16-bit
 * keyboard word, and keyCodeOf turns that word into the program's key code; every row of kKeys
 * must pass both steps. Further cases cover words whose scan code is zero, the characters Enter,
 * Tab and Backspace share with Ctrl letters, names that must be refused and an extended word that
 * has no code.
 */
#include "runtime/pc/keys.h"

#include <gtest/gtest.h>

namespace wb::pc {
namespace {

// One row of kKeys: the name, the word wordByName must return for it, and the code keyCodeOf must
// derive from that word.
struct KeyCase {
  const char* name;
  uint16_t word;
  int code;
};

// Every key the program names: its keyboard word by name and the key code derived from it.
const KeyCase kKeys[] = {
    {"Esc", 0x011B, 256},        {"Enter", 0x1C0D, 257},      {"Backspace", 0x0E08, 258},
    {"Tab", 0x0F09, 259},        {"Pad*", 0x372A, 260},       {"Home", 0x4700, 261},
    {"Up", 0x4800, 262},         {"PgUp", 0x4900, 263},       {"Pad-", 0x4A2D, 264},
    {"Left", 0x4B00, 265},       {"Right", 0x4D00, 266},      {"Pad+", 0x4E2B, 267},
    {"End", 0x4F00, 268},        {"Down", 0x5000, 269},       {"PgDn", 0x5100, 270},
    {"Ins", 0x5200, 271},        {"Del", 0x5300, 272},        {"Shift-Tab", 0x0F00, 276},
    {"Ctrl-Esc", 0x0100, 279},   {"Ctrl-Enter", 0x1C0A, 280}, {"Ctrl-Home", 0x7700, 283},
    {"Ctrl-PgUp", 0x8400, 284},  {"Ctrl-Left", 0x7300, 285},  {"Ctrl-Right", 0x7400, 286},
    {"Ctrl-End", 0x7500, 287},   {"Ctrl-PgDn", 0x7600, 288},  {"F1", 0x3B00, 2049},
    {"F10", 0x4400, 2058},       {"F12", 0x8600, 2060},       {"Ctrl-F1", 0x5E00, 2561},
    {"Ctrl-F4", 0x6100, 2564},   {"Alt-F10", 0x7100, 3082},   {"Shift-F1", 0x5400, 3585},
    {"Shift-F11", 0x8700, 3595}, {"Ctrl-T", 0x1414, 596},     {"Ctrl-A", 0x1E01, 577},
    {"Ctrl-U", 0x1615, 597},     {"Ctrl-Z", 0x2C1A, 602},     {"Alt-X", 0x2D00, 1112},
    {"Alt-N", 0x3100, 1102},     {"a", 0x1E61, 'a'},          {"N", 0x314E, 'N'},
    {"7", 0x0837, '7'},          {"/", 0x352F, '/'},          {"Space", 0x3920, ' '},
};

TEST(Keys, NamedKeysGiveTheirWordsAndCodes) {
  for (const auto& k : kKeys) {
    SCOPED_TRACE(k.name);
    // ASSERT ends the whole test at the first name that fails, because the code check below would
    // otherwise run on the wrong word.
    ASSERT_EQ(wordByName(k.name), k.word);
    EXPECT_EQ(keyCodeOf(k.word), k.code);
  }
}

TEST(Keys, ScanCodeZeroGivesTheLowByte) {
  for (int low : {3, 4, 5, 6, 9, 10, 11, 12, 0x82})
    EXPECT_EQ(keyCodeOf(static_cast<uint16_t>(low)), low);
}

TEST(Keys, ControlCharactersOfOtherKeysAreNotCtrlLetters) {
  // Enter, Tab and Backspace carry the characters of Ctrl-M, Ctrl-I and Ctrl-H.
  EXPECT_EQ(keyCodeOf(0x1C0D), key::kEnter);
  EXPECT_EQ(keyCodeOf(0x0F09), key::kTab);
  EXPECT_EQ(keyCodeOf(0x0E08), key::kBackspace);
  // Scan code 0x32 with character 0x0D is not the Enter word, so the same character counts as
  // Ctrl-M here.
  EXPECT_EQ(keyCodeOf(0x320D), key::kCtrlLetter + 'M');
}

TEST(Keys, UnknownNamesAndUnknownExtendedKeys) {
  // Each of these must give no word: an empty name, function keys outside F1 to F12, a modifier
  // with no key, an unknown modifier, and Ctrl followed by more than one character.
  for (const char* bad : {"", "F0", "F13", "Ctrl-", "Hyper-A", "Ctrl-1x"}) {
    EXPECT_FALSE(wordByName(bad).has_value()) << bad;
  }
  // Scan code 2 with character zero names no extended key, so its code is 0.
  EXPECT_EQ(keyCodeOf(0x0200), 0);
}

}  // namespace
}  // namespace wb::pc
