// SET_COLOR at start-up: the stored colour map in force, or COLOR.DAT made with
// the identity.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "startup_fixture.h"

namespace wb::frame {
namespace {

using testing::StartupTest;
namespace fs = std::filesystem;

// Adds two helpers to the start-up fixture: one reads the colour map back out of COLOR.DAT after a
// run, and one reads any file's raw bytes.
class ColorStartup : public StartupTest {
 protected:
  // Points decl::COLOR at the folder and opens it shared. It expects exactly one record, copies
  // that record's 32-byte COLOR_PALT into the returned array, then closes the file and sets the
  // folder back to "".
  std::array<uint8_t, 32> readBack(const fs::path& folder = {}) {
    std::array<uint8_t, 32> map{};
    decl::COLOR.setFolder(folder.string());
    EXPECT_TRUE(decl::COLOR.share().ok());
    EXPECT_EQ(decl::COLOR.records(), 1u);
    EXPECT_TRUE(decl::COLOR.get(1).ok());
    std::copy_n(decl::COLOR_REC.COLOR_PALT, 32, map.begin());
    // The file is closed and the folder reset before returning. This way the next wingbook run
    // opens COLOR with its own folder setting.
    decl::COLOR.close();
    decl::COLOR.setFolder("");
    return map;
  }
  // Opening in binary mode keeps the bytes exactly as stored. The tests compare the whole text, or
  // use it on a file inside a directory that was set aside.
  static std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

// With no COLOR.DAT, start-up writes the identity map (defaultColorRecord) as the single record.
// The splash then keeps its designed attributes at the title-pattern cell (2,2) and the
// centre-panel cell (12,30).
TEST_F(ColorStartup, TheFirstRunStoresTheIdentityMapAndShowsTheDesignedColours) {
  auto& s = wingbook();
  supplyDefaults();
  s.start();
  EXPECT_EQ(readBack(), tools::defaultColorRecord());
  EXPECT_EQ(s.attr(2, 2), 0x19);
  EXPECT_EQ(s.attr(12, 30), 0x4F);
}

// The expectations apply the map to each nibble of an attribute. In 0x19 the high nibble 1 maps to
// 4, giving 0x49. In 0x4F the low nibble 15 maps to 14, giving 0x4E, while nibble 4 keeps its
// identity entry.
TEST_F(ColorStartup, TheStoredMapIsInForceFromTheFirstScreen) {
  auto& s = wingbook();
  supplyDefaults();
  auto map = tools::defaultColorRecord();
  map[1] = 4;    // blue becomes red
  map[15] = 14;  // white becomes yellow
  storeColorMap(map);
  s.start();
  EXPECT_EQ(s.attr(2, 2), 0x49);    // light blue on red
  EXPECT_EQ(s.attr(12, 30), 0x4E);  // yellow on red
  // Reading back exactly the stored map shows that start-up only read COLOR.DAT.
  EXPECT_EQ(readBack(), map);       // nothing written
}

// Enter in the stop box goes on with the identity map. Cell (2,2) keeps 0x19, the splash waits,
// and a second Enter ends the run.
TEST_F(ColorStartup, AnUnusableColourFileIsReportedAndTheIdentityMapStays) {
  auto& s = wingbook();
  supplyDefaults();
  std::ofstream(s.folder() / "COLOR.DAT", std::ios::binary) << "this is not a data file";
  s.start();
  EXPECT_TRUE(shows("'COLOR: ")) << s.dump();
  s.key("Enter");  // go on
  EXPECT_TRUE(splashShown()) << s.dump();
  EXPECT_EQ(s.attr(2, 2), 0x19);
  s.key("Enter");
  EXPECT_TRUE(s.finished());
}

// Esc ends the run before any OPEN1FILE window comes up, so the colour check happens before the
// data files are opened. The bad file keeps its bytes, and no COLOR.DAT.bad is made.
TEST_F(ColorStartup, EscInTheColourStopBoxEndsTheProgramAndLeavesTheFile) {
  auto& s = wingbook();
  supplyDefaults();
  std::ofstream(s.folder() / "COLOR.DAT", std::ios::binary) << "this is not a data file";
  s.start();
  s.key("Esc");
  EXPECT_TRUE(s.finished());
  EXPECT_TRUE(windows.empty());  // no data file was opened
  EXPECT_EQ(contents(s.folder() / "COLOR.DAT"), "this is not a data file");
  EXPECT_FALSE(exists("COLOR.DAT.bad"));
}

// A COLOR.DAT that cannot be used: when the user goes on, it is set aside under a new name
// (never over another file; an empty folder is removed) and the designed colours are written,
// so that the next start goes straight on.
TEST_F(ColorStartup, AnUnusableColourFileIsSetAsideAndWrittenAnew) {
  // This is shared by reference with the make and check lambdas, so the written bytes and the
  // expected set-aside bytes are the same string.
  const std::string garbage = "this is not a data file";
  // Each case says how to spoil COLOR.DAT, which reason must follow "'COLOR: " in the stop box,
  // and where the old bytes must end up. The check is an optional extra test run on the folder
  // afterwards.
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* message;
    const char* aside;  // where the old bytes are; "" when nothing is kept
    std::function<void(const fs::path&)> check;
  };
  // Writes a valid one-record file and then truncates it to 100 bytes, inside its header, so it is
  // reported as damaged rather than mended. This case has no check of its own beyond the set-aside
  // name existing.
  const auto cutShort = [this](const fs::path& folder) {
    auto map = tools::defaultColorRecord();
    map[1] = 4;
    storeColorMap(map, folder);
    fs::resize_file(folder / "COLOR.DAT", 100);  // within the header (the journal mends less)
  };
  const Case cases[] = {
      {"garbage",
       [&](const fs::path& f) { std::ofstream(f / "COLOR.DAT", std::ios::binary) << garbage; },
       "DATA FILE IS DAMAGED", "COLOR.DAT.bad",
       [&](const fs::path& f) { EXPECT_EQ(contents(f / "COLOR.DAT.bad"), garbage); }},
      {"cut short", cutShort, "DATA FILE IS DAMAGED", "COLOR.DAT.bad", {}},
      {"no record",
       [](const fs::path& f) {
         // create() makes a well-formed file with no records, so reading record 1 fails with
         // RECORD NOT FOUND. The folder is reset so the run opens the file with its own setting.
         decl::COLOR.setFolder(f.string());
         ASSERT_TRUE(decl::COLOR.create().ok());
         decl::COLOR.setFolder("");
       },
       "RECORD NOT FOUND",
       "COLOR.DAT.bad",
       {}},
      {"an empty folder",
       [](const fs::path& f) { fs::create_directory(f / "COLOR.DAT"); },
       "FILE SYSTEM ERROR",
       "",
       {}},
      {"a folder with a file",
       [](const fs::path& f) {
         // A directory named COLOR.DAT that holds a file is moved aside whole, so mine.txt turns
         // up under COLOR.DAT.bad.
         fs::create_directory(f / "COLOR.DAT");
         std::ofstream(f / "COLOR.DAT" / "mine.txt") << "mine";
       },
       "FILE SYSTEM ERROR", "COLOR.DAT.bad",
       [](const fs::path& f) { EXPECT_EQ(contents(f / "COLOR.DAT.bad" / "mine.txt"), "mine"); }},
      {"garbage, the first name taken",
       [&](const fs::path& f) {
         // COLOR.DAT.bad already exists, so the garbage must go to COLOR.DAT.bad2 and "older" must
         // stay untouched.
         std::ofstream(f / "COLOR.DAT.bad") << "older";
         std::ofstream(f / "COLOR.DAT", std::ios::binary) << garbage;
       },
       "DATA FILE IS DAMAGED", "COLOR.DAT.bad2",
       [&](const fs::path& f) {
         EXPECT_EQ(contents(f / "COLOR.DAT.bad"), "older");
         EXPECT_EQ(contents(f / "COLOR.DAT.bad2"), garbage);
       }},
  };
  // The folder name includes the process id, so parallel test processes do not share it. It is
  // emptied for each case and removed at the end.
  const fs::path folder =
      fs::temp_directory_path() / ("wb-color-startup-" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty folder holding only an empty DEFAULTS file, so COLOR.DAT is
    // the only fault the run meets.
    fs::remove_all(folder);
    fs::create_directories(folder);
    ASSERT_TRUE(store::writeEmptyFile(decl::DEFAULTS_DECL, folder.string()).ok());
    c.make(folder);
    auto& s = wingbook(folder);
    s.start();
    EXPECT_TRUE(shows(std::string("'COLOR: ") + c.message)) << s.dump();
    s.key("Enter");
    ASSERT_TRUE(splashShown()) << s.dump();
    EXPECT_EQ(s.attr(2, 2), 0x19);
    // The run is ended and its data files closed before readBack opens COLOR.DAT itself.
    run_.reset();
    testing::closeDataFiles();
    EXPECT_EQ(readBack(folder), tools::defaultColorRecord());
    EXPECT_TRUE(fs::is_regular_file(folder / "COLOR.DAT"));
    // A non-empty aside must exist. An empty one (the empty-folder case) means nothing was kept,
    // so COLOR.DAT.bad must not appear.
    EXPECT_TRUE(*c.aside ? fs::exists(folder / c.aside) : !fs::exists(folder / "COLOR.DAT.bad"));
    if (c.check) c.check(folder);

    // A second start on the rewritten file must reach the splash with no stop box.
    auto& next = wingbook(folder);
    next.start();
    EXPECT_TRUE(splashShown()) << next.dump();
    run_.reset();
    testing::closeDataFiles();
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace wb::frame
