// A rebuild of the keys returns before the new key file is durable: its flush, its rename over
// the key file's name and the folder's flush come after (on a thread of their own; in order with
// every other call over the disk doubles). These tests fail each of those three and cut the
// power at each: the rebuilt keys serve at once, a change waits for those flushes and answers
// their failure, and the next start takes the keys or rebuilds them, never losing a change.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <vector>

#include "runtime/store/power_cut_files.h"
#include "runtime/store/temp_folder.h"
#include "store/flights.h"
#include "store/flights_model.h"

namespace wb::decl {
namespace {

using namespace testing;

// The build's last operations: the new file's flush, its rename, the folder's flush.
constexpr uint64_t kBackgroundOperations = 3;

// A log of a few records whose key file is gone, and the double over it once it is written.
struct LogWithoutKeys {
  store::testing::TempFolder folder{/*inMemory=*/true};
  std::optional<store::testing::PowerCutFiles> disk;  // outlives the file that uses it
  FlightsRecord rec{};
  store::DataFile file{FLIGHTS_DECL, &rec};
  std::map<uint32_t, Record> model;
  std::mt19937 random{7};
  uint32_t serial = 0;

  LogWithoutKeys() {
    file.setFolder(folder.path());
    file.setKeyRebuild([this] { return file.build(); });
    EXPECT_TRUE(file.create());
    EXPECT_TRUE(file.open());
    for (int i = 0; i < 40; ++i) {
      rec = randomFlight(random, ++serial);
      EXPECT_TRUE(file.add());
    }
    EXPECT_TRUE(file.close());
    model = liveRecords(file, rec);
    file.close();
    std::filesystem::remove(folder.file("FLIGHTS.KEY"));
    disk.emplace(folder.path(), 3);
    file.setFileSystem(*disk);
  }

  // Opens the log over the double and rebuilds its keys.
  void openAndRebuild() {
    ASSERT_EQ(file.open().code(), store::kKeyFileMustBeRebuilt);
    ASSERT_TRUE(file.build()) << file.errorText();
  }

  void add() {
    rec = randomFlight(random, ++serial);
    ASSERT_TRUE(file.add()) << file.errorText();
    Change c{'A', file.recordNumber(), rec};
    applyChange(model, c);
  }

  // The folder as the disk holds it, opened anew: the keys taken or rebuilt, the records those
  // of the model.
  void expectNextStartSound(bool keysTaken) {
    ASSERT_TRUE(file.close());
    disk->restore();
    file.setFileSystem(store::systemFiles());
    const store::Status reopened = file.open();
    if (keysTaken) {
      ASSERT_TRUE(reopened) << reopened.text();
    } else {
      ASSERT_TRUE(reopened.ok() || reopened.code() == store::kKeyFileMustBeRebuilt)
          << reopened.text();
    }
    if (!reopened) {
      ASSERT_TRUE(file.build());
    }
    EXPECT_EQ(liveRecords(file, rec), model);
    std::mt19937 check(1);
    expectKeysConsistent(file, model, check);
    EXPECT_TRUE(file.close());
  }
};

// How many operations and calls the opening and rebuild take over the double.
std::pair<uint64_t, uint64_t> rebuildCost() {
  LogWithoutKeys log;
  log.disk->failAt(~uint64_t(0), EIO);  // counts the calls, fails none
  log.openAndRebuild();
  return {log.disk->operations(), log.disk->calls()};
}

TEST(KeyRebuildFlushTest, AFailedFlushOfTheNewKeysIsAnsweredByTheFirstChange) {
  const uint64_t calls = rebuildCost().second;
  for (uint64_t back = 0; back < kBackgroundOperations; ++back) {
    for (int error : {EIO, ENOSPC, EROFS}) {
      SCOPED_TRACE("call " + std::to_string(calls - back) + " of the rebuild fails with " +
                   std::to_string(error));
      LogWithoutKeys log;
      log.disk->failAt(calls - back, error);
      log.openAndRebuild();
      // The keys serve from the page cache as they are.
      std::mt19937 check(2);
      expectKeysConsistent(log.file, log.model, check);
      // The first change answers the failure and changes nothing.
      log.rec = randomFlight(log.random, ++log.serial);
      const store::Status failed = log.file.add();
      ASSERT_FALSE(failed.ok());
      EXPECT_NE(failed.code(), store::kKeyFileMustBeRebuilt) << failed.text();
      EXPECT_EQ(std::filesystem::path(log.file.errorPath()).filename(), "FLIGHTS.KEY");
      EXPECT_EQ(liveRecords(log.file, log.rec), log.model);
      // The next rebuilds the keys and goes through.
      log.add();
      expectKeysConsistent(log.file, log.model, check);
      log.expectNextStartSound(/*keysTaken=*/false);
    }
  }
}

TEST(KeyRebuildFlushTest, ACutDuringTheFlushesLeavesKeysTheNextStartTakesOrRebuilds) {
  const uint64_t operations = rebuildCost().first;
  // Each of the three, then none: once they are done the next start takes the keys as they are.
  for (uint64_t at = operations - kBackgroundOperations + 1; at <= operations + 1; ++at) {
    SCOPED_TRACE("power cut at operation " + std::to_string(at));
    LogWithoutKeys log;
    log.disk->cutAt(at);
    log.openAndRebuild();
    std::mt19937 check(2);
    expectKeysConsistent(log.file, log.model, check);
    log.expectNextStartSound(/*keysTaken=*/at > operations);
  }
}

}  // namespace
}  // namespace wb::decl
