/*
 * Tests makeLogFolder and notALogFolderHint on folders built in a temporary tree. Each test gets
 * its own share folder holding a settings file, two definition files and a help file.
 * makeLogFolder copies the settings and definitions, but not help, into the target, creating it
 * and its parents. It keeps any file the target already has. It refuses a folder that already has
 * all three, a missing share folder and a path that is a plain file.
 */
#include "app/core/new_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace wb::app {
namespace {

namespace fs = std::filesystem;

class NewFolder : public testing::Test {
 protected:
  void SetUp() override {
    // Named after the running test so tests never share a tree. The remove_all below clears
    // anything a failed earlier run left behind.
    root_ = fs::temp_directory_path() /
            ("wb_new_folder_" +
             std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    share_ = root_ / "share";
    fs::remove_all(root_);
    fs::create_directories(share_);
    write(share_ / "DEFAULTS.DAT", "defaults");
    write(share_ / "DBS00001.DEF", "FILE FLI FLIGHTS.DAT\n");
    write(share_ / "RPT00001.DEF", "TITLE \"All\"\n");
    write(share_ / "WINGHELP.HLP", "help");
  }
  void TearDown() override { fs::remove_all(root_); }
  static void write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
  static std::string read(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path root_;
  fs::path share_;
};

TEST_F(NewFolder, CopiesTheSettingsAndDefinitionsIntoANewNestedFolder) {
  const auto made = makeLogFolder(root_ / "logs" / "2026", share_);
  ASSERT_TRUE(made.ok) << made.message;
  // The success message must name the folder, preceded by the command word, so the user is shown
  // how to open it.
  EXPECT_NE(made.message.find("wingbook " + (root_ / "logs" / "2026").string()), std::string::npos);
  for (const char* name : {"DEFAULTS.DAT", "DBS00001.DEF", "RPT00001.DEF"})
    EXPECT_TRUE(fs::exists(root_ / "logs" / "2026" / name)) << name;
  // Help files are read from the share folder; a copy would hide a newer one.
  EXPECT_FALSE(fs::exists(root_ / "logs" / "2026" / "WINGHELP.HLP"));
}

TEST_F(NewFolder, KeepsAFileTheFolderAlreadyHas) {
  fs::create_directories(root_ / "log");
  write(root_ / "log" / "RPT00001.DEF", "mine");
  // A file already in the folder is not overwritten, but the missing ones are still copied.
  ASSERT_TRUE(makeLogFolder(root_ / "log", share_).ok);
  EXPECT_EQ(read(root_ / "log" / "RPT00001.DEF"), "mine");
  EXPECT_TRUE(fs::exists(root_ / "log" / "DEFAULTS.DAT"));
}

TEST_F(NewFolder, CompletesAFolderWithDataButNoSettingsKeepingItsData) {
  // What a first start in a plain folder, or an import into a new one, leaves behind.
  fs::create_directories(root_ / "log");
  write(root_ / "log" / "FLIGHTS.DAT", "entries");
  write(root_ / "log" / "CITIES.DAT", "pairs");
  const auto made = makeLogFolder(root_ / "log", share_);
  ASSERT_TRUE(made.ok) << made.message;
  EXPECT_EQ(read(root_ / "log" / "FLIGHTS.DAT"), "entries");
  EXPECT_EQ(read(root_ / "log" / "CITIES.DAT"), "pairs");
  for (const char* name : {"DEFAULTS.DAT", "DBS00001.DEF", "RPT00001.DEF"})
    EXPECT_TRUE(fs::exists(root_ / "log" / name)) << name;
}

TEST_F(NewFolder, RefusesAFolderLackingNothingAndAMissingInstallation) {
  fs::create_directories(root_ / "log");
  for (const char* name : {"DEFAULTS.DAT", "DBS00001.DEF", "RPT00001.DEF"})
    write(root_ / "log" / name, "mine");
  // With the settings and both definitions already present there is nothing to add, so the call
  // fails and leaves the existing files as they were.
  const auto withLog = makeLogFolder(root_ / "log", share_);
  EXPECT_FALSE(withLog.ok);
  EXPECT_NE(withLog.message.find("already holds a log"), std::string::npos);
  EXPECT_EQ(read(root_ / "log" / "DEFAULTS.DAT"), "mine");

  const auto noShare = makeLogFolder(root_ / "other", root_ / "nowhere");
  EXPECT_FALSE(noShare.ok);
  // A missing share folder is detected before anything is created at the target.
  EXPECT_FALSE(fs::exists(root_ / "other"));
}

TEST_F(NewFolder, TellsHowToMakeAFolderWithoutSettingsALog) {
  fs::create_directories(root_ / "log");
  write(root_ / "log" / "FLIGHTS.DAT", "entries");
  // The hint names the --new command with the name it was given. Once the folder is completed the
  // hint is empty.
  EXPECT_NE(notALogFolderHint(root_ / "log", "trips").find("wingbook --new trips"),
            std::string::npos);
  ASSERT_TRUE(makeLogFolder(root_ / "log", share_).ok);
  EXPECT_EQ(notALogFolderHint(root_ / "log", "trips"), "");
}

TEST_F(NewFolder, RefusesAPathThatIsAFile) {
  write(root_ / "plain", "x");
  EXPECT_FALSE(makeLogFolder(root_ / "plain", share_).ok);
}

}  // namespace
}  // namespace wb::app
