// FLIGHTS is changed at random over a disk on which one call fails (runtime/store/
// power_cut_files.h): the 1st, the 2nd, ... call of a run in turn, with EIO, ENOSPC or EROFS; a
// failed flush may have dropped what it was to make durable. After the failure a few more
// changes are made over the now healthy disk; then the folder is laid as the disk holds it and
// opened the normal way. Every change that returned success must be there exactly once, the
// change that returned the error wholly there or wholly absent, nothing else changed, both keys
// in agreement with the records.
//
// WB_LONG_POWER=1 tries 3,000 failure points instead of the quick default of 450.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "runtime/store/power_cut_files.h"
#include "runtime/store/temp_folder.h"
#include "store/flights.h"
#include "store/flights_model.h"

namespace wb::decl {
namespace {

using namespace testing;

constexpr int kErrors[] = {EIO, ENOSPC, EROFS};
constexpr int kChanges = 12;
// More calls than a run makes (the test says so below).
constexpr uint64_t kCallsCovered = 150;

TEST(IoErrorTest, AFailedCallLosesNoChangeThatReturnedAndHalvesNone) {
  const char* longRun = std::getenv("WB_LONG_POWER");
  const int points = longRun && std::string(longRun) == "1" ? 3000 : 450;
  int failedChanges = 0, failedKept = 0, failedOpens = 0, failedCloses = 0;
  uint64_t callsInARun = 0;
  for (int point = 1; point <= points; ++point) {
    SCOPED_TRACE("call " + std::to_string(point) + " fails");
    store::testing::TempFolder folder(/*inMemory=*/true);
    std::optional<store::testing::PowerCutFiles> disk;  // outlives the file that uses it
    FlightsRecord rec{};
    store::DataFile file(FLIGHTS_DECL, &rec);
    file.setFolder(folder.path());
    file.setKeyRebuild([&] { return file.build(); });
    ASSERT_TRUE(file.create());
    std::mt19937 random(static_cast<uint32_t>(point));
    uint32_t serial = 0;
    // A log of a few records, written over the healthy disk.
    ASSERT_TRUE(file.open());
    for (int i = 0; i < 5; ++i) {
      rec = randomFlight(random, ++serial);
      ASSERT_TRUE(file.add());
    }
    ASSERT_TRUE(file.close());
    std::map<uint32_t, Record> model = liveRecords(file, rec);
    file.close();

    disk.emplace(folder.path(), static_cast<uint32_t>(point));
    file.setFileSystem(*disk);
    const int error = kErrors[point % 3];
    disk->failAt(static_cast<uint64_t>(point) / 3 % kCallsCovered + 1, error);
    // The calls of a run are counted from the open: each call fails with each error, in as many
    // workloads as the points allow.
    store::Status opened = file.open();
    if (!opened && opened.code() != store::kKeyFileMustBeRebuilt) {
      ++failedOpens;
      EXPECT_NE(opened.code(), store::kOk);
      opened = file.open();
    }
    if (opened.code() == store::kKeyFileMustBeRebuilt) {
      ASSERT_TRUE(file.build());
    } else {
      ASSERT_TRUE(opened) << opened.text();
    }
    std::optional<Change> failed;
    std::map<uint32_t, Record> atFailure;  // the records when the change failed
    std::vector<Change> later;             // the changes made after it
    for (int i = 0; i < kChanges; ++i) {
      std::vector<uint32_t> live;
      // The record of the failed change is left alone: whether it changed is the question.
      for (const auto& [number, bytes] : model)
        if (!failed || failed->op == 'A' || failed->number != number) live.push_back(number);
      const int dice = static_cast<int>(random() % 100);
      Change c{live.empty() || dice < 50 ? 'A' : dice < 80 ? 'P' : 'R', 0, {}};
      if (c.op != 'A') {
        c.number = live[random() % live.size()];
        ASSERT_TRUE(file.get(c.number)) << file.errorText();
      }
      if (c.op != 'R') rec = c.record = randomFlight(random, ++serial);
      const store::Status s = c.op == 'A' ? file.add() : c.op == 'P' ? file.put() : file.remove();
      if (!s) {
        ASSERT_FALSE(failed) << "a second change failed over a healthy disk: " << s.text();
        ASSERT_TRUE(s.code() == store::kFileSystemError || s.code() == store::kDiskFull ||
                    s.code() == store::kAccessDenied)
            << s.text();
        failed = c;
        atFailure = model;
        ++failedChanges;
        continue;
      }
      if (c.op == 'A') c.number = file.recordNumber();
      applyChange(model, c);
      if (failed) later.push_back(c);
    }
    const store::Status closed = file.close();
    if (!closed) ++failedCloses;
    callsInARun = std::max(callsInARun, disk->calls());
    disk->restore();

    file.setFileSystem(store::systemFiles());
    const store::Status reopened = file.open();
    ASSERT_TRUE(reopened.ok() || reopened.code() == store::kKeyFileMustBeRebuilt)
        << reopened.text();
    if (!reopened) {
      ASSERT_TRUE(file.build());
    }
    const std::map<uint32_t, Record> found = liveRecords(file, rec);
    if (found != model) {
      ASSERT_TRUE(failed.has_value()) << "records differ with no change failed";
      // The failed change made after all, in its place among the others: an add under the
      // number it took, which only the records tell.
      std::vector<uint32_t> numbers = {failed->number};
      if (failed->op == 'A') {
        numbers.clear();
        for (const auto& [number, bytes] : found) numbers.push_back(number);
      }
      bool explained = false;
      for (const uint32_t number : numbers) {
        std::map<uint32_t, Record> expected = atFailure;
        Change made = *failed;
        made.number = number;
        applyChange(expected, made);
        for (const Change& c : later) applyChange(expected, c);
        if (expected == found) explained = true;
      }
      ASSERT_TRUE(explained) << "a change that returned success was lost, or the failed one "
                                "was made in part";
      ++failedKept;
    }
    std::mt19937 check(1);
    expectKeysConsistent(file, found, check);
    ASSERT_TRUE(file.close());
    if (::testing::Test::HasFatalFailure()) return;
  }
  EXPECT_LT(callsInARun, kCallsCovered) << "some calls of a run never failed";
  std::printf(
      "%d failure points over runs of up to %llu calls: %d changes failed (%d of those "
      "kept), %d opens and %d closes failed\n",
      points, static_cast<unsigned long long>(callsInARun), failedChanges, failedKept, failedOpens,
      failedCloses);
}

}  // namespace
}  // namespace wb::decl
