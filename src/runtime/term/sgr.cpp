/*
 * Turns PC text attributes into SGR escape sequences. In the attribute byte, bits 0-3 are the
 * foreground, bits 4-6 the background and bit 7 blink. appendSgr names only what differs from the
 * previous attribute, or resets everything when that attribute is unknown. appendColor writes each
 * colour either as an ANSI 16-colour code through kAnsiOfPc or as 24-bit RGB from kVga, depending
 * on the mode colorModeFor picked.
 */
#include "runtime/term/sgr.h"

#include <array>
#include <string_view>

namespace wb::term {
namespace {

struct Rgb {
  uint8_t r, g, b;
};
// The VGA text palette; colour 6 is brown (0xAA5500), not dark yellow.
constexpr std::array<Rgb, 16> kVga = {{{0x00, 0x00, 0x00},
                                       {0x00, 0x00, 0xAA},
                                       {0x00, 0xAA, 0x00},
                                       {0x00, 0xAA, 0xAA},
                                       {0xAA, 0x00, 0x00},
                                       {0xAA, 0x00, 0xAA},
                                       {0xAA, 0x55, 0x00},
                                       {0xAA, 0xAA, 0xAA},
                                       {0x55, 0x55, 0x55},
                                       {0x55, 0x55, 0xFF},
                                       {0x55, 0xFF, 0x55},
                                       {0x55, 0xFF, 0xFF},
                                       {0xFF, 0x55, 0x55},
                                       {0xFF, 0x55, 0xFF},
                                       {0xFF, 0xFF, 0x55},
                                       {0xFF, 0xFF, 0xFF}}};

// The PC numbers colours blue-green-red; ANSI red-green-blue. Brown is ANSI's colour 3.
constexpr std::array<uint8_t, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

// Collects the digits least significant first, then emits them in reverse: 170 collects
// '0','7','1' and emits "170".
void appendNumber(std::string& out, int n) {
  char digits[4];
  int len = 0;
  do {
    digits[len++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (len > 0) out += digits[--len];
}

// In 16-colour mode, bit 3 of a foreground picks 90-97 over 30-37: colour 14 gives kAnsiOfPc[6] =
// 3, so 93. Backgrounds use only the low three bits. True colour writes 14 as "38;2;255;255;85".
void appendColor(std::string& out, int color, bool background, ColorMode mode) {
  if (mode == ColorMode::kTrueColor) {
    out += background ? "48;2;" : "38;2;";
    const Rgb& c = kVga[color];
    appendNumber(out, c.r);
    out += ';';
    appendNumber(out, c.g);
    out += ';';
    appendNumber(out, c.b);
    return;
  }
  const int ansi = kAnsiOfPc[color & 7];
  if (background) {
    appendNumber(out, 40 + ansi);
  } else {
    appendNumber(out, (color & 8 ? 90 : 30) + ansi);
  }
}

}  // namespace

// An unset variable (nullptr) or any other value gives 16 colours.
ColorMode colorModeFor(const char* colorterm) {
  if (colorterm == nullptr) return ColorMode::k16;
  const std::string_view v(colorterm);
  return v == "truecolor" || v == "24bit" ? ColorMode::kTrueColor : ColorMode::k16;
}

void appendSgr(std::string& out, int from, uint8_t to, ColorMode mode) {
  if (from == to) return;
  const int fg = to & 0x0F, bg = (to >> 4) & 0x07;
  const bool blink = to & 0x80;
  out += "\x1b[";
  // With the previous rendition unknown, 0 clears whatever the terminal had, so both colours are
  // always named.
  if (from < 0) {
    out += blink ? "0;5;" : "0;";
    appendColor(out, fg, false, mode);
    out += ';';
    appendColor(out, bg, true, mode);
    out += 'm';
    return;
  }
  // Only the changed parts follow: going from 0x17 to 0x97 differs only in bit 7, giving
  // "\x1b[5m".
  bool first = true;
  auto separate = [&] {
    if (!first) out += ';';
    first = false;
  };
  if ((from & 0x80) != (to & 0x80)) {
    separate();
    out += blink ? "5" : "25";
  }
  if ((from & 0x0F) != fg) {
    separate();
    appendColor(out, fg, false, mode);
  }
  if (((from >> 4) & 0x07) != bg) {
    separate();
    appendColor(out, bg, true, mode);
  }
  out += 'm';
}

}  // namespace wb::term
