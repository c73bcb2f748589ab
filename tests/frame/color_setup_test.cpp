// The colour setup run from the menu: the picker, the map in force at once, COLOR.DAT rewritten
// on Esc and on Restore Defaults, the restart notice. The program here runs the setup first
// and then the splash, which shows the colours the setup left in force.
#include "tools/color_setup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "runtime/store/file_system.h"
#include "startup_fixture.h"

namespace wb::frame {
namespace {

using testing::StartupTest;
using Map = std::array<uint8_t, 32>;

// The setup's cells of the designed colours: white on blue, black on light grey, light grey on
// blue.
constexpr int kWhiteOnBlueRow = 2, kWhiteOnBlueCol = 1;
constexpr int kBlackOnGreyRow = 1, kBlackOnGreyCol = 1;
constexpr int kGreyOnBlueRow = 22, kGreyOnBlueCol = 1;
// The picker's selector: its top-left corner is on row 5, column 9 + 3 x colour.
constexpr int kSelectorRow = 5;
constexpr int selectorCol(int color) {
  return 9 + 3 * color;
}
// The swatches: colour k on screen row 6, columns 10 + 3k and 11 + 3k.
constexpr int kSwatchRow = 6;
constexpr int swatchCol(int color) {
  return 10 + 3 * color;
}
// The menu's rows: Background 6, Table Bar 8, the divider 16, Restore Defaults 18.
constexpr int kDividerRow = 16, kRestoreRow = 18, kMenuCol = 10;
// Row 2, column 2 of the splash is light blue on blue, row 12, column 30 white on red.
constexpr int kSplashRow = 2, kSplashCol = 2;

class ColorSetup : public StartupTest {
 protected:
  ColorSetup() { wireSlots(); }
  static void wireSlots() {
    procedures().SET_COLOR = tools::SET_COLOR;
    procedures().MTMAIN = [] {
      tools::SET_COLOR();
      OPENSCR();
    };
  }

  // WINGBOOK with COLOR.DAT holding the map (the designed colours when none is given), in a
  // new folder or the given one.
  // COLOR.DAT is reached through colorFiles when given.
  headless::Scenario& start(std::optional<Map> map = std::nullopt,
                            std::filesystem::path folder = {},
                            store::FileSystem& colorFiles = store::systemFiles()) {
    // A run before this one in the test ends, and the next starts as the program would.
    run_.reset();
    testing::closeDataFiles();
    pc::startNewRun();
    wireSlots();
    auto& s = wingbook(std::move(folder));
    supplyDefaults();
    if (map) storeColorMap(*map);
    decl::COLOR.setFileSystem(colorFiles);
    s.start();
    return s;
  }
  // COLOR.DAT's record 1, read beside the running program (which may hold the file open).
  Map stored() {
    decl::ColorRecord record{};
    store::DataFile file(decl::COLOR_DECL, &record);
    file.setFolder(run().folder().string());
    EXPECT_TRUE(file.openReadOnly().ok());
    EXPECT_EQ(file.records(), 1u);
    EXPECT_TRUE(file.get(1).ok());
    Map map{};
    std::copy_n(record.COLOR_PALT, 32, map.begin());
    return map;
  }
  static Map designed() { return tools::defaultColorRecord(); }
  static Map with(Map map, size_t entry, uint8_t color) {
    map[entry] = color;
    return map;
  }

  bool setupShown() const { return run_->text(2, 2, 28) == "    Color Usage Choices     "; }
  bool noticeShown() const { return shows("Your color changes have been accepted."); }
  // The picker's selector frames this colour.
  bool selectorOn(int color) const {
    return run_->cell(kSelectorRow, selectorCol(color)).ch == 0xDA &&
           run_->cell(kSelectorRow, selectorCol(color) + 3).ch == 0xBF;
  }
  // Moves the picker's selector right n swatches and takes the colour.
  void pickRight(int n) {
    for (int k = 0; k < n; ++k) run().key("Right");
    run().key("Enter");
  }
};

TEST_F(ColorSetup, TheScreenShowsItsMenuAndSampleInTheDesignedColours) {
  auto& s = start();
  ASSERT_TRUE(setupShown()) << s.dump();
  EXPECT_EQ(s.text(6, 7, 19), " Background        ");
  EXPECT_EQ(s.text(18, 7, 19), " Restore Defaults  ");
  EXPECT_EQ(s.text(3, 32, 47).find("Header"), 21u);
  EXPECT_EQ(s.text(19, 48, 16), "     Footer     ");
  EXPECT_EQ(s.text(17, 34, 2), "L.");
  EXPECT_EQ(s.text(21, 40, 5), "\"Esc\"");
  EXPECT_EQ(s.cell(1, 30).ch, 0xC2);
  EXPECT_EQ(s.cell(20, 30).ch, 0xC1);
  EXPECT_EQ(s.cell(25, 80).ch, 0xD9);
  EXPECT_EQ(s.attr(kBlackOnGreyRow, kBlackOnGreyCol), 0x70);
  EXPECT_EQ(s.attr(kWhiteOnBlueRow, kWhiteOnBlueCol), 0x1F);
  EXPECT_EQ(s.attr(kGreyOnBlueRow, kGreyOnBlueCol), 0x17);
  EXPECT_EQ(s.attr(5, 68), 0x1E);  // "Menu Choice"
  EXPECT_EQ(s.attr(6, 72), 0x71);  // the sample's "Yes"
}

// Red for Background: every blue turns red, as a background and as a foreground, from the next
// drawing on; Esc stores the map and shows the notice, and the notice's Esc goes back with the
// stored colours in force.
TEST_F(ColorSetup, RedForBackgroundIsInForceAtOnceAndStoredByEsc) {
  auto& s = start();
  s.key("Enter");  // Background
  ASSERT_EQ(s.text(3, 10, 17), "Background Colors") << s.dump();
  EXPECT_TRUE(selectorOn(1));  // blue, the entry's colour
  for (int k = 0; k < 8; ++k) EXPECT_EQ(s.attr(6, 10 + 3 * k), 0x30 + k);
  pickRight(3);
  ASSERT_TRUE(setupShown()) << s.dump();
  EXPECT_EQ(s.attr(kWhiteOnBlueRow, kWhiteOnBlueCol), 0x4F);
  EXPECT_EQ(s.attr(kBlackOnGreyRow, kBlackOnGreyCol), 0x70);
  EXPECT_EQ(s.attr(6, 72), 0x74);   // blue on light grey: red on light grey
  EXPECT_EQ(stored(), designed());  // nothing stored yet

  s.key("Esc");
  ASSERT_TRUE(noticeShown()) << s.dump();
  EXPECT_EQ(stored(), with(designed(), 1, 4));
  s.key("Esc");
  EXPECT_FALSE(s.finished());
  EXPECT_EQ(s.attr(kSplashRow, kSplashCol), 0x49);  // light blue on red
}

// Light red (12) for the table bar: light grey text turns light red, and where light grey is a
// background only the low three bits count: red.
TEST_F(ColorSetup, LightRedForTheTableBarIsRedAsABackground) {
  auto& s = start();
  s.key("Down");
  s.key("Enter");  // Table Bar
  ASSERT_EQ(s.text(3, 10, 31), "Foreground and Selection Colors") << s.dump();
  EXPECT_TRUE(selectorOn(7));
  pickRight(5);
  ASSERT_TRUE(setupShown()) << s.dump();
  EXPECT_EQ(s.attr(kGreyOnBlueRow, kGreyOnBlueCol), 0x1C);
  EXPECT_EQ(s.attr(kBlackOnGreyRow, kBlackOnGreyCol), 0x40);
  s.key("Esc");
  EXPECT_EQ(stored(), with(designed(), 7, 12));
}

TEST_F(ColorSetup, RestoreDefaultsByKeyOrClickStoresTheDesignedColoursAtOnce) {
  struct Case {
    const char* how;
    bool click;
  };
  for (const Case& c : {Case{"End, Enter", false}, Case{"click", true}}) {
    SCOPED_TRACE(c.how);
    auto& s = start(with(with(designed(), 1, 4), 15, 14));
    ASSERT_EQ(s.attr(kWhiteOnBlueRow, kWhiteOnBlueCol), 0x4E) << s.dump();
    if (c.click) {
      s.click(kRestoreRow, kMenuCol);
    } else {
      s.key("End");
      s.key("Enter");
    }
    EXPECT_EQ(s.attr(kWhiteOnBlueRow, kWhiteOnBlueCol), 0x1F);
    EXPECT_EQ(stored(), designed());
    s.key("Esc");  // stores them again and shows the notice
    EXPECT_TRUE(noticeShown()) << s.dump();
    EXPECT_EQ(stored(), designed());
  }
}

// A disk that takes no writes (mounted read-only), for the files set on it; the rest as the
// system does it.
class ReadOnlyDisk : public store::FileSystem {
 public:
  int open(const std::string& path, int flags) override { return system().open(path, flags); }
  void close(int fd) override { system().close(fd); }
  ssize_t write(int, const void*, size_t, uint64_t) override { return refuse(); }
  ssize_t writeDurable(int, const void*, size_t, uint64_t) override { return refuse(); }
  int flush(int, void*, size_t) override { return refuse(); }
  int truncate(int, uint64_t) override { return refuse(); }
  int startWriteback(int, uint64_t, uint64_t) override { return refuse(); }
  int rename(const std::string&, const std::string&) override { return refuse(); }
  int link(const std::string&, const std::string&) override { return refuse(); }
  int remove(const std::string&) override { return refuse(); }
  int makeFolder(const std::string&) override { return refuse(); }
  int renameAt(int, const std::string&, int, const std::string&) override { return refuse(); }
  int removeAt(int, const std::string&, bool) override { return refuse(); }
  int flushFolder(const std::string&) override { return refuse(); }
  std::string bootId() override { return system().bootId(); }

 private:
  static store::FileSystem& system() { return store::systemFiles(); }
  static int refuse() {
    errno = EROFS;
    return -1;
  }
};

// A COLOR.DAT that cannot be written: the stop box says the colours were not saved, naming the
// file; no restart notice follows, and the colours stay in force for the rest of the run.
TEST_F(ColorSetup, AColourFileThatCannotBeWrittenIsToldAndTheColoursStay) {
  ReadOnlyDisk disk;
  auto& s = start(designed(), {}, disk);
  ASSERT_TRUE(setupShown()) << s.dump();
  s.key("Enter");  // Background
  pickRight(3);    // red
  s.key("Esc");
  EXPECT_TRUE(shows("were not saved")) << s.dump();
  EXPECT_TRUE(shows("COLOR.DAT")) << s.dump();
  EXPECT_FALSE(noticeShown());
  s.key("Enter");  // go on
  EXPECT_FALSE(noticeShown()) << s.dump();
  EXPECT_FALSE(s.finished());
  EXPECT_EQ(s.attr(kSplashRow, kSplashCol), 0x49) << s.dump();  // light blue on red
  EXPECT_EQ(stored(), designed());
  decl::COLOR.setFileSystem(store::systemFiles());
}

// Right on the last swatch goes round to the first, Left on the first to the last; Home and End
// go to the ends; Esc keeps the entry's colour and other keys beep.
TEST_F(ColorSetup, ThePickerGoesRoundAndEscKeepsTheColour) {
  auto& s = start();
  s.key("Down");
  s.key("Enter");  // Table Bar: sixteen colours, light grey framed
  s.key("End");
  EXPECT_TRUE(selectorOn(15));
  s.key("Right");
  EXPECT_TRUE(selectorOn(0));
  EXPECT_EQ(s.cell(6, 10).ch, 0xDB);  // the swatch shows inside the frame
  s.key("Left");
  EXPECT_TRUE(selectorOn(15));
  EXPECT_EQ(s.cell(kSelectorRow, selectorCol(0)).ch, 0x20);  // the old frame is gone
  s.key("Home");
  EXPECT_TRUE(selectorOn(0));
  const auto bells = s.bells();
  s.key("a");
  EXPECT_GT(s.bells(), bells);
  EXPECT_TRUE(selectorOn(0));
  s.key("Esc");
  ASSERT_TRUE(setupShown()) << s.dump();
  EXPECT_EQ(s.attr(kGreyOnBlueRow, kGreyOnBlueCol), 0x17);

  s.key("Enter");  // Table Bar again: End, Right takes black
  s.key("End");
  pickRight(1);
  s.key("Esc");
  EXPECT_EQ(stored(), with(designed(), 7, 0));
}

// COLOR.DAT may hold any byte: a colour that no swatch shows starts the selector on the first
// swatch (it would lie off the picker and never come round), and Esc keeps it.
TEST_F(ColorSetup, AColourNoSwatchShowsStartsOnTheFirstSwatch) {
  auto& s = start(with(designed(), 1, 200));
  s.key("Enter");
  EXPECT_TRUE(selectorOn(0)) << s.dump();
  s.key("Left");
  EXPECT_TRUE(selectorOn(7));
  s.key("Esc");
  s.key("Esc");
  EXPECT_EQ(stored(), with(designed(), 1, 200));
}

// A click on a swatch takes its colour at once; a right click, even on a swatch, leaves the
// picker as Esc does.
TEST_F(ColorSetup, AClickOnASwatchTakesItAndARightClickKeepsTheColour) {
  struct Case {
    const char* what;
    bool toTableBar;  // else Background
    int swatch;
    bool right;
    int row, col;  // a cell of the setup whose colour the pick decides
    uint8_t attr;
    Map stored;
  };
  const Case cases[] = {
      {"red for Background", false, 4, false, kWhiteOnBlueRow, kWhiteOnBlueCol, 0x4F,
       with(designed(), 1, 4)},
      {"light red for the Table Bar", true, 12, false, kGreyOnBlueRow, kGreyOnBlueCol, 0x1C,
       with(designed(), 7, 12)},
      {"a right click", false, 4, true, kWhiteOnBlueRow, kWhiteOnBlueCol, 0x1F, designed()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& s = start();
    if (c.toTableBar) s.key("Down");
    s.key("Enter");
    ASSERT_FALSE(setupShown()) << s.dump();
    if (c.right) {
      s.rightClick(kSwatchRow, swatchCol(c.swatch) + 1);
    } else {
      s.click(kSwatchRow, swatchCol(c.swatch) + 1);
    }
    ASSERT_TRUE(setupShown()) << s.dump();
    EXPECT_EQ(s.attr(c.row, c.col), c.attr);
    s.key("Esc");
    ASSERT_TRUE(noticeShown()) << s.dump();
    EXPECT_EQ(stored(), c.stored);
  }
}

// The divider row of the menu box carries no item, but a click there edits entry 15 (white).
TEST_F(ColorSetup, AClickOnTheDividerRowPicksTheColourOfWhite) {
  auto& s = start();
  s.click(kDividerRow, kMenuCol);
  ASSERT_EQ(s.text(3, 10, 31), "Foreground and Selection Colors") << s.dump();
  EXPECT_TRUE(selectorOn(15));
  s.key("Left");
  s.key("Enter");  // yellow
  EXPECT_EQ(s.attr(kWhiteOnBlueRow, kWhiteOnBlueCol), 0x1E);
  s.key("Esc");
  EXPECT_EQ(stored(), with(designed(), 15, 14));
}

// A right click (or Ctrl-Esc) leaves without storing: the new colours stay in force until the
// program ends, and the next start loads the stored ones.
TEST_F(ColorSetup, LeavingWithoutEscStoresNothing) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("wb-color-setup-" + std::to_string(::getpid()));
  for (const char* leave : {"right click", "Ctrl-Esc"}) {
    SCOPED_TRACE(leave);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    auto& s = start(std::nullopt, folder);
    s.key("Enter");
    pickRight(3);  // red for Background
    if (std::string(leave) == "right click") {
      s.rightClick(10, 50);
    } else {
      s.key(leave);
    }
    EXPECT_FALSE(noticeShown());
    EXPECT_EQ(s.attr(kSplashRow, kSplashCol), 0x49) << s.dump();
    EXPECT_EQ(stored(), designed());

    auto& next = wingbook(folder);  // the first run ends
    next.start();
    ASSERT_TRUE(setupShown()) << next.dump();
    EXPECT_EQ(next.attr(kWhiteOnBlueRow, kWhiteOnBlueCol), 0x1F);
  }
  run_.reset();
  testing::closeDataFiles();
  std::filesystem::remove_all(folder);
}

// The notice: Enter, Ctrl-Enter, a click on "  Quit  " or another key end the program; Esc,
// Ctrl-Esc and a right click go back with the stored colours; a word nothing handles chirps.
TEST_F(ColorSetup, TheNoticeEndsTheProgramOrGoesBack) {
  struct Case {
    const char* key;
    bool ends;
  };
  const Case cases[] = {{"Enter", true}, {"Ctrl-Enter", true}, {"Quit", true},        {"x", true},
                        {"Esc", false},  {"Ctrl-Esc", false},  {"right click", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    auto& s = start();
    s.key("End");
    s.key("Enter");  // Restore Defaults
    s.key("Esc");
    ASSERT_TRUE(noticeShown()) << s.dump();
    s.advanceTicks(2);
    const auto bells = s.bells();
    s.key("Ctrl-K");
    EXPECT_GT(s.bells(), bells);
    ASSERT_TRUE(noticeShown());
    const std::string key = c.key;
    if (key == "Quit") {
      const screen::Position at = [&] {
        for (int r = 1; r <= 25; ++r) {
          const auto col = s.row(r).find("  Quit  ");
          if (col != std::string::npos) return screen::Position{r, static_cast<int>(col) + 3};
        }
        return screen::Position{0, 0};
      }();
      s.click(at.row, at.col);
    } else if (key == "right click") {
      s.rightClick(12, 40);
    } else {
      s.key(key);
    }
    EXPECT_EQ(s.finished(), c.ends) << s.dump();
    if (!c.ends) {
      EXPECT_EQ(s.text(17, 28, 23), "Press Enter or Click Ok") << s.dump();
    }
    EXPECT_EQ(stored(), designed());
  }
}

}  // namespace
}  // namespace wb::frame
