// MOUSESTATE: the 196-byte area that the application shares with the mouse kit. The layout is
// fixed byte for byte (other code reads it by offset), so the struct is packed and every named
// offset is checked below. Multi-byte members are little-endian, as on the PC.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "mouse/fixed_text.h"

namespace wb::mouse {

#pragma pack(push, 1)
struct MouseState {
  // Event part (bytes 0-21): cleared by every screen loop before its accept.
  int16_t LASTKEY = 0;    // key code that ended the last accept, 0 when no key went through
  int16_t BUTTONROW = 0;  // row of the clicked button's first cell plus buttonRowOffset
  int16_t BUTTONCOL = 0;  // column of the clicked button's first cell plus buttonColOffset
  int16_t HITKIND = 0;    // kind of the field area hit; kThumbReleased; 0 otherwise
  int16_t HITCODE = 0;    // code of the record hit; the CLICK_HOT list that matched
  std::array<uint8_t, 2> eventSpare10{};
  uint8_t missGivesField = 0;  // not 0: a left click on nothing gives key code 3
  uint8_t eventSpare13 = 0;
  int16_t CLICKROW = 0;  // 1-based screen row of the last processed click
  int16_t CLICKCOL = 0;  // 1-based screen column of the last processed click
  uint8_t NOESCAPE = 0;  // cancel and Esc do not leave the screen
  uint8_t eventSpare19 = 0;
  uint8_t bulletDrawn = 0;  // set to 1 by BULLET
  uint8_t eventSpare21 = 0;

  // Per-screen part (bytes 22-96): cleared when a screen opens.
  std::array<uint8_t, 5> screenSpare22{};
  uint8_t TABLEREDRAW = 0;  // a click outside every target was turned into Esc
  uint8_t screenSpare28 = 0;
  uint8_t OUTSIDEESC = 0;  // a left click on nothing gives Esc (popup menus)
  std::array<uint8_t, 2> screenSpare30{};
  std::array<uint8_t, 32> TOGGLEON{};              // field k at [k-1]: a check box
  std::array<char, 32> TOGGLEMARK = blanks<32>();  // field k at [k-1]: blank or mark
  uint8_t screenSpare96 = 0;

  // Kit settings.
  uint8_t spare97 = 0;
  int16_t buttonRowOffset = 1;                         // 98
  int16_t buttonColOffset = -1;                        // 100
  uint8_t trackChar = 0xB1;                            // 102: scroll-bar track
  uint8_t thumbChar = 0x07;                            // 103: scroll-bar thumb
  std::array<char, 3> radioOff = fixedText<3>("( )");  // 104
  std::array<char, 3> radioOn = {'(', '\x07', ')'};    // 107
  int16_t glyphMiddleCell = 1;  // 110: cell of an option that gets its glyph's middle
  int16_t glyphCells = 4;       // 112: cells of an option that its glyph takes
  uint8_t bulletsOn = 1;        // 114
  int16_t screenRows = 25;      // 115
  int16_t screenCols = 80;      // 117
  uint8_t spare119 = 0;
  char altTapMenu = 'Y';  // 120: an Alt tap starts the keyboard button menu
  char shadowsOn = 'Y';   // 121: SHADOW draws drop shadows
  // 122: frame for windows whose corner holds '*': top-left, top, top-right, right side,
  // bottom-right, bottom, bottom-left, left side.
  std::array<uint8_t, 8> frameChars = {0xDB, 0xDF, 0xDB, 0xDB, 0xDB, 0xDC, 0xDB, 0xDB};
  uint8_t spare130 = 0;
  uint16_t rightButtonWord = 0x0004;  // 131
  uint16_t bothButtonsWord = 0x3B00;  // 133
  uint16_t doubleClickWord = 0x1C0D;  // 135
  uint16_t dragWord = 0x0007;         // 137: a drag over a record while OUTSIDEESC is set
  std::array<char, 20> CLICKWORD = blanks<20>();    // 139
  std::array<char, 20> COMMANDWORD = blanks<20>();  // 159
  uint16_t quitKey = 0x2D00;  // 179: Alt-X; cleared by the first MOUSERESET without DEBUG
  std::array<uint8_t, 3> spare181{};
  uint8_t keepScreen = 0;                            // 184: 0 = first MOUSERESET clears it
  char ghosting = 'Y';                               // 185
  std::array<char, 3> boxOff = fixedText<3>("[ ]");  // 186
  std::array<char, 3> boxOn = fixedText<3>("[X]");   // 189
  std::array<uint8_t, 3> spare192{};
  uint8_t AKAON = 0;  // 195

  uint8_t toggleOn(int field) const { return field >= 1 && field <= 32 ? TOGGLEON[field - 1] : 0; }
  char toggleMark(int field) const {
    return field >= 1 && field <= 32 ? TOGGLEMARK[field - 1] : ' ';
  }
};
#pragma pack(pop)

static_assert(sizeof(MouseState) == 196);
static_assert(offsetof(MouseState, LASTKEY) == 0);
static_assert(offsetof(MouseState, BUTTONROW) == 2);
static_assert(offsetof(MouseState, BUTTONCOL) == 4);
static_assert(offsetof(MouseState, HITKIND) == 6);
static_assert(offsetof(MouseState, HITCODE) == 8);
static_assert(offsetof(MouseState, missGivesField) == 12);
static_assert(offsetof(MouseState, CLICKROW) == 14);
static_assert(offsetof(MouseState, CLICKCOL) == 16);
static_assert(offsetof(MouseState, NOESCAPE) == 18);
static_assert(offsetof(MouseState, bulletDrawn) == 20);
static_assert(offsetof(MouseState, screenSpare22) == 22);
static_assert(offsetof(MouseState, TABLEREDRAW) == 27);
static_assert(offsetof(MouseState, OUTSIDEESC) == 29);
static_assert(offsetof(MouseState, TOGGLEON) == 32);
static_assert(offsetof(MouseState, TOGGLEMARK) == 64);
static_assert(offsetof(MouseState, screenSpare96) == 96);
static_assert(offsetof(MouseState, buttonRowOffset) == 98);
static_assert(offsetof(MouseState, buttonColOffset) == 100);
static_assert(offsetof(MouseState, trackChar) == 102);
static_assert(offsetof(MouseState, thumbChar) == 103);
static_assert(offsetof(MouseState, radioOff) == 104);
static_assert(offsetof(MouseState, radioOn) == 107);
static_assert(offsetof(MouseState, glyphMiddleCell) == 110);
static_assert(offsetof(MouseState, glyphCells) == 112);
static_assert(offsetof(MouseState, bulletsOn) == 114);
static_assert(offsetof(MouseState, screenRows) == 115);
static_assert(offsetof(MouseState, screenCols) == 117);
static_assert(offsetof(MouseState, altTapMenu) == 120);
static_assert(offsetof(MouseState, shadowsOn) == 121);
static_assert(offsetof(MouseState, frameChars) == 122);
static_assert(offsetof(MouseState, rightButtonWord) == 131);
static_assert(offsetof(MouseState, bothButtonsWord) == 133);
static_assert(offsetof(MouseState, doubleClickWord) == 135);
static_assert(offsetof(MouseState, dragWord) == 137);
static_assert(offsetof(MouseState, CLICKWORD) == 139);
static_assert(offsetof(MouseState, COMMANDWORD) == 159);
static_assert(offsetof(MouseState, quitKey) == 179);
static_assert(offsetof(MouseState, keepScreen) == 184);
static_assert(offsetof(MouseState, ghosting) == 185);
static_assert(offsetof(MouseState, boxOff) == 186);
static_assert(offsetof(MouseState, boxOn) == 189);
static_assert(offsetof(MouseState, AKAON) == 195);

inline constexpr size_t kEventPartEnd = 22;  // bytes 0-21
inline constexpr size_t kScreenPartBegin = 22;
inline constexpr size_t kScreenPartEnd = 97;  // bytes 22-96

// Clears bytes 0-21 to zero, as every screen loop does before its accept.
void clearEventPart(MouseState& state);
// Clears bytes 22-96 field by field: numbers to 0, TOGGLEMARK to blanks.
void clearScreenPart(MouseState& state);

// The key words the kit queues for the program: a click on a field area (or on a button that
// stands for one, or a thumb released), and a named command, whose word is in COMMANDWORD.
inline constexpr uint16_t kFieldClickWord = 0x0003, kNamedCommandWord = 0x000C;
// HITKIND after the scroll bar's thumb was dragged and released.
inline constexpr int16_t kThumbReleased = 90;

}  // namespace wb::mouse
