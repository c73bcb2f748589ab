// A key file built in one pass from the records answers every key operation exactly as the one
// the same records made by being added, changed and deleted one at a time.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "runtime/store/temp_folder.h"
#include "store/flights.h"
#include "store/flights_model.h"

namespace wb::decl {
namespace {

using namespace testing;

// What a key answers: its order, and the record at and the position of every entry.
struct KeyAnswers {
  std::vector<uint32_t> order, atPosition, positions;
  uint32_t count = 0;
  bool operator==(const KeyAnswers&) const = default;
};

KeyAnswers answers(store::DataFile& file, store::Key key) {
  KeyAnswers a;
  file.set(key);
  while (file.next()) a.order.push_back(file.recordNumber());
  a.count = file.count(key);
  for (uint32_t p = 1; p <= a.count; ++p) {
    EXPECT_TRUE(file.getAtPosition(key, p));
    a.atPosition.push_back(file.recordNumber());
  }
  for (uint32_t number : a.order) {
    EXPECT_TRUE(file.get(number));
    a.positions.push_back(file.position(key));
  }
  return a;
}

class BulkBuildTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(BulkBuildTest, AnswersAsTheTreeBuiltOneChangeAtATime) {
  // Records in memory when the system has such a folder: every change is flushed.
  store::testing::TempFolder folder(/*inMemory=*/true);
  FlightsRecord rec{};
  store::DataFile file(FLIGHTS_DECL, &rec);
  file.setFolder(folder.path());
  ASSERT_TRUE(file.create());
  ASSERT_TRUE(file.open());
  std::mt19937 random(GetParam());
  std::vector<uint32_t> live;
  // Few dates, so that most values are duplicates; then a tenth changed and a tenth deleted,
  // so that the one-at-a-time tree has split, shrunk and reused pages.
  for (uint32_t serial = 0; serial < GetParam(); ++serial) {
    rec = randomFlight(random, serial, 60);
    ASSERT_TRUE(file.add());
    live.push_back(file.recordNumber());
  }
  for (uint32_t i = 0; i < GetParam() / 10; ++i) {
    ASSERT_TRUE(file.get(live[random() % live.size()]));
    rec = randomFlight(random, GetParam() + i, 60);
    ASSERT_TRUE(file.put());
    const size_t gone = random() % live.size();
    ASSERT_TRUE(file.get(live[gone]));
    ASSERT_TRUE(file.remove());
    live.erase(live.begin() + static_cast<long>(gone));
  }
  const std::map<uint32_t, Record> records = liveRecords(file, rec);
  std::vector<KeyAnswers> oneAtATime;
  for (store::Key key : {FLI_FLIGHTLIST, FLI_COMPANIES}) {
    oneAtATime.push_back(answers(file, key));
    ASSERT_EQ(oneAtATime.back().order, expectedOrder(key, records));
    ASSERT_EQ(oneAtATime.back().atPosition, oneAtATime.back().order);
  }

  ASSERT_TRUE(file.build());
  ASSERT_TRUE(file.close());
  ASSERT_TRUE(file.open());
  EXPECT_EQ(answers(file, FLI_FLIGHTLIST), oneAtATime[0]);
  EXPECT_EQ(answers(file, FLI_COMPANIES), oneAtATime[1]);

  // The bulk-built tree takes further changes: adds into its full pages, deletes.
  for (uint32_t serial = 0; serial < GetParam() / 5; ++serial) {
    rec = randomFlight(random, 2 * GetParam() + serial, 60);
    ASSERT_TRUE(file.add());
    const size_t gone = random() % live.size();
    ASSERT_TRUE(file.get(live[gone]));
    ASSERT_TRUE(file.remove());
    live[gone] = live.back();
    live.pop_back();
  }
  expectKeysConsistent(file, liveRecords(file, rec), random);
}

// A few thousand records make trees of one level of inner pages; 40,000 make two in the
// company key, whose entries are the longest.
INSTANTIATE_TEST_SUITE_P(Sizes, BulkBuildTest, ::testing::Values(3000u, 40000u));

TEST(BulkBuildProgress, MovesFromZeroToTheTotal) {
  store::testing::TempFolder folder(/*inMemory=*/true);
  std::mt19937 random(7);
  std::vector<FlightsRecord> flights;
  for (uint32_t serial = 0; serial < 300000; ++serial)
    flights.push_back(randomFlight(random, serial));
  writeFlightsFile(folder.path(), flights);
  FlightsRecord rec{};
  store::DataFile file(FLIGHTS_DECL, &rec);
  file.setFolder(folder.path());
  std::vector<std::pair<uint64_t, uint64_t>> heard;
  file.setBuildProgress([&](uint64_t done, uint64_t total) { heard.emplace_back(done, total); });
  ASSERT_TRUE(file.build());
  ASSERT_GE(heard.size(), 4u);
  for (size_t i = 1; i < heard.size(); ++i) EXPECT_GE(heard[i].first, heard[i - 1].first);
  EXPECT_EQ(heard.back().first, heard.back().second);
  EXPECT_EQ(file.count(FLI_FLIGHTLIST),
            expectedOrder(FLI_FLIGHTLIST, liveRecords(file, rec)).size());
}

}  // namespace
}  // namespace wb::decl
