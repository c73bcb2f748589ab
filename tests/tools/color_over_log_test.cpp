// The colour setup opened from the flight log: its top line is its own, and whichever way it is
// left the log shows again whole in the colours in force, cell for cell as a log drawn afresh
// in them.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "log/log_fixture.h"
#include "store/color.h"
#include "tools/color_setup.h"

namespace wb::tools {
namespace {

using Map = std::array<uint8_t, 32>;

// "cOlors" on the log's menu line; the Background picker's red swatch (colour 4).
constexpr int kColorsRow = 1, kColorsCol = 53;
constexpr int kSwatchRow = 6, kRedSwatchCol = 22;

Map redForBackground() {
  Map map = defaultColorRecord();
  map[1] = 4;
  return map;
}

class ColorsOverTheLog : public log::testing::LogTest {
 protected:
  ~ColorsOverTheLog() override {
    run_.reset();
    decl::COLOR.close();
    decl::COLOR.setFolder("");
  }

  // The log over three entries, COLOR.DAT holding the designed colours; `inForce` is put in
  // force before the log is first drawn.
  headless::Scenario& openLog(std::optional<Map> inForce = std::nullopt) {
    run_.reset();
    decl::COLOR.close();
    decl::FLIGHTS.close();
    pc::startNewRun();
    folder_.write({{.date = wb::testing::day(1), .company = "Delta", .miles = 900},
                   {.date = wb::testing::day(2), .company = "United", .miles = 1200},
                   {.date = wb::testing::day(3), .company = "Hertz", .miles = 500}});
    storeDesignedColors();
    run_ = std::make_unique<headless::Scenario>(
        [inForce] {
          frame::testing::frameOnly();
          frame::procedures().SET_COLOR = SET_COLOR;
          if (inForce) pc::machine().display().colorMap().set(*inForce);
          decl::FLIGHTS.open();
          log::MTMAIN();
        },
        headless::Scenario::Options{.folder = folder_.path()});
    run_->start();
    run_->key("Enter");  // the splash
    return *run_;
  }
  void storeDesignedColors() {
    decl::COLOR.setFolder(folder_.path());
    ASSERT_TRUE(decl::COLOR.create().ok());
    const Map designed = defaultColorRecord();
    std::copy(designed.begin(), designed.end(), decl::COLOR_REC.COLOR_PALT);
    ASSERT_TRUE(decl::COLOR.add().ok());
    decl::COLOR.close();
    decl::COLOR.setFolder("");
  }

  bool setupShown() const { return run_->text(2, 2, 28) == "    Color Usage Choices     "; }
  std::vector<pc::Cell> screenCells() const {
    std::vector<pc::Cell> cells;
    for (int r = 1; r <= pc::Display::kRows; ++r) {
      for (int c = 1; c <= pc::Display::kCols; ++c) cells.push_back(run_->cell(r, c));
    }
    return cells;
  }
};

TEST_F(ColorsOverTheLog, TheSetupsTopLineIsNotStripedByTheLogsMenuWords) {
  auto& s = openLog();
  s.click(kColorsRow, kColorsCol);
  ASSERT_TRUE(setupShown()) << s.dump();
  std::string striped;  // the columns not black on light grey
  for (int c = 1; c <= pc::Display::kCols; ++c) {
    if (s.attr(1, c) != 0x70) striped += std::to_string(c) + " ";
  }
  EXPECT_EQ(striped, "") << s.dump();
}

TEST_F(ColorsOverTheLog, LeavingTheSetupShowsTheLogWholeInTheColoursInForce) {
  auto& fresh = openLog(redForBackground());
  const std::vector<pc::Cell> want = screenCells();
  ASSERT_EQ(fresh.attr(2, 1), 0x4F) << fresh.dump();  // the log's frame: white on red

  struct Case {
    const char* how;
    std::vector<const char*> keys;  // after red was picked; "right click" clicks
  };
  const Case cases[] = {
      {"Esc, then Esc on the notice", {"Esc", "Esc"}},
      {"a right click", {"right click"}},
      {"Ctrl-Esc", {"Ctrl-Esc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    auto& s = openLog();
    s.click(kColorsRow, kColorsCol);
    s.key("Enter");  // Background
    s.click(kSwatchRow, kRedSwatchCol);
    ASSERT_TRUE(setupShown()) << s.dump();
    for (const std::string key : c.keys) {
      if (key == "right click") {
        s.rightClick(10, 50);
      } else {
        s.key(key);
      }
    }
    ASSERT_FALSE(setupShown()) << s.dump();
    const std::vector<pc::Cell> got = screenCells();
    std::string differing;  // row:column of the cells unlike the fresh log's
    for (size_t i = 0; i < got.size(); ++i) {
      if (got[i] != want[i])
        differing += std::to_string(i / 80 + 1) + ":" + std::to_string(i % 80 + 1) + " ";
    }
    EXPECT_EQ(differing, "") << s.dump();
  }
}

}  // namespace
}  // namespace wb::tools
