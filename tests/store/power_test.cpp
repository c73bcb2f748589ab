// FLIGHTS is changed at random over a file system whose power is cut at a random write or flush
// (runtime/store/power_cut_files.h): what was not yet permanent is lost, kept or torn. The folder
// is then laid as a disk would hold it, and opened the normal way (journal replay, keys rebuilt
// when the store asks for it). Every change that returned before the cut must be there exactly
// once, nothing else changed but the change under way, the deleted chain sound, both keys in
// agreement with the records, and the file opened without any complaint of damage. A reader
// that opens the folder first, before the journal is replayed, must see the same records.
//
// WB_LONG_POWER=1 cuts 10,000 times instead of the quick default.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "runtime/store/data_header.h"
#include "runtime/store/little_endian.h"
#include "runtime/store/power_cut_files.h"
#include "runtime/store/temp_folder.h"
#include "store/flights.h"
#include "store/flights_model.h"

namespace wb::decl {
namespace {

using namespace testing;

// The deleted chain visits every deleted record once, and nothing else.
void expectChainSound(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  store::HeaderInfo info;
  ASSERT_EQ(store::readHeader(bytes, FLIGHTS_DECL, info), store::HeaderCheck::Ok);
  auto slot = [&](uint32_t n) {
    return bytes.data() + info.headerLength + uint64_t(n - 1) * info.slotLength;
  };
  std::set<uint32_t> deleted, chained;
  for (uint32_t n = 1; n <= info.counters.slots; ++n)
    if (store::slotDeleted(slot(n))) deleted.insert(n);
  for (uint32_t at = info.counters.deletedHead; at != 0;
       at = store::get32(slot(at) + store::kSlotNextDeleted)) {
    ASSERT_TRUE(deleted.count(at) && chained.insert(at).second) << "chain reaches " << at;
  }
  EXPECT_EQ(chained, deleted);
  EXPECT_EQ(info.counters.live, info.counters.slots - deleted.size());
}

// The live records as a reader that cannot write (the report writer) sees them.
std::map<uint32_t, Record> recordsAReaderSees(const std::string& folder) {
  FlightsRecord rec{};
  store::DataFile reader(FLIGHTS_DECL, &rec);
  reader.setFolder(folder);
  const store::Status s = reader.openReadOnly();
  EXPECT_TRUE(s.ok() || s.code() == store::kKeyFileMustBeRebuilt) << s.text();
  std::map<uint32_t, Record> live = liveRecords(reader, rec);
  EXPECT_EQ(reader.records(), live.size());
  return live;
}

TEST(PowerTest, ACutLosesNoChangeThatHadReturned) {
  const char* longRun = std::getenv("WB_LONG_POWER");
  const int cuts = longRun && std::string(longRun) == "1" ? 10000 : 300;
  store::testing::TempFolder folder(/*inMemory=*/true);
  FlightsRecord rec{};
  store::DataFile file(FLIGHTS_DECL, &rec);
  file.setFolder(folder.path());
  ASSERT_TRUE(file.create());
  store::testing::PowerCutFiles disk(folder.path(), 11);
  file.setFileSystem(disk);

  std::mt19937 random(2025);
  std::map<uint32_t, Record> model;
  uint32_t serial = 0;
  int rebuilds = 0, pendingKept = 0, cutsInChanges = 0;
  for (int round = 1; round <= cuts; ++round) {
    SCOPED_TRACE("cut " + std::to_string(round));
    // A round's opening, changes and closing take some 200 to 350 operations, and its changes
    // come round the journal; some cuts fall into the opening (a replay or a rebuild of the
    // keys), some after the closing.
    disk.cutAt(1 + random() % 360);
    std::optional<Change> pending;
    const store::Status opened = file.open();
    ASSERT_TRUE(opened.ok() || opened.code() == store::kKeyFileMustBeRebuilt) << opened.text();
    if (!opened) {
      ASSERT_TRUE(file.build());
    }
    std::vector<uint32_t> live;
    for (const auto& [number, bytes] : model) live.push_back(number);
    for (int i = 0; i < 100 && !disk.cut(); ++i) {
      // Adds outweigh deletes while the log is small, and the other way round once it holds
      // 150 records, so that it stays near that size however long the run.
      const int dice = static_cast<int>(random() % 100);
      const bool small = live.size() < 150;
      Change c{live.empty() || dice < (small ? 55 : 20) ? 'A'
               : dice < (small ? 80 : 60)               ? 'P'
                                                        : 'R',
               0,
               {}};
      const size_t pick = live.empty() ? 0 : random() % live.size();
      if (c.op != 'A') {
        c.number = live[pick];
        ASSERT_TRUE(file.get(c.number));
      }
      if (c.op != 'R') rec = c.record = randomFlight(random, ++serial);
      const store::Status s = c.op == 'A' ? file.add() : c.op == 'P' ? file.put() : file.remove();
      ASSERT_TRUE(s) << s.text();
      if (c.op == 'A') c.number = file.recordNumber();
      if (disk.cut()) {
        pending = c;  // under way when the power went
        ++cutsInChanges;
        break;
      }
      applyChange(model, c);
      if (c.op == 'A') live.push_back(c.number);
      if (c.op == 'R') live.erase(live.begin() + static_cast<long>(pick));
    }
    ASSERT_TRUE(file.close());
    disk.restore();
    // A reader may come first, before any writer has replayed the journal.
    const std::map<uint32_t, Record> read = recordsAReaderSees(folder.path());

    const store::Status reopened = file.open();
    ASSERT_TRUE(reopened.ok() || reopened.code() == store::kKeyFileMustBeRebuilt)
        << reopened.text();
    if (!reopened) {
      ++rebuilds;
      ASSERT_TRUE(file.build());
    }
    const std::map<uint32_t, Record> found = liveRecords(file, rec);
    if (found != model) {
      ASSERT_TRUE(pending.has_value()) << "records differ with no change under way";
      std::map<uint32_t, Record> withPending = model;
      applyChange(withPending, *pending);
      ASSERT_EQ(found, withPending) << "a change other than the one under way was lost or made";
      ++pendingKept;
    }
    ASSERT_EQ(read, found) << "a reader saw other records than the replay made";
    model = found;
    ASSERT_EQ(file.records(), model.size());
    expectKeysConsistent(file, model, random);
    ASSERT_TRUE(file.close());
    expectChainSound(file.path());
    if (::testing::Test::HasFatalFailure()) return;
  }
  RecordProperty("rebuilds", rebuilds);
  RecordProperty("pendingKept", pendingKept);
  RecordProperty("cutsInChanges", cutsInChanges);
  std::printf("%d cuts: %d during a change (%d of those kept), %d key rebuilds\n", cuts,
              cutsInChanges, pendingKept, rebuilds);
}

}  // namespace
}  // namespace wb::decl
