// The shared areas start with the values the application and the kit agree on, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "mouse/aka_glyphs.h"
#include "mouse/display_set.h"
#include "mouse/form_globals.h"
#include "mouse/hot_words.h"
#include "mouse/mouse_state.h"

namespace wb::mouse {
namespace {

// Copies n raw bytes of the object, starting at the given offset. The caller must keep offset + n
// within sizeof(T).
template <typename T>
std::vector<uint8_t> bytesOf(const T& area, size_t offset, size_t n) {
  const auto* p = reinterpret_cast<const uint8_t*>(&area);
  return std::vector<uint8_t>(p + offset, p + offset + n);
}

// Each case pairs a byte offset in a default MouseState with the bytes expected there. Offsets
// that are not listed are not checked.
TEST(MouseStateArea, InitialBytesAtEveryNamedOffset) {
  const MouseState s;
  struct Case {
    size_t offset;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {0, std::vector<uint8_t>(22, 0)},  // the whole event part
      {27, {0}},
      {29, {0}},
      {32, std::vector<uint8_t>(32, 0)},
      {64, std::vector<uint8_t>(32, ' ')},
      {98, {0x01, 0x00, 0xFF, 0xFF}},  // +1 row, -1 column
      {102, {0xB1, 0x07}},             // track, thumb
      {104, {'(', ' ', ')', '(', 0x07, ')'}},
      {110, {0x01, 0x00, 0x04, 0x00, 0x01}},
      {115, {25, 0, 80, 0}},
      {120, {'Y', 'Y', 0xDB, 0xDF, 0xDB, 0xDB, 0xDB, 0xDC, 0xDB, 0xDB}},
      {131, {0x04, 0x00, 0x00, 0x3B, 0x0D, 0x1C, 0x07, 0x00}},
      {139, std::vector<uint8_t>(40, ' ')},  // CLICKWORD and COMMANDWORD
      {179, {0x00, 0x2D}},
      {184, {0, 'Y', '[', ' ', ']', '[', 'X', ']'}},
      {195, {0}},
  };
  // The offset is written with each failure so that a mismatch points to its case.
  for (const auto& c : cases) {
    EXPECT_EQ(bytesOf(s, c.offset, c.bytes.size()), c.bytes) << "offset " << c.offset;
  }
}

TEST(MouseStateArea, ClearingTheEventAndScreenPartsLeavesTheSettings) {
  MouseState s;
  // Filling the whole area with 0x5A first makes untouched bytes stand apart from bytes a clear
  // wrote.
  std::memset(static_cast<void*>(&s), 0x5A, sizeof s);
  // Only bytes 0 to 21 are zeroed. Byte 22 keeps 0x5A.
  clearEventPart(s);
  EXPECT_EQ(bytesOf(s, 0, 22), std::vector<uint8_t>(22, 0));
  EXPECT_EQ(bytesOf(s, 22, 1), std::vector<uint8_t>{0x5A});
  // Bytes 22 to 63 and byte 96 are zeroed, bytes 64 to 95 become blanks, and byte 97 is left
  // alone.
  clearScreenPart(s);
  EXPECT_EQ(bytesOf(s, 22, 42), std::vector<uint8_t>(42, 0));
  EXPECT_EQ(bytesOf(s, 64, 32), std::vector<uint8_t>(32, ' '));  // TOGGLEMARK is text
  EXPECT_EQ(bytesOf(s, 96, 1), std::vector<uint8_t>{0});
  EXPECT_EQ(bytesOf(s, 97, 1), std::vector<uint8_t>{0x5A});
}

// Entry k starts at k * 9. It holds a seven-character word padded with blanks, then two more
// bytes. Entry 4 starts at 36 and entry 31 at 279.
TEST(HotWordsArea, EntriesAreNineBytesInTableOrder) {
  const HotWords t = initialHotWords();
  EXPECT_EQ(bytesOf(t, 0, 9), (std::vector<uint8_t>{'A', 'D', 'D', ' ', ' ', ' ', ' ', 0x09, 0}));
  EXPECT_EQ(bytesOf(t, 4 * 9, 9),
            (std::vector<uint8_t>{'O', 'K', ' ', ' ', ' ', ' ', ' ', 0x0A, 0x1C}));
  EXPECT_EQ(bytesOf(t, 31 * 9, 9),
            (std::vector<uint8_t>{'U', 'N', 'T', 'A', 'G', ' ', ' ', 0x15, 0x16}));
  EXPECT_EQ(std::string(t[30].word.data(), 7), "TAG_ALL");
  EXPECT_EQ(int{t[24].keyboardWord}, 0x5E00);  // CTRL_F1
}

// Only the listed byte ranges are checked: 0 to 1, 20 to 21, 22 to 43 and 55 to 57.
TEST(DisplaySets, ColourSetBytes) {
  const MouseDisplay d = initialMouseDisplay();
  EXPECT_EQ(
      bytesOf(d, 22, 22),
      (std::vector<uint8_t>{0x00, 0xB8, 0x20, 0x1F, 0x0C, 0xDF, 0xDB, 0x00, 0x3F, 0x3F, 0x70,
                            0x74, 0x70, 0x74, 0x0E, 0x0C, 0x78, 0xDF, 0xDF, 0xDC, 0x20, 0x20}));
  EXPECT_EQ(bytesOf(d, 0, 2), (std::vector<uint8_t>{0x00, 0xB0}));
  EXPECT_EQ(bytesOf(d, 20, 2), (std::vector<uint8_t>{0x10, 0x11}));
  EXPECT_EQ(bytesOf(d, 44 + 11, 3), (std::vector<uint8_t>{0x40, 0x70, 0x40}));
}

TEST(AkaGlyphsArea, Bytes) {
  EXPECT_EQ(bytesOf(initialAkaGlyphs(), 0, 15),
            (std::vector<uint8_t>{0xCF, 0xD0, 0xE1, 0xCE, 0xD8, 0xE2, 0xD5, 0xE4, 0xD3, 0xE5, 0xD1,
                                  0xE6, 0xC6, 0xE7, 1}));
}

// ACTION and FORMACTIVE each take two bytes, low byte first. kChange is stored as 2.
TEST(FormAreas, Layout) {
  FormAction a;
  a.ACTION = mouse::Action::kChange;
  a.FORMACTIVE = 1;
  EXPECT_EQ(bytesOf(a, 0, 4), (std::vector<uint8_t>{2, 0, 1, 0}));
  EXPECT_EQ(sizeof(FormMsg), 30u);
}

}  // namespace
}  // namespace wb::mouse
