#include "tools/color_screen.h"

#include <array>
#include <string_view>

#include "frame/globals.h"

namespace wb::tools {
namespace {

using namespace screen;

constexpr uint8_t kWhiteOnBlue = 0x1F;      // the screen
constexpr uint8_t kBlackOnGrey = 0x70;      // row 1, the panels' headings
constexpr uint8_t kGreyOnBlue = 0x17;       // rows 22 to 25, the menu, the sample
constexpr uint8_t kYellowOnBlue = 0x1E;     // "Menu Choice", "Esc"
constexpr uint8_t kLightCyanOnBlue = 0x1B;  // the sample's letters
constexpr uint8_t kBlueOnGrey = 0x71;       // the sample's chosen "Yes"

// Line characters of code page 437.
constexpr std::string_view kH = "\xC4", kV = "\xB3";
constexpr std::string_view kTopTee = "\xC2", kBottomTee = "\xC1", kLeftTee = "\xC3";
constexpr std::string_view kRightTee = "\xB4", kTopLeft = "\xDA", kTopRight = "\xBF";
constexpr std::string_view kDoubleLeftTee = "\xC7", kDoubleRightTee = "\xB6";

// The outer frame is split by a column 30 between the two panels (rows 1 to 20) and a line
// across at row 20; the panels' dividers are drawn over the boxes below.
constexpr Box kColorScreenBoxes[] = {
    {.row = 1, .col = 1, .rows = 20, .cols = 30, .frame = kSingleFrame, .attr = kWhiteOnBlue},
    {.row = 1, .col = 30, .rows = 20, .cols = 51, .frame = kSingleFrame, .attr = kWhiteOnBlue},
    {.row = 20,
     .col = 1,
     .rows = 6,
     .cols = 80,
     .frame = kSingleFrame,
     .attr = kGreyOnBlue,
     .fill = kGreyOnBlue},
    // The menu box and the sample's double frame.
    {.row = 4, .col = 4, .rows = 16, .cols = 24, .frame = kSingleFrame, .attr = kGreyOnBlue},
    {.row = 2, .col = 31, .rows = 18, .cols = 49, .frame = kDoubleFrame, .attr = kGreyOnBlue},
};

constexpr std::string_view kHeader = "                     Header                    ";
constexpr std::string_view kFooter = "     Footer     ";
static_assert(kHeader.size() == 47);

constexpr std::array kFixedTexts = {
    // Row 1, black on light grey.
    Text{1, 1, kTopLeft, kBlackOnGrey},
    Text{1, 2, kH, kBlackOnGrey, 28},
    Text{1, 30, kTopTee, kBlackOnGrey},
    Text{1, 31, kH, kBlackOnGrey, 49},
    Text{1, 80, kTopRight, kBlackOnGrey},
    // The left panel's heading and its line.
    Text{2, 2, "    Color Usage Choices     ", kBlackOnGrey},
    Text{3, 1, kLeftTee, kWhiteOnBlue},
    Text{3, 2, kH, kWhiteOnBlue, 28},
    Text{3, 30, kRightTee, kWhiteOnBlue},
    // Row 20 and row 21 keep the screen's colour.
    Text{20, 1, kLeftTee, kWhiteOnBlue},
    Text{20, 2, kH, kWhiteOnBlue, 28},
    Text{20, 30, kBottomTee, kWhiteOnBlue},
    Text{20, 31, kH, kWhiteOnBlue, 49},
    Text{20, 80, kRightTee, kWhiteOnBlue},
    Text{21, 1, kV, kWhiteOnBlue},
    Text{21, 80, kV, kWhiteOnBlue},
    // The menu box's divider (row 16 carries no item).
    Text{16, 4, kLeftTee, kGreyOnBlue},
    Text{16, 5, kH, kGreyOnBlue, 22},
    Text{16, 27, kRightTee, kGreyOnBlue},
    // The sample: header, its line, the menu word, the footer in the bottom edge.
    Text{3, 32, kHeader, kBlackOnGrey},
    Text{4, 31, kDoubleLeftTee, kGreyOnBlue},
    Text{4, 32, kH, kGreyOnBlue, 47},
    Text{4, 79, kDoubleRightTee, kGreyOnBlue},
    Text{5, 68, "Menu Choice", kYellowOnBlue},
    Text{19, 48, kFooter, kBlackOnGrey},
    // Row 6 of the sample is its highlighted line.
    Text{6, 38, "Sample Text.................", kGreyOnBlue},
    Text{6, 66, "  Y   ", kWhiteOnBlue},
    Text{6, 72, "Yes", kBlueOnGrey},
    Text{6, 75, " No", kGreyOnBlue},
    // The help line.
    Text{21, 2, "   Use ", kGreyOnBlue},
    Text{21, 9, "\x18", kGreyOnBlue},
    Text{21, 10, " or ", kGreyOnBlue},
    Text{21, 14, "\x19", kGreyOnBlue},
    Text{21, 15, " to select a color type; ", kGreyOnBlue},
    Text{21, 40, "\"Esc\"", kYellowOnBlue},
    Text{21, 45, " exits screen and saves colors.    ", kGreyOnBlue},
};

// The sample's lines A. to L. on rows 6 to 17; rows 7 to 17 alike.
constexpr int kFirstSampleRow = 6, kLastSampleRow = 17;
constexpr std::string_view kLetters = "A.B.C.D.E.F.G.H.I.J.K.L.";
constexpr int kSampleRows = kLastSampleRow - kFirstSampleRow + 1;
static_assert(kLetters.size() == 2 * kSampleRows);

constexpr auto sampleLines() {
  std::array<Text, kSampleRows + 3 * (kSampleRows - 1)> t{};
  size_t n = 0;
  for (int r = kFirstSampleRow; r <= kLastSampleRow; ++r) {
    t[n++] = {r, 34, kLetters.substr(static_cast<size_t>(2 * (r - kFirstSampleRow)), 2),
              kLightCyanOnBlue};
    if (r == kFirstSampleRow) continue;
    t[n++] = {r, 36, "  Sample Text.................  ", kGreyOnBlue};
    t[n++] = {r, 68, "Y", kWhiteOnBlue};
    t[n++] = {r, 69, "   Yes No ", kGreyOnBlue};
  }
  return t;
}

template <size_t A, size_t B>
constexpr std::array<Text, A + B> joined(const std::array<Text, A>& a,
                                         const std::array<Text, B>& b) {
  std::array<Text, A + B> out{};
  for (size_t k = 0; k < A; ++k) out[k] = a[k];
  for (size_t k = 0; k < B; ++k) out[A + k] = b[k];
  return out;
}

constexpr auto kTexts = joined(kFixedTexts, sampleLines());

constexpr MenuItem kItems[] = {
    {6, 7, " Background        "},  {8, 7, " Table Bar         "},  {10, 7, " Table Bar Text    "},
    {12, 7, " Tag Column        "}, {14, 7, " Borders & Text    "}, {18, 7, " Restore Defaults  "},
};

const Field kColorScreenFields[] = {
    hidden(24, 53),
    hidden(24, 53),
    {.kind = FieldKind::kMenu,
     .row = 6,
     .col = 7,
     .var = Var(frame::MOUSESTATE.CLICKWORD),
     .attr = kGreyOnBlue,
     .items = kItems},
};

const ScreenDef kScreen{.rows = 25,
                        .cols = 80,
                        .at = Position{1, 1},
                        .attr = kWhiteOnBlue,
                        .boxes = kColorScreenBoxes,
                        .texts = kTexts,
                        .fields = kColorScreenFields};

// Position 2 is entry 1 (blue), 8 entry 7 (light grey), 1 entry 0 (black), 15 entry 14
// (yellow), 12 entry 11 (light cyan), 16 entry 15 (white). Every other row of the menu box from
// row 6 has a code; the divider row 16 too, and Restore Defaults below it has code 7.
constexpr ColorUse kUses[] = {
    {1, 6, 2}, {2, 8, 8}, {3, 10, 1}, {4, 12, 15}, {5, 14, 12}, {6, 16, 16}, {7, 18, std::nullopt},
};

// A click area of 18 columns on each use's row.
constexpr uint8_t kAreaCol = 7, kAreaWidth = 18;
constexpr auto clickAreas() {
  std::array<mouse::ClickRecord, std::size(kUses)> map{};
  for (size_t k = 0; k < map.size(); ++k) {
    map[k] = mouse::fieldArea(static_cast<uint8_t>(kUses[k].row), kAreaCol, kSetupMenuField, 1,
                              kAreaWidth, static_cast<uint8_t>(kUses[k].code));
  }
  return map;
}
constexpr auto kColorScreenMap = clickAreas();

}  // namespace

const ScreenDef& colorSetupScreen() {
  return kScreen;
}
mouse::ClickGroup colorSetupMap() {
  return kColorScreenMap;
}

std::optional<ColorUse> colorUseOfCode(int code) {
  for (const ColorUse& use : kUses) {
    if (use.code == code) return use;
  }
  return std::nullopt;
}

int colorCodeOfItem(int item) {
  if (item < 1 || item > static_cast<int>(std::size(kItems))) return 0;
  for (const ColorUse& use : kUses) {
    if (use.row == kItems[item - 1].row) return use.code;
  }
  return 0;
}

}  // namespace wb::tools
