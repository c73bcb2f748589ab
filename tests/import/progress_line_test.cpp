/*
 * Tests ProgressLine against a manual clock. update(done, total) draws "\r<label> <percent>%" to
 * the sink, but only once a second has passed since the line started. After that it redraws at
 * most every fifth of a second, except that a finished count is drawn at once. finish() ends a
 * drawn line with a newline; work done within the first second draws nothing at all.
 */
#include "import/progress_line.h"

#include <gtest/gtest.h>

#include <string>

namespace wb::importer {
namespace {

TEST(ProgressLine, StaysQuietForTheFirstSecondThenRedrawsAFewTimesASecond) {
  pc::ManualTimeSource clock({70000, 86'400'000'000 - 500'000});  // half a second to midnight
  std::string shown;
  ProgressLine line(
      clock, [&](std::string_view s) { shown += s; }, "Importing");
  line.update(10, 100'000);
  clock.advanceMicros(900'000);
  line.update(20, 100'000);
  EXPECT_EQ(shown, "");
  clock.advanceMicros(100'000);  // a second, over midnight
  // 1,000 of 100,000 shows as 1%. The time of day wrapped past midnight, yet a full second counts
  // as passed.
  line.update(1'000, 100'000);
  EXPECT_EQ(shown, "\rImporting 1%");
  clock.advanceMicros(100'000);
  line.update(2'000, 100'000);
  EXPECT_EQ(shown, "\rImporting 1%") << "not redrawn within a fifth of a second";
  clock.advanceMicros(100'000);
  line.update(3'000, 100'000);
  line.update(100'000, 100'000);
  line.finish();
  EXPECT_EQ(shown, "\rImporting 1%\rImporting 3%\rImporting 100%\n");
}

TEST(ProgressLine, QuickWorkShowsNothing) {
  pc::ManualTimeSource clock({70000, 0});
  std::string shown;
  ProgressLine line(
      clock, [&](std::string_view s) { shown += s; }, "Importing");
  line.update(5, 5);
  line.finish();
  EXPECT_EQ(shown, "");
}

}  // namespace
}  // namespace wb::importer
