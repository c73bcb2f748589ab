// A rebuild of the keys returns before the new key file is written: its writing, its flush, its
// rename over the key file's name and the folder's flush come after, on a thread of their own
// (the disk double runs them at once, in order with its other calls, unless told otherwise).
// These tests fail each of the last three and cut the power at each: the rebuilt keys serve at
// once, a change waits for that work and answers its failure, and the next start takes the keys
// or rebuilds them, never losing a change.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <random>
#include <thread>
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

// The double, which can run the background work on a thread of its own, once the test opens a
// gate: until then the work has not begun.
class GatedFiles : public store::testing::PowerCutFiles {
 public:
  using PowerCutFiles::PowerCutFiles;
  bool onThread = false;
  void openGate() {
    if (!gateOpen_) gate_.set_value();
    gateOpen_ = true;
  }
  std::thread startInBackground(std::function<void()> work) override {
    if (!onThread) return PowerCutFiles::startInBackground(std::move(work));
    return std::thread([work = std::move(work), opened = opened_] {
      opened.wait();
      work();
    });
  }

 private:
  std::promise<void> gate_;
  std::shared_future<void> opened_ = gate_.get_future().share();
  bool gateOpen_ = false;
};

// A log of a few records whose key file is gone, and the double over it once it is written.
struct LogWithoutKeys {
  store::testing::TempFolder folder{/*inMemory=*/true};
  std::optional<GatedFiles> disk;  // outlives the file that uses it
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

  ~LogWithoutKeys() {
    if (disk) disk->openGate();  // so that closing the file never waits for a gate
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

TEST(KeyRebuildFlushTest, TheKeysServeFromMemoryUntilWrittenAndAChangeWaitsForTheFile) {
  LogWithoutKeys log;
  log.disk->onThread = true;
  log.openAndRebuild();
  // Nothing of the new key file is on the disk yet; the keys answer all the same.
  EXPECT_FALSE(std::filesystem::exists(log.folder.file("FLIGHTS.KEY")));
  EXPECT_FALSE(std::filesystem::exists(log.folder.file("FLIGHTS.KEY.new")));
  std::mt19937 check(3);
  expectKeysConsistent(log.file, log.model, check);
  log.disk->openGate();
  log.add();  // waits for the file to be written, durable and named, then changes it
  EXPECT_TRUE(std::filesystem::exists(log.folder.file("FLIGHTS.KEY")));
  EXPECT_FALSE(std::filesystem::exists(log.folder.file("FLIGHTS.KEY.new")));
  expectKeysConsistent(log.file, log.model, check);
  log.expectNextStartSound(/*keysTaken=*/true);
}

}  // namespace
}  // namespace wb::decl
