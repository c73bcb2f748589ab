/*
 * Translates between BIOS keyboard words and the runtime's key codes, and builds words from
 * characters, function keys, modifiers and names. keyCodeOf splits a word into scan code and
 * character and tries, in order, the character-key table, Ctrl letters, the extended-key table,
 * the function-key ranges and Alt letters and digits. The word builders go the other way through
 * the same scan-code tables, and wordByName tries a fixed name table before them.
 */
#include "runtime/pc/keys.h"

#include <array>
#include <cctype>
#include <string>

namespace wb::pc {
namespace {

// Indexed by letter: entry i is the scan code of the key for 'A' + i; letterOfScan searches it the
// other way.
constexpr std::array<uint8_t, 26> kLetterScan = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Scan codes of the unshifted and shifted US keys for the printable ASCII characters.
struct CharKey {
  char ch;
  uint8_t scan;
};
constexpr std::array<CharKey, 47> kCharKeys = {{
    {'1', 0x02}, {'!', 0x02},  {'2', 0x03},  {'@', 0x03},  {'3', 0x04},    {'#', 0x04},
    {'4', 0x05}, {'$', 0x05},  {'5', 0x06},  {'%', 0x06},  {'6', 0x07},    {'^', 0x07},
    {'7', 0x08}, {'&', 0x08},  {'8', 0x09},  {'9', 0x0A},  {'(', 0x0A},    {'0', 0x0B},
    {')', 0x0B}, {'-', 0x0C},  {'_', 0x0C},  {'=', 0x0D},  {'+', 0x0D},    {'[', 0x1A},
    {'{', 0x1A}, {']', 0x1B},  {'}', 0x1B},  {';', 0x27},  {':', 0x27},    {'\'', 0x28},
    {'"', 0x28}, {'`', 0x29},  {'~', 0x29},  {'\\', 0x2B}, {'|', 0x2B},    {',', 0x33},
    {'<', 0x33}, {'.', 0x34},  {'>', 0x34},  {'/', 0x35},  {'?', 0x35},    {' ', 0x39},
    {'*', 0x09}, {'\r', 0x1C}, {'\t', 0x0F}, {'\b', 0x0E}, {'\x1b', 0x01},
}};

struct ExtendedKey {
  uint8_t scan;
  int code;
};
constexpr std::array<ExtendedKey, 18> kExtended = {{
    {0x47, key::kHome},
    {0x48, key::kUp},
    {0x49, key::kPgUp},
    {0x4B, key::kLeft},
    {0x4D, key::kRight},
    {0x4F, key::kEnd},
    {0x50, key::kDown},
    {0x51, key::kPgDn},
    {0x52, key::kIns},
    {0x53, key::kDel},
    {0x0F, key::kShiftTab},
    {0x01, key::kCtrlEsc},
    {0x77, key::kCtrlHome},
    {0x84, key::kCtrlPgUp},
    {0x73, key::kCtrlLeft},
    {0x74, key::kCtrlRight},
    {0x75, key::kCtrlEnd},
    {0x76, key::kCtrlPgDn},
}};

struct WordCode {
  uint16_t word;
  int code;
};
constexpr std::array<WordCode, 11> kCharacterKeys = {{
    {word::kEsc, key::kEsc},
    {word::kEnter, key::kEnter},
    {word::kPadEnter, key::kEnter},
    {word::kBackspace, key::kBackspace},
    {word::kTab, key::kTab},
    {word::kPadStar, key::kPadStar},
    {word::kPadMinus, key::kPadMinus},
    {word::kPadPlus, key::kPadPlus},
    {word::kCtrlEnter, key::kCtrlEnter},
    {word::kPadCtrlEnter, key::kCtrlEnter},
    {word::kCtrlBackspace, key::kBackspace},
}};

// First scan code of F1-F10 and of F11-F12 for each modifier.
struct FunctionScans {
  uint8_t f1, f11;
  int base;
};
// functionKeyWord indexes this by static_cast<int>(Mod), so the rows must stay in Mod's order:
// none, Shift, Ctrl, Alt.
constexpr std::array<FunctionScans, 4> kFunctionScans = {{
    {0x3B, 0x85, key::kF},
    {0x54, 0x87, key::kShiftF},
    {0x5E, 0x89, key::kCtrlF},
    {0x68, 0x8B, key::kAltF},
}};

int letterOfScan(uint8_t scan) {
  for (int i = 0; i < 26; ++i) {
    // 'A' + i is never 0, so 0 is free to mean no letter key.
    if (kLetterScan[i] == scan) return 'A' + i;
  }
  return 0;
}

}  // namespace

uint8_t letterScan(char letter) {
  const int up = std::toupper(static_cast<unsigned char>(letter));
  if (up < 'A' || up > 'Z') return 0;
  return kLetterScan[up - 'A'];
}

// The enhanced keyboard's gray navigation keys carry this in place of a character.
constexpr uint8_t kGrayKeyChar = 0xE0;

int keyCodeOf(uint16_t keyboardWord) {
  const uint8_t scan = keyboardWord >> 8;
  const uint8_t ch = keyboardWord & 0xFF;
  // Scan code 0 is a character typed with Alt and the keypad; its code is the character itself.
  if (scan == 0) return ch;
  // Any character byte other than 0 or the gray-key marker means an ordinary key; the keypad's
  // Enter has 0xE0 in its scan code, not its character, so it is matched here by its whole word.
  if (ch != 0 && ch != kGrayKeyChar) {
    for (const auto& k : kCharacterKeys) {
      if (k.word == keyboardWord) return k.code;
    }
    // A control character counts as Ctrl with a letter only when the scan code is that letter's
    // key; the same character from another key stays a plain character.
    if (ch >= 1 && ch <= 26 && letterScan(static_cast<char>('A' + ch - 1)) == scan) {
      return key::kCtrlLetter + 'A' + ch - 1;
    }
    return ch;
  }
  // Only the scan code is compared, so a gray key and a key with character 0 on the same scan code
  // give the same code.
  for (const auto& k : kExtended) {
    if (k.scan == scan) return k.code;
  }
  for (const auto& f : kFunctionScans) {
    // Shift with F11 has the Shift row's f11 as scan, so the result is kShiftF + 0 + 11.
    if (scan >= f.f1 && scan < f.f1 + 10) return f.base + (scan - f.f1) + 1;
    if (scan >= f.f11 && scan < f.f11 + 2) return f.base + (scan - f.f11) + 11;
  }
  if (int letter = letterOfScan(scan)) return key::kAltLetter + letter;
  constexpr uint8_t kAlt1Scan = word::kAlt1 >> 8, kAlt0Scan = word::kAlt0 >> 8;
  // kAlt1Scan + 2 gives '3'; kAlt0Scan, nine above kAlt1Scan, gives '0'.
  if (scan >= kAlt1Scan && scan <= kAlt0Scan)
    return key::kAltLetter + (scan == kAlt0Scan ? '0' : '1' + scan - kAlt1Scan);
  return 0;
}

uint16_t wordForChar(uint8_t ch) {
  if (std::isalpha(ch)) return static_cast<uint16_t>(letterScan(static_cast<char>(ch)) << 8 | ch);
  for (const auto& k : kCharKeys) {
    if (static_cast<uint8_t>(k.ch) == ch) return static_cast<uint16_t>(k.scan << 8 | ch);
  }
  return ch;
}

uint16_t functionKeyWord(int n, Mod mod) {
  if (n < 1 || n > 12) return 0;
  const auto& f = kFunctionScans[static_cast<int>(mod)];
  const int scan = n <= 10 ? f.f1 + n - 1 : f.f11 + n - 11;
  return static_cast<uint16_t>(scan << 8);
}

uint16_t ctrlLetterWord(char letter) {
  const uint8_t scan = letterScan(letter);
  if (scan == 0) return 0;
  // Subtracting '@' turns 'A'..'Z' into the control characters 1..26.
  return static_cast<uint16_t>(scan << 8 |
                               (std::toupper(static_cast<unsigned char>(letter)) - '@'));
}

uint16_t altLetterWord(char letter) {
  // A non-letter has scan 0 and so gives the word 0.
  return static_cast<uint16_t>(letterScan(letter) << 8);
}

std::optional<uint16_t> wordByName(std::string_view name) {
  struct Named {
    std::string_view name;
    uint16_t word;
  };
  static constexpr std::array<Named, 26> kNamed = {{
      {"Esc", word::kEsc},
      {"Enter", word::kEnter},
      {"Backspace", word::kBackspace},
      {"Tab", word::kTab},
      {"Shift-Tab", word::kShiftTab},
      {"Home", word::kHome},
      {"Up", word::kUp},
      {"PgUp", word::kPgUp},
      {"Left", word::kLeft},
      {"Right", word::kRight},
      {"End", word::kEnd},
      {"Down", word::kDown},
      {"PgDn", word::kPgDn},
      {"Ins", word::kIns},
      {"Del", word::kDel},
      {"Ctrl-Esc", word::kCtrlEsc},
      {"Ctrl-Enter", word::kCtrlEnter},
      {"Ctrl-Home", word::kCtrlHome},
      {"Ctrl-PgUp", word::kCtrlPgUp},
      {"Ctrl-Left", word::kCtrlLeft},
      {"Ctrl-Right", word::kCtrlRight},
      {"Ctrl-End", word::kCtrlEnd},
      {"Ctrl-PgDn", word::kCtrlPgDn},
      {"Pad*", word::kPadStar},
      {"Pad-", word::kPadMinus},
      {"Pad+", word::kPadPlus},
  }};
  // Whole names are tried first, so "Shift-Tab" and "Ctrl-Enter" never reach the prefix parsing
  // below; matching is case-sensitive.
  for (const auto& n : kNamed) {
    if (n.name == name) return n.word;
  }
  if (name == "Space") return wordForChar(' ');
  // Any other single character, "F" included, is typed as that character.
  if (name.size() == 1) return wordForChar(static_cast<uint8_t>(name[0]));

  Mod mod = Mod::kNone;
  std::string_view rest = name;
  if (rest.starts_with("Shift-")) {
    mod = Mod::kShift;
    rest.remove_prefix(6);
  } else if (rest.starts_with("Ctrl-")) {
    mod = Mod::kCtrl;
    rest.remove_prefix(5);
  } else if (rest.starts_with("Alt-")) {
    mod = Mod::kAlt;
    rest.remove_prefix(4);
  }
  // All digits after F are read, so "F0" and "F13" are refused rather than cut short.
  if (rest.size() >= 2 && rest[0] == 'F' && std::isdigit(static_cast<unsigned char>(rest[1]))) {
    int n = 0;
    for (char c : rest.substr(1)) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (n < 1 || n > 12) return std::nullopt;
    return functionKeyWord(n, mod);
  }
  // Shift or no modifier with a letter, and any modifier with a digit, have no word here.
  if (rest.size() == 1 && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    if (mod == Mod::kCtrl) return ctrlLetterWord(rest[0]);
    if (mod == Mod::kAlt) return altLetterWord(rest[0]);
  }
  return std::nullopt;
}

}  // namespace wb::pc
