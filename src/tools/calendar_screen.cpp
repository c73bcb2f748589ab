#include "tools/calendar_screen.h"

#include <array>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "frame/open_screen.h"
#include "frame/screen_names.h"
#include "mouse/fixed_text.h"
#include "mouse/mouse_kit.h"
#include "runtime/pc/machine.h"
#include "runtime/pc/new_run.h"
#include "runtime/pc/runtime.h"
#include "runtime/screen/help.h"
#include "runtime/screen/picture.h"
#include "runtime/screen/services.h"
#include "tools/calendar.h"

namespace wb::tools {
namespace {

using namespace screen_names;
using screen::Box;
using screen::Field;
using screen::FrameChars;
using screen::ScreenDef;
using screen::Show;
using Outcome = Calendar::Outcome;

constexpr uint8_t kWhiteOnCyan = 0x3F;
constexpr uint8_t kBlackOnCyan = 0x30;
constexpr uint8_t kYellowOnCyan = 0x3E;
constexpr uint8_t kCyanOnCyan = 0x33;
constexpr uint8_t kRedOnGrey = 0x74;
constexpr uint8_t kWhiteOnMagenta = 0x5F;
constexpr uint8_t kYellowOnMagenta = 0x5E;
constexpr uint8_t kYellowOnGrey = 0x7E;

constexpr std::string_view kCalendarHelpFile = "MTCAL";

// Boxes drawn around the buttons: single lines, the right and bottom edges double.
constexpr FrameChars kButtonFrame{0xDA, 0xC4, 0xBF, 0xB3, 0xBA, 0xC0, 0xCD, 0xBC};

// ---- The calendar window ----

constexpr int kPauseField = 2;  // where the calendar waits for keys

// The day cells: week w (0 to 5) and weekday d (0 Sunday to 6 Saturday) at row 5 + 2w, columns
// 3 + 5d to 6 + 5d; the grid's rules run between them.
constexpr int cellRow(int week) {
  return 5 + 2 * week;
}
constexpr int cellCol(int weekday) {
  return 3 + 5 * weekday;
}
constexpr int kCellWidth = 4;
constexpr int kWeeks = MonthPage::kWeeks, kWeekdays = MonthPage::kWeekdays;
constexpr int kGridLeft = cellCol(0) - 1;
constexpr int kGridWidth = cellCol(kWeekdays - 1) + kCellWidth - kGridLeft + 1;

// A horizontal rule of the grid, with `joint` where a column rule meets it.
using GridRule = std::array<char, kGridWidth>;
constexpr GridRule gridRule(char joint) {
  GridRule rule{};
  rule.fill('\xC4');
  for (int d = 1; d < kWeekdays; ++d) rule[static_cast<size_t>(cellCol(d) - 1 - kGridLeft)] = joint;
  return rule;
}
constexpr GridRule kTopRule = gridRule('\xC2'), kMiddleRule = gridRule('\xC5'),
                   kBottomRule = gridRule('\xC1');
constexpr std::string_view textOf(const GridRule& rule) {
  return {rule.data(), rule.size()};
}

// The month-page buttons and the jump buttons: boxes three rows high.
struct ButtonBox {
  int row, col, width;
};
constexpr int kButtonRows = 3;
constexpr mouse::ClickRecord buttonOf(const ButtonBox& b) {
  return mouse::framedButton(static_cast<uint8_t>(b.row), static_cast<uint8_t>(b.col), kButtonRows,
                             static_cast<uint8_t>(b.width));
}
// A window's frame, then a box around each button.
template <size_t N>
constexpr std::array<Box, N + 1> windowBoxes(Box frame, const ButtonBox (&buttons)[N],
                                             uint8_t buttonAttr) {
  std::array<Box, N + 1> boxes{frame};
  for (size_t k = 0; k < N; ++k) {
    boxes[k + 1] = {.row = buttons[k].row,
                    .col = buttons[k].col,
                    .rows = kButtonRows,
                    .cols = buttons[k].width,
                    .frame = kButtonFrame,
                    .attr = buttonAttr};
  }
  return boxes;
}

constexpr ButtonBox kJumpBackBox{20, 32, 5};
constexpr ButtonBox kCalendarButtons[] = {{17, 3, 14}, {17, 18, 13}, {17, 32, 5},
                                          {20, 3, 14}, {20, 18, 13}, kJumpBackBox};
// The jump buttons' signs, written into the small boxes by the calendar itself.
constexpr Text kJumpSigns[] = {{18, 34, "+", kRedOnGrey}, {21, 34, "\xC4", kRedOnGrey}};

constexpr Text kFixedTexts[] = {
    // Each weekday's name stands over the two digits of its days.
    {3, cellCol(0) + 1, "Su", kBlackOnCyan},
    {3, cellCol(1) + 1, "Mo", kBlackOnCyan},
    {3, cellCol(2) + 1, "Tu", kBlackOnCyan},
    {3, cellCol(3) + 1, "We", kBlackOnCyan},
    {3, cellCol(4) + 1, "Th", kBlackOnCyan},
    {3, cellCol(5) + 1, "Fr", kBlackOnCyan},
    {3, cellCol(6) + 1, "Sa", kBlackOnCyan},
    {18, 5, "Next month"},
    {18, 20, "next Year"},
    {21, 5, "Last month"},
    {21, 20, "last yeaR"},
};

constexpr size_t kRuleTexts = kWeeks + 1, kBarTexts = kWeeks * (kWeekdays - 1);
constexpr auto kCalendarTexts = [] {
  std::array<Text, std::size(kFixedTexts) + kRuleTexts + kBarTexts> texts{};
  size_t n = 0;
  for (const Text& t : kFixedTexts) texts[n++] = t;
  for (int w = 0; w <= kWeeks; ++w) {
    const GridRule& rule = w == 0 ? kTopRule : w == kWeeks ? kBottomRule : kMiddleRule;
    texts[n++] = {cellRow(w) - 1, kGridLeft, textOf(rule), kYellowOnCyan};
  }
  for (int w = 0; w < kWeeks; ++w) {
    for (int d = 1; d < kWeekdays; ++d)
      texts[n++] = {cellRow(w), cellCol(d) - 1, "\xB3", kYellowOnCyan};
  }
  return texts;
}();

constexpr auto kCalendarBoxes =
    windowBoxes({.row = 1, .col = 1, .rows = 23, .cols = 38, .frame = screen::kBlockFrame},
                kCalendarButtons, kYellowOnCyan);

// The page's heading, shown from these.
std::array<char, 9> shownMonthName = mouse::blanks<9>();
int32_t shownYear = 0;

const Show kHeading[] = {{2, 22, "@s9", shownMonthName}, {2, 32, "@n4", shownYear}};
const Field kCalendarFields[] = {screen::hidden(21, 35), screen::pause(2, 2)};

const ScreenDef kCalendarWindow{.rows = 24,
                                .cols = 39,
                                .at = screen::Position{2, 22},
                                .attr = kWhiteOnCyan,
                                .help = "C1",
                                .boxes = kCalendarBoxes,
                                .texts = kCalendarTexts,
                                .shows = kHeading,
                                .fields = kCalendarFields};

// The day cells (down the Sunday column first, then the Monday column ...), then the buttons.
constexpr auto kCalendarMap = [] {
  std::array<mouse::ClickRecord, kWeeks * kWeekdays + std::size(kCalendarButtons)> map{};
  size_t n = 0;
  for (int d = 0; d < kWeekdays; ++d) {
    for (int w = 0; w < kWeeks; ++w) {
      map[n++] =
          mouse::flatButton(static_cast<uint8_t>(cellRow(w)), static_cast<uint8_t>(cellCol(d)),
                            kCellWidth, mouse::kind::kWordButton);
    }
  }
  for (const ButtonBox& b : kCalendarButtons) map[n++] = buttonOf(b);
  return map;
}();

// ---- The jump window ----

constexpr int kDaysField = 2;

constexpr ButtonBox kJumpButtons[] = {{5, 5, 10}, {5, 18, 10}, {5, 31, 10}};
constexpr FrameChars kHalfBlockFrame{0xDB, 0xDF, 0xDB, 0xDD, 0xDE, 0xDB, 0xDC, 0xDB};

constexpr auto kJumpBoxes =
    windowBoxes({.row = 1, .col = 1, .rows = 8, .cols = 43, .frame = kHalfBlockFrame}, kJumpButtons,
                kYellowOnMagenta);
constexpr Text kJumpTexts[] = {{3, 11, "Jump"}, {3, 22, "by"}, {3, 29, "days?"},
                               {6, 8, "Help"},  {6, 22, "Ok"}, {6, 33, "Cancel"}};

// The direction word and the number of days the window shows and takes.
std::array<char, 5> jumpDirection = mouse::blanks<5>();
int32_t jumpDays = 0;

const Show kJumpShows[] = {{3, 16, "@s5", jumpDirection}};
const Field kJumpFields[] = {
    screen::hidden(3, 24),
    {.kind = screen::FieldKind::kEntry,
     .row = 3,
     .col = 25,
     .picture = "@n3",
     .var = jumpDays,
     .attr = kYellowOnGrey,
     .editAttr = kBlackOnGrey},
};
const ScreenDef kJumpWindow{.rows = 9,
                            .cols = 44,
                            .at = screen::Position{10, 20},
                            .attr = kWhiteOnMagenta,
                            .help = "C2",
                            .boxes = kJumpBoxes,
                            .texts = kJumpTexts,
                            .shows = kJumpShows,
                            .fields = kJumpFields};

constexpr mouse::ClickRecord kJumpMap[] = {
    buttonOf(kJumpButtons[0]),
    buttonOf(kJumpButtons[1]),
    buttonOf(kJumpButtons[2]),
    mouse::fieldArea(3, 25, kDaysField, 1, 3),
};

// ---- The procedure ----

// The calendar lives as long as the program: the last date shown and the jump's days carry
// over from call to call.
Calendar& calendar() {
  static Calendar c;
  return c;
}
[[maybe_unused]] const bool calendarRegistered = pc::onNewRun([] { calendar() = Calendar{}; });

// CONTENTS of FIELD on the screen the calendar was called over.
// The calling screen's current field: its text, and the years the calendar may show for it
// (what a date field can read back of the date pasted into it).
struct CallingField {
  std::string text;
  Years years = kDayNumberYears;
};
CallingField callingField() {
  const screen::Screen* s = screen::currentScreen();
  if (!s) return {};
  const int n = s->field();
  CallingField f{s->contents(n)};
  if (n >= 1 && n <= s->fieldCount()) {
    const screen::Field& def = s->def().fields[static_cast<size_t>(n - 1)];
    const auto picture = screen::Picture::parse(def.picture);
    if (def.kind == screen::FieldKind::kEntry && picture &&
        picture->kind == screen::Picture::Kind::kDate) {
      f.years = twoDigitYears();
    }
  }
  return f;
}

// What the calendar changes while it runs and puts back on every way out: NumLock (off, so
// that the keypad gives arrows), the help file; leaving also keeps the date for next time.
class Visit {
 public:
  explicit Visit(Calendar& cal)
      : cal_(cal), flags_(pc::machine().peek(kFlags)), helpFile_(screen::helpFile()) {
    pc::machine().poke(kFlags, static_cast<uint8_t>(flags_ & ~pc::flag::kNumLock));
    screen::setHelpFile(kCalendarHelpFile);
  }
  ~Visit() {
    screen::setHelpFile(helpFile_);
    const uint8_t now = pc::machine().peek(kFlags);
    pc::machine().poke(
        kFlags, static_cast<uint8_t>((now & ~pc::flag::kNumLock) | (flags_ & pc::flag::kNumLock)));
    cal_.leave();
  }
  Visit(const Visit&) = delete;
  Visit& operator=(const Visit&) = delete;

 private:
  static constexpr uint32_t kFlags = pc::BiosKeyboard::kFlagsAddress;
  Calendar& cal_;
  uint8_t flags_;
  std::string helpFile_;
};

void writeTexts(screen::Screen& s, std::span<const Text> texts) {
  for (const Text& t : texts) {
    screen::setColor(*t.attr);
    s.show(t.row, t.col, t.text);
  }
  screen::setColor();
}

// Makes the calendar's buttons current and writes the jump signs over them.
void makeCalendarCurrent(screen::Screen& s) {
  mouse::SETCLMGROUP(kCalendarMap, s.row(), s.col());
  writeTexts(s, kJumpSigns);
}

// The page: heading, every cell blank, the month's days in their cells, the chosen one blinking.
void showPage(screen::Screen& s, const MonthPage& page) {
  shownMonthName = mouse::fixedText<9>(page.monthName());
  shownYear = page.year;
  s.display();
  for (int w = 0; w < kWeeks; ++w) {
    for (int d = 0; d < kWeekdays; ++d) {
      const int day = page.days[static_cast<size_t>(w)][static_cast<size_t>(d)];
      const bool chosen = w == page.chosenWeek && d == page.chosenWeekday;
      char cell[kCellWidth + 1] = "    ";
      if (day != 0) std::snprintf(cell, sizeof cell, " %2d ", day);
      screen::setColor(day == 0 ? kCyanOnCyan : chosen ? kBlackOnGrey | kBlink : kBlackOnGrey);
      s.show(cellRow(w), cellCol(d), cell);
    }
  }
  screen::setColor();
}

// The word of a click or a named key. The kit takes the "\xC4" in the back jump's box for an
// option glyph and reads its label as empty; a click there is the back jump all the same.
std::string_view commandWord(const screen::Screen& s) {
  const std::string_view word = mouse::trimmedRight(mouse::textOf(MOUSESTATE.COMMANDWORD));
  if (word.empty() && mouse::covers(buttonOf(kJumpBackBox), s.row(), s.col(), MOUSESTATE.CLICKROW,
                                    MOUSESTATE.CLICKCOL)) {
    return kJumpBackWord;
  }
  return word;
}

// The jump window: true when the user confirmed the number of days (Enter or Ok). A click on the
// days field and words the calendar does not know keep the window waiting.
bool jumpConfirmed(std::string_view direction, Calendar& cal) {
  jumpDirection = mouse::fixedText<5>(direction);
  jumpDays = cal.jumpDays();
  frame::OPENSCREEN window(kJumpWindow, mouse::style::kShadowed, kJumpMap);
  screen::Screen& s = window.screen();
  s.display();
  mouse::SETCLMGROUP(kJumpMap, s.row(), s.col());
  int16_t walk = 0;
  int leave = 0;
  do {
    mouse::clearEventPart(MOUSESTATE);
    s.select(kDaysField);
    leave = frame::ACCEPT_TEST(s, walk);
  } while (leave == 0 &&
           (MOUSESTATE.LASTKEY == code::kFieldClick || MOUSESTATE.LASTKEY == code::kWord));
  cal.setJumpDays(jumpDays);
  return leave == 0;
}

}  // namespace

void MTCAL() {
  Calendar& cal = calendar();
  const CallingField calling = callingField();
  cal.open(calling.text, pc::machine().clock().today(), calling.years);
  Visit visit(cal);
  // The calling screen's own alerted keys must not end the calendar's accepts.
  pc::runtime().clearAlerts();
  frame::OPENSCREEN window(kCalendarWindow, mouse::style::kShadowed, kCalendarMap);
  screen::Screen& s = window.screen();
  makeCalendarCurrent(s);
  int16_t walk = 0;
  for (;;) {
    showPage(s, cal.page());
    s.select(kPauseField);
    mouse::clearEventPart(MOUSESTATE);
    if (frame::ACCEPT_TEST(s, walk) == 1) return;
    const int last = MOUSESTATE.LASTKEY;
    Outcome outcome = last == code::kWord ? cal.word(commandWord(s), pc::machine().clock().ticks())
                                          : cal.key(last);
    if (outcome == Outcome::kJumpAhead || outcome == Outcome::kJumpBack) {
      const bool ahead = outcome == Outcome::kJumpAhead;
      outcome = Outcome::kNextPass;
      if (jumpConfirmed(ahead ? "ahead" : "back", cal)) outcome = cal.jump(ahead ? 1 : -1);
      makeCalendarCurrent(s);
    }
    if (outcome == Outcome::kRefused) mouse::CHIRP();
    if (outcome == Outcome::kPaste) {
      for (const uint16_t word : cal.pasteKeys()) mouse::KEYSTUFF(word);
      return;
    }
  }
}

}  // namespace wb::tools
