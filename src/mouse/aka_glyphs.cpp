/*
 * Holds the glyph codes and the active table that maps display codes to Unicode symbols.
 * glyphTableFor builds a table from a set of codes. setAkaGlyphTable and clearAkaGlyphTable
 * replace the active table and bump a counter, which akaGlyphTableVersion reports.
 */
#include "mouse/aka_glyphs.h"

namespace wb::mouse {
namespace {

GlyphTable activeTable{};
uint64_t tableVersion = 0;

}  // namespace

AkaGlyphs initialAkaGlyphs() {
  return {{0xCF, 0xD0, 0xE1, 0xCE, 0xD8, 0xE2},
          {0xD5, 0xE4},
          {0xD3, 0xE5},
          {0xD1, 0xE6},
          {0xC6, 0xE7},
          1};
}

AkaGlyphs AKAGLYPHS = initialAkaGlyphs();

GlyphTable glyphTableFor(const AkaGlyphs& glyphs) {
  GlyphTable t{};
  // If two pairs share a code, the later call wins, because each assignment overwrites the entry.
  auto pair = [&t](const std::array<uint8_t, 2>& codes, char32_t symbol) {
    t[codes[0]] = symbol;
    t[codes[1]] = U' ';
  };
  pair(glyphs.checkedBox, U'\u2612');       // ☒ ballot box with X
  pair(glyphs.emptyBox, U'\u2610');         // ☐ ballot box
  pair(glyphs.selectedRadio, U'\u25C9');    // ◉ fisheye
  pair(glyphs.unselectedRadio, U'\u25CB');  // ○ white circle
  return t;
}

const GlyphTable& akaGlyphTable() {
  return activeTable;
}
uint64_t akaGlyphTableVersion() {
  return tableVersion;
}

void setAkaGlyphTable(const GlyphTable& table) {
  activeTable = table;
  // The version rises on every set, even when the table is unchanged, and clearing raises it too.
  ++tableVersion;
}

void clearAkaGlyphTable() {
  activeTable = GlyphTable{};
  ++tableVersion;
}

}  // namespace wb::mouse
