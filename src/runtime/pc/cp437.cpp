/*
 * Converts between code page 437 bytes and Unicode, both for screen glyphs and for text read and
 * written as UTF-8. cp437ToUnicode looks bytes up in kLow and kHigh, and unicodeToCp437 searches a
 * sorted reverse of the same tables. utf8ToCp437 decodes UTF-8 and falls back to latinBase and
 * then '?', while cp437ToUtf8 encodes each byte with appendUtf8.
 */
#include "runtime/pc/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace wb::pc {
namespace {

// The glyph shown for each byte 0x00 to 0x1F, in byte order.
constexpr std::array<char16_t, 32> kLow = {
    u' ',      u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC'};

// The glyph for each byte 0x80 to 0xFF, indexed by the byte minus 0x80.
constexpr std::array<char16_t, 128> kHigh = {
    // 0x80
    u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7',
    u'\u00EA', u'\u00EB', u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5',
    // 0x90
    u'\u00C9', u'\u00E6', u'\u00C6', u'\u00F4', u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9',
    u'\u00FF', u'\u00D6', u'\u00DC', u'\u00A2', u'\u00A3', u'\u00A5', u'\u20A7', u'\u0192',
    // 0xA0
    u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u00F1', u'\u00D1', u'\u00AA', u'\u00BA',
    u'\u00BF', u'\u2310', u'\u00AC', u'\u00BD', u'\u00BC', u'\u00A1', u'\u00AB', u'\u00BB',
    // 0xB0
    u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u2561', u'\u2562', u'\u2556',
    u'\u2555', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u255C', u'\u255B', u'\u2510',
    // 0xC0
    u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u255E', u'\u255F',
    u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u2567',
    // 0xD0
    u'\u2568', u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B',
    u'\u256A', u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580',
    // 0xE0
    u'\u03B1', u'\u00DF', u'\u0393', u'\u03C0', u'\u03A3', u'\u03C3', u'\u00B5', u'\u03C4',
    u'\u03A6', u'\u0398', u'\u03A9', u'\u03B4', u'\u221E', u'\u03C6', u'\u03B5', u'\u2229',
    // 0xF0
    u'\u2261', u'\u00B1', u'\u2265', u'\u2264', u'\u2320', u'\u2321', u'\u00F7', u'\u2248',
    u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u207F', u'\u00B2', u'\u25A0', u'\u00A0'};

// Capitals for 0x80-0xA5, as the DOS country table for code page 437 gives them.
constexpr std::array<uint8_t, 0x26> kUpperHigh = {
    0x80, 0x9A, 0x90, 'A',  0x8E, 'A',  0x8F, 0x80, 'E', 'E', 'E',  'I', 'I',
    'I',  0x8E, 0x8F, 0x90, 0x92, 0x92, 'O',  0x99, 'O', 'U', 'U',  'Y', 0x99,
    0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F, 'A',  'I',  'O', 'U', 0xA5, 0xA5};

// Holds the 128 high bytes, 31 low ones (byte 0 is left out) and 0x7F: 160 entries, exactly its
// size. It is sorted by code point so lower_bound can find a character.
struct ReverseTable {
  std::array<std::pair<char32_t, uint8_t>, 160> entries{};
  ReverseTable() {
    size_t n = 0;
    for (int b = 0x80; b < 0x100; ++b) entries[n++] = {kHigh[b - 0x80], static_cast<uint8_t>(b)};
    for (int b = 1; b < 0x20; ++b) entries[n++] = {kLow[b], static_cast<uint8_t>(b)};
    entries[n++] = {U'\u2302', 0x7F};
    std::sort(entries.begin(), entries.begin() + n);
  }
};

// Built once, on first use, as a function-local static.
const ReverseTable& reverse() {
  static const ReverseTable table;
  return table;
}

}  // namespace

char32_t cp437ToUnicode(uint8_t b) {
  if (b < 0x20) return kLow[b];
  if (b == 0x7F) return U'\u2302';
  if (b < 0x80) return b;
  return kHigh[b - 0x80];
}

std::optional<uint8_t> unicodeToCp437(char32_t c) {
  // Code points below 0x80 come back as the same byte, so a control code point returns as a
  // control byte rather than through the glyph tables.
  if (c < 0x80) return static_cast<uint8_t>(c);
  const auto& e = reverse().entries;
  auto it = std::lower_bound(e.begin(), e.end(), std::pair<char32_t, uint8_t>{c, 0});
  if (it != e.end() && it->first == c) return it->second;
  return std::nullopt;
}

uint8_t cp437Upper(uint8_t b) {
  if (b >= 'a' && b <= 'z') return static_cast<uint8_t>(b - 32);
  // kUpperHigh has 0x26 entries, covering 0x80 to 0xA5; other bytes keep their value.
  if (b >= 0x80 && b < 0x80 + kUpperHigh.size()) return kUpperHigh[b - 0x80];
  return b;
}

std::string cp437Upper(std::string_view text) {
  std::string out(text);
  for (auto& ch : out) ch = static_cast<char>(cp437Upper(static_cast<uint8_t>(ch)));
  return out;
}

// Standard UTF-8 by size: U+00E9 takes two bytes, 0xC0 | 0x03 and 0x80 | 0x29, that is C3 A9.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

namespace {

// The letters of U+00C0 to U+017F without their marks, for those the code page lacks (ã, ø, ş,
// ı, ł ...): a name then reads as its letters rather than with holes in it.
constexpr std::string_view kLatinBases =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty"
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiJjJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSs"
    "Ss"
    "SsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
constexpr char32_t kFirstLatinBase = 0xC0;
static_assert(kLatinBases.size() == 0x180 - kFirstLatinBase);

std::optional<char> latinBase(char32_t c) {
  if (c == 0x2018 || c == 0x2019) return '\'';  // typographic apostrophes
  // Each code point from kFirstLatinBase up has one letter in kLatinBases, a length the
  // static_assert above holds to.
  if (c < kFirstLatinBase || c >= kFirstLatinBase + kLatinBases.size()) return std::nullopt;
  return kLatinBases[c - kFirstLatinBase];
}

}  // namespace

std::string utf8ToCp437(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    char32_t c = b;
    // extra counts the continuation bytes the lead byte announces; -1 marks a byte that cannot
    // start a sequence.
    int extra = b < 0x80           ? 0
                : (b >> 5) == 0x6  ? 1
                : (b >> 4) == 0xE  ? 2
                : (b >> 3) == 0x1E ? 3
                                   : -1;
    // A bad lead byte, or a sequence cut off by the end, gives one '?' and moves on by one byte.
    if (extra < 0 || i + static_cast<size_t>(extra) >= utf8.size()) {
      out += '?';
      ++i;
      continue;
    }
    if (extra > 0) {
      // The lead keeps 6 - extra bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
      c = b & (0x3F >> extra);
      for (int k = 1; k <= extra; ++k)
        c = (c << 6) | (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    const auto byte = unicodeToCp437(c);
    // A byte below 0x20 is not accepted, so newlines, tabs and the control-range glyphs all go
    // through latinBase and end as '?'.
    if (byte && *byte >= 0x20) {
      out += static_cast<char>(*byte);
    } else {
      out += latinBase(c).value_or('?');
    }
  }
  return out;
}

std::string cp437ToUtf8(std::string_view text) {
  std::string out;
  // Each byte yields at least one output byte, so the input size is a lower bound.
  out.reserve(text.size());
  for (char ch : text) {
    auto b = static_cast<uint8_t>(ch);
    // Line structure and tabs stay as they are in printed and filed text.
    if (b == '\n' || b == '\r' || b == '\t' || b == '\f') {
      out += ch;
    } else {
      appendUtf8(out, cp437ToUnicode(b));
    }
  }
  return out;
}

}  // namespace wb::pc
