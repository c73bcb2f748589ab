// The calendar over a small form: where it opens, how it turns and jumps, what it types back,
// and what it puts back when it leaves.
#include "tools/calendar_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "frame/frame_fixture.h"
#include "frame/test_form.h"
#include "runtime/pc/dates.h"
#include "runtime/pc/keys.h"

namespace wb::tools {
namespace {

using frame::testing::TestForm;

// Microseconds in an hour: formOn sets the clock to 9 times this, so the program sees 09:00 on
// `today`.
constexpr int64_t kMicrosPerHour = 3'600'000'000;
// The two windows' top-left corners on the display.
constexpr int kCalendarRow = 2, kCalendarCol = 22;
constexpr int kJumpRow = 10, kJumpCol = 20;
// The form's fields.
constexpr int kNameField = 2, kNumberField = 3, kDateField = 4, kNoteField = 5;

// A 1-based row and column inside a window. clickCalendar and clickJump add the window's corner
// and subtract one to get a display position.
struct Spot {
  int row, col;
};
// Window positions of the calendar's buttons (inside their boxes).
constexpr Spot kNextMonth{18, 5}, kNextYear{18, 20}, kJumpAhead{18, 34};
// The lower row of buttons, three rows below the upper row, each in the same column as its upper
// counterpart.
constexpr Spot kLastMonth{21, 5}, kLastYear{21, 20}, kJumpBack{21, 34};
// And of the jump window's.
constexpr Spot kJumpOk{6, 22}, kJumpCancel{6, 33};

// Each test gets a new run and a new form from fresh(). It reads and clicks the display through
// run_, using helpers that take positions relative to a window.
class CalendarScreen : public frame::testing::FrameTest {
 protected:
  // Tests may set fields on `form` before calling calendarOn, because the form runs only when its
  // scenario starts.
  CalendarScreen() { fresh(); }

  // A new run of the program with a new form.
  void fresh() {
    run_.reset();
    pc::startNewRun();
    // Set on every new run, so F8 and the tools menu in each run reach the calendar under test.
    frame::procedures().MTCAL = MTCAL;
    form = std::make_unique<TestForm>();
  }

  // The form with the cursor on `field`, the clock on `today`.
  headless::Scenario& formOn(int field, int32_t today = pc::dateOf(3, 1, 2024)) {
    // The scenario's program is the form, so the calendar is reached only through the form's own
    // keys.
    auto& s = withFrame([this] { form->run(); });
    // The clock is set before start, so the program's first reading already gives `today`. The
    // default, 1 March 2024, is the month that an empty field opens on.
    s.time().set({today, 9 * kMicrosPerHour});
    s.start();
    // Enter moves from field to field, starting at the name field. kDateField (4) takes two Enters
    // and kNameField takes none.
    for (int f = kNameField; f < field; ++f) s.key("Enter");
    return s;
  }
  headless::Scenario& calendarOn(int field, int32_t today = pc::dateOf(3, 1, 2024)) {
    auto& s = formOn(field, today);
    s.key("F8");
    // EXPECT rather than ASSERT: a calendar that fails to open is reported with the screen dump,
    // and the caller still gets the scenario.
    EXPECT_TRUE(calendarOpen()) << s.dump();
    return s;
  }

  std::string calendarText(int row, int col, int length) const {
    // Window row 1, column 1 is the display cell at kCalendarRow, kCalendarCol.
    return run_->text(kCalendarRow + row - 1, kCalendarCol + col - 1, length);
  }
  // The calendar counts as open when the weekday header's "Su" sits at window row 3, column 4.
  bool calendarOpen() const { return calendarText(3, 4, 2) == "Su"; }
  // Month name and year, as the window's second row shows them.
  std::string heading() const { return calendarText(2, 22, 14); }
  // Day cells lie on every other row from window row 5, five columns apart from column 3. For
  // example, week 4, weekday 1 is row 13, column 8.
  static int cellRow(int week) { return 5 + 2 * week; }
  static int cellCol(int weekday) { return 3 + 5 * weekday; }
  uint8_t cellAttr(int week, int weekday) const {
    return run_->attr(kCalendarRow + cellRow(week) - 1, kCalendarCol + cellCol(weekday) - 1);
  }
  // The blinking day; 0 when none blinks.
  int chosenDay() const {
    for (int w = 0; w < 6; ++w) {
      for (int d = 0; d < 7; ++d) {
        // Reads one column into the cell, past its leading space. Bit 0x80 is the text-mode blink
        // bit, as the 25th's 0xF0 (0x70 plus blink) shows.
        const pc::Cell c = run_->cell(kCalendarRow + cellRow(w) - 1, kCalendarCol + cellCol(d));
        // stoi skips the spaces, so the cell text " 25 " gives 25.
        if (c.attr & 0x80) return std::stoi(calendarText(cellRow(w), cellCol(d), 4));
      }
    }
    return 0;
  }
  void clickCalendar(Spot at) { run_->click(kCalendarRow + at.row - 1, kCalendarCol + at.col - 1); }
  void clickDay(int day) {
    char text[8];
    // " %2d " is four characters plus the terminator for any day up to 99. Day 7 becomes "  7 ",
    // exactly as the cell draws it.
    std::snprintf(text, sizeof text, " %2d ", day);
    for (int w = 0; w < 6; ++w) {
      for (int d = 0; d < 7; ++d) {
        if (calendarText(cellRow(w), cellCol(d), 4) == text) {
          // Clicks one column into the matching cell, the same spot that chosenDay reads.
          return clickCalendar({cellRow(w), cellCol(d) + 1});
        }
      }
    }
    // Fails the test but keeps it running, so the steps that follow still report.
    ADD_FAILURE() << "no cell shows day " << day;
  }
  std::string jumpText(int row, int col, int length) const {
    return run_->text(kJumpRow + row - 1, kJumpCol + col - 1, length);
  }
  void clickJump(Spot at) { run_->click(kJumpRow + at.row - 1, kJumpCol + at.col - 1); }
  // The form's date field, eight characters wide, shown as MM/DD/YY.
  std::string formDate() const { return run_->text(TestForm::kRow + 3, TestForm::kCol + 9, 8); }

  std::unique_ptr<TestForm> form;
};

TEST_F(CalendarScreen, DrawsTheMonthWithItsDaysUnderTheirWeekdaysAndTheChosenDayBlinking) {
  form = std::make_unique<TestForm>();
  form->date = pc::dateOf(12, 25, 1995);  // December 1995 starts on a Friday and uses six rows
  auto& s = calendarOn(kDateField);
  EXPECT_EQ(heading(), " December 1995");
  EXPECT_EQ(calendarText(1, 1, 3), "\xDB\xDF\xDF");
  EXPECT_EQ(calendarText(3, 1, 36), "\xDB  Su   Mo   Tu   We   Th   Fr   Sa ");
  // Display row kCalendarRow+2, column kCalendarCol+3 is window row 3, column 4: the header's
  // "Su".
  EXPECT_EQ(s.attr(kCalendarRow + 2, kCalendarCol + 3), 0x30);
  EXPECT_EQ(calendarText(4, 1, 8), "\xDB\xC4\xC4\xC4\xC4\xC4\xC2\xC4");
  EXPECT_EQ(calendarText(16, 32, 2), "\xC1\xC4");
  EXPECT_EQ(calendarText(5, 3, 34), "    \xB3    \xB3    \xB3    \xB3    \xB3  1 \xB3  2 ");
  EXPECT_EQ(calendarText(15, 3, 14), " 31 \xB3    \xB3    ");
  // December 1995 starts on a Friday, so the first five cells of week 0 are empty.
  EXPECT_EQ(cellAttr(0, 0), 0x33);  // an empty cell
  EXPECT_EQ(cellAttr(0, 5), 0x70);  // the 1st, a Friday
  EXPECT_EQ(chosenDay(), 25);
  EXPECT_EQ(cellAttr(4, 1), 0xF0);  // the 25th, a Monday
  EXPECT_EQ(calendarText(18, 3, 34), "\xB3 Next month \xBA \xB3 next Year \xBA \xB3 + \xBA");
  EXPECT_EQ(calendarText(22, 3, 14), "\xC0\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC");
  // Window row 18, column 34: the "+" box of the jump-ahead button.
  EXPECT_EQ(s.attr(kCalendarRow + 17, kCalendarCol + 33), 0x74);
  EXPECT_EQ(calendarText(21, 34, 1), "\xC4");
  // Window row 21, column 34: the box of the jump-back button.
  EXPECT_EQ(s.attr(kCalendarRow + 20, kCalendarCol + 33), 0x74);
}

TEST_F(CalendarScreen, OpensOnTheFieldsDateOrDayNumberElseOnToday) {
  struct Case {
    const char* what;
    int field;
    void (*fill)(TestForm&);
    const char* heading;
    int day;
  };
  // 73412 cannot be MMDDYY because 34 is no day of a month, so it is read as a day number. 71219,
  // by contrast, parses as 7/12/19.
  const Case cases[] = {
      {"MMDDYY", kDateField, [](TestForm& f) { f.date = pc::dateOf(12, 25, 1995); },
       " December 1995", 25},
      {"34 is no day of a month: a day number", kNumberField, [](TestForm& f) { f.number = 73412; },
       " December 2001", 26},
      {"71219 reads as MMDDYY, the year as date fields take it", kNumberField,
       [](TestForm& f) { f.number = 71219; }, "     July 2019", 12},
      {"a two-digit year of the 2000s", kDateField,
       [](TestForm& f) { f.date = pc::dateOf(1, 15, 2024); }, "  January 2024", 15},
      {"an empty field, the first call: today", kNameField, [](TestForm&) {}, "    March 2024", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a new run, so that the empty-field case is truly a first opening with no
    // date last shown.
    fresh();
    c.fill(*form);
    auto& s = calendarOn(c.field);
    EXPECT_EQ(heading(), c.heading) << s.dump();
    EXPECT_EQ(chosenDay(), c.day);
  }
}

TEST_F(CalendarScreen, KeysAndButtonsMoveTheChosenDayAndTurnThePage) {
  form->date = pc::dateOf(12, 31, 1995);
  calendarOn(kDateField);
  struct Step {
    const char* key;  // or nullptr: click `button`
    Spot button;
    const char* heading;
    int day;
  };
  // The steps run in order, each starting from the last. Up from 3 January 1996 lands on 27
  // December 1995, and Down goes back. Home and End keep the day and go to January or December of
  // the year shown.
  const Step steps[] = {
      {"Right", {}, "  January 1996", 1},  // the last day of the month: the page turns
      {"Right", {}, "  January 1996", 2},
      {"Right", {}, "  January 1996", 3},
      {"Up", {}, " December 1995", 27},  // seven days before the 3rd
      {"PgDn", {}, "  January 1996", 27},
      {"PgUp", {}, " December 1995", 27},
      {nullptr, kNextMonth, "  January 1996", 27},
      {nullptr, kLastYear, "  January 1995", 27},
      {nullptr, kNextYear, "  January 1996", 27},
      {nullptr, kLastMonth, " December 1995", 27},
      {"Home", {}, "  January 1995", 27},
      {"End", {}, " December 1995", 27},
      {"Down", {}, "  January 1996", 3},
      {"Left", {}, "  January 1996", 2},
      {"x", {}, "  January 1996", 2},   // other keys do nothing
      {"F9", {}, "  January 1996", 2},  // nor do the other screens' words
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.key
                     ? step.key
                     : std::to_string(step.button.row) + "," + std::to_string(step.button.col));
    if (step.key) {
      run().key(step.key);
    } else {
      clickCalendar(step.button);
    }
    // ASSERT, because once the calendar has closed, the headings and days that follow mean
    // nothing.
    ASSERT_TRUE(calendarOpen()) << run().dump();
    EXPECT_EQ(heading(), step.heading);
    EXPECT_EQ(chosenDay(), step.day);
  }
}

TEST_F(CalendarScreen, EnterTypesTheChosenDateIntoTheCallingField) {
  form->date = pc::dateOf(1, 15, 2024);
  auto& s = calendarOn(kDateField);
  // Right moves the chosen day from the 15th to the 16th, and Enter types it into the field.
  s.key("Right");
  s.key("Enter");
  EXPECT_FALSE(calendarOpen());
  EXPECT_EQ(formDate(), "01/16/24") << s.dump();
  EXPECT_EQ(form->date, pc::dateOf(1, 16, 2024));
}

TEST_F(CalendarScreen, TwoClicksOnDaysWithinHalfASecondChooseTheFirstAndLeave) {
  struct Case {
    int64_t ticksApart;
    bool leaves;
    int32_t date;  // in the form afterwards
  };
  // 18.2 ticks a second: 9 ticks are 0.49 s, 10 are 0.55 s.
  for (const Case c :
       {Case{9, true, pc::dateOf(1, 10, 2024)}, Case{10, false, pc::dateOf(1, 15, 2024)}}) {
    SCOPED_TRACE(c.ticksApart);
    fresh();
    form->date = pc::dateOf(1, 15, 2024);
    // A new run per case, so the first click of one case cannot pair with a click from the other
    // case.
    auto& s = calendarOn(kDateField);
    clickDay(10);
    EXPECT_EQ(chosenDay(), 10);
    // The ticks between the two clicks are the gap that decides whether they form a double click.
    s.advanceTicks(c.ticksApart);
    clickDay(20);
    EXPECT_EQ(calendarOpen(), !c.leaves) << s.dump();
    if (!c.leaves) {
      EXPECT_EQ(chosenDay(), 20);
    }
    // Within the gap, the first click's day (the 10th) is pasted. Otherwise the form keeps the
    // 15th.
    EXPECT_EQ(form->date, c.date);
  }
}

TEST_F(CalendarScreen, AClickOnAnEmptyCellChirps) {
  form->date = pc::dateOf(12, 25, 1995);
  auto& s = calendarOn(kDateField);
  const int64_t bells = s.bells();
  // In December 1995 the top-left cell is empty, because the month starts on a Friday.
  clickCalendar({cellRow(0), cellCol(0) + 1});
  EXPECT_GT(s.bells(), bells);
  EXPECT_EQ(chosenDay(), 25);
}

TEST_F(CalendarScreen, JumpsAheadOrBackByTheDaysTyped) {
  form->date = pc::dateOf(3, 1, 2024);
  auto& s = calendarOn(kDateField);
  clickCalendar(kJumpBack);
  // The jump window's count starts at 0.
  EXPECT_EQ(jumpText(3, 11, 23), "Jump back  by 0   days?") << s.dump();
  s.type("100");
  s.key("Enter");
  // 100 days back from 1 March 2024 is 22 November 2023.
  EXPECT_EQ(heading(), " November 2023");
  EXPECT_EQ(chosenDay(), 22);

  // The number stays for the next jump; Ok by click, ahead by the "+" box.
  clickCalendar(kJumpAhead);
  // The count typed for the last jump is offered again.
  EXPECT_EQ(jumpText(3, 11, 23), "Jump ahead by 100 days?");
  clickJump(kJumpOk);
  EXPECT_EQ(heading(), "    March 2024");
  EXPECT_EQ(chosenDay(), 1);

  // Cancelled, by its button or by Esc, or a jump of no days: the date stays.
  clickCalendar(kJumpAhead);
  clickJump(kJumpCancel);
  clickCalendar(kJumpAhead);
  s.key("Esc");
  clickCalendar(kJumpBack);
  s.type("0");
  s.key("Enter");
  EXPECT_EQ(heading(), "    March 2024");
  EXPECT_EQ(chosenDay(), 1);
  // The calendar's buttons work again after the jump window.
  clickCalendar(kNextMonth);
  EXPECT_EQ(heading(), "    April 2024");
}

TEST_F(CalendarScreen, LeavingWithoutEnterTypesNothingAndTheNextOpeningStartsThere) {
  for (const char* way : {"Esc", "right click", "Ctrl-Esc"}) {
    SCOPED_TRACE(way);
    fresh();
    form->date = pc::dateOf(12, 25, 1995);
    auto& s = calendarOn(kDateField);
    // Moving to the 26th before leaving: the field keeps the 25th, but the 26th becomes the date
    // last shown.
    s.key("Right");
    if (std::string(way) == "right click") {
      s.rightClick(kCalendarRow + 5, kCalendarCol + 5);
    } else {
      s.key(way);
    }
    EXPECT_FALSE(calendarOpen());
    EXPECT_EQ(formDate(), "12/25/95");
    EXPECT_EQ(form->date, pc::dateOf(12, 25, 1995));
    s.key("Enter");  // on to the note field, whose text is no date
    s.key("F8");
    EXPECT_EQ(heading(), " December 1995");
    // The 26th proves the calendar reopened on the date last shown, not on the field's earlier
    // date.
    EXPECT_EQ(chosenDay(), 26);
  }
}

TEST_F(CalendarScreen, NumLockIsOffWhileItRunsAndAsBeforeAfterwards) {
  constexpr uint8_t kNumLock = pc::flag::kNumLock, kCapsLock = pc::flag::kCapsLock,
                    kScrollLock = pc::flag::kScrollLock;
  // Two starting states: one with Num Lock on, and one with Num Lock off and Caps Lock on.
  for (const uint8_t before : {uint8_t(kNumLock | kScrollLock), uint8_t(kCapsLock)}) {
    SCOPED_TRACE(int{before});
    fresh();
    auto& s = formOn(kDateField);
    s.machine().bios().setFlags(before);
    // The help file in force before the calendar, which should come back after it closes.
    const std::string help = screen::helpFile();
    s.key("F8");
    ASSERT_TRUE(calendarOpen());
    // Only Num Lock is cleared; the other flags are left as they were.
    EXPECT_EQ(s.machine().bios().flags(), before & ~kNumLock);
    EXPECT_EQ(screen::helpFile(), "MTCAL.HLP");
    // Caps Lock changes while the calendar runs; that change stays.
    s.machine().bios().setFlags(static_cast<uint8_t>(s.machine().bios().flags() ^ kCapsLock));
    s.key("Esc");
    // Num Lock returns to its state before the calendar, and the Caps Lock toggle made meanwhile
    // is kept.
    EXPECT_EQ(s.machine().bios().flags(), before ^ kCapsLock);
    EXPECT_EQ(screen::helpFile(), help);
  }
}

TEST_F(CalendarScreen, StopsAtJanuary1801AndDecember2099WithAChirp) {
  struct Case {
    int field;
    void (*fill)(TestForm&);
    const char* heading;
    int day;
    const char* keys[3];
    Spot buttons[2];
  };
  // Day numbers: 4 is 1 January 1801, 109211 is 31 December 2099.
  const Case cases[] = {
      {kNumberField,
       [](TestForm& f) { f.number = 4; },
       "  January 1801",
       1,
       {"Left", "Up", "PgUp"},
       {kLastYear, kJumpBack}},
      {kNoteField,
       [](TestForm& f) { f.note = mouse::fixedText<10>("109211"); },
       " December 2099",
       31,
       {"Right", "Down", "PgDn"},
       {kNextYear, kJumpAhead}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    fresh();
    c.fill(*form);
    auto& s = calendarOn(c.field);
    ASSERT_EQ(heading(), c.heading);
    const auto refused = [&](const char* what, const std::function<void()>& act) {
      SCOPED_TRACE(what);
      // One bell per tick, so without this step a refusal's chirp could be merged with the
      // previous one and go uncounted.
      s.advanceTicks(1);  // one bell a tick
      const int64_t bells = s.bells();
      act();
      EXPECT_GT(s.bells(), bells);
      EXPECT_EQ(heading(), c.heading);
      EXPECT_EQ(chosenDay(), c.day);
    };
    for (const char* key : c.keys) refused(key, [&] { s.key(key); });
    refused("a year", [&] { clickCalendar(c.buttons[0]); });
    // A jump of even one day past the limit is refused.
    refused("a jump of a day", [&] {
      clickCalendar(c.buttons[1]);
      s.type("1");
      s.key("Enter");
    });
  }
}

TEST_F(CalendarScreen, TheToolsMenuOpensItToo) {
  auto& s = formOn(kNameField);
  // Opens the form's tools menu by clicking its menu word.
  s.click(TestForm::kRow + 7, TestForm::kCol + 2);  // "tooLs"
  s.key("Down");
  s.key("Enter");
  EXPECT_TRUE(calendarOpen()) << s.dump();
  // The name field holds no date, so the calendar opens on today's month.
  EXPECT_EQ(heading(), "    March 2024");
}

}  // namespace
}  // namespace wb::tools
