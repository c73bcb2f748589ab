// The calculator's two windows as data: the calculator with its display, memory mark, button
// labels and click group, and the paper tape that opens to its right. Rows and columns inside a
// window count from 1; the windows' places are screen rows and columns.
#pragma once

#include <array>
#include <span>

#include "mouse/click_group.h"
#include "runtime/screen/screen_def.h"

namespace wb::tools::calc_windows {

// Where the windows open: the calculator moves left while the tape stands beside it.
inline constexpr int kTop = 5;
inline constexpr int kCalculatorLeft = 21, kCalculatorLeftBesideTape = 16, kTapeLeft = 52;

// The calculator's only field: a pause field that ends the accept on any key.
inline constexpr int kKeyField = 1;
// What the display and the memory mark show; the procedure fills them before each pass.
inline constexpr int kDisplayWidth = 17;
struct Shown {
  std::array<char, kDisplayWidth> display{};
  std::array<char, 1> memory{};
};
Shown& shown();

const screen::ScreenDef& calculatorWindow();
// The buttons, every one a shadowed button two rows high.
mouse::ClickGroup calculatorButtons();
// The "-" button: its label reads as blank, so a click on it is known by where it fell.
const mouse::ClickRecord& minusButton();
// Labels whose characters are not plain text, written over the buttons' colours on every pass.
std::span<const screen::Text> setLabels();

// The tape: 16 lines of up to 18 characters from window row 2, column 2, in a 20-column area
// whose last column holds the scroll bar; lines with a minus show in red.
inline constexpr int kTapeFirstRow = 2, kTapeTextCol = 2, kTapeAreaWidth = 20;
inline constexpr int kTapeBarCol = 21;
inline constexpr uint8_t kNegativeLineAttr = 0x74;  // red on light grey
const screen::ScreenDef& tapeWindow();

}  // namespace wb::tools::calc_windows
