// The calendar from the entry form's " calenDar=F8 " button: the date picked is the date stored.
#include <gtest/gtest.h>

#include "log/entry_fixture.h"
#include "runtime/pc/dates.h"
#include "runtime/screen/picture.h"
#include "tools/calendar_screen.h"

namespace wb::tools {
namespace {

using log::testing::EntryTest;
using log::testing::kFormCol;
using log::testing::kFormRow;

class CalendarFromTheEntryForm : public EntryTest {};

TEST_F(CalendarFromTheEntryForm, APickedDateLandsInTheDateFieldAsThatDate) {
  auto& s = openWith({{.date = pc::dateOf(3, 4, 1992), .company = "Delta", .miles = 900}},
                     {"Delta"}, {}, [] { frame::procedures().MTCAL = MTCAL; });
  s.key("Pad*");  // a copy of the record, on the date field
  ASSERT_TRUE(formOpen()) << s.dump();
  s.click(kFormRow + 3, kFormCol + 40);  // " calenDar=F8 "
  ASSERT_EQ(s.text(3, 43, 14), "    March 1992") << s.dump();
  s.key("Right");
  s.key("Enter");
  EXPECT_EQ(formText(4, 28, 8), "03/05/92") << s.dump();
  s.key("Ctrl-Enter");
  ASSERT_FALSE(formOpen()) << s.dump();
  const auto all = flights();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(static_cast<int32_t>(all[1].FLIGHTDATE), pc::dateOf(3, 5, 1992));
}

// The field reads 00-68 as 2000-2068 and 69-99 as the 1900s: the calendar, called from it, stops
// at those ends, so that the date it pastes is the date it showed.
TEST_F(CalendarFromTheEntryForm, ItStopsWhereTheDateFieldsTwoDigitYearsEnd) {
  struct Case {
    int32_t date;
    const char* key;  // pressed three times, the third past the end
    const char* shown;
  };
  for (const Case& c : {Case{pc::dateOf(10, 15, 2068), "PgDn", "12/15/68"},
                        Case{pc::dateOf(3, 15, 1969), "PgUp", "01/15/69"}}) {
    SCOPED_TRACE(c.shown);
    auto& s = openWith({{.date = c.date, .company = "Delta"}}, {"Delta"}, {},
                       [] { frame::procedures().MTCAL = MTCAL; });
    s.key("Enter");  // change the entry, on its date
    ASSERT_TRUE(formOpen()) << s.dump();
    s.key("F8");
    s.key(c.key);
    s.key(c.key);
    s.advanceTicks(1);
    const int64_t bells = s.bells();
    s.key(c.key);
    EXPECT_GT(s.bells(), bells);
    s.key("Enter");
    EXPECT_EQ(formText(4, 28, 8), c.shown);
    s.key("Ctrl-Enter");
    ASSERT_FALSE(formOpen()) << s.dump();
    const auto all = flights();
    ASSERT_EQ(all.size(), 1u);
    const screen::Value v = *screen::parse(*screen::Picture::parse("@d"), c.shown);
    EXPECT_EQ(static_cast<int32_t>(all[0].FLIGHTDATE), static_cast<int32_t>(v.number));
    EXPECT_EQ(pc::yearOf(all[0].FLIGHTDATE), pc::yearOf(c.date));
    closeRun();
  }
}

}  // namespace
}  // namespace wb::tools
