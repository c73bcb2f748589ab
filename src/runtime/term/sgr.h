// Select Graphic Rendition for PC attributes: the 16 VGA colours and blink.
#pragma once

#include <cstdint>
#include <string>

namespace wb::term {

enum class ColorMode : uint8_t {
  k16,         // the 16-colour set: 30-37 / 90-97 foregrounds, 40-47 backgrounds
  kTrueColor,  // the VGA palette exactly, as 24-bit colours
};

// True colour when COLORTERM (the terminal's own announcement) says so.
ColorMode colorModeFor(const char* colorterm);

// Appends the SGR sequence that changes the rendition from attribute `from` (-1: unknown) to
// `to`, naming only what changed: blink (SGR 5/25), foreground, background.
void appendSgr(std::string& out, int from, uint8_t to, ColorMode mode);

}  // namespace wb::term
