// AKAGLYPHS and the graphic option glyphs. A terminal has no character generator to redefine,
// so while AKAMOUSE_ON is in force the eight glyph codes are shown as Unicode check boxes and
// radio buttons instead: whoever turns display cells into terminal text consults
// akaGlyphTable() before its code page 437 table (a 0 entry means "use the code page").
#pragma once

#include <array>
#include <cstdint>

namespace wb::mouse {

#pragma pack(push, 1)
struct AkaGlyphs {
  std::array<uint8_t, 6> pointerCodes;  // codes the pointer may take (the terminal's pointer
                                        // serves instead, so these are left alone)
  std::array<uint8_t, 2> checkedBox;
  std::array<uint8_t, 2> emptyBox;
  std::array<uint8_t, 2> selectedRadio;
  std::array<uint8_t, 2> unselectedRadio;
  uint8_t usePointer;
};
#pragma pack(pop)
static_assert(sizeof(AkaGlyphs) == 15);

AkaGlyphs initialAkaGlyphs();

extern AkaGlyphs AKAGLYPHS;

using GlyphTable = std::array<char32_t, 256>;

// The glyphs for the eight codes of `glyphs`: the left cell of each pair shows the symbol, the
// right cell a blank, so that each glyph stays two cells wide.
GlyphTable glyphTableFor(const AkaGlyphs& glyphs);

// The table in force: all zero while AKAMouse is off.
const GlyphTable& akaGlyphTable();
// Counts every switch of the table, so that a terminal knows when to repaint everything.
uint64_t akaGlyphTableVersion();

void setAkaGlyphTable(const GlyphTable& table);
void clearAkaGlyphTable();

}  // namespace wb::mouse
