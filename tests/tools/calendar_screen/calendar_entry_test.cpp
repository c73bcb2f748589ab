// The calendar from the entry form's " calenDar=F8 " button: the date picked is the date stored.
#include <gtest/gtest.h>

#include "log/entry_fixture.h"
#include "runtime/pc/dates.h"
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

}  // namespace
}  // namespace wb::tools
