// An update form whose write fails: the form stays open with what was typed and says so, the
// list is told of no change, and once the disk has room the same form writes.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "reference_fixture.h"
#include "runtime/store/full_disk.h"

namespace wb::reference {
namespace {

using testing::ReferenceTest;
using wb::testing::day;

// Text typed (if any), then a key.
struct Step {
  const char* typed;
  const char* key;
};

// A form and the file it writes, each holding two records whose first has 2611 miles.
enum class Form { kCityPair, kFlight };

struct Case {
  const char* name;
  Form form;
  std::vector<Step> toWrite;  // from the list to the write
  const char* message;
  const char* retry;  // the key that writes again
  size_t recordsAfter;
  int32_t firstMilesAfter;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class FailedWrite : public ReferenceTest, public ::testing::WithParamInterface<Case> {
 protected:
  ~FailedWrite() override {
    run_.reset();
    for (store::DataFile* f : {&decl::CITIES, &decl::FLIGHTS}) {
      f->close();
      f->setFileSystem(store::systemFiles());
    }
  }

  // The form's list, its file written through the disk that can fill up.
  headless::Scenario& openOnDisk(Form form) {
    store::DataFile* file = form == Form::kCityPair ? &decl::CITIES : &decl::FLIGHTS;
    auto& s =
        openWith({{.date = day(1), .company = "Delta", .miles = 2611},
                  {.date = day(2), .company = "Delta", .miles = 2611}},
                 {"Delta"}, {{"BOS", "LAX", "AA", 2611}, {"LAX", "BOS", "AA", 2611}}, [this, file] {
                   testing::wireReferenceTables();
                   file->close();
                   file->setFileSystem(disk_);
                   file->open();
                 });
    if (form == Form::kCityPair) openCities();
    return s;
  }
  bool formOpen(Form form) const {
    return form == Form::kCityPair ? find("City Pair").row != 0 : EntryTest::formOpen();
  }
  // The records of the form's file and the miles of the first.
  std::pair<size_t, int32_t> records(Form form) {
    if (form == Form::kCityPair) {
      const auto all = pairs();
      return {all.size(), all.empty() ? 0 : static_cast<int32_t>(all[0].MILEAGE)};
    }
    const auto all = flights();
    return {all.size(), all.empty() ? 0 : static_cast<int32_t>(all[0].MILES)};
  }

  store::testing::FullDisk disk_;
};

TEST_P(FailedWrite, KeepsTheFormOpenWithTheTypedValuesThatItWritesOnceItCan) {
  const Case& c = GetParam();
  auto& s = openOnDisk(c.form);
  disk_.full = true;
  for (const Step& step : c.toWrite) {
    s.type(step.typed);
    s.key(step.key);
  }
  ASSERT_NE(find("Enter to continue").row, 0) << s.dump();  // the stop box names the error
  s.key("Enter");
  ASSERT_TRUE(formOpen(c.form)) << s.dump();
  EXPECT_NE(find(c.message).row, 0) << s.dump();
  EXPECT_EQ(records(c.form), std::make_pair(size_t{2}, int32_t{2611}));

  disk_.full = false;
  s.key(c.retry);
  ASSERT_FALSE(formOpen(c.form)) << s.dump();
  EXPECT_EQ(records(c.form), std::make_pair(c.recordsAfter, c.firstMilesAfter));
}

const Case kCases[] = {
    {"CityPairAdd",
     Form::kCityPair,
     {{"", "Ins"}, {"ord", "Enter"}, {"sfo", "Enter"}, {"1846", "Enter"}, {"ua", "Enter"}},
     "Record was not saved",
     "Ctrl-Enter",
     4,
     2611},
    {"CityPairChange",
     Form::kCityPair,
     {{"", "Enter"}, {"", "Enter"}, {"", "Enter"}, {"2600", "Ctrl-Enter"}},
     "Record was not saved",
     "Ctrl-Enter",
     2,
     2600},
    {"CityPairDelete",
     Form::kCityPair,
     {{"", "Del"}, {"", "Enter"}},
     "Record was not deleted",
     "Enter",
     1,
     2611},
    {"FlightAdd",
     Form::kFlight,
     {{"", "Ins"}, {"03/04/92", "Enter"}, {"aa", "Enter"}, {"Delta", "Ctrl-Enter"}},
     "Record was not saved",
     "Ctrl-Enter",
     3,
     2611},
    {"FlightChange",
     Form::kFlight,
     {{"", "Enter"},
      {"", "Enter"},
      {"", "Enter"},
      {"", "Enter"},
      {"", "Enter"},
      {"", "Enter"},
      {"2600", "Ctrl-Enter"}},
     "Record was not saved",
     "Ctrl-Enter",
     2,
     2600},
    {"FlightDelete",
     Form::kFlight,
     {{"", "Del"}, {"", "Enter"}},
     "Record was not deleted",
     "Enter",
     1,
     2611},
};

INSTANTIATE_TEST_SUITE_P(Forms, FailedWrite, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace wb::reference
