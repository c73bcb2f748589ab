// The report menu and the destination menus on the main browse: how they look, where they open,
// their keys and clicks, the item each remembers, and which report each choice asks for.
#include <gtest/gtest.h>

#include "frame/globals.h"
#include "reports_fixture.h"

namespace wb::reports {
namespace {

using frame::MOUSESTATE;
using testing::kDestinationPlaces;
using testing::kMenuCol;
using testing::kMenuRow;

class ReportMenus : public testing::ReportsTest {
 protected:
  ReportMenus() {
    standIn();
    frame::procedures().ADDCITIES = [this] { called += "ADDCITIES "; };
    frame::procedures().SET_COLOR = [this] { called += "SET_COLOR "; };
  }
  bool onTheLog() const {
    return !reportMenuShown() && !destinationMenuShown(1) && !destinationMenuShown(2) &&
           !destinationMenuShown(3) && !promptShown() && run_->text(4, 13, 5) == "Delta";
  }
  std::string called;
};

TEST_F(ReportMenus, TheReportMenuOpensUnderTheWordFramedWithItsItems) {
  auto& s = openLog();
  openReportMenu();
  ASSERT_TRUE(reportMenuShown()) << s.dump();
  const char* items[] = {" All Companies           ", " Selected Companies      ",
                         " Unposted Miles-All      ", " Unposted Miles-Selected ",
                         " City Report             ", " Year by Year            "};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(s.text(kMenuRow + 1 + k, kMenuCol + 1, 25), items[k]);
    EXPECT_EQ(s.attr(kMenuRow + 1 + k, kMenuCol + 1),
              k == 0 ? testing::kBarAttr : testing::kItemAttr);
  }
  // The frame: rows 1 to 8, columns 1 to 27 of the window, light cyan on grey.
  EXPECT_EQ(s.cell(kMenuRow, kMenuCol).ch, 0xDA);
  EXPECT_EQ(s.attr(kMenuRow, kMenuCol), 0x7B);
  EXPECT_EQ(s.cell(kMenuRow + 7, kMenuCol + 26).ch, 0xD9);
  EXPECT_EQ(MOUSESTATE.OUTSIDEESC, 1);
  // F1 shows the report menu's help, from the help file beside the program.
  screen::setShareFolder("wingbook");
  screen::setHelpFile("WINGHELP.HLP");
  s.key("F1");
  EXPECT_TRUE(shows("Choose a report with Up and Down")) << s.dump();
  s.key("Esc");
  EXPECT_TRUE(reportMenuShown());
}

TEST_F(ReportMenus, EachDestinationMenuOpensAtItsOwnPlace) {
  auto& s = openLog();
  for (int r = 1; r <= 6; ++r) {
    SCOPED_TRACE(r);
    openReportMenu();
    chooseReport(r);
    const auto at = kDestinationPlaces[r - 1];
    ASSERT_TRUE(destinationMenuShown(r)) << s.dump();
    EXPECT_FALSE(reportMenuShown());
    EXPECT_EQ(s.cell(at.row, at.col).ch, 0xDA);
    EXPECT_EQ(s.cell(at.row + 4, at.col + 10).ch, 0xD9);
    EXPECT_EQ(s.text(at.row + 2, at.col + 1, 9), " Printer ");
    EXPECT_EQ(s.text(at.row + 3, at.col + 1, 9), " File    ");
    EXPECT_EQ(barItem(at.row + 1, at.col + 1, 3), 1);
    // Esc goes back to the main browse, not to the report menu.
    s.key("Esc");
    EXPECT_TRUE(onTheLog()) << s.dump();
    EXPECT_EQ(MOUSESTATE.OUTSIDEESC, 0);
  }
  EXPECT_FALSE(exists("SPECS.ARF"));
}

TEST_F(ReportMenus, EscCancelAndAClickOutsideCloseAMenuWithoutAChoice) {
  auto& s = openLog();
  for (bool destination : {false, true}) {
    for (const char* how : {"Esc", "F3", "outside"}) {
      SCOPED_TRACE(std::string(how) + (destination ? " in a destination menu" : ""));
      openReportMenu();
      if (destination) chooseReport(1);
      if (std::string(how) == "outside") {
        s.click(20, 10);
      } else {
        s.key(how);
      }
      EXPECT_TRUE(onTheLog()) << s.dump();
      EXPECT_EQ(MOUSESTATE.OUTSIDEESC, 0);
    }
  }
  EXPECT_FALSE(s.finished());
  EXPECT_FALSE(exists("SPECS.ARF"));
}

TEST_F(ReportMenus, LeftAndRightMoveTheButtonMenuToTheNeighbouringWord) {
  auto& s = openLog();
  struct Case {
    bool destination;
    const char* key;
    const char* word;
  };
  const Case cases[] = {{false, "Left", "ADDCITIES "},
                        {false, "Right", "SET_COLOR "},
                        {true, "Left", "ADDCITIES "},
                        {true, "Right", "SET_COLOR "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + (c.destination ? " in a destination menu" : ""));
    called.clear();
    s.key("Alt-R");  // the keyboard's way to the word Reports
    ASSERT_TRUE(reportMenuShown()) << s.dump();
    if (c.destination) s.key("Enter");
    s.key(c.key);
    EXPECT_FALSE(reportMenuShown());
    EXPECT_FALSE(destinationMenuShown(1));
    // The keyboard button menu stands on "ciTies" or "cOlors": Enter chooses that word.
    s.key("Enter");
    EXPECT_EQ(called, c.word) << s.dump();
  }
}

TEST_F(ReportMenus, EachMenuRemembersTheItemChosenLast) {
  auto& s = openLog();
  openReportMenu();
  s.key("Down");
  s.key("Down");
  s.key("Enter");  // Unposted Miles-All
  ASSERT_TRUE(destinationMenuShown(3));
  s.key("End");
  s.key("Esc");
  openReportMenu();
  EXPECT_EQ(barItem(kMenuRow + 1, kMenuCol + 1, 5), 3);
  s.key("Enter");
  ASSERT_TRUE(destinationMenuShown(3)) << s.dump();
  // The destination menu was left without a choice: its bar starts on the first item.
  const auto at = kDestinationPlaces[2];
  EXPECT_EQ(barItem(at.row + 1, at.col + 1, 3), 1);
  s.key("Down");
  s.key("Enter");  // Printer
  ASSERT_TRUE(onTheLog()) << s.dump();
  openReportMenu();
  s.key("Enter");
  EXPECT_EQ(barItem(at.row + 1, at.col + 1, 3), 2);
  // Another destination menu keeps its own memory.
  s.key("Esc");
  openReportMenu();
  chooseReport(1);
  EXPECT_EQ(barItem(kDestinationPlaces[0].row + 1, kDestinationPlaces[0].col + 1, 3), 1);
}

// Every report and destination through the menus (clicks on the items), the air program prompt
// answered with Enter: the control file the report writer was given, and back on the log.
TEST_F(ReportMenus, EachChoiceRunsItsReportAndEndsOnTheLog) {
  auto& s = openLog();
  const char* files[] = {"RPT00001.DEF", "RPT00002.DEF", "RPT00003.DEF",
                         "RPT00004.DEF", "RPT00005.DEF", "RPT00006.DEF"};
  const char* letters[] = {"S", "P", "F"};
  for (int r = 1; r <= 6; ++r) {
    for (int d = 1; d <= 3; ++d) {
      SCOPED_TRACE(std::to_string(r) + "/" + std::to_string(d));
      remove("SEEN.ARF");
      openReportMenu();
      chooseReport(r);
      chooseDestination(r, d);
      const bool asksProgram = r == 2 || r == 4 || r == 6;
      EXPECT_EQ(promptShown(), asksProgram) << s.dump();
      if (asksProgram) s.key("Enter");
      EXPECT_EQ(file("ARGS.TXT"), "A=SPECS.ARF\n");
      const auto lines = seenLines();
      ASSERT_EQ(lines.size(), 4u) << file("SEEN.ARF");
      EXPECT_EQ(lines[1], std::string("R=") + files[r - 1]);
      EXPECT_EQ(lines[2], std::string("O=") + letters[d - 1]);
      EXPECT_TRUE(onTheLog()) << s.dump();
    }
  }
  EXPECT_EQ(s.terminal().suspends(), 18);
}

}  // namespace
}  // namespace wb::reports
