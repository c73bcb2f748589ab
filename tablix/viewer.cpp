/*
 * Keeps one number, top_, the index of the report line shown on the first body row, and clamps it
 * to between 0 and lastTop(). key() and mouse() change top_, help_ and dragging_, and draw()
 * paints the screen from those fields alone. A click on the key line or the scroll bar is turned
 * into a keyboard word and passed to key(), so mouse and keyboard share the same movement rules.
 * While help is shown, the next key or left click only closes it.
 */
#include "tablix/viewer.h"

#include <algorithm>

#include "runtime/pc/keys.h"

namespace wb::tablix {

namespace {

constexpr uint8_t kTitleAttr = 0x70;    // black on light grey
constexpr uint8_t kHeadingAttr = 0x1E;  // yellow on blue
constexpr uint8_t kBodyAttr = 0x1F;     // white on blue
constexpr uint8_t kBarAttr = 0x13;      // cyan on blue
constexpr uint8_t kKeysAttr = 0x70;
constexpr uint8_t kHelpAttr = 0x30;  // black on cyan

// The thumb moves only between the two arrow rows: rows 5 to 23, a span of 18.
constexpr int kTrackFirst = Viewer::kFirstBodyRow + 1;
constexpr int kTrackLast = Viewer::kLastBodyRow - 1;
constexpr uint8_t kArrowUp = 0x18, kArrowDown = 0x19, kTrack = 0xB0, kThumb = 0xDB;

// The key line's clickable words: columns (from 1) and the key they stand for.
struct KeyWord {
  int first, last;
  uint16_t word;
};
// The columns in kKeyWords must match where each word falls in this text.
constexpr const char* kKeyLine = " Esc Leave  F1 Help  PgUp PgDn Home End";
const KeyWord kKeyWords[] = {
    {2, 10, pc::word::kEsc},   {13, 19, pc::functionKeyWord(1, pc::Mod::kNone)},
    {22, 25, pc::word::kPgUp}, {27, 30, pc::word::kPgDn},
    {32, 35, pc::word::kHome}, {37, 39, pc::word::kEnd}};

constexpr const char* kHelpLines[] = {
    " Keys of the report viewer                      ",
    "                                                ",
    " Up, Down               one line                ",
    " PgUp, PgDn             one screen              ",
    " Home, Ctrl-Home        the first line          ",
    " End, Ctrl-End          the last line           ",
    " Wheel, Ctrl-Up/Down    three lines             ",
    " Scroll bar (column 80) arrows, bar, drag its box",
    " Esc                    leave the report        ",
    "                                                ",
    " Any key closes this help.                      ",
};

// Cuts text to width, or pads it with spaces: "abc" at width 5 gives "abc  ". Every row is then
// written at its full width, which covers what was there before.
std::string fitted(std::string_view text, size_t width) {
  std::string s(text.substr(0, std::min(text.size(), width)));
  s.resize(width, ' ');
  return s;
}

}  // namespace

Viewer::Viewer(const ReportHeading& heading, const TextLines& lines)
    : heading_(heading), lines_(lines) {}

size_t Viewer::lastTop() const {
  return lines_.size() > kBodyRows ? lines_.size() - kBodyRows : 0;
}

// Taking a signed value lets callers step past either end: 0 - 1 clamps to 0 rather than wrapping,
// and PgDn from 70 with lastTop 79 asks for 91 and gets 79.
void Viewer::moveTo(long long top) {
  top_ = static_cast<size_t>(std::clamp<long long>(top, 0, static_cast<long long>(lastTop())));
}

// Scales top_ onto the track: with lastTop 79 and top_ 40, 5 + 40 * 18 / 79 = 5 + 9 = row 14.
int Viewer::thumbRow() const {
  const size_t last = lastTop();
  if (last == 0) return kTrackFirst;
  return kTrackFirst + static_cast<int>(top_ * (kTrackLast - kTrackFirst) / last);
}

// The inverse of thumbRow, rounded down: row 14 gives 79 * 9 / 18 = 39, not 40. A drag therefore
// lands near the line the thumb stood for, not always on it.
void Viewer::dragTo(int row) {
  const int r = std::clamp(row, kTrackFirst, kTrackLast);
  moveTo(static_cast<long long>(lastTop() * (r - kTrackFirst) / (kTrackLast - kTrackFirst)));
}

Viewer::Outcome Viewer::key(uint16_t keyboardWord) {
  // Any key, even Esc, only closes the help and is otherwise consumed.
  if (help_) {
    help_ = false;
    return Outcome::kStay;
  }
  // The current top is taken as a signed value so the steps below can go below 0 before moveTo
  // clamps them.
  const auto top = static_cast<long long>(top_);
  // These words have no key code.
  if (keyboardWord == kWheelUp || keyboardWord == kWheelDown) {
    // The wheel words are the Ctrl-Up and Ctrl-Down words, so those keys also scroll three lines.
    moveTo(top + (keyboardWord == kWheelUp ? -kWheelLines : kWheelLines));
    return Outcome::kStay;
  }
  switch (pc::keyCodeOf(keyboardWord)) {
    case pc::key::kEsc:
      return Outcome::kLeave;
    case pc::key::kF + 1:
      // Only sets the flag; draw() paints the box over the report on its next call.
      help_ = true;
      break;
    case pc::key::kUp:
      moveTo(top - 1);
      break;
    case pc::key::kDown:
      moveTo(top + 1);
      break;
    case pc::key::kPgUp:
      moveTo(top - kBodyRows);
      break;
    case pc::key::kPgDn:
      moveTo(top + kBodyRows);
      break;
    case pc::key::kHome:
    case pc::key::kCtrlHome:
    case pc::key::kCtrlPgUp:
      moveTo(0);
      break;
    case pc::key::kEnd:
    case pc::key::kCtrlEnd:
    case pc::key::kCtrlPgDn:
      moveTo(static_cast<long long>(lastTop()));
      break;
    default:
      break;
  }
  return Outcome::kStay;
}

Viewer::Outcome Viewer::mouse(const pc::MouseReport& report) {
  using Kind = pc::MouseReport::Kind;
  // Release and motion are handled before the button test, so a drag ends or follows the pointer
  // whatever buttons the report carries.
  if (report.kind == Kind::kRelease) {
    dragging_ = false;
    return Outcome::kStay;
  }
  if (report.kind == Kind::kMotion) {
    if (dragging_) dragTo(report.row);
    return Outcome::kStay;
  }
  if (!(report.buttons & pc::MouseReport::kLeft)) return Outcome::kStay;
  if (help_) {
    help_ = false;
    return Outcome::kStay;
  }
  // Column 5, for example, lies in 2..10, so the click is handled as the Esc word, and key()
  // returns kLeave.
  if (report.row == kKeyRow) {
    for (const KeyWord& k : kKeyWords)
      if (report.col >= k.first && report.col <= k.last) return key(k.word);
    return Outcome::kStay;
  }
  if (report.col != kBarCol || report.row < kFirstBodyRow || report.row > kLastBodyRow)
    return Outcome::kStay;
  // The arrow rows step one line; a click on the track above or below the thumb pages, and a press
  // on the thumb starts a drag that later motion reports continue.
  if (report.row == kFirstBodyRow) return key(pc::word::kUp);
  if (report.row == kLastBodyRow) return key(pc::word::kDown);
  const int thumb = thumbRow();
  if (report.row < thumb) return key(pc::word::kPgUp);
  if (report.row > thumb) return key(pc::word::kPgDn);
  dragging_ = true;
  return Outcome::kStay;
}

void Viewer::draw(pc::Display& display) const {
  constexpr size_t kWidth = pc::Display::kCols;
  display.showCursor(false);
  display.write(1, 1, fitted(heading_.titleLine(0), kWidth), kTitleAttr);
  display.write(2, 1, fitted(heading_.columns, kWidth), kHeadingAttr);
  display.write(3, 1, fitted(heading_.rule, kWidth), kHeadingAttr);
  for (int r = 0; r < kBodyRows; ++r) {
    const size_t i = top_ + static_cast<size_t>(r);
    // Rows past the last line are drawn blank so nothing from an earlier, longer view is left on
    // screen.
    const std::string_view text = i < lines_.size() ? lines_.at(i) : std::string_view();
    display.write(kFirstBodyRow + r, 1,
                  fitted(text.starts_with('\f') ? text.substr(1) : text, kWidth - 1), kBodyAttr);
  }
  const int thumb = thumbRow();
  for (int row = kFirstBodyRow; row <= kLastBodyRow; ++row) {
    uint8_t ch = row == thumb ? kThumb : kTrack;
    if (row == kFirstBodyRow) ch = kArrowUp;
    if (row == kLastBodyRow) ch = kArrowDown;
    display.write(row, kBarCol, std::string(1, static_cast<char>(ch)), kBarAttr);
  }
  const size_t shown = lines_.size() == 0 ? 0 : top_ + 1;
  const std::string where =
      "line " + std::to_string(shown) + " of " + std::to_string(lines_.size()) + " ";
  std::string keys = fitted(kKeyLine, kWidth);
  if (where.size() < kWidth) keys.replace(kWidth - where.size(), where.size(), where);
  display.write(kKeyRow, 1, keys, kKeysAttr);
  if (help_) {
    const int rows = static_cast<int>(std::size(kHelpLines));
    const int top = (pc::Display::kRows - rows) / 2;
    // As wide as its widest line: no line of it is cut.
    size_t widest = 0;
    for (std::string_view l : kHelpLines) widest = std::max(widest, l.size());
    const int width = static_cast<int>(widest);
    const int left = (pc::Display::kCols - width) / 2;
    for (int r = 0; r < rows; ++r)
      display.write(top + r, left, fitted(kHelpLines[r], static_cast<size_t>(width)), kHelpAttr);
  }
}

}  // namespace wb::tablix
