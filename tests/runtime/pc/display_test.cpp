#include "runtime/pc/display.h"

#include <gtest/gtest.h>

#include <array>

#include "runtime/pc/cp437.h"

namespace wb::pc {
namespace {

TEST(ColorMap, IdentityLeavesAttributesAlone) {
  ColorMap map;
  for (int a = 0; a < 256; ++a) EXPECT_EQ(map.translate(static_cast<uint8_t>(a)), a);
}

TEST(ColorMap, TranslatesForegroundBackgroundAndBlink) {
  ColorMap map;
  std::array<uint8_t, 32> entries{};
  for (int k = 0; k < 32; ++k) entries[k] = static_cast<uint8_t>(k);
  entries[1] = 4;      // blue becomes red, as foreground and as background
  entries[12] = 0x12;  // light red foreground becomes a blinking green
  entries[7] = 0x0C;   // as a background only the low three bits count
  map.set(entries);
  EXPECT_EQ(map.translate(0x1F), 0x4F);
  EXPECT_EQ(map.translate(0x01), 0x04);
  EXPECT_EQ(map.translate(0x0C), 0x82);
  EXPECT_EQ(map.translate(0x70), 0x40);
  EXPECT_EQ(map.translate(0x81), 0x81);  // blinking blue goes through entry 17, which keeps it
  map.setIdentity();
  EXPECT_EQ(map.translate(0x1F), 0x1F);
}

TEST(Display, MappedAndDirectWrites) {
  Display d;
  std::array<uint8_t, 32> entries{};
  for (int k = 0; k < 32; ++k) entries[k] = static_cast<uint8_t>(k);
  entries[1] = 4;
  d.colorMap().set(entries);
  d.write(2, 79, "abc", 0x1F);  // cut off at the right edge
  EXPECT_EQ(d.cell(2, 79), (Cell{'a', 0x4F}));
  EXPECT_EQ(d.cell(2, 80), (Cell{'b', 0x4F}));
  EXPECT_EQ(d.cell(3, 1), Cell{});
  EXPECT_EQ(d.lastRow(), 2);
  EXPECT_EQ(d.lastCol(), 79);
  EXPECT_EQ(d.lastWidth(), 3);
  d.put(1, 1, Cell{'x', 0x1F});  // the kit's path: not mapped
  EXPECT_EQ(d.cell(1, 1), (Cell{'x', 0x1F}));
  d.put(0, 1, Cell{'y', 1});
  d.put(26, 81, Cell{'y', 1});
  EXPECT_EQ(d.cell(0, 1), Cell{});
}

TEST(Display, SaveAndRestoreARegion) {
  Display d;
  d.write(5, 10, "under", 0x07);
  const Region saved = d.save(4, 9, 3, 10);
  d.fill(4, 9, 3, 10, 0xDB, 0x1E);
  EXPECT_EQ(d.cell(5, 10).ch, 0xDB);
  d.restore(saved);
  EXPECT_EQ(d.cell(5, 10).ch, 'u');
  EXPECT_EQ(d.cell(4, 9), Cell{});
  // A region reaching past the edge saves what is on screen and restores nothing outside.
  const Region edge = d.save(24, 78, 5, 5);
  d.restore(edge);
}

// A new map shown over windows that are still open: every cell the runtime's own output drew
// (written, painted, recoloured, filled, also one restored from under a window) goes through
// the new map; a cell written straight keeps its attribute.
TEST(Display, RemapShowsEveryMappedCellThroughTheMapInForce) {
  Display d;
  std::array<uint8_t, 32> red{};
  for (int k = 0; k < 32; ++k) red[k] = static_cast<uint8_t>(k);
  red[1] = 4;
  d.write(1, 1, "w", 0x1F);
  d.paint(1, 2, "p", 0x1F);
  d.put(1, 3, Cell{'k', 0x1F});  // the kit's path
  d.write(1, 4, "rr", 0x07);
  d.recolor(1, 4, 2, 0x1F);
  d.fill(2, 1, 1, 2, 'f', 0x1F);
  const Region beneath = d.save(1, 1, 2, 5);
  d.fill(1, 1, 2, 5, ' ', 0x70);  // a window over them
  d.colorMap().set(red);
  d.restore(beneath);
  d.remapAll();
  for (int col : {1, 2, 4, 5}) EXPECT_EQ(d.cell(1, col).attr, 0x4F) << col;
  EXPECT_EQ(d.cell(1, 3), (Cell{'k', 0x1F}));
  EXPECT_EQ(d.cell(1, 4).ch, 'r');
  EXPECT_EQ(d.cell(2, 2), (Cell{'f', 0x4F}));
  d.colorMap().setIdentity();
  d.put(1, 1, Cell{'k', 0x4F});  // written straight over a mapped cell: no longer mapped
  d.remapAll();
  EXPECT_EQ(d.cell(1, 1).attr, 0x4F);
  EXPECT_EQ(d.cell(1, 2).attr, 0x1F);
}

TEST(Cp437, MapsBothWaysAndUpperCases) {
  EXPECT_EQ(cp437ToUnicode(0xDB), U'\u2588');
  EXPECT_EQ(cp437ToUnicode(0xC4), U'\u2500');
  EXPECT_EQ(cp437ToUnicode(0x07), U'\u2022');
  EXPECT_EQ(cp437ToUnicode(0x82), U'\u00E9');
  for (int b = 0x20; b < 0x100; ++b) {
    EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<uint8_t>(b))), b) << b;
  }
  EXPECT_FALSE(unicodeToCp437(U'\u20AC').has_value());  // the euro sign is not in the code page
  EXPECT_EQ(cp437Upper(0x82), 0x90);                    // é -> É
  EXPECT_EQ(cp437Upper(0x83), 'A');                     // â -> A
  EXPECT_EQ(cp437Upper('q'), 'Q');
  EXPECT_EQ(cp437Upper(0xE1), 0xE1);
  EXPECT_EQ(cp437ToUtf8("\xC9\xCD\xBB"), "\u2554\u2550\u2557");
}

}  // namespace
}  // namespace wb::pc
