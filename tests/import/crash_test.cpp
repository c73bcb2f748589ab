// An import is killed at random moments: by the parent while it works, or by itself at one of
// its steps (progress reports while reading and writing, the steps of the switch). After every
// kill the folder is settled, as Wingbook's start-up settles it, and checked: the log holds
// either none of the file's rows or all of them, and the airline list is as it was or has every
// company the rows added, to match; both keep their keys in step.
//
// WB_LONG_CRASH=1 runs 100 kills instead of the quick default.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "import/flight_csv.h"
#include "import/flight_import.h"
#include "import/log_folder.h"
#include "runtime/store/staged_files.h"
#include "store/staged_names.h"

namespace wb::importer {
namespace {

using testing::airlinesOf;
using testing::flight;
using testing::flightsOf;
using testing::LogFolder;
using testing::Records;

constexpr int kRows = 20000;

std::string bigCsv() {
  static const char* const kCompanies[] = {"Delta", "KLM", "united", "Hertz", "Air France"};
  std::string csv = "date,program,type,company,from,to,miles,bonus,posted\r\n";
  for (int i = 0; i < kRows; ++i) {
    csv += std::to_string(1 + i % 12) + "/" + std::to_string(1 + i % 28) + "/" +
           std::to_string(1990 + i % 30) + ",AA,A," + kCompanies[i % 5] + ",BOS,ORD," +
           std::to_string(i) + ",0,N\r\n";
  }
  return csv;
}

ImportReport importInto(const std::string& csv, const std::string& folder,
                        const std::function<void()>& probe) {
  pc::ManualTimeSource clock({70000, 0});
  ProgressLine progress(
      clock, [](std::string_view) {}, "Importing");
  return importFlights(csv, folder, progress, Duplicates::kRefuse, probe);
}

void copyFolder(const std::string& from, const std::string& to) {
  std::filesystem::create_directories(to);
  for (const auto& entry : std::filesystem::directory_iterator(from)) {
    if (!entry.is_regular_file()) continue;
    std::filesystem::copy_file(entry.path(), to / entry.path().filename(),
                               std::filesystem::copy_options::overwrite_existing);
  }
}

TEST(ImportCrash, AKilledImportLeavesNoneOrAllOfItsRows) {
  const bool longRun =
      std::getenv("WB_LONG_CRASH") && std::string(std::getenv("WB_LONG_CRASH")) == "1";
  const int kills = longRun ? 100 : 16;

  LogFolder base;
  for (int i = 0; i < 300; ++i) {
    base.add(flight(pc::dateOf(1, 1 + i % 28, 2020), "DL", "A", i % 2 ? "Delta" : "United", "ATL",
                    "JFK", 760 + i, 0, "Y"));
  }
  for (uint32_t gone : {7u, 70u, 170u}) base.removeFlight(gone);
  base.addAirline("Delta");
  base.addAirline("United");
  base.close();
  const std::string csv = bigCsv();

  // What none and all look like, and how many steps an import takes.
  const std::string whole = base.file("whole");
  copyFolder(base.path(), whole);
  long steps = 0;
  ASSERT_TRUE(importInto(csv, whole, [&] { ++steps; }).ok());
  const Records noFlights = flightsOf(base.path()), noAirlines = airlinesOf(base.path());
  const Records allFlights = flightsOf(whole), allAirlines = airlinesOf(whole);
  ASSERT_EQ(allFlights.size(), noFlights.size() + kRows);
  ASSERT_EQ(allAirlines.size(), noAirlines.size() + 3);
  RecordProperty("steps", static_cast<int>(steps));

  std::mt19937 random(2024);
  int none = 0, all = 0;
  for (int round = 1; round <= kills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string folder = base.file("round" + std::to_string(round));
    copyFolder(base.path(), folder);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Half the rounds stop themselves at a step; the others are killed by the parent when the
    // child reports a step, and go on a little while the signal is on its way.
    const bool selfKill = round % 2 == 1;
    const long killAt = 1 + static_cast<long>(random() % static_cast<unsigned long>(steps));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      long step = 0;
      const ImportReport r = importInto(csv, folder, [&] {
        const char tick = 's';
        if (write(fds[1], &tick, 1) != 1) _exit(4);
        if (selfKill && ++step == killAt) raise(SIGKILL);
      });
      _exit(r.ok() ? 0 : 3);
    }
    close(fds[1]);
    char tick;
    long seen = 0;
    while (read(fds[0], &tick, 1) == 1) {
      if (!selfKill && ++seen == killAt) kill(child, SIGKILL);
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "child ended with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

    ASSERT_TRUE(store::settleStaged(folder, decl::stagedFileNames()).status);
    EXPECT_FALSE(std::filesystem::exists(folder + "/STAGED"));
    const Records flights = flightsOf(folder), airlines = airlinesOf(folder);
    if (flights == noFlights) {
      ASSERT_EQ(airlines, noAirlines) << "the rows are gone but their companies stayed";
      ++none;
    } else {
      ASSERT_EQ(flights, allFlights) << "some of the rows, not none or all";
      ASSERT_EQ(airlines, allAirlines) << "the rows are in but not their companies";
      ++all;
    }
    std::filesystem::remove_all(folder);
  }
  RecordProperty("none", none);
  RecordProperty("all", all);
  EXPECT_GT(none, 0);
  EXPECT_GT(all, 0);
}

}  // namespace
}  // namespace wb::importer
