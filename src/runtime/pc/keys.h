// Keyboard words as the PC BIOS delivers them (scan code << 8 | character) and the runtime's key
// codes derived from them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wb::pc {

// Key codes that the runtime gives the program.
namespace key {
inline constexpr int kEsc = 256, kEnter = 257, kBackspace = 258, kTab = 259, kPadStar = 260;
inline constexpr int kHome = 261, kUp = 262, kPgUp = 263, kPadMinus = 264, kLeft = 265;
inline constexpr int kRight = 266, kPadPlus = 267, kEnd = 268, kDown = 269, kPgDn = 270;
inline constexpr int kIns = 271, kDel = 272, kShiftTab = 276, kCtrlEsc = 279, kCtrlEnter = 280;
inline constexpr int kCtrlHome = 283, kCtrlPgUp = 284, kCtrlLeft = 285, kCtrlRight = 286;
inline constexpr int kCtrlEnd = 287, kCtrlPgDn = 288;
inline constexpr int kCtrlLetter = 512, kAltLetter = 1024;  // + the capital's code
inline constexpr int kF = 2048, kCtrlF = 2560, kAltF = 3072, kShiftF = 3584;  // + n
}  // namespace key

// Keyboard words that the program and the kit name.
namespace word {
inline constexpr uint16_t kEsc = 0x011B, kEnter = 0x1C0D, kCtrlEnter = 0x1C0A;
inline constexpr uint16_t kBackspace = 0x0E08, kTab = 0x0F09, kShiftTab = 0x0F00;
inline constexpr uint16_t kPadStar = 0x372A, kPadMinus = 0x4A2D, kPadPlus = 0x4E2B;
inline constexpr uint16_t kHome = 0x4700, kUp = 0x4800, kPgUp = 0x4900, kLeft = 0x4B00;
inline constexpr uint16_t kRight = 0x4D00, kEnd = 0x4F00, kDown = 0x5000, kPgDn = 0x5100;
inline constexpr uint16_t kIns = 0x5200, kDel = 0x5300;
inline constexpr uint16_t kCtrlHome = 0x7700, kCtrlPgUp = 0x8400, kCtrlLeft = 0x7300;
inline constexpr uint16_t kCtrlRight = 0x7400, kCtrlEnd = 0x7500, kCtrlPgDn = 0x7600;
// The BIOS has no word for Ctrl-Esc; this one (scan code of Esc, no character) stands for it.
inline constexpr uint16_t kCtrlEsc = 0x0100;
// The enhanced keyboard's own keys: the keypad's Enter and / (scan code 0xE0), and Ctrl with
// keys that had no Ctrl word before it.
inline constexpr uint16_t kPadEnter = 0xE00D, kPadCtrlEnter = 0xE00A, kPadSlash = 0xE02F;
inline constexpr uint16_t kCtrlUp = 0x8D00, kCtrlDown = 0x9100, kCtrlIns = 0x9200;
inline constexpr uint16_t kCtrlDel = 0x9300, kCtrlBackspace = 0x0E7F;
// Ctrl with the keys whose control characters are not letters: Ctrl-@ (as Ctrl-2 gives it),
// Ctrl-\, Ctrl-^ and Ctrl-_.
inline constexpr uint16_t kCtrlAt = 0x0300, kCtrlBackslash = 0x2B1C, kCtrlCaret = 0x071E;
inline constexpr uint16_t kCtrlUnderscore = 0x0C1F;
// Alt with the digit row: Alt-1 to Alt-9 count up from kAlt1 in the scan code, then Alt-0,
// Alt-- and Alt-=.
inline constexpr uint16_t kAlt1 = 0x7800, kAlt0 = 0x8100, kAltMinus = 0x8200, kAltEqual = 0x8300;
}  // namespace word

// Bits of the keyboard flag byte at 0x0417.
namespace flag {
inline constexpr uint8_t kRightShift = 0x01, kLeftShift = 0x02, kCtrl = 0x04, kAlt = 0x08;
inline constexpr uint8_t kScrollLock = 0x10, kNumLock = 0x20, kCapsLock = 0x40, kInsert = 0x80;
}  // namespace flag

// The key code of a keyboard word; 0 for a word that no key code stands for.
int keyCodeOf(uint16_t keyboardWord);

// Scan code of a letter key ('A'..'Z' or 'a'..'z'), of the US layout; 0 for other characters.
uint8_t letterScan(char letter);
// The word for typing an ASCII character on a US keyboard (scan code of its key); characters
// without a key of their own come with scan code 0, as Alt with the keypad gives them.
uint16_t wordForChar(uint8_t ch);
// Function key n (1-12) with no modifier, Shift, Ctrl or Alt.
enum class Mod { kNone, kShift, kCtrl, kAlt };
uint16_t functionKeyWord(int n, Mod mod);
// Ctrl and Alt with a letter.
uint16_t ctrlLetterWord(char letter);
uint16_t altLetterWord(char letter);

// Names such as "Enter", "F9", "Ctrl-T", "Shift-Tab", "Alt-X", "Ctrl-F4", "PgDn", "a".
std::optional<uint16_t> wordByName(std::string_view name);

}  // namespace wb::pc
