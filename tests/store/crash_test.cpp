// A child process changes FLIGHTS at random and is killed at random moments: by the parent
// while it works, or by itself between two steps of a change. After every kill the files are
// opened again (keys rebuilt when the store asks for it) and checked: every change that had
// returned is there, intact, nothing else changed but the one under way, and both keys hold
// exactly the records that belong in them.
//
// WB_LONG_CRASH=1 runs 250 kills instead of the quick default.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "runtime/store/data_header.h"
#include "runtime/store/temp_folder.h"
#include "store/flights.h"
#include "store/flights_model.h"

namespace wb::decl {
namespace {

using namespace testing;

// What the child tells the parent, one message per write (atomic on a pipe).
struct Message {
  char kind;  // 'B' before a change, 'D' when it has returned
  char op;    // 'A' add, 'P' put, 'R' remove
  uint32_t number;
  FlightsRecord record;
};

[[noreturn]] void runChild(const std::string& folder, int out, uint32_t seed, long killAtStep) {
  std::mt19937 random(seed);
  FlightsRecord rec{};
  store::DataFile file(FLIGHTS_DECL, &rec);
  file.setFolder(folder);
  if (!file.open()) _exit(3);
  long steps = 0;
  if (killAtStep > 0)
    file.setStepProbe([&] {
      if (++steps == killAtStep) raise(SIGKILL);
    });
  std::vector<uint32_t> live;
  for (const auto& [number, bytes] : liveRecords(file, rec)) live.push_back(number);
  auto send = [&](const Message& m) {
    if (write(out, &m, sizeof m) != static_cast<ssize_t>(sizeof m)) _exit(4);
  };
  for (uint32_t serial = seed * 10000u; serial < seed * 10000u + 5000u; ++serial) {
    const int dice = static_cast<int>(random() % 100);
    const char op = live.empty() || dice < (live.size() > 200 ? 30 : 55) ? 'A'
                    : dice < 80                                          ? 'P'
                                                                         : 'R';
    Message m{'B', op, 0, {}};
    size_t pick = live.empty() ? 0 : random() % live.size();
    if (op == 'A') {
      m.record = rec = randomFlight(random, serial);
    } else {
      m.number = live[pick];
      if (!file.get(m.number)) _exit(5);
      if (op == 'P') m.record = rec = randomFlight(random, serial);
    }
    send(m);
    const store::Status s = op == 'A' ? file.add() : op == 'P' ? file.put() : file.remove();
    if (!s) _exit(6);
    if (op == 'A') live.push_back(m.number = file.recordNumber());
    if (op == 'R') live.erase(live.begin() + static_cast<long>(pick));
    m.kind = 'D';
    send(m);
  }
  _exit(0);
}

TEST(CrashTest, KilledChangesLoseAtMostTheChangeUnderWay) {
  const bool longRun =
      std::getenv("WB_LONG_CRASH") && std::string(std::getenv("WB_LONG_CRASH")) == "1";
  const int kills = longRun ? 250 : 24;
  store::testing::TempFolder folder;
  FlightsRecord rec{};
  store::DataFile file(FLIGHTS_DECL, &rec);
  file.setFolder(folder.path());
  ASSERT_TRUE(file.create());

  std::mt19937 random(2024);
  std::map<uint32_t, Record> model;
  int rebuilds = 0, pendingApplied = 0;
  for (int round = 1; round <= kills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Half the rounds stop themselves at a random step of a change; the others are killed by
    // the parent after a random number of finished changes.
    const bool selfKill = round % 2 == 1;
    const long killAtStep = selfKill ? static_cast<long>(1 + random() % 300) : 0;
    const uint32_t finishedBeforeKill = 1 + random() % 40;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      runChild(folder.path(), fds[1], static_cast<uint32_t>(round), killAtStep);
    }
    close(fds[1]);
    std::optional<Message> pending;
    uint32_t finished = 0;
    bool killed = false;
    Message m;
    auto apply = [&](const Message& done) {
      if (done.op == 'R')
        model.erase(done.number);
      else
        model[done.number] = bytesOf(done.record);
    };
    while (read(fds[0], &m, sizeof m) == static_cast<ssize_t>(sizeof m)) {
      if (m.kind == 'B') {
        pending = m;
      } else {
        apply(m);
        pending.reset();
        if (++finished == finishedBeforeKill && !selfKill && !killed) {
          kill(child, SIGKILL);
          killed = true;
        }
      }
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "child ended with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

    const store::Status opened = file.open();
    ASSERT_TRUE(opened.ok() || opened.code() == store::kKeyFileMustBeRebuilt) << opened.text();
    if (!opened) {
      ++rebuilds;
      ASSERT_TRUE(file.build());
    }
    const std::map<uint32_t, Record> live = liveRecords(file, rec);
    ASSERT_EQ(file.records(), live.size());
    // Either exactly the finished changes, or those plus the one under way.
    if (live != model) {
      ASSERT_TRUE(pending.has_value()) << "records differ with no change under way";
      std::map<uint32_t, Record> withPending = model;
      if (pending->op == 'A') {
        for (const auto& [number, bytes] : live)
          if (!model.count(number) && bytes == bytesOf(pending->record))
            withPending[number] = bytes;
      } else {
        apply(*pending);
        withPending = model;
      }
      ASSERT_EQ(live, withPending) << "a change other than the one under way was lost or made";
      ++pendingApplied;
    }
    model = live;
    expectKeysConsistent(file, live, random);
    ASSERT_TRUE(file.close());
  }
  RecordProperty("rebuilds", rebuilds);
  RecordProperty("pendingApplied", pendingApplied);
}

}  // namespace
}  // namespace wb::decl
