// What the input decoder makes of the bytes a terminal sends.
#pragma once

#include <cstdint>

#include "runtime/pc/machine.h"

namespace wb::term {

struct InputEvent {
  enum class Kind : uint8_t {
    kKey,         // a keyboard word
    kKeypad,      // a keypad digit key: `word` with NumLock on, `numLockOffWord` with it off
    kMouse,       // a mouse report
    kReject,      // a character the PC cannot type (outside code page 437): a bell
    kAltTap,      // Alt pressed and released with nothing in between
    kModifiers,   // a modifier key went down or up; `mods` is the new state
    kLockKey,     // NumLock, CapsLock or ScrollLock pressed: `lock` is the flag bit to toggle
    kFocusOut,    // the terminal lost the keyboard focus
    kKittyFlags,  // the terminal answered the keyboard-protocol query: it has the protocol
    kWheel,       // one notch of the mouse wheel: `wheel` says which way
  };
  Kind kind = Kind::kKey;
  uint16_t word = 0;
  uint16_t numLockOffWord = 0;
  // Shift, Ctrl and Alt as bits of the keyboard flag byte, when the terminal told them.
  uint8_t mods = 0;
  bool modsKnown = false;
  uint8_t lock = 0;
  int8_t wheel = 0;  // -1 up (away from the user), +1 down
  pc::MouseReport mouse;

  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

}  // namespace wb::term
