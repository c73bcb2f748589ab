// A screen declared as data: its size, position (or none: placed when it opens), colours, help
// topic, fixed texts, boxes, display-only variables and its fields in screen order. Rows and
// columns inside a screen are 1-based and relative to the window's top-left corner.
//
//   constexpr MenuItem kPaidItems[] = {{20, 52, "Yes"}, {20, 60, "No"}};
//   constexpr Text kTexts[] = {{4, 15, "Order Date"}, {12, 6, "Amount"}};
//   const Field kFields[] = {
//       hidden(2, 49),
//       entry(4, 28, "@d", ORD.ORDERDATE, "DATEHELP"),
//       entry(12, 12, "@n9,", ORD.AMOUNT, "AMOUNTHELP"),
//       menu(ORD.PAID, kPaidItems, "PAIDHELP"),
//       hidden(20, 62),
//   };
//   const ScreenDef kForm{.rows = 22, .cols = 66, .attr = 0x1F, .texts = kTexts,
//                         .fields = kFields};
//
// Field numbers count the fields of `fields`, from 1; display-only variables (`shows`) and menu
// items have no number.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "runtime/screen/var.h"

namespace wb::screen {

struct Position {
  int row = 1, col = 1;
  friend bool operator==(const Position&, const Position&) = default;
};

// A fixed text; `times` repeats it (a line of 34 block characters is {"\xDF", .times = 34}).
struct Text {
  int row = 1, col = 1;
  std::string_view text{};
  std::optional<uint8_t> attr{};  // none: the screen's colour
  int times = 1;
};

// The eight characters of a frame: corners, edges.
struct FrameChars {
  uint8_t topLeft, top, topRight, left, right, bottomLeft, bottom, bottomRight;
};
inline constexpr FrameChars kSingleFrame{0xDA, 0xC4, 0xBF, 0xB3, 0xB3, 0xC0, 0xC4, 0xD9};
inline constexpr FrameChars kDoubleFrame{0xC9, 0xCD, 0xBB, 0xBA, 0xBA, 0xC8, 0xCD, 0xBC};
// Full blocks in the corners and sides, half blocks along the top and bottom edges.
inline constexpr FrameChars kBlockFrame{0xDB, 0xDF, 0xDB, 0xDB, 0xDB, 0xDB, 0xDC, 0xDB};

// A rectangle: its inside filled with `fill` (when given) and a frame drawn (when given).
struct Box {
  int row = 1, col = 1, rows = 1, cols = 1;
  std::optional<FrameChars> frame{};
  std::optional<uint8_t> attr{};  // the frame's colour; none: the screen's
  std::optional<uint8_t> fill{};  // the inside's colour; none: left as it is
};

struct MenuItem {
  int row = 1, col = 1;
  std::string_view text{};
};

enum class FieldKind : uint8_t {
  kHidden,  // no variable: completes as soon as the accept reaches it
  kEntry,   // typed text through a picture into its variable
  kPause,   // waits for one key and completes with it
  kPrompt,  // a pause field that shows a text
  kMenu,    // a choice among items; the chosen item's text goes into its variable
  kRepeat,  // the bar of a table over `rows` rows; the table supplies the rows' text
};

struct Field {
  FieldKind kind = FieldKind::kHidden;
  int row = 1, col = 1;
  std::string_view picture{};         // entry fields; see picture.h
  Var var{};                          // entry and menu fields
  std::string_view help{};            // the field's own help topic; none: the screen's
  std::optional<uint8_t> attr{};      // none: the screen's colour
  std::optional<uint8_t> editAttr{};  // entry fields while typed in; none: attr
  std::optional<uint8_t> barAttr{};   // menu: the current item; repeat: the bar. none: inverse
  std::string_view text{};            // prompt fields
  std::span<const MenuItem> items{};  // menu fields
  int rows = 1, width = 1;            // repeat fields: the table area
  // menu fields: cells that repeat the current item's first characters as the choice moves (the
  // head a radio group's marks are drawn from, so that they follow the choice)
  struct Echo {
    int row = 1, col = 1, width = 1;
    uint8_t attr = 0x07;
  };
  std::optional<Echo> echo{};
};

// A display-only variable: shown by DISPLAY, not selectable, no field number.
struct Show {
  int row = 1, col = 1;
  std::string_view picture{};
  Var var{};
  std::optional<uint8_t> attr{};
};

struct ScreenDef {
  int rows = 25, cols = 80;
  std::optional<Position> at{};  // none: placed next to the last text written (see placement.h)
  uint8_t attr = 0x07;
  std::string_view help{};
  bool paint = true;  // false: the window keeps what lies beneath until its texts are drawn
  std::span<const Box> boxes{};
  std::span<const Text> texts{};
  std::span<const Show> shows{};
  std::span<const Field> fields{};
};

// Short forms for the usual fields.
constexpr Field hidden(int row, int col) {
  return {.kind = FieldKind::kHidden, .row = row, .col = col};
}
constexpr Field entry(int row, int col, std::string_view picture, Var var,
                      std::string_view help = {}) {
  return {.kind = FieldKind::kEntry,
          .row = row,
          .col = col,
          .picture = picture,
          .var = var,
          .help = help};
}
constexpr Field pause(int row, int col) {
  return {.kind = FieldKind::kPause, .row = row, .col = col};
}
constexpr Field prompt(int row, int col, std::string_view text) {
  return {.kind = FieldKind::kPrompt, .row = row, .col = col, .text = text};
}
constexpr Field menu(Var var, std::span<const MenuItem> items, std::string_view help = {}) {
  const int row = items.empty() ? 1 : items.front().row;
  const int col = items.empty() ? 1 : items.front().col;
  return {
      .kind = FieldKind::kMenu, .row = row, .col = col, .var = var, .help = help, .items = items};
}
constexpr Field repeat(int row, int col, int rows, int width) {
  return {.kind = FieldKind::kRepeat, .row = row, .col = col, .rows = rows, .width = width};
}

}  // namespace wb::screen
