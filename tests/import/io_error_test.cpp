// An import runs over a disk on which one call fails (runtime/store/power_cut_files.h): the 1st,
// the 2nd, ... call of the import in turn, each with EIO, ENOSPC and EROFS; a failed flush may
// have dropped what it was to make durable. Then the folder is laid as the disk holds it and
// settled as Wingbook's start-up settles it, once over the failing disk and then over a healthy
// one: the log holds none of the file's rows or all of them, with the airline list to match; an
// import that is not whole said so; nothing of the staging is left.
//
// Both into a log and into a new folder. WB_LONG_POWER=1 repeats every failure point over more
// disks (each losing what it may at random) instead of the quick default of one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "import/flight_import.h"
#include "import/log_folder.h"
#include "runtime/store/power_cut_files.h"
#include "runtime/store/staged_files.h"
#include "store/staged_names.h"

namespace wb::importer {
namespace {

using testing::airlinesOf;
using testing::flight;
using testing::flightsOf;
using testing::LogFolder;
using testing::Records;

constexpr int kErrors[] = {EIO, ENOSPC, EROFS};
// More calls than a settle makes.
constexpr uint64_t kSettleCalls = 16;

// Two new companies, one the list holds in other capitals.
constexpr std::string_view kCsv =
    "date,program,type,company,from,to,miles,bonus,posted\r\n"
    "03/01/2024,DL,A,delta,ATL,LAX,1947,500,N\r\n"
    "03/02/2024,KL,A,KLM,LAX,AMS,5560,0,N\r\n"
    "03/09/2024,,C,Hertz,,,0,250,Y\r\n";

ImportReport importOver(const std::string& folder, store::FileSystem& disk) {
  pc::ManualTimeSource clock({70000, 0});
  ProgressLine progress(
      clock, [](std::string_view) {}, "Importing");
  return importFlights(kCsv, folder, progress, Duplicates::kRefuse, {}, nullptr, disk);
}

// The names of the files that differ between two folders' files.
std::string changedFiles(const std::map<std::string, std::string>& a,
                         const std::map<std::string, std::string>& b) {
  std::string names;
  for (const auto& [name, bytes] : a)
    if (!b.contains(name) || b.at(name) != bytes) names += " " + name;
  for (const auto& [name, bytes] : b)
    if (!a.contains(name)) names += " " + name;
  return names;
}

// The bytes of each file of a folder, by name.
std::map<std::string, std::string> filesIn(const std::string& folder) {
  std::map<std::string, std::string> files;
  if (!std::filesystem::exists(folder)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files[entry.path().filename().string()] =
        entry.is_regular_file() ? testing::readFile(entry.path().string()) : "(folder)";
  return files;
}

TEST(ImportIoError, AFailedCallLeavesNoneOrAllOfTheRowsAndIsTold) {
  const char* longRun = std::getenv("WB_LONG_POWER");
  const int disks = longRun && std::string(longRun) == "1" ? 12 : 1;

  LogFolder log;
  for (int i = 0; i < 6; ++i)
    log.add(flight(pc::dateOf(1, 2 + i, 2024), "DL", "A", "Delta", "ATL", "JFK", 760, 0, "Y"));
  log.removeFlight(2);
  log.addAirline("Delta");
  log.addAirline("United");
  log.close();
  store::testing::TempFolder empty;
  // Into a log (whose files are copied to be changed) and into a folder that is still to be made
  // (whose files are new).
  const struct {
    const char* what;
    std::string from, subfolder;
  } cases[] = {{"a log", log.path(), ""}, {"a new folder", empty.path(), "LOG"}};
  const std::vector<std::string> switchedNames = decl::stagedFileNames();

  int points = 0, none = 0, all = 0, wholeButFailed = 0, failedSettles = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto copy = [&](const std::string& to) {
      std::filesystem::copy(c.from, to);
      return c.subfolder.empty() ? to : to + "/" + c.subfolder;
    };
    const std::map<std::string, std::string> before = filesIn(c.from);
    const Records noFlights = flightsOf(c.from), noAirlines = airlinesOf(c.from);
    // What all looks like, and how many calls an import makes.
    store::testing::TempFolder whole(/*inMemory=*/true);
    const std::string wholeLog = copy(whole.path());
    store::testing::PowerCutFiles counting(whole.path(), 1);
    counting.failAt(UINT64_MAX, EIO);
    const ImportReport counted = importOver(wholeLog, counting);
    ASSERT_TRUE(counted.ok());
    const uint64_t calls = counting.calls();
    const Records allFlights = flightsOf(wholeLog), allAirlines = airlinesOf(wholeLog);
    ASSERT_EQ(allFlights.size(), noFlights.size() + 3);
    ASSERT_EQ(allAirlines.size(), noAirlines.size() + counted.companiesAdded.size());

    for (uint64_t call = 1; call <= calls; ++call) {
      for (const int error : kErrors) {
        for (int d = 0; d < disks; ++d) {
          ++points;
          SCOPED_TRACE("call " + std::to_string(call) + " fails with " + std::strerror(error) +
                       ", disk " + std::to_string(d));
          store::testing::TempFolder folder(/*inMemory=*/true);
          const std::string target = copy(folder.path());
          ImportReport report;
          {
            store::testing::PowerCutFiles disk(folder.path(), static_cast<uint32_t>(points));
            disk.failAt(call, error);
            report = importOver(target, disk);
            ASSERT_GE(disk.calls(), call) << "the import makes fewer calls than it did";
            disk.restore();
          }
          if (!report.ok()) {
            EXPECT_FALSE(report.status.ok()) << "failed, but not for the folder";
            EXPECT_FALSE(report.file.empty()) << "failed without naming a file";
          }

          // The start after it may meet the failing disk too: its settle fails at one of its
          // calls (which one turns with the points), and the start after that is healthy. A
          // folder the import did not make has nothing to settle.
          if (std::filesystem::exists(target)) {
            {
              store::testing::PowerCutFiles disk(folder.path(), static_cast<uint32_t>(points));
              disk.failAt(1 + static_cast<uint64_t>(points) % kSettleCalls, error);
              failedSettles += !store::settleStaged(target, switchedNames, disk).status.ok();
              disk.restore();
            }
            const store::Settled settled = store::settleStaged(target, switchedNames);
            ASSERT_TRUE(settled.status) << settled.status.text();
            EXPECT_EQ(store::settledNotice(settled), "");
          }
          // Read as the next start reads them (which finishes a journal's replay that the
          // failure cut short), the files are the log's own, as they were or with the rows.
          const Records flights = flightsOf(target), airlines = airlinesOf(target);
          const std::map<std::string, std::string> after = filesIn(target);
          for (const auto& [name, bytes] : after) {
            EXPECT_TRUE(before.contains(name) ||
                        std::find(switchedNames.begin(), switchedNames.end(), name) !=
                            switchedNames.end())
                << name << " is left of the staging";
          }
          if (flights == noFlights) {
            ASSERT_EQ(changedFiles(after, before), "") << "none of the rows, but files changed";
            ASSERT_EQ(airlines, noAirlines) << "the rows are gone but their companies stayed";
            ASSERT_FALSE(report.ok()) << "reported whole, but none of the rows is there";
            ASSERT_FALSE(report.switched)
                << "reported as in the log, but none of the rows is there";
            ++none;
          } else {
            ASSERT_EQ(flights, allFlights) << "some of the rows, not none or all";
            ASSERT_EQ(airlines, allAirlines) << "the rows are in but not their companies";
            ASSERT_TRUE(report.ok() || report.switched)
                << "the rows are in, but the import was reported as failed before its switch";
            ++all;
            wholeButFailed += !report.ok();
          }
          if (::testing::Test::HasFailure()) return;
        }
      }
    }
  }
  EXPECT_GT(none, 0);
  EXPECT_GT(all, 0);
  EXPECT_GT(failedSettles, 0);
  std::printf(
      "%d failure points over two imports: %d left none, %d all (%d of those reported as "
      "failed); %d settles after them failed\n",
      points, none, all, wholeButFailed, failedSettles);
}

}  // namespace
}  // namespace wb::importer
