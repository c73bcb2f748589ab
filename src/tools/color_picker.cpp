#include "tools/color_picker.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "frame/accept_step.h"
#include "frame/globals.h"
#include "mouse/mouse_kit.h"
#include "runtime/pc/keys.h"
#include "runtime/pc/machine.h"
#include "runtime/pc/new_run.h"
#include "runtime/pc/runtime.h"
#include "runtime/screen/help.h"
#include "runtime/screen/screen.h"
#include "runtime/screen/services.h"

namespace wb::tools {

uint8_t PICKEDCOLOR = 0;

namespace {

using namespace screen;
namespace key = pc::key;

[[maybe_unused]] const bool registered = pc::onNewRun([] { PICKEDCOLOR = 0; });

constexpr uint8_t kPickerAttr = 0x07;  // light grey on black
constexpr uint8_t kOnCyan = 0x30;      // the swatches' background
constexpr std::string_view kHelpTopic = "COLORPIC";
constexpr Position kPickerAt{2, 7};
constexpr int kSwatchRow = 5, kFirstSwatchCol = 4;
constexpr int kForegroundColors = 16, kBackgroundColors = 8;
constexpr int kLastBackgroundPosition = 6;

// The selector opens one row above the swatches and one column left of a swatch: screen column
// 9 frames colour 0, and each colour is 3 columns further right.
constexpr int kSelectorRow = kPickerAt.row + kSwatchRow - 2;
constexpr int kFirstSelectorCol = kPickerAt.col + kFirstSwatchCol - 2;
constexpr int kStep = 3;

// A picker of `colors` swatches (colour k on cyan) under a caption, in a double frame `width`
// wide with a single line under the caption.
template <int kColors>
constexpr std::array<Text, kColors + 4> pickerTexts(std::string_view caption, int width) {
  std::array<Text, kColors + 4> t{};
  t[0] = {2, 4, caption};
  t[1] = {3, 1, "\xC7"};
  t[2] = {3, 2, "\xC4", std::nullopt, width - 2};
  t[3] = {3, width, "\xB6"};
  for (int k = 0; k < kColors; ++k) {
    t[static_cast<size_t>(4 + k)] = {kSwatchRow, kFirstSwatchCol + kStep * k, "\xDB\xDB",
                                     static_cast<uint8_t>(kOnCyan | k)};
  }
  return t;
}

constexpr int kForegroundWidth = 53, kBackgroundWidth = 29;
constexpr auto kForegroundTexts =
    pickerTexts<kForegroundColors>("Foreground and Selection Colors", kForegroundWidth);
constexpr auto kBackgroundTexts =
    pickerTexts<kBackgroundColors>("Background Colors", kBackgroundWidth);
constexpr int kPickerRows = 7;

// A picker's double frame and window.
constexpr Box pickerFrame(int width) {
  return {.row = 1, .col = 1, .rows = kPickerRows, .cols = width, .frame = kDoubleFrame};
}
constexpr ScreenDef pickerScreen(std::span<const Box> frame, std::span<const Text> texts) {
  return {.rows = kPickerRows,
          .cols = frame.front().cols,
          .at = kPickerAt,
          .attr = kPickerAttr,
          .help = kHelpTopic,
          .boxes = frame,
          .texts = texts};
}

constexpr Box kForegroundFrame[] = {pickerFrame(kForegroundWidth)};
constexpr Box kBackgroundFrame[] = {pickerFrame(kBackgroundWidth)};
constexpr ScreenDef kForeground = pickerScreen(kForegroundFrame, kForegroundTexts);
constexpr ScreenDef kBackground = pickerScreen(kBackgroundFrame, kBackgroundTexts);

// A click on a swatch gives the field click with the swatch's colour + 1 as its code; the
// background picker uses the first eight.
constexpr uint8_t kSwatchArea = 1;
constexpr auto swatchAreas() {
  std::array<mouse::ClickRecord, kForegroundColors> map{};
  for (int k = 0; k < kForegroundColors; ++k) {
    map[static_cast<size_t>(k)] =
        mouse::fieldArea(kSwatchRow, static_cast<uint8_t>(kFirstSwatchCol + kStep * k), kSwatchArea,
                         1, 2, static_cast<uint8_t>(k + 1));
  }
  return map;
}
constexpr auto kSwatchAreas = swatchAreas();

// A frame around two cells that keeps the swatch beneath them.
constexpr Text kSelectorTexts[] = {
    {1, 1, "\xDA\xC4\xC4\xBF"}, {2, 1, "\xB3"}, {2, 4, "\xB3"}, {3, 1, "\xC0\xC4\xC4\xD9"}};
constexpr ScreenDef kSelector{
    .rows = 3, .cols = 4, .attr = kPickerAttr, .paint = false, .texts = kSelectorTexts};

}  // namespace

const ScreenDef& foregroundPicker() {
  return kForeground;
}
const ScreenDef& backgroundPicker() {
  return kBackground;
}
const ScreenDef& colorSelector() {
  return kSelector;
}

int PICK_COLOR(int position) {
  pc::machine().display().colorMap().setIdentity();
  const uint8_t onEntry = PICKEDCOLOR;
  const bool foreground = position > kLastBackgroundPosition;
  const int first = kFirstSelectorCol;
  const int colors = foreground ? kForegroundColors : kBackgroundColors;
  const int last = first + kStep * (colors - 1);
  Screen picker(foreground ? kForeground : kBackground);
  mouse::SETCLMGROUP(std::span(kSwatchAreas).first(static_cast<size_t>(colors)), picker.row(),
                     picker.col());

  int col = kStep * PICKEDCOLOR + first;
  // A stored colour that no swatch shows (the file holds any byte): start on the first one.
  if (col > last) col = first;
  std::optional<Screen> selector;
  const auto frameSelected = [&] {
    selector.reset();  // the swatch under the old frame shows again
    PICKEDCOLOR = static_cast<uint8_t>((col - first) / kStep);
    setColor();
    selector.emplace(kSelector, Position{kSelectorRow, col});
  };
  frameSelected();

  for (;;) {
    const int k = pc::runtime().ask();
    switch (k) {
      case key::kEnter:
        return 1;
      case frame::code::kFieldClick:
        if (frame::MOUSESTATE.HITKIND != kSwatchArea) continue;
        PICKEDCOLOR = static_cast<uint8_t>(frame::MOUSESTATE.HITCODE - 1);
        return 1;
      case key::kEsc:
      case frame::code::kCancel:  // a right click
        PICKEDCOLOR = onEntry;
        return 0;
      case key::kRight:
        col = col == last ? first : col + kStep;
        break;
      case key::kLeft:
        col = col == first ? last : col - kStep;
        break;
      case key::kHome:
        col = first;
        break;
      case key::kEnd:
        col = last;
        break;
      default:
        if (k == key::kF + 1) {
          showHelp(kHelpTopic);
        } else {
          beep();
        }
        continue;
    }
    frameSelected();
  }
}

}  // namespace wb::tools
