// Named keys: every keyboard word that leaves the keyboard buffer while the kit is active is
// passed through renameKey first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "mouse/hot_words.h"
#include "mouse/mouse_state.h"

namespace wb::mouse {

// Where a lone Alt tap cannot be seen (no key-release reports), F10 opens the keyboard button
// menu instead; the program gives F10 no other meaning.
inline constexpr uint16_t kMenuKeyWord = 0x4400;

struct Renamed {
  std::optional<uint16_t> word;  // nullopt: the key is swallowed
  uint8_t menuLetter = 0;        // not 0: hand this capital to the keyboard button menu
  bool openMenu = false;         // start the interactive keyboard button menu
};

// The name the kit gives a function key ("F9_KEY", "SHFT_F1", "CTRL_F4", "ALT_F10"), or nothing
// for a word that is not a function key.
std::optional<std::string> functionKeyName(uint16_t keyboardWord);

// Renames one key: the quit key, Alt-letters, function keys and Ctrl-letters (writing
// CLICKWORD where the key becomes a named command). Other keys pass unchanged.
Renamed renameKey(uint16_t keyboardWord, MouseState& state, const HotWords& words);

}  // namespace wb::mouse
