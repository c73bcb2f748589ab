// The air program prompt of the reports on one program: its window, the code it offers and
// takes, how it is left, and the words it passes on.
#include <gtest/gtest.h>

#include "frame/globals.h"
#include "reports_fixture.h"

namespace wb::reports {
namespace {

class ProgramPrompt : public testing::ReportsTest {
 protected:
  ProgramPrompt() {
    standIn();
    frame::procedures().MTCALC = [this] {
      called += "MTCALC ";
      frame::FORMACTION.ACTION = mouse::Action::kChange;  // what a called screen may leave behind
    };
  }
  // Report menu item r (2, 4 or 6), destination File: the prompt.
  void openPrompt(int r = 2) {
    openReportMenu();
    chooseReport(r);
    chooseDestination(r, 3);
    ASSERT_TRUE(promptShown()) << s().dump();
    // The prompt opens next to the last text shown; find its frame's top row and left column.
    top = left = 0;
    for (int row = 1; row <= 25 && top == 0; ++row) {
      const auto at = s().row(row).find("Enter the air program for report.");
      if (at != std::string::npos) {
        top = row - 1;
        left = static_cast<int>(at) + 1 - 9;
      }
    }
  }
  std::string lineFour() const {
    const auto lines = seenLines();
    return lines.size() == 4 ? lines[3] : "(no report)";
  }

  std::string called;
  int top = 0, left = 0;
};

TEST_F(ProgramPrompt, ShowsItsFormWithTheEntryReadyForTheCode) {
  auto& s = openLog();
  openPrompt();
  EXPECT_EQ(s.cell(top, left).ch, 0xDB);
  EXPECT_EQ(s.cell(top, left + 1).ch, 0xDF);
  EXPECT_EQ(s.cell(top + 7, left + 1).ch, 0xDC);
  EXPECT_EQ(s.cell(top + 7, left + 49).ch, 0xDB);
  EXPECT_EQ(s.attr(top + 1, left + 9), 0x4F);
  EXPECT_EQ(s.text(top + 5, left + 8, 8), "  Help  ");
  EXPECT_EQ(s.text(top + 5, left + 21, 8), "   Ok   ");
  EXPECT_EQ(s.text(top + 5, left + 34, 8), " Cancel ");
  EXPECT_EQ(s.text(top + 3, left + 24, 2), "  ");
  EXPECT_EQ(s.cursorRow(), top + 3);
  EXPECT_EQ(s.cursorCol(), left + 24);
}

// The code goes to the control file as typed, in capitals, always two characters between the
// quotes; the next prompt offers it again.
TEST_F(ProgramPrompt, TheCodeTypedIsTheReportsAndIsOfferedAgain) {
  auto& s = openLog();
  struct Case {
    int report;
    const char* typed;  // "" leaves the entry as offered
    const char* line4;
  };
  const Case cases[] = {
      {4, "", "V=\"SELECTED\" \"  \""},  // never entered: two blanks
      {4, "ua", "V=\"SELECTED\" \"UA\""},
      {6, "", "V=\"SELECTED\" \"UA\""},    // offered again, to Year by Year too
      {6, "  ", "V=\"SELECTED\" \"  \""},  // blanked: Year by Year of every program
      {4, "d", "V=\"SELECTED\" \"D \""},   // one character and a blank
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    remove("SEEN.ARF");
    openPrompt(c.report);
    s.type(c.typed);
    s.key("Enter");
    EXPECT_EQ(lineFour(), c.line4);
    EXPECT_FALSE(promptShown());
  }
  openPrompt(2);
  EXPECT_EQ(s.text(top + 3, left + 24, 2), "D ");
}

// A double quote would end the code early in the control file's quotes: refused, and the code
// is edited again.
TEST_F(ProgramPrompt, ACodeWithADoubleQuoteIsRefused) {
  auto& s = openLog();
  openPrompt();
  const int64_t bells = s.bells();
  s.type("\"a");
  s.key("Enter");
  EXPECT_TRUE(promptShown());
  EXPECT_FALSE(exists("SEEN.ARF"));
  EXPECT_GT(s.bells(), bells);
  EXPECT_EQ(s.cursorRow(), top + 3);
  s.type("ua");
  s.key("Enter");
  EXPECT_EQ(lineFour(), "V=\"SELECTED\" \"UA\"");
}

TEST_F(ProgramPrompt, OkRunsTheReportCancelAndEscDoNot) {
  auto& s = openLog();
  openPrompt();
  s.type("aa");
  s.click(top + 5, left + 24);  // Ok
  EXPECT_EQ(lineFour(), "V=\"SELECTED\" \"AA\"");
  EXPECT_FALSE(promptShown());

  remove("SEEN.ARF");
  for (const char* how : {"Esc", "Cancel"}) {
    SCOPED_TRACE(how);
    openPrompt();
    if (std::string(how) == "Esc") {
      s.key("Esc");
    } else {
      s.click(top + 5, left + 37);
    }
    EXPECT_FALSE(promptShown());
    EXPECT_FALSE(reportMenuShown());
    EXPECT_FALSE(exists("SEEN.ARF"));
  }
  EXPECT_FALSE(s.finished());
}

TEST_F(ProgramPrompt, TheCalculatorOpensWithActionKeptAndAnUnknownWordChirps) {
  auto& s = openLog();
  openPrompt();
  frame::FORMACTION.ACTION = mouse::Action::kNone;
  s.key("F9");
  EXPECT_EQ(called, "MTCALC ");
  EXPECT_EQ(frame::FORMACTION.ACTION, mouse::Action::kNone);
  const auto bells = s.bells();
  s.key("Ctrl-K");
  EXPECT_EQ(s.bells(), bells + 1);
  // Still on the code.
  EXPECT_TRUE(promptShown());
  EXPECT_EQ(s.cursorRow(), top + 3);
  EXPECT_EQ(s.cursorCol(), left + 24);
  s.type("ua");
  s.key("Enter");
  EXPECT_EQ(lineFour(), "V=\"SELECTED\" \"UA\"") << s.dump();
}

// City Report then File runs at once, with the code entered last for a selected report.
TEST_F(ProgramPrompt, TheOtherReportsCarryTheLastCodeEntered) {
  auto& s = openLog();
  openPrompt();
  s.type("ua");
  s.key("Enter");
  for (int r : {5, 1, 3}) {
    SCOPED_TRACE(r);
    remove("SEEN.ARF");
    openReportMenu();
    chooseReport(r);
    chooseDestination(r, 3);
    EXPECT_FALSE(promptShown());
    EXPECT_EQ(lineFour(), "V=\"SELECTED\" \"UA\"");
  }
}

}  // namespace
}  // namespace wb::reports
