// An update form whose write fails: the form stays open with what was typed and says so, the
// list is told of no change, and once the disk has room the same form writes.
#include <gtest/gtest.h>

#include <vector>

#include "reference_fixture.h"
#include "runtime/store/full_disk.h"

namespace wb::reference {
namespace {

using testing::ReferenceTest;
using wb::testing::day;

class FailedWrite : public ReferenceTest {
 protected:
  ~FailedWrite() override {
    run_.reset();
    decl::CITIES.close();
    decl::CITIES.setFileSystem(store::systemFiles());
  }

  // The city table over two pairs, CITIES written through the disk that can fill up.
  headless::Scenario& openCitiesOnDisk() {
    auto& s = openWith({{.date = day(1), .company = "Delta"}}, {"Delta"},
                       {{"BOS", "LAX", "AA", 2611}, {"LAX", "BOS", "AA", 2611}}, [this] {
                         testing::wireReferenceTables();
                         decl::CITIES.close();
                         decl::CITIES.setFileSystem(disk_);
                         decl::CITIES.open();
                       });
    openCities();
    return s;
  }
  bool formOpen() const { return find("City Pair").row != 0; }

  store::testing::FullDisk disk_;
};

// Text typed (if any), then a key.
struct Step {
  const char* typed;
  const char* key;
};

struct Case {
  const char* name;
  std::vector<Step> toWrite;  // from the table to the write
  const char* message;
  const char* retry;  // the key that writes again
  size_t pairsAfter;
  int32_t firstMilesAfter;
};

class FailedWriteOf : public FailedWrite, public ::testing::WithParamInterface<Case> {};

TEST_P(FailedWriteOf, KeepsTheFormOpenWithTheTypedValuesThatItWritesOnceItCan) {
  const Case& c = GetParam();
  auto& s = openCitiesOnDisk();
  disk_.full = true;
  for (const Step& step : c.toWrite) {
    s.type(step.typed);
    s.key(step.key);
  }
  ASSERT_NE(find("Enter to continue").row, 0) << s.dump();  // the stop box names the error
  s.key("Enter");
  ASSERT_TRUE(formOpen()) << s.dump();
  EXPECT_NE(find(c.message).row, 0) << s.dump();
  auto all = pairs();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(static_cast<int32_t>(all[0].MILEAGE), 2611);

  disk_.full = false;
  s.key(c.retry);
  ASSERT_FALSE(formOpen()) << s.dump();
  all = pairs();
  ASSERT_EQ(all.size(), c.pairsAfter);
  EXPECT_EQ(static_cast<int32_t>(all[0].MILEAGE), c.firstMilesAfter);
}

const Case kCases[] = {
    {"Add",
     {{"", "Ins"}, {"ord", "Enter"}, {"sfo", "Enter"}, {"1846", "Enter"}, {"ua", "Enter"}},
     "Record was not saved",
     "Ctrl-Enter",
     4,
     2611},
    {"Change",
     {{"", "Enter"}, {"", "Enter"}, {"", "Enter"}, {"2600", "Ctrl-Enter"}},
     "Record was not saved",
     "Ctrl-Enter",
     2,
     2600},
    {"Delete", {{"", "Del"}, {"", "Enter"}}, "Record was not deleted", "Enter", 1, 2611},
};

INSTANTIATE_TEST_SUITE_P(Actions, FailedWriteOf, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace wb::reference
