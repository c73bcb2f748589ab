// The calculator opened from the entry form and the log: its button, and its result pasted into
// the Miles field and written with the record.
#include <gtest/gtest.h>

#include "frame/procedures.h"
#include "log/entry_fixture.h"
#include "tools/calc_screen.h"

namespace wb::tools {
namespace {

using log::testing::EntryTest;
using log::testing::kFormCol;
using log::testing::kFormRow;
using wb::testing::day;

class CalcFromEntryForm : public EntryTest {
 protected:
  headless::Scenario& openLog() {
    // openLog starts the log with one Delta flight on day 1 and the company list {"Delta"}; the
    // lambda runs in the program first and puts MTCALC into the frame's procedure slot, so F9 and
    // the form's button can reach the calculator.
    return openWith({{.date = day(1), .company = "Delta"}}, {"Delta"}, {},
                    [] { frame::procedures().MTCALC = MTCALC; });
  }
  // Reads one character cell where the calculator window draws a fixed character; any other
  // character there counts as the calculator being closed.
  bool calculatorShown() const { return run_->text(7, 22, 1) == "\xC4"; }
};

TEST_F(CalcFromEntryForm, APasteIntoMilesIsStoredWithTheRecord) {
  auto& s = openLog();
  s.key("Ins");
  ASSERT_TRUE(formOpen()) << s.dump();
  // Fills the fields in form order, each followed by Enter, which leaves the cursor on the Miles
  // field where F9 opens the calculator.
  for (const char* typed : {"03/04/92", "aa", "Delta", "bos", "lax"}) {
    s.type(typed);
    s.key("Enter");
  }
  s.key("F9");
  ASSERT_TRUE(calculatorShown()) << s.dump();
  s.type("1250+500=");
  // 1250+500= shows 1750; Enter pastes the display into the calling field and closes the
  // calculator.
  s.key("Enter");  // Paste
  EXPECT_FALSE(calculatorShown());
  EXPECT_EQ(formText(12, 12, 9), "    1,750") << s.dump();
  // Ctrl-Enter stores the new record beside the one the log opened with, so it is the second of
  // the two flights.
  s.key("Ctrl-Enter");
  ASSERT_FALSE(formOpen()) << s.dump();
  const auto all = flights();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(static_cast<int32_t>(all[1].MILES), 1750);
}

TEST_F(CalcFromEntryForm, TheFormsButtonAndF9OnTheLogOpenIt) {
  auto& s = openLog();
  s.key("F9");
  EXPECT_TRUE(calculatorShown()) << s.dump();
  s.key("Esc");
  EXPECT_FALSE(calculatorShown());
  s.key("Ins");
  ASSERT_TRUE(formOpen()) << s.dump();
  // The click lands on the form's calculator button, placed relative to the form's origin.
  s.click(kFormRow + 11, kFormCol + 46);  // " caLculator=F9 "
  EXPECT_TRUE(calculatorShown()) << s.dump();
  s.key("Esc");
  EXPECT_FALSE(calculatorShown());
  EXPECT_TRUE(formOpen());
}

}  // namespace
}  // namespace wb::tools
