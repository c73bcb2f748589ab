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
  switch (byte) {
    case 0x00:
      return pc::word::kCtrlAt;
    case 0x08:
      return pc::word::kBackspace;
    case 0x09:
      return pc::word::kTab;
    case 0x0A:
      return pc::word::kCtrlEnter;
    case 0x0D:
      return pc::word::kEnter;
    case 0x1B:
      return pc::word::kEsc;
    case 0x1C:
      return pc::word::kCtrlBackslash;
    case 0x1D:
      return pc::word::kCtrlEsc;
    case 0x1E:
      return pc::word::kCtrlCaret;
    case 0x1F:
      return pc::word::kCtrlUnderscore;
    case 0x7F:
      return pc::word::kBackspace;
    default:
      break;
  }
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
    switch (c) {
      case '2':
      case '@':
      case ' ':
        return {pc::word::kCtrlAt};
      case '[':
        return {pc::word::kEsc};
      case ']':
        return {pc::word::kCtrlEsc};
      case '\\':
        return {pc::word::kCtrlBackslash};
      case '6':
      case '^':
        return {pc::word::kCtrlCaret};
      case '-':
      case '_':
        return {pc::word::kCtrlUnderscore};
      default:
        return {};
    }
  }
  if (auto w = charWord(c)) return {w};
  return {std::nullopt, c >= 0x20};
}

uint8_t keypadScan(char key) {
  switch (key) {
    case '7':
      return 0x47;
    case '8':
      return 0x48;
    case '9':
      return 0x49;
    case '4':
      return 0x4B;
    case '5':
      return 0x4C;
    case '6':
      return 0x4D;
    case '1':
      return 0x4F;
    case '2':
      return 0x50;
    case '3':
      return 0x51;
    case '0':
      return 0x52;
    case '.':
      return 0x53;
    default:
      return 0;
  }
}

}  // namespace wb::term
