// Click groups: strings of 6-byte records that describe a screen's buttons and field areas,
// handed to SETCLMGROUP and SHADOW. Screens declare them as constant arrays with the helpers
// below.
#pragma once

#include <cstdint>
#include <span>

namespace wb::mouse {

#pragma pack(push, 1)
struct ClickRecord {
  uint8_t row;     // within the window, 1 = its first row
  uint8_t col;     // within the window, 1 = its first column
  uint8_t kind;    // below 0x60: the screen field of a field area; 0x60 up: a button
  uint8_t code;    // 0 plain; '[' double-click area; '`' option group head; 1-50 an option
  uint8_t height;  // rows
  uint8_t width;   // columns
  friend bool operator==(const ClickRecord&, const ClickRecord&) = default;
};
#pragma pack(pop)
static_assert(sizeof(ClickRecord) == 6);

using ClickGroup = std::span<const ClickRecord>;

namespace kind {
inline constexpr uint8_t kShadowButton = 0x60;  // button with a 3-D shadow
inline constexpr uint8_t kFramedButton = 0x61;  // highlight one row and column in, 2 narrower
inline constexpr uint8_t kFlatButton = 0x62;    // 0x62 and up: colours and hot letter only
inline constexpr uint8_t kWordButton = 0x63;    // a word of a window's word bar or item map
}  // namespace kind
namespace code {
inline constexpr uint8_t kPlain = 0;
inline constexpr uint8_t kDoubleClick = '[';
inline constexpr uint8_t kGroupHead = '`';
inline constexpr uint8_t kLastOption = 50;
}  // namespace code

inline constexpr bool isButton(const ClickRecord& r) {
  return r.kind >= kind::kShadowButton;
}

// A button over a label with a 3-D shadow row below it (two rows high).
constexpr ClickRecord shadowButton(uint8_t row, uint8_t col, uint8_t width) {
  return {row, col, kind::kShadowButton, code::kPlain, 2, width};
}
// A button inside a drawn box of `height` rows (the label is on the box's middle row).
constexpr ClickRecord framedButton(uint8_t row, uint8_t col, uint8_t height, uint8_t width) {
  return {row, col, kind::kFramedButton, code::kPlain, height, width};
}
// A one-row button that only gets colours and a hot letter.
constexpr ClickRecord flatButton(uint8_t row, uint8_t col, uint8_t width,
                                 uint8_t kind = kind::kFlatButton) {
  return {row, col, kind, code::kPlain, 1, width};
}
// The area of screen field `field`; a click on it gives key code 3.
constexpr ClickRecord fieldArea(uint8_t row, uint8_t col, uint8_t field, uint8_t height,
                                uint8_t width, uint8_t code = code::kPlain) {
  return {row, col, field, code, height, width};
}
// The head of an option group (the field that shows the current value) and one of its options.
constexpr ClickRecord optionHead(uint8_t row, uint8_t col, uint8_t field, uint8_t width) {
  return {row, col, field, code::kGroupHead, 1, width};
}
constexpr ClickRecord option(uint8_t row, uint8_t col, uint8_t field, uint8_t member,
                             uint8_t width) {
  return {row, col, field, member, 1, width};
}

// Does the record, with its window at (originRow, originCol), cover the screen cell?
constexpr bool covers(const ClickRecord& r, int originRow, int originCol, int row, int col) {
  const int top = originRow + r.row - 1;
  const int left = originCol + r.col - 1;
  return row >= top && row < top + r.height && col >= left && col < left + r.width;
}

}  // namespace wb::mouse
