// SET_COLOR at start-up: the stored colour map in force, or COLOR.DAT made with
// the identity.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "startup_fixture.h"

namespace wb::frame {
namespace {

using testing::StartupTest;
namespace fs = std::filesystem;

class ColorStartup : public StartupTest {
 protected:
  // Writes COLOR.DAT with one record into the scenario's folder before the run.
  void storeMap(const std::array<uint8_t, 32>& map) {
    decl::COLOR.setFolder(run().folder().string());
    ASSERT_TRUE(decl::COLOR.create().ok());
    std::copy(map.begin(), map.end(), decl::COLOR_REC.COLOR_PALT);
    ASSERT_TRUE(decl::COLOR.add().ok());
    decl::COLOR.close();
    decl::COLOR.setFolder("");
  }
  std::array<uint8_t, 32> readBack() {
    std::array<uint8_t, 32> map{};
    EXPECT_TRUE(decl::COLOR.share().ok());
    EXPECT_EQ(decl::COLOR.records(), 1u);
    EXPECT_TRUE(decl::COLOR.get(1).ok());
    std::copy_n(decl::COLOR_REC.COLOR_PALT, 32, map.begin());
    decl::COLOR.close();
    return map;
  }
};

TEST_F(ColorStartup, TheFirstRunStoresTheIdentityMapAndShowsTheDesignedColours) {
  auto& s = wingbook();
  supplyDefaults();
  s.start();
  EXPECT_EQ(readBack(), tools::defaultColorRecord());
  EXPECT_EQ(s.attr(2, 2), 0x19);
  EXPECT_EQ(s.attr(12, 30), 0x4F);
}

TEST_F(ColorStartup, TheStoredMapIsInForceFromTheFirstScreen) {
  auto& s = wingbook();
  supplyDefaults();
  auto map = tools::defaultColorRecord();
  map[1] = 4;    // blue becomes red
  map[15] = 14;  // white becomes yellow
  storeMap(map);
  s.start();
  EXPECT_EQ(s.attr(2, 2), 0x49);    // light blue on red
  EXPECT_EQ(s.attr(12, 30), 0x4E);  // yellow on red
  EXPECT_EQ(readBack(), map);       // nothing written
}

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

TEST_F(ColorStartup, EscInTheColourStopBoxEndsTheProgram) {
  auto& s = wingbook();
  supplyDefaults();
  std::ofstream(s.folder() / "COLOR.DAT", std::ios::binary) << "this is not a data file";
  s.start();
  s.key("Esc");
  EXPECT_TRUE(s.finished());
  EXPECT_TRUE(windows.empty());  // no data file was opened
}

}  // namespace
}  // namespace wb::frame
