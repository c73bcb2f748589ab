// Start-up: the data files opened, created or repaired, and the ways the
// program ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "frame/globals.h"
#include "frame/open_files.h"
#include "runtime/store/data_header.h"
#include "runtime/store/file_bytes.h"
#include "runtime/store/key_file.h"
#include "startup_fixture.h"
#include "store/flights_model.h"

namespace wb::frame {
namespace {

using testing::StartupTest;
namespace fs = std::filesystem;

// COLOR.DAT is made on the first run but is closed again once the map is read; the four data files
// stay open. Ending through the splash gives exit status 0.
TEST_F(StartupTest, TheFirstRunCreatesTheFilesShowsEachNameAndTheSplash) {
  auto& s = wingbook();
  supplyDefaults();
  s.start();
  EXPECT_EQ(windowTexts(), (std::vector<std::string>{"OPENING: CITIES", "OPENING: FLIGHTS",
                                                     "OPENING: AIRLINES", "OPENING: DEFAULTS"}));
  // find returns 0-based offsets, so the column is the offset plus one.
  EXPECT_EQ(windows.front().find("OPENING:"), 30u);  // column 31
  EXPECT_EQ(windows.front().find("CITIES"), 39u);    // column 40
  for (const char* f : {"COLOR.DAT", "CITIES.DAT", "FLIGHTS.DAT", "AIRLINES.DAT"}) {
    EXPECT_TRUE(exists(f)) << f;
  }
  EXPECT_TRUE(splashShown()) << s.dump();
  EXPECT_TRUE(decl::CITIES.isOpen() && decl::FLIGHTS.isOpen() && decl::AIRLINES.isOpen() &&
              decl::DEFAULTS.isOpen());
  EXPECT_FALSE(decl::COLOR.isOpen());
  s.key("Enter");
  EXPECT_TRUE(s.finished());
  EXPECT_EQ(s.exitStatus(), 0);
  EXPECT_FALSE(mouse::kit().active());  // the exit procedure shut the kit down
}

// The probe is replaced so each opening window samples row 25, column 1. The value left is the one
// from the last window.
TEST_F(StartupTest, TheOpeningWindowBlinksWhiteOnBlueOnTheLastRow) {
  uint8_t attr = 0;
  setOpenWindowProbe([&] { attr = pc::machine().display().cell(25, 1).attr; });
  auto& s = wingbook();
  supplyDefaults();
  s.start();
  EXPECT_EQ(attr, 0x9F);
}

// windows is cleared on each pass because the fixture's probe keeps appending. The other files are
// still created before DEFAULTS fails, and both answers end with kFailureStatus.
TEST_F(StartupTest, WithoutDefaultsTheStopBoxSaysWhyAndTheProgramEnds) {
  for (const char* answer : {"Enter", "Esc"}) {
    SCOPED_TRACE(answer);
    windows.clear();
    auto& s = wingbook();
    s.start();
    EXPECT_TRUE(shows("'Can't use DEFAULTS:FILE NOT FOUND'")) << s.dump();
    EXPECT_TRUE(shows("Press Esc to quit program, Enter to continue"));
    for (const char* f : {"COLOR.DAT", "CITIES.DAT", "FLIGHTS.DAT", "AIRLINES.DAT"}) {
      EXPECT_TRUE(exists(f)) << f;
    }
    EXPECT_FALSE(exists("DEFAULTS.DAT"));
    s.key(answer);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(s.exitStatus(), pc::kFailureStatus);
    EXPECT_FALSE(mouse::kit().active());
  }
}

// A first run creates the files. Its folder is renamed because the scenario removes its own
// folder, and the kept copy is reused for both kinds of damage. The rebuilding window comes right
// after FLIGHTS opens, and FLIGHTLIST counts 0 because no flights were written.
TEST_F(StartupTest, AMissingOrDamagedKeyFileIsRebuiltAndTheProgramGoesOn) {
  auto& first = wingbook();
  supplyDefaults();
  first.start();
  first.key("Enter");
  ASSERT_TRUE(first.finished());
  const fs::path folder = first.folder();
  const fs::path keep = folder.parent_path() / (folder.filename().string() + "-kept");
  fs::rename(folder, keep);  // the scenario removes its own folder

  for (const char* damage : {"missing", "damaged"}) {
    SCOPED_TRACE(damage);
    if (std::string(damage) == "missing") {
      fs::remove(keep / "FLIGHTS.KEY");
    } else {
      std::ofstream(keep / "FLIGHTS.KEY", std::ios::binary | std::ios::trunc) << "not a key file";
    }
    windows.clear();
    auto& s = wingbook(keep);
    s.start();
    EXPECT_EQ(windowTexts(), (std::vector<std::string>{"OPENING: CITIES", "OPENING: FLIGHTS",
                                                       "REBUILDING KEY  FILES FOR: FLIGHTS",
                                                       "OPENING: AIRLINES", "OPENING: DEFAULTS"}));
    // These are 0-based offsets in row 25, i.e. columns 22 and 49.
    EXPECT_EQ(windows[2].find("REBUILDING"), 21u);  // column 22
    EXPECT_EQ(windows[2].find("FLIGHTS"), 48u);     // column 49
    EXPECT_TRUE(splashShown()) << s.dump();
    EXPECT_EQ(decl::FLIGHTS.count(decl::FLI_FLIGHTLIST), 0u);
    EXPECT_TRUE(decl::FLIGHTS.error().ok());  // the key works again
    s.key("Enter");
    EXPECT_TRUE(s.finished());
    // The end of the run waits for the rebuilt key file, written in the background, to land.
    EXPECT_EQ(G_CLOSEFILES(), "");
    // FLIGHTS.KEY present and FLIGHTS.KEY.new gone shows that the background write finished and
    // took the final name.
    EXPECT_TRUE(fs::exists(keep / "FLIGHTS.KEY"));
    EXPECT_FALSE(fs::exists(keep / "FLIGHTS.KEY.new"));
  }
  // The kept folder is outside any scenario, so the test removes it after closing the files.
  run_.reset();
  testing::closeDataFiles();
  fs::remove_all(keep);
}

// A log whose key file is gone, or whose data file is damaged, in a folder of its own.
class LargeLogTest : public StartupTest {
 protected:
  // Builds a fresh folder from a finished first run and renames it, so each test owns a folder
  // that outlives its scenarios.
  void SetUp() override {
    auto& first = wingbook();
    supplyDefaults();
    first.start();
    first.key("Enter");
    ASSERT_TRUE(first.finished());
    folder = first.folder().parent_path() / (first.folder().filename().string() + "-kept");
    fs::rename(first.folder(), folder);  // the scenario removes its own folder
  }
  void TearDown() override {
    run_.reset();
    testing::closeDataFiles();
    fs::remove_all(folder);
  }
  // The fixed seed 3 makes the same random flights on every run, with serials 1 to flights.
  // Removing FLIGHTS.KEY forces a rebuild at the next start.
  void writeLog(uint32_t flights) {
    std::mt19937 random(3);
    std::vector<decl::FlightsRecord> log;
    for (uint32_t serial = 1; serial <= flights; ++serial)
      log.push_back(decl::testing::randomFlight(random, serial));
    decl::testing::writeFlightsFile(folder.string(), log);
    fs::remove(folder / "FLIGHTS.KEY");
  }
  fs::path folder;
};

// 300000 records keep the rebuild busy long enough for at least five progress updates. Only
// rebuilding windows ending in '%' count, and the percentages must never fall and must end at 100.
TEST_F(LargeLogTest, ARebuildCountsItsWorkInTheRebuildingWindow) {
  writeLog(300000);
  auto& s = wingbook(folder);
  s.start();
  std::vector<int> percents;
  for (const std::string& w : windowTexts()) {
    if (w.rfind("REBUILDING KEY  FILES FOR: FLIGHTS", 0) != 0) continue;
    // The substring keeps the space before the number. stoi skips that space and stops at '%'.
    if (w.back() == '%') percents.push_back(std::stoi(w.substr(w.rfind(' '))));
  }
  ASSERT_GE(percents.size(), 5u) << "the count moves as the work goes";
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_EQ(percents.back(), 100);
  EXPECT_TRUE(splashShown()) << s.dump();
  EXPECT_EQ(decl::FLIGHTS.records(), 300000u);
  s.key("Enter");
  EXPECT_TRUE(s.finished());
}

// The length is cut to the header plus 20 whole slots (record plus slot prefix) plus 17 bytes, so
// 20 records survive and 17 bytes of record 21 are cut. Esc must leave the file byte for byte as
// it was. Enter keeps the original as FLIGHTS.DAT.DAMAGED and rebuilds the keys over the 20
// records.
TEST_F(LargeLogTest, ADamagedDataFileIsRepairedWithTheUsersLeave) {
  writeLog(85);
  std::vector<uint8_t> log = store::testing::readAll((folder / "FLIGHTS.DAT").string());
  const size_t slot = sizeof(decl::FlightsRecord) + store::kSlotPrefix;
  log.resize(store::declaredHeaderLength(decl::FLIGHTS_DECL) + 20 * slot + 17);  // in record 21
  store::testing::writeAll((folder / "FLIGHTS.DAT").string(), log);

  // Esc: the program ends and the file stays as it was.
  auto& refused = wingbook(folder);
  refused.start();
  EXPECT_TRUE(shows("'FLIGHTS.DAT is damaged. Enter repairs it, keeping every whole record;"))
      << refused.dump();
  refused.key("Esc");
  EXPECT_TRUE(refused.finished());
  EXPECT_EQ(refused.exitStatus(), pc::kFailureStatus);
  EXPECT_EQ(store::testing::readAll((folder / "FLIGHTS.DAT").string()), log);
  EXPECT_FALSE(fs::exists(folder / "FLIGHTS.DAT.DAMAGED"));

  // Enter: repaired; the stop box says what was done and where the original is.
  auto& s = wingbook(folder);
  s.start();
  s.key("Enter");
  EXPECT_TRUE(shows("'FLIGHTS.DAT repaired: 20 records kept, 17 bytes of a record cut short"))
      << s.dump();
  EXPECT_TRUE(shows("The damaged file is kept as")) << s.dump();
  EXPECT_TRUE(shows("FLIGHTS.DAT.DAMAGED.'")) << s.dump();
  s.key("Enter");
  EXPECT_TRUE(splashShown()) << s.dump();
  EXPECT_EQ(decl::FLIGHTS.records(), 20u);
  EXPECT_EQ(decl::FLIGHTS.count(decl::FLI_COMPANIES),
            decl::testing::expectedOrder(decl::FLI_COMPANIES,
                                         decl::testing::liveRecords(decl::FLIGHTS, decl::FLI))
                .size())
      << "keys rebuilt";
  EXPECT_EQ(store::testing::readAll((folder / "FLIGHTS.DAT.DAMAGED").string()), log);
  s.key("Enter");
  EXPECT_TRUE(s.finished());
}

// A key page that went bad on the disk opens without complaint (pages are checked as they are
// read); the first read of it rebuilds the keys in the rebuilding window, and the reads go on
// to every entry.
TEST_F(LargeLogTest, AKeyPageFoundBadInUseIsRebuiltAndTheReadsGoOn) {
  // The first run builds FLIGHTS.KEY, and closeDataFiles lets it take its final name before the
  // bytes are changed.
  writeLog(3000);
  auto& first = wingbook(folder);
  first.start();  // makes the keys
  first.key("Enter");
  ASSERT_TRUE(first.finished());
  // The end of the process closes the files: the new key file has its name by then (it gets
  // it in the background while the program runs).
  testing::closeDataFiles();
  const std::string keyFile = (folder / "FLIGHTS.KEY").string();
  std::vector<uint8_t> keys = store::testing::readAll(keyFile);
  // Rounds to a whole page near the middle. For example, 10 pages give an offset of 5 ×
  // kKeyPageSize.
  const size_t middle = keys.size() / store::kKeyPageSize / 2 * store::kKeyPageSize;
  // Flipping one low bit inside a page's entries spoils that page without changing the file's
  // length. Opening does not notice; the first read of the page does.
  keys[middle + store::key_page::kEntries + 5] ^= 0x01;
  store::testing::writeAll(keyFile, keys);

  windows.clear();
  auto& s = wingbook(folder);
  s.start();
  EXPECT_EQ(windowTexts(), (std::vector<std::string>{"OPENING: CITIES", "OPENING: FLIGHTS",
                                                     "OPENING: AIRLINES", "OPENING: DEFAULTS"}));
  const auto live = decl::testing::liveRecords(decl::FLIGHTS, decl::FLI);
  // Walking each key to the end must reach kRecordNotFound after exactly as many entries as the
  // live records give, even though a rebuild happens partway through.
  for (const store::Key key : {decl::FLI_FLIGHTLIST, decl::FLI_COMPANIES}) {
    size_t walked = 0;
    ASSERT_TRUE(decl::FLIGHTS.set(key));
    while (decl::FLIGHTS.next()) ++walked;
    EXPECT_EQ(decl::FLIGHTS.errorCode(), store::kRecordNotFound) << "read to the end";
    EXPECT_EQ(walked, decl::testing::expectedOrder(key, live).size());
  }
  const std::vector<std::string> shown = windowTexts();
  const auto rebuilding = std::count_if(shown.begin(), shown.end(), [](const std::string& w) {
    return w.rfind("REBUILDING KEY  FILES FOR: FLIGHTS", 0) == 0;
  });
  EXPECT_GE(rebuilding, 1) << "the rebuild shows itself";
  s.key("Enter");
  EXPECT_TRUE(s.finished());
}

// An empty DEBUG file is enough to skip every OPEN1FILE window and data file. Alt-X still quits
// from the splash.
TEST_F(StartupTest, WithDebugNoDataFileIsOpenedAndAltXQuits) {
  auto& s = wingbook();
  std::ofstream(s.folder() / "DEBUG") << "";
  s.start();
  EXPECT_TRUE(windows.empty());
  EXPECT_FALSE(exists("CITIES.DAT"));
  EXPECT_TRUE(splashShown());
  s.key("Alt-X");
  EXPECT_TRUE(s.finished());
}

// The terminal is set to render Unicode in both passes, so only the noaka file decides AKAON and
// the glyph strings.
TEST_F(StartupTest, TheGraphicGlyphsComeOnUnlessNoakaExists) {
  for (const bool noaka : {false, true}) {
    SCOPED_TRACE(noaka ? "NOAKA" : "no NOAKA");
    auto& s = wingbook();
    supplyDefaults();
    if (noaka) std::ofstream(s.folder() / "noaka") << "anything";
    mouse::setTerminalRendersUnicode(true);
    s.start();
    const auto& ms = MOUSESTATE;
    if (noaka) {
      EXPECT_EQ(ms.AKAON, 0);
      EXPECT_EQ(std::string(ms.radioOff.data(), 3), "( )");
      EXPECT_EQ(std::string(ms.radioOn.data(), 3), "(\x07)");
      EXPECT_EQ(std::string(ms.boxOff.data(), 3), "[ ]");
      EXPECT_EQ(std::string(ms.boxOn.data(), 3), "[X]");
    } else {
      EXPECT_EQ(ms.AKAON, 1);
      EXPECT_EQ(std::string(ms.radioOff.data(), 3), " \xC6\xE7");
      EXPECT_EQ(std::string(ms.radioOn.data(), 3), " \xD1\xE6");
      EXPECT_EQ(std::string(ms.boxOff.data(), 3), " \xD3\xE5");
      EXPECT_EQ(std::string(ms.boxOn.data(), 3), " \xD5\xE4");
    }
    s.key("Enter");
    EXPECT_TRUE(s.finished());
    // The run is ended and reset. SET_COLOR and MTMAIN are installed again as the fixture
    // constructor does, ready for the next pass.
    run_.reset();
    testing::closeDataFiles();
    pc::startNewRun();
    procedures().SET_COLOR = tools::SET_COLOR;
    procedures().MTMAIN = OPENSCR;
  }
}

// screen::helpFile is read after start-up, which sets it to WINGHELP.HLP.
TEST_F(StartupTest, TheHelpFileIsWinghelp) {
  auto& s = wingbook();
  supplyDefaults();
  s.start();
  EXPECT_EQ(screen::helpFile(), "WINGHELP.HLP");
}

}  // namespace
}  // namespace wb::frame
