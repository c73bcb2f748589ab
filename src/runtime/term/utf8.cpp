#include "runtime/term/utf8.h"

namespace wb::term {

int decodeUtf8(const uint8_t* p, size_t n, char32_t& out) {
  if (n == 0) return 0;
  const uint8_t lead = p[0];
  if (lead < 0x80) {
    out = lead;
    return 1;
  }
  int length;
  char32_t c;
  // The allowed range of the second byte narrows for E0, ED, F0 and F4 (overlong forms,
  // surrogates, beyond U+10FFFF).
  uint8_t low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    c = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    c = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return -1;
  }
  for (int i = 1; i < length; ++i) {
    if (static_cast<size_t>(i) >= n) return 0;
    const uint8_t b = p[i];
    const uint8_t lo = i == 1 ? low : 0x80, hi = i == 1 ? high : 0xBF;
    if (b < lo || b > hi) return -i;
    c = (c << 6) | (b & 0x3F);
  }
  out = c;
  return length;
}

}  // namespace wb::term
