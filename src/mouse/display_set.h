// MOUSEDISPLAY: three display sets of 22 bytes, in the order monochrome, colour, black and
// white. They give the kit its colours and characters for clearing, buttons, shadows and ghosts.
#pragma once

#include <array>
#include <cstdint>

namespace wb::mouse {

#pragma pack(push, 1)
struct DisplaySet {
  uint16_t videoSegment;
  uint8_t blankChar, blankAttr;  // the cell that clears the screen
  uint8_t frameFore;             // foreground of the frame of SHADOW style 32
  uint8_t shadowRowChar;         // bottom shadow row (0: keep characters; 0xDF: half blocks)
  uint8_t shadowColChar;         // right shadow column (0: keep characters)
  uint8_t shadowAttr;            // 0: the cell's background with a black foreground
  std::array<uint8_t, 2> kitUse8;
  uint8_t framedAttr;     // 10: framed buttons (kind 0x61)
  uint8_t framedHotAttr;  // 11
  uint8_t buttonAttr;     // 12: buttons (kind 0x60 and flat ones)
  uint8_t buttonHotAttr;  // 13
  uint8_t okFrameAttr;    // 14: frame of the Ok box
  uint8_t kitUse15;
  uint8_t ghostAttr;                   // 16: 0 makes the foreground equal the background
  uint8_t underButtonChar;             // 17
  uint8_t buttonShadowOn;              // 18: a blank means buttons get no shadow
  uint8_t rightOfButtonChar;           // 19
  std::array<uint8_t, 2> borderChars;  // 20-21: left out of a clicked label (0x20: none)
};
#pragma pack(pop)
static_assert(sizeof(DisplaySet) == 22);

using MouseDisplay = std::array<DisplaySet, 3>;
static_assert(sizeof(MouseDisplay) == 66);

inline constexpr int kMonoSet = 0, kColourSet = 1, kBlackWhiteSet = 2;

MouseDisplay initialMouseDisplay();

}  // namespace wb::mouse
