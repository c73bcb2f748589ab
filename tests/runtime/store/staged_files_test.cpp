// Files replaced as one unit: a commit killed at each of its steps leaves, once settled, all the
// old files or all the new ones; a staging folder not committed is thrown away; one stager at a
// time.
#include "runtime/store/staged_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "runtime/store/temp_folder.h"

namespace wb::store::testing {
namespace {

const std::string kNames[] = {"A.DAT", "A.KEY", "B.DAT"};

void write(const std::string& path, std::string_view text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}
std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Stages new contents for every name and commits them, calling probe between the steps.
Status stageAndCommit(const std::string& folder, const std::function<void()>& probe = {}) {
  StagedFiles staged;
  if (Status s = staged.begin(folder); !s) return s;
  for (const std::string& name : kNames) {
    if (name == "A.DAT") {
      // A copy of the old file, changed in the staging folder.
      if (Status s = staged.copyIn(name); !s) return s;
      std::ofstream(staged.path() + "/" + name, std::ios::binary | std::ios::app) << " new";
    } else {
      write(staged.path() + "/" + name, "new " + name);
    }
  }
  staged.setStepProbe(probe);
  return staged.commit(kNames);
}

class StagedFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    write(folder.file("A.DAT"), "old A.DAT");
    write(folder.file("B.DAT"), "old B.DAT");
  }
  // "old", "new", or what mixture the folder holds.
  std::string state() const {
    const bool oldA = read(folder.file("A.DAT")) == "old A.DAT" &&
                      !std::filesystem::exists(folder.file("A.KEY")) &&
                      read(folder.file("B.DAT")) == "old B.DAT";
    const bool newA = read(folder.file("A.DAT")) == "old A.DAT new" &&
                      read(folder.file("A.KEY")) == "new A.KEY" &&
                      read(folder.file("B.DAT")) == "new B.DAT";
    return oldA ? "old" : newA ? "new" : "mixed";
  }
  bool stagingLeft() const { return std::filesystem::exists(folder.file("STAGED")); }

  TempFolder folder;
};

TEST_F(StagedFilesTest, CommitReplacesEveryFileAndLeavesNoStagingFolder) {
  ASSERT_TRUE(stageAndCommit(folder.path()));
  EXPECT_EQ(state(), "new");
  EXPECT_FALSE(stagingLeft());
}

TEST_F(StagedFilesTest, AKillAtAnyStepOfACommitLeavesAllOldOrAllNewOnceSettled) {
  bool sawOld = false, sawNew = false;
  for (int step = 1;; ++step) {
    SCOPED_TRACE("killed at step " + std::to_string(step));
    SetUp();
    std::filesystem::remove(folder.file("A.KEY"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int steps = 0;
      const Status s = stageAndCommit(folder.path(), [&] {
        if (++steps == step) raise(SIGKILL);
      });
      _exit(s ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (WIFEXITED(status)) {
      ASSERT_EQ(WEXITSTATUS(status), 0);
      EXPECT_EQ(state(), "new");
      break;  // the commit has fewer steps than this
    }
    ASSERT_TRUE(settleStaged(folder.path()));
    const std::string after = state();
    ASSERT_NE(after, "mixed");
    // Once new, never old again: the intent record is the one moment of the switch.
    if (after == "old") {
      ASSERT_FALSE(sawNew);
    }
    sawOld |= after == "old";
    sawNew |= after == "new";
    EXPECT_FALSE(stagingLeft());
  }
  EXPECT_TRUE(sawOld && sawNew);
}

TEST_F(StagedFilesTest, StagingNotCommittedIsThrownAway) {
  {
    StagedFiles staged;
    ASSERT_TRUE(staged.begin(folder.path()));
    write(staged.path() + "/B.DAT", "half made");
  }
  EXPECT_EQ(state(), "old");
  EXPECT_FALSE(stagingLeft());
}

TEST_F(StagedFilesTest, OneStagerAtATime) {
  StagedFiles first;
  ASSERT_TRUE(first.begin(folder.path()));
  StagedFiles second;
  EXPECT_EQ(second.begin(folder.path()).code(), kFileInUse);
  EXPECT_TRUE(stagingLeft()) << "the first one's staging folder stays";
}

}  // namespace
}  // namespace wb::store::testing
