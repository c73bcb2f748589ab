#include "runtime/term/key_map.h"

#include <array>

#include "runtime/pc/cp437.h"

namespace wb::term {
namespace {

struct NavWords {
  uint16_t plain, ctrl;
};
// Indexed by NavKey. Ctrl with Up, Down, Ins and Del gives the enhanced keyboard's own words.
constexpr std::array<NavWords, 10> kNav = {{
    {pc::word::kUp, pc::word::kCtrlUp},
    {pc::word::kDown, pc::word::kCtrlDown},
    {pc::word::kRight, pc::word::kCtrlRight},
    {pc::word::kLeft, pc::word::kCtrlLeft},
    {pc::word::kHome, pc::word::kCtrlHome},
    {pc::word::kEnd, pc::word::kCtrlEnd},
    {pc::word::kIns, pc::word::kCtrlIns},
    {pc::word::kDel, pc::word::kCtrlDel},
    {pc::word::kPgUp, pc::word::kCtrlPgUp},
    {pc::word::kPgDn, pc::word::kCtrlPgDn},
}};

// Alt with the digit row, and with - and =.
uint16_t altDigitWord(uint8_t ch) {
  if (ch >= '1' && ch <= '9') return static_cast<uint16_t>(pc::word::kAlt1 + ((ch - '1') << 8));
  if (ch == '0') return pc::word::kAlt0;
  if (ch == '-') return pc::word::kAltMinus;
  if (ch == '=') return pc::word::kAltEqual;
  return 0;
}

template <typename T>
struct ByteTo {
  uint8_t byte;
  T value;
};
template <typename T, size_t N>
const T* lookUp(const ByteTo<T> (&table)[N], uint8_t byte) {
  for (const auto& e : table) {
    if (e.byte == byte) return &e.value;
  }
  return nullptr;
}

// Control bytes that are not Ctrl with a letter, and Del (see byteWord in key_map.h).
constexpr ByteTo<uint16_t> kControlBytes[] = {
    {0x00, pc::word::kCtrlAt},         {0x08, pc::word::kBackspace}, {0x09, pc::word::kTab},
    {0x0A, pc::word::kCtrlEnter},      {0x0D, pc::word::kEnter},     {0x1B, pc::word::kEsc},
    {0x1C, pc::word::kCtrlBackslash},  {0x1D, pc::word::kCtrlEsc},   {0x1E, pc::word::kCtrlCaret},
    {0x1F, pc::word::kCtrlUnderscore}, {0x7F, pc::word::kBackspace},
};

// Ctrl with a key that is not a letter, as a terminal reports it by its character: the keys
// whose control characters have words (the US layout's Ctrl-2 and Ctrl-6 give Ctrl-@ and Ctrl-^).
constexpr ByteTo<uint16_t> kCtrlPunctuation[] = {
    {'2', pc::word::kCtrlAt},         {'@', pc::word::kCtrlAt},
    {' ', pc::word::kCtrlAt},         {'[', pc::word::kEsc},
    {']', pc::word::kCtrlEsc},        {'\\', pc::word::kCtrlBackslash},
    {'6', pc::word::kCtrlCaret},      {'^', pc::word::kCtrlCaret},
    {'-', pc::word::kCtrlUnderscore}, {'_', pc::word::kCtrlUnderscore},
};

// The PC's scan codes of the keypad's digit positions.
constexpr ByteTo<uint8_t> kPadScans[] = {
    {'7', 0x47}, {'8', 0x48}, {'9', 0x49}, {'4', 0x4B}, {'5', 0x4C}, {'6', 0x4D},
    {'1', 0x4F}, {'2', 0x50}, {'3', 0x51}, {'0', 0x52}, {'.', 0x53},
};

bool isLetter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

uint8_t flagBitsOf(int termMods) {
  uint8_t bits = 0;
  if (termMods & termmod::kShift) bits |= pc::flag::kLeftShift;
  if (termMods & termmod::kCtrl) bits |= pc::flag::kCtrl;
  if (termMods & (termmod::kAlt | termmod::kMeta)) bits |= pc::flag::kAlt;
  return bits;
}

pc::Mod functionKeyMod(int termMods) {
  if (termMods & (termmod::kAlt | termmod::kMeta)) return pc::Mod::kAlt;
  if (termMods & termmod::kCtrl) return pc::Mod::kCtrl;
  if (termMods & termmod::kShift) return pc::Mod::kShift;
  return pc::Mod::kNone;
}

uint16_t navWord(NavKey key, bool ctrl) {
  const auto& w = kNav[static_cast<size_t>(key)];
  return ctrl ? w.ctrl : w.plain;
}

uint16_t byteWord(uint8_t byte) {
  if (const uint16_t* w = lookUp(kControlBytes, byte)) return *w;
  if (byte < 0x20) return pc::ctrlLetterWord(static_cast<char>('A' + byte - 1));
  if (byte < 0x80) return pc::wordForChar(byte);
  return 0;
}

uint16_t altByteWord(uint8_t byte) {
  if (isLetter(byte)) return pc::altLetterWord(static_cast<char>(byte));
  if (uint16_t w = altDigitWord(byte)) return w;
  // Alt adds nothing the program uses to other keys: the key itself.
  return byteWord(byte);
}

std::optional<uint16_t> charWord(char32_t c) {
  if (c < 0x80) {
    if (c < 0x20 || c == 0x7F) return std::nullopt;
    return pc::wordForChar(static_cast<uint8_t>(c));
  }
  auto b = pc::unicodeToCp437(c);
  // Glyphs below 0x20 and the house (0x7F) would arrive as the control codes that the program
  // keeps for itself (3 is a click, 4 cancel, ...): the PC keyboard cannot type them.
  if (!b || *b < 0x20 || *b == 0x7F) return std::nullopt;
  return *b < 0x80 ? pc::wordForChar(*b) : *b;
}

CodepointKey codepointWord(char32_t c, int termMods) {
  const bool ctrl = termMods & termmod::kCtrl;
  const bool alt = termMods & (termmod::kAlt | termmod::kMeta);
  const bool shift = termMods & termmod::kShift;
  switch (c) {
    case 13:
      return {ctrl ? pc::word::kCtrlEnter : pc::word::kEnter};
    case 27:
      return {ctrl ? pc::word::kCtrlEsc : pc::word::kEsc};
    case 9:
      return {shift ? pc::word::kShiftTab : pc::word::kTab};
    case 8:
    case 127:
      return {pc::word::kBackspace};
    default:
      break;
  }
  if (isLetter(c)) {
    const char letter = static_cast<char>(c);
    if (alt) return {pc::altLetterWord(letter)};
    if (ctrl) return {pc::ctrlLetterWord(letter)};
    const char typed = shift && letter >= 'a' ? static_cast<char>(letter - 'a' + 'A') : letter;
    return {pc::wordForChar(static_cast<uint8_t>(typed))};
  }
  if (alt && c < 0x80) {
    if (uint16_t w = altDigitWord(static_cast<uint8_t>(c))) return {w};
  }
  if (ctrl && c < 0x80) {
    if (const uint16_t* w = lookUp(kCtrlPunctuation, static_cast<uint8_t>(c))) return {*w};
    return {};
  }
  if (auto w = charWord(c)) return {w};
  return {std::nullopt, c >= 0x20};
}

uint8_t keypadScan(char key) {
  const uint8_t* scan = lookUp(kPadScans, static_cast<uint8_t>(key));
  return scan ? *scan : 0;
}

}  // namespace wb::term
