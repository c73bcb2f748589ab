// The keyboard words that the terminal's keys stand for: the PC's scan codes for what a terminal
// reports as bytes, escape sequences or key numbers.
#pragma once

#include <cstdint>
#include <optional>

#include "runtime/pc/keys.h"

namespace wb::term {

// Modifier bits as xterm and the kitty keyboard protocol send them (the parameter minus one).
namespace termmod {
inline constexpr int kShift = 1, kAlt = 2, kCtrl = 4, kSuper = 8, kMeta = 32;
}

// Shift, Ctrl and Alt of terminal modifier bits as bits of the keyboard flag byte.
uint8_t flagBitsOf(int termMods);
// The modifier that picks a function key's word: Alt before Ctrl before Shift, as the BIOS does.
pc::Mod functionKeyMod(int termMods);

// The keys that have no character.
enum class NavKey : uint8_t { kUp, kDown, kRight, kLeft, kHome, kEnd, kIns, kDel, kPgUp, kPgDn };
uint16_t navWord(NavKey key, bool ctrl);

// A byte typed without an escape: control characters, ASCII. Ctrl-] stands for Ctrl-Esc and
// Ctrl-J (line feed) for Ctrl-Enter, since terminals have no codes of their own for those.
uint16_t byteWord(uint8_t byte);
// A byte typed with Alt (sent as Esc and the byte).
uint16_t altByteWord(uint8_t byte);

// A typed character: its code page 437 byte with the scan code of its key; nullopt when the PC
// cannot type it (not in code page 437, or a glyph that stands for a control code).
std::optional<uint16_t> charWord(char32_t c);

// A key that a terminal reports by its Unicode number (kitty's CSI u, xterm's
// modifyOtherKeys), with terminal modifier bits. nullopt: no word (a reject when `c` is a
// character the PC lacks, else nothing).
struct CodepointKey {
  std::optional<uint16_t> word;
  bool reject = false;
};
CodepointKey codepointWord(char32_t c, int termMods);

// The PC's scan code of a keypad digit position ('0'-'9', '.'), for the word with NumLock on
// (scan << 8 | digit) and off (scan << 8).
uint8_t keypadScan(char key);

}  // namespace wb::term
