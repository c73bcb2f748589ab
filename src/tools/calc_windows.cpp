#include "tools/calc_windows.h"

#include "runtime/pc/attributes.h"

namespace wb::tools::calc_windows {
namespace {

using namespace screen;
using mouse::shadowButton;
using namespace pc::attr;

constexpr uint8_t kWhiteOnCyan = 0x3F;
constexpr uint8_t kYellowOnCyan = 0x3E;
constexpr uint8_t kRedOnGrey = 0x74;

Shown shownValues;

// Both windows: block corners, half blocks along the top and bottom, half blocks at the sides.
constexpr FrameChars kCalculatorFrame{0xDB, 0xDF, 0xDB, 0xDD, 0xDE, 0xDB, 0xDC, 0xDB};
constexpr FrameChars kTapeFrame{0xDB, 0xDF, 0xDB, 0xDD, 0xDB, 0xDB, 0xDC, 0xDB};

// The calculator: 19 rows by 37 columns, the last row and column being its shadow. Beside the
// tape its last column lies on the tape's left edge, so the window paints only its inside.
constexpr int kRows = 19, kCols = 37;
constexpr Box kCalculatorBoxes[] = {{.row = 1,
                                     .col = 1,
                                     .rows = kRows - 1,
                                     .cols = kCols - 1,
                                     .frame = kCalculatorFrame,
                                     .fill = kWhiteOnCyan}};

// Button labels in plain text; the others are set labels (below).
constexpr Text kLabels[] = {
    {3, 2, "\xC4", {}, kCols - 3},  // the rule under the display
    {5, 5, "7"},
    {5, 9, "8"},
    {5, 13, "9"},
    {5, 19, "+"},
    {5, 23, "Dec"},
    {5, 31, "mA"},
    {7, 5, "4"},
    {7, 9, "5"},
    {7, 13, "6"},
    {7, 31, "mS"},
    {9, 5, "1"},
    {9, 9, "2"},
    {9, 13, "3"},
    {9, 19, "*"},
    {9, 24, "/"},
    {9, 31, "mR"},
    {11, 5, "0"},
    {11, 19, "/"},
    {11, 31, "Mc"},
    {14, 5, "Clr"},
    {14, 13, "cE"},
    {14, 21, "Zap"},
    {14, 28, "Paste"},
    {16, 5, "Help"},
    {16, 12, "Tape"},
    {16, 21, "FF"},
    {16, 28, "priNt"},
};

constexpr Text kSetLabels[] = {
    {7, 19, "-", kRedOnGrey},    {11, 9, "\x07", kRedOnGrey},  {11, 12, "\xFF=", kRedOnGrey},
    {7, 24, "\xFB", kRedOnGrey}, {11, 24, "\xF1", kRedOnGrey}, {9, 23, "1", kBlackOnGrey},
    {9, 25, "X", kRedOnGrey},
};

const Show kShows[] = {
    {2, 16, "@s17", shownValues.display, kBlackOnGrey},
    {2, 34, "@s1", shownValues.memory, kYellowOnCyan},
};

constexpr Field kFields[] = {pause(2, 2)};
static_assert(std::size(kFields) == kKeyField);

const ScreenDef kCalculator{.rows = kRows,
                            .cols = kCols,
                            .attr = kWhiteOnCyan,
                            .help = "C1",
                            .paint = false,
                            .boxes = kCalculatorBoxes,
                            .texts = kLabels,
                            .shows = kShows,
                            .fields = kFields};

// Rows 5, 7, 9 and 11: digits, an operator and two function buttons; rows 14 and 16: four wide
// buttons.
constexpr size_t kMinusButton = 9;
constexpr mouse::ClickRecord kButtons[] = {
    shadowButton(5, 4, 3),   shadowButton(5, 8, 3),   shadowButton(5, 12, 3),
    shadowButton(5, 18, 3),  shadowButton(5, 22, 5),  shadowButton(5, 30, 4),
    shadowButton(7, 4, 3),   shadowButton(7, 8, 3),   shadowButton(7, 12, 3),
    shadowButton(7, 18, 3),  shadowButton(7, 22, 5),  shadowButton(7, 30, 4),
    shadowButton(9, 4, 3),   shadowButton(9, 8, 3),   shadowButton(9, 12, 3),
    shadowButton(9, 18, 3),  shadowButton(9, 22, 5),  shadowButton(9, 30, 4),
    shadowButton(11, 4, 3),  shadowButton(11, 8, 3),  shadowButton(11, 12, 3),
    shadowButton(11, 18, 3), shadowButton(11, 22, 5), shadowButton(11, 30, 4),
    shadowButton(14, 4, 6),  shadowButton(14, 11, 7), shadowButton(14, 19, 7),
    shadowButton(14, 27, 7), shadowButton(16, 4, 6),  shadowButton(16, 11, 7),
    shadowButton(16, 19, 7), shadowButton(16, 27, 7),
};
static_assert(kButtons[kMinusButton].row == 7 && kButtons[kMinusButton].col == 18);

// The tape: 19 rows by 23 columns with its shadow row and column.
constexpr Box kTapeBoxes[] = {
    {.row = 1, .col = 1, .rows = 18, .cols = 22, .frame = kTapeFrame, .attr = kWhiteOnGrey}};
const ScreenDef kTape{.rows = 19, .cols = 23, .attr = kBlackOnGrey, .boxes = kTapeBoxes};

}  // namespace

Shown& shown() {
  return shownValues;
}
const ScreenDef& calculatorWindow() {
  return kCalculator;
}
mouse::ClickGroup calculatorButtons() {
  return kButtons;
}
const mouse::ClickRecord& minusButton() {
  return kButtons[kMinusButton];
}
std::span<const Text> setLabels() {
  return kSetLabels;
}
const ScreenDef& tapeWindow() {
  return kTape;
}

}  // namespace wb::tools::calc_windows
