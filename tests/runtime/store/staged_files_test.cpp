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
#include <vector>

#include "runtime/store/checksums.h"
#include "runtime/store/little_endian.h"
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

// An intent record as a commit writes it: "WBI" 0x1A, the count, each name after its length,
// the CRC-32 of what comes before.
std::string intentRecord(const std::vector<std::string>& names) {
  std::vector<uint8_t> bytes = {'W', 'B', 'I', 0x1A, 0, 0, 0, 0};
  put32(bytes.data() + 4, static_cast<uint32_t>(names.size()));
  for (const std::string& name : names) {
    bytes.push_back(static_cast<uint8_t>(name.size()));
    bytes.insert(bytes.end(), name.begin(), name.end());
  }
  uint8_t crc[4];
  put32(crc, crc32(bytes.data(), bytes.size()));
  bytes.insert(bytes.end(), crc, crc + 4);
  return {bytes.begin(), bytes.end()};
}

// Stages new contents for every name and commits them, calling probe between the steps.
Status stageAndCommit(const std::string& folder, const std::function<void()>& probe = {}) {
  StagedFiles staged;
  if (Status s = staged.begin(folder, kNames); !s) return s;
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
    ASSERT_TRUE(settleStaged(folder.path(), kNames).status);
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
    ASSERT_TRUE(staged.begin(folder.path(), kNames));
    write(staged.path() + "/B.DAT", "half made");
  }
  EXPECT_EQ(state(), "old");
  EXPECT_FALSE(stagingLeft());
}

TEST_F(StagedFilesTest, OneStagerAtATime) {
  StagedFiles first;
  ASSERT_TRUE(first.begin(folder.path(), kNames));
  StagedFiles second;
  EXPECT_EQ(second.begin(folder.path(), kNames).code(), kFileInUse);
  EXPECT_TRUE(stagingLeft()) << "the first one's staging folder stays";
}

// A folder from someone else: its intent record names a file outside the folder, or one that is
// not among the caller's own. Nothing is moved; the staging folder is set aside under a new name
// and the settle says so once.
TEST_F(StagedFilesTest, AnIntentNamingOtherFilesIsSetAsideAndNothingMoves) {
  const struct {
    const char* what;
    std::string named;
  } cases[] = {
      {"the folder above", "../victim"},
      {"a path from the root", folder.file("victim")},
      {"a folder inside", "sub/A.DAT"},
      {"the folder itself", ".."},
      {"no name", ""},
      {"a plain name not declared", "NOTOURS.DAT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder outer;
    const std::string log = outer.file("log");
    std::filesystem::create_directories(log + "/STAGED/sub");
    write(outer.file("victim"), "the user's own");
    write(log + "/victim", "from the folder");
    write(log + "/STAGED/NOTOURS.DAT", "from the folder");
    write(log + "/STAGED/sub/A.DAT", "from the folder");
    write(log + "/A.DAT", "old A.DAT");
    write(log + "/STAGED/A.DAT", "new A.DAT");
    write(log + "/STAGED/INTENT", intentRecord({"A.DAT", c.named}));

    const Settled first = settleStaged(log, kNames);
    ASSERT_TRUE(first.status);
    EXPECT_EQ(first.setAsideAs, "STAGED.REFUSED");
    EXPECT_NE(settledNotice(first).find("nothing was moved"), std::string::npos);
    EXPECT_EQ(read(outer.file("victim")), "the user's own");
    EXPECT_EQ(read(log + "/victim"), "from the folder");
    EXPECT_EQ(read(log + "/A.DAT"), "old A.DAT") << "not even the own name is followed";
    EXPECT_FALSE(std::filesystem::exists(log + "/NOTOURS.DAT"));
    EXPECT_FALSE(std::filesystem::exists(log + "/STAGED"));
    EXPECT_EQ(read(log + "/STAGED.REFUSED/INTENT"), intentRecord({"A.DAT", c.named}));

    const Settled again = settleStaged(log, kNames);
    EXPECT_TRUE(again.status);
    EXPECT_EQ(settledNotice(again), "") << "told once";
  }
}

TEST_F(StagedFilesTest, ASetAsideFolderTakesTheFirstFreeName) {
  std::filesystem::create_directories(folder.file("STAGED.REFUSED"));
  write(folder.file("STAGED.REFUSED2"), "a file in the way");
  std::filesystem::create_directories(folder.file("STAGED"));
  write(folder.file("STAGED/INTENT"), intentRecord({"../A.DAT"}));
  const Settled settled = settleStaged(folder.path(), kNames);
  ASSERT_TRUE(settled.status);
  EXPECT_EQ(settled.setAsideAs, "STAGED.REFUSED3");
  EXPECT_TRUE(std::filesystem::exists(folder.file("STAGED.REFUSED3/INTENT")));
}

TEST_F(StagedFilesTest, ACommitOfAFileNotDeclaredIsRefused) {
  StagedFiles staged;
  ASSERT_TRUE(staged.begin(folder.path(), kNames));
  write(staged.path() + "/C.DAT", "new C.DAT");
  const std::string names[] = {"C.DAT"};
  EXPECT_EQ(staged.commit(names).code(), kAccessDenied);
  EXPECT_FALSE(std::filesystem::exists(folder.file("C.DAT")));
}

// A staging folder that is a link to another folder: nothing there is followed, removed or moved;
// the link is left alone, the settle says so, and no staging begins.
TEST_F(StagedFilesTest, AStagingFolderThatIsALinkIsLeftAlone) {
  TempFolder elsewhere;
  write(elsewhere.file("A.DAT"), "someone's own");
  write(elsewhere.file("INTENT"), intentRecord({"A.DAT"}));
  std::filesystem::create_directory_symlink(elsewhere.path(), folder.file("STAGED"));

  const Settled settled = settleStaged(folder.path(), kNames);
  EXPECT_TRUE(settled.status);
  EXPECT_TRUE(settled.stagingLeftAlone);
  EXPECT_NE(settledNotice(settled).find("left alone"), std::string::npos);
  StagedFiles staged;
  EXPECT_EQ(staged.begin(folder.path(), kNames).code(), kAccessDenied);

  EXPECT_EQ(read(elsewhere.file("A.DAT")), "someone's own");
  EXPECT_TRUE(std::filesystem::exists(elsewhere.file("INTENT")));
  EXPECT_EQ(read(folder.file("A.DAT")), "old A.DAT");
  EXPECT_TRUE(std::filesystem::is_symlink(folder.file("STAGED")));
}

// Entries of the staging folder that are not plain files: a link named by a sound intent record
// is not moved into the folder, and a folder inside is not walked; the staging folder is set
// aside, and what the links point to stays as it was.
TEST_F(StagedFilesTest, AStagingFolderHoldingLinksOrFoldersIsSetAside) {
  TempFolder elsewhere;
  const struct {
    const char* what;
    std::function<void(const std::string& staging)> make;
  } cases[] = {
      {"a staged file that is a link",
       [&](const std::string& staging) {
         std::filesystem::create_symlink(elsewhere.file("mine"), staging + "/A.DAT");
         write(staging + "/INTENT", intentRecord({"A.DAT"}));
       }},
      {"a folder in it",
       [&](const std::string& staging) {
         std::filesystem::create_directory(staging + "/sub");
         std::filesystem::create_symlink(elsewhere.file("mine"), staging + "/sub/A.DAT");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    std::filesystem::remove_all(folder.file("STAGED.REFUSED"));
    write(elsewhere.file("mine"), "someone's own");
    std::filesystem::create_directory(folder.file("STAGED"));
    c.make(folder.file("STAGED"));

    const Settled settled = settleStaged(folder.path(), kNames);
    ASSERT_TRUE(settled.status);
    EXPECT_EQ(settled.setAsideAs, "STAGED.REFUSED");
    EXPECT_EQ(read(folder.file("A.DAT")), "old A.DAT");
    EXPECT_FALSE(std::filesystem::is_symlink(folder.file("A.DAT")));
    EXPECT_EQ(read(elsewhere.file("mine")), "someone's own");
    EXPECT_FALSE(stagingLeft());
  }
}

// A file of the folder that is a link to one elsewhere is not replaced by a plain file unasked:
// the commit is refused with the cause, the link and the file it points to stay as they were.
TEST_F(StagedFilesTest, ACommitOverALinkIsRefused) {
  TempFolder elsewhere;
  write(elsewhere.file("B.DAT"), "someone's own");
  std::filesystem::remove(folder.file("B.DAT"));
  std::filesystem::create_symlink(elsewhere.file("B.DAT"), folder.file("B.DAT"));
  const Status s = stageAndCommit(folder.path());
  EXPECT_EQ(s.code(), kAccessDenied);
  EXPECT_NE(s.describe("B.DAT").find("B.DAT: is a symbolic link"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_symlink(folder.file("B.DAT")));
  EXPECT_EQ(read(elsewhere.file("B.DAT")), "someone's own");
  EXPECT_EQ(read(folder.file("A.DAT")), "old A.DAT") << "nothing switched";
}

}  // namespace
}  // namespace wb::store::testing
