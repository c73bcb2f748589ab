/*
 * Gives keyboard words the kit's names. functionKeyName matches a word against the runtime's
 * F1-F12 words under each modifier. renameKey tests the quit key, Alt-letters, the menu key,
 * function keys and Ctrl-letters in that order, and the first match decides.
 */
#include "mouse/named_keys.h"

#include "runtime/pc/keys.h"

namespace wb::mouse {
namespace {

constexpr uint16_t kQuit = 0x0006;

// The capital letter whose key has this scan code, or 0.
char letterOfScan(uint8_t scan) {
  for (char c = 'A'; c <= 'Z'; ++c) {
    if (pc::letterScan(c) == scan) return c;
  }
  return 0;
}

}  // namespace

std::optional<std::string> functionKeyName(uint16_t keyboardWord) {
  // A function key carries no character, only a scan code, so any word with a low byte is not one.
  if ((keyboardWord & 0xFF) != 0) return std::nullopt;
  struct Prefix {
    pc::Mod mod;
    const char* text;
  };
  static constexpr Prefix kPrefixes[] = {{pc::Mod::kNone, ""},
                                         {pc::Mod::kShift, "SHFT_"},
                                         {pc::Mod::kCtrl, "CTRL_"},
                                         {pc::Mod::kAlt, "ALT_"}};
  for (const auto& p : kPrefixes) {
    for (int n = 1; n <= 12; ++n) {
      if (pc::functionKeyWord(n, p.mod) != keyboardWord) continue;
      std::string name = std::string(p.text) + "F" + std::to_string(n);
      // Only unmodified keys get the suffix. Example: plain F9 is "F9_KEY" and Alt F10 is
      // "ALT_F10".
      if (p.mod == pc::Mod::kNone) name += "_KEY";
      return name;
    }
  }
  return std::nullopt;
}

Renamed renameKey(uint16_t keyboardWord, MouseState& state, const HotWords& words) {
  const uint8_t scan = keyboardWord >> 8;
  const uint8_t ch = keyboardWord & 0xFF;
  const uint16_t quitKey = state.quitKey;
  // This is tested first because the quit key (Alt-X by default) is also a scan-only letter key
  // and would otherwise be renamed as an Alt-letter.
  if (ch == 0 && quitKey != 0 && keyboardWord == quitKey) return {kQuit};

  if (ch == 0 && scan != 0) {
    if (const char letter = letterOfScan(scan)) {
      // When OUTSIDEESC is set the letter is put in the low byte, so a popup sees a typed letter.
      // Otherwise the key is swallowed and the letter goes to the keyboard button menu.
      if (state.OUTSIDEESC != 0) return {static_cast<uint16_t>(scan << 8 | letter)};
      return {std::nullopt, static_cast<uint8_t>(letter)};
    }
  }

  // This comes before the function-key naming. When altTapMenu is not 'Y', F10 falls through and
  // becomes "F10_KEY".
  if (keyboardWord == kMenuKeyWord && state.altTapMenu == 'Y') return {std::nullopt, 0, true};

  if (auto name = functionKeyName(keyboardWord)) {
    setText(state.CLICKWORD, *name);
    if (auto word = lookupHotWord(*name, words)) return {*word};
    return {kNamedCommandWord};
  }

  // The scan check keeps only keys whose control character matches their own letter. Example: char
  // 3 with C's scan code gives "CTRL_C"; a key that produces char 9 with a different scan code
  // passes unchanged.
  if (ch >= 1 && ch <= 26 && scan != 0 && pc::letterScan(static_cast<char>('A' + ch - 1)) == scan) {
    setText(state.CLICKWORD, std::string("CTRL_") + static_cast<char>('A' + ch - 1));
    return {kNamedCommandWord};
  }
  return {keyboardWord};
}

}  // namespace wb::mouse
