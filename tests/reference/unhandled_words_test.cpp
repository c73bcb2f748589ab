// A word that nothing handles chirps on every screen that takes words: one no list holds
// (Ctrl-K), and one whose procedure is not in its slot (here the calculator, the calendar and
// the reports, which these tests leave out).
#include <gtest/gtest.h>

#include "reference_fixture.h"

namespace wb::reference {
namespace {

using testing::ReferenceTest;
using wb::testing::day;

class UnhandledWords : public ReferenceTest {
 protected:
  // Whether the key (or a click, with a row and column) chirped; the screen stays as it was.
  bool chirps(const char* key, int row = 0, int col = 0) {
    auto& s = run();
    s.advanceTicks(4);  // one bell a tick at most
    const auto before = s.bells();
    if (row != 0) {
      s.click(row, col);
    } else {
      s.key(key);
    }
    return s.bells() > before;
  }
  headless::Scenario& run() { return *run_; }
};

TEST_F(UnhandledWords, ChirpOnTheLogTheEntryFormAndAList) {
  auto& s = open({{.date = day(1), .company = "Delta"}}, {"Delta"}, {{"BOS", "LAX", "AA", 2611}});
  const char* keys[] = {"Ctrl-K", "F9", "Ctrl-C", "F8"};
  for (const char* key : keys) EXPECT_TRUE(chirps(key)) << "log " << key;
  EXPECT_TRUE(chirps("Reports", 1, 42)) << s.dump();
  EXPECT_EQ(companyOn(1), "Delta");

  s.key("Enter");  // the entry form, changing the entry
  ASSERT_TRUE(formOpen()) << s.dump();
  for (const char* key : keys) EXPECT_TRUE(chirps(key)) << "form " << key;
  EXPECT_TRUE(formOpen());
  s.key("Esc");
  s.key("Esc");
  ASSERT_FALSE(formOpen()) << s.dump();

  openCities();
  ASSERT_NE(find("Jump to -").row, 0) << s.dump();
  for (const char* key : keys) EXPECT_TRUE(chirps(key)) << "city pairs " << key;
  EXPECT_NE(find("Jump to -").row, 0) << s.dump();
}

}  // namespace
}  // namespace wb::reference
