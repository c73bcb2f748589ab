// The flight log through the scenario driver: what it shows, paging and scrolling at the ends of
// the log, the scroll bar, the empty log, Esc.
#include <gtest/gtest.h>

#include <map>

#include "frame/globals.h"
#include "frame/procedures.h"
#include "log_fixture.h"
#include "runtime/store/fields.h"

namespace wb::log {
namespace {

using testing::Flight;
using testing::FlightsFolder;
using testing::kFirstRow;
using testing::kScrollCol;
using testing::LogTest;
using wb::testing::day;

class LogBrowse : public LogTest {};

TEST_F(LogBrowse, ShowsTheRowAsDesignedWithItsTotal) {
  auto& s = open({{.date = pc::dateOf(3, 4, 92),
                   .company = "Delta",
                   .from = "BOS",
                   .to = "LAX",
                   .miles = 1250,
                   .bonus = 500}});
  EXPECT_EQ(s.text(1, 2, 3), "Add");
  EXPECT_EQ(s.text(1, 75, 4), "Help");
  EXPECT_EQ(s.text(3, 30, 9), "From   To");
  EXPECT_EQ(s.text(kFirstRow, 3, 8), "03/04/92");
  EXPECT_EQ(s.text(kFirstRow, 13, 15), "Delta          ");
  EXPECT_EQ(s.text(kFirstRow, 30, 3), "BOS");
  EXPECT_EQ(s.text(kFirstRow, 37, 3), "LAX");
  EXPECT_EQ(s.text(kFirstRow, 43, 9), "    1,250");
  EXPECT_EQ(s.text(kFirstRow, 53, 6), "   500");
  EXPECT_EQ(s.text(kFirstRow, 63, 9), "    1,750");
  EXPECT_EQ(barRow(), 1);
  // The scroll bar between the table and the frame: arrows on the first and last table rows.
  EXPECT_EQ(s.cell(kFirstRow, kScrollCol).ch, 0x18);
  EXPECT_EQ(s.cell(24, kScrollCol).ch, 0x19);
}

TEST_F(LogBrowse, TheLargestTotalsShowInFull) {
  auto& s = open({{.date = day(1), .company = "BIG", .miles = 9'999'999, .bonus = 99'999},
                  {.date = day(2), .company = "EDGE", .miles = 9'950'000, .bonus = 50'000}});
  EXPECT_EQ(s.text(kFirstRow, 43, 9), "9,999,999");
  EXPECT_EQ(s.text(kFirstRow, 62, 10), "10,099,998");
  EXPECT_EQ(s.text(kFirstRow + 1, 62, 10), "10,000,000");
}

TEST_F(LogBrowse, AnUndatedRecordIsNotInTheLog) {
  auto& s = open({{.date = day(1), .company = "FIRST"},
                  {.date = 0, .company = "UNDATED"},
                  {.date = day(2), .company = "SECOND"}});
  EXPECT_EQ(companyOn(1), "FIRST");
  EXPECT_EQ(companyOn(2), "SECOND");
  EXPECT_EQ(companyOn(3), "");
  EXPECT_EQ(s.dump().find("UNDATED"), std::string::npos);
}

TEST_F(LogBrowse, FewerRecordsThanRowsPageDownChangesNothingAndCtrlPageDownGoesToTheLast) {
  auto& s = open(FlightsFolder::daily(5));
  EXPECT_EQ(companyOn(1), "C0001");
  EXPECT_EQ(companyOn(5), "C0005");
  s.key("PgDn");
  EXPECT_EQ(companyOn(1), "C0001");
  EXPECT_EQ(companyOn(5), "C0005");
  EXPECT_EQ(companyOn(6), "");
  EXPECT_EQ(barRow(), 1);
  s.key("Ctrl-PgDn");
  EXPECT_EQ(companyOn(1), "C0001");
  EXPECT_EQ(companyOn(5), "C0005");
  EXPECT_EQ(barRow(), 5);
  s.key("Ctrl-PgUp");
  EXPECT_EQ(barRow(), 1);
}

TEST_F(LogBrowse, PagesThroughALongLog) {
  auto& s = open(FlightsFolder::daily(50));
  s.key("Down");
  s.key("PgDn");
  EXPECT_EQ(companyOn(1), "C0022");
  EXPECT_EQ(companyOn(21), "C0042");
  EXPECT_EQ(barRow(), 2);  // the bar stays on its row
  s.key("PgDn");           // only 8 more: the page ends with the last record
  EXPECT_EQ(companyOn(1), "C0030");
  EXPECT_EQ(companyOn(21), "C0050");
  s.key("PgUp");
  EXPECT_EQ(companyOn(1), "C0009");
  EXPECT_EQ(companyOn(21), "C0029");
  s.key("Ctrl-PgDn");
  EXPECT_EQ(companyOn(21), "C0050");
  EXPECT_EQ(barRow(), 21);
  s.key("Ctrl-PgUp");
  EXPECT_EQ(companyOn(1), "C0001");
  EXPECT_EQ(barRow(), 1);
}

TEST_F(LogBrowse, UpAndDownAtThePageEdgesScrollOneLine) {
  auto& s = open(FlightsFolder::daily(30));
  s.key("End");
  EXPECT_EQ(barRow(), 21);
  s.key("Down");
  EXPECT_EQ(companyOn(1), "C0002");
  EXPECT_EQ(companyOn(21), "C0022");
  EXPECT_EQ(barRow(), 21);
  s.key("Home");
  s.key("Up");
  EXPECT_EQ(companyOn(1), "C0001");
  EXPECT_EQ(companyOn(21), "C0021");
  EXPECT_EQ(barRow(), 1);
}

TEST_F(LogBrowse, DownAtTheEndDoesNothingWhileTheScrollArrowMovesTheBarThenBeeps) {
  auto& s = open(FlightsFolder::daily(25));
  s.key("Ctrl-PgDn");
  ASSERT_EQ(companyOn(21), "C0025");
  const std::string before = s.dump();
  const int64_t bells = s.bells();
  s.key("Down");
  EXPECT_EQ(s.dump(), before);
  EXPECT_EQ(s.bells(), bells);
  s.key("Up");
  EXPECT_EQ(barRow(), 20);
  s.click(24, kScrollCol);  // the down arrow
  EXPECT_EQ(barRow(), 21);
  EXPECT_EQ(companyOn(21), "C0025");
  EXPECT_EQ(s.bells(), bells);
  s.click(24, kScrollCol);
  EXPECT_EQ(barRow(), 21);
  EXPECT_EQ(s.bells(), bells + 1);
  // And the up arrow at the start (the speaker sounds at most once a tick).
  s.advanceTicks(2);
  s.key("Ctrl-PgUp");
  s.click(kFirstRow, kScrollCol);
  EXPECT_EQ(barRow(), 1);
  EXPECT_EQ(s.bells(), bells + 2);
}

TEST_F(LogBrowse, AReleasedThumbAtTheBottomPagesFromTheLastRecordBackwards) {
  auto& s = open(FlightsFolder::daily(30));
  // The first of 30 records puts the thumb one step down the track (1 x 18 / 30, rounded); it is
  // dragged to the last track row.
  ASSERT_EQ(s.cell(6, kScrollCol).ch, 0x07);
  s.drag(6, kScrollCol, 23, kScrollCol);
  EXPECT_EQ(companyOn(1), "C0010");
  EXPECT_EQ(companyOn(21), "C0030");
  EXPECT_EQ(barRow(), 21);
  EXPECT_EQ(s.cell(23, kScrollCol).ch, 0x07);
}

TEST_F(LogBrowse, AReleasedThumbInTheMiddleShowsTheRecordThere) {
  auto& s = open(FlightsFolder::daily(180));
  // Track rows 5 to 23 (18 steps): row 14 is step 9, record 9 * 180 / 18 = 90.
  ASSERT_EQ(s.cell(5, kScrollCol).ch, 0x07);
  s.drag(5, kScrollCol, 14, kScrollCol);
  EXPECT_EQ(companyOn(1), "C0090");
  EXPECT_EQ(barRow(), 1);
  EXPECT_EQ(s.cell(14, kScrollCol).ch, 0x07);
}

TEST_F(LogBrowse, TheThumbFollowsTheHighlightedRecordsPlaceInTheKey) {
  auto& s = open(FlightsFolder::daily(180));
  s.key("Ctrl-PgDn");
  EXPECT_EQ(s.cell(23, kScrollCol).ch, 0x07);
  s.key("Ctrl-PgUp");
  EXPECT_EQ(s.cell(5, kScrollCol).ch, 0x07);
}

TEST_F(LogBrowse, EscRebuildsTheFirstPage) {
  auto& s = open(FlightsFolder::daily(50));
  s.key("PgDn");
  s.key("Down");
  ASSERT_EQ(companyOn(1), "C0022");
  s.key("Esc");
  EXPECT_FALSE(s.finished());
  EXPECT_EQ(companyOn(1), "C0001");
  EXPECT_EQ(barRow(), 1);
}

TEST_F(LogBrowse, TheEmptyLogOffersTheEmptyTableNoticeAtOnceAndEscThereEndsTheProgram) {
  auto& s = open({});
  EXPECT_EQ(companyOn(1), "");
  EXPECT_EQ(s.text(9, 32, 20), "This table is empty.");
  EXPECT_EQ(s.text(15, 38, 7), "  Add  ");
  EXPECT_GE(s.bells(), 1);
  s.key("x");  // not an answer: chirps and waits again
  EXPECT_EQ(s.text(9, 32, 20), "This table is empty.");
  s.key("Esc");
  EXPECT_TRUE(s.finished());
  EXPECT_TRUE(ended_);
}

TEST_F(LogBrowse, InsOnTheEmptyTableNoticeAsksTheFormForAFirstRecord) {
  int calls = 0;
  int16_t action = -1;
  frame::procedures().ADDDATA = [&] {
    ++calls;
    action = static_cast<int16_t>(frame::FORMACTION.ACTION);
  };
  auto& s = open({});
  s.key("Ins");  // the first key answers the notice
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(action, 1);
  EXPECT_FALSE(s.finished());
  EXPECT_EQ(s.text(9, 32, 20), "This table is empty.");  // the add was cancelled: it asks again
}

TEST_F(LogBrowse, AClickOnTheNoticesAddButtonOrBesideItAsksForAFirstRecord) {
  int calls = 0;
  frame::procedures().ADDDATA = [&] { ++calls; };
  auto& s = open({});
  s.click(15, 40);  // the button's label
  EXPECT_EQ(calls, 1);
  s.advanceTicks(20);
  s.click(16, 46);  // on the button's frame, inside the area the notice answers to
  EXPECT_EQ(calls, 2);
  s.advanceTicks(20);
  s.click(12, 33);  // elsewhere in the notice: chirps and waits
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(s.text(9, 32, 20), "This table is empty.");
}

// The log's words answer over the empty log's notice at once, clicked or by their Alt-letters;
// the notice comes back when they are done.
TEST_F(LogBrowse, MenuWordsAnswerAtOnceOverTheEmptyLogsNotice) {
  struct Case {
    const char* key;  // or nullptr: a click on the menu row at col
    int col;
    const char* slot;
  };
  const Case cases[] = {
      {"Alt-O", 0, "colours"},  {"Alt-T", 0, "cities"},  {"Alt-R", 0, "reports"},
      {nullptr, 53, "colours"}, {nullptr, 33, "cities"}, {nullptr, 42, "reports"},
  };
  auto& s = open({});
  std::map<std::string, int> calls;
  frame::procedures().SET_COLOR = [&] { ++calls["colours"]; };
  frame::procedures().ADDCITIES = [&] { ++calls["cities"]; };
  frame::procedures().PRINTRPTS = [&] { ++calls["reports"]; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key ? c.key : c.slot);
    ASSERT_EQ(s.text(9, 32, 20), "This table is empty.");
    const int before = calls[c.slot];
    if (c.key) {
      s.key(c.key);
    } else {
      s.click(1, c.col);
    }
    s.advanceTicks(20);
    EXPECT_EQ(calls[c.slot], before + 1);
  }
  EXPECT_EQ(s.text(9, 32, 20), "This table is empty.");
}

TEST_F(LogBrowse, QuitOverTheEmptyLogsNoticeEndsTheProgramAtOnce) {
  for (const bool click : {false, true}) {
    SCOPED_TRACE(click ? "click" : "Alt-Q");
    auto& s = open({});
    if (click) {
      s.click(1, 70);
    } else {
      s.key("Alt-Q");
    }
    EXPECT_TRUE(s.finished()) << s.dump();
    run_.reset();
    decl::FLIGHTS.close();
    reset();
  }
}

TEST_F(LogBrowse, AClickBesideTheEmptyLogsNoticePutsItAside) {
  int adds = 0;
  frame::procedures().ADDDATA = [&] { ++adds; };
  auto& s = open({});
  ASSERT_EQ(s.text(9, 32, 20), "This table is empty.");
  s.click(6, 10);  // on the table, outside the notice
  EXPECT_EQ(s.text(9, 32, 20), std::string(20, ' '));
  s.key("Ins");  // with the notice aside, Ins adds at once
  EXPECT_EQ(adds, 1);
  EXPECT_EQ(s.text(9, 32, 20), "This table is empty.");
}

TEST_F(LogBrowse, APostingRequestThatMeetsAnEmptyLogLeavesTheNextAddToTheForm) {
  std::vector<int16_t> actions;
  frame::procedures().ADDDATA = [&] {
    actions.push_back(static_cast<int16_t>(frame::FORMACTION.ACTION));
  };
  auto& s = open({});
  s.click(1, 24);  // "Posted": its Enter meets the empty table
  EXPECT_EQ(s.text(9, 32, 20), "This table is empty.");
  s.key("Ins");
  EXPECT_EQ(actions, (std::vector<int16_t>{1}));
  EXPECT_EQ(std::string(frame::WORKMODE.data(), 16), std::string(16, ' '));
}

TEST_F(LogBrowse, AClickOnARowMovesTheBarThere) {
  auto& s = open(FlightsFolder::daily(10));
  s.click(kFirstRow + 6, 20);
  EXPECT_EQ(barRow(), 7);
  EXPECT_EQ(taggedRowsShown(), 0);
}

TEST_F(LogBrowse, ARightClickOnARowIsTheCancelCodeOnlyAndLeavesTheBar) {
  std::string deleting;
  frame::procedures().ADDDATA = [&] { deleting = store::text(decl::FLI.COMPANY); };
  auto& s = open(FlightsFolder::daily(10));
  s.rightClick(kFirstRow + 6, 20);
  EXPECT_EQ(barRow(), 1);
  EXPECT_FALSE(s.finished());
  s.key("Del");  // acts on the row the bar was on
  EXPECT_EQ(deleting, "C0001");
}

TEST_F(LogBrowse, AfterAClickOnToolsRightInItsMenuMovesTheButtonMenuToQuit) {
  int changes = 0;
  frame::procedures().ADDDATA = [&] { ++changes; };
  auto& s = open(FlightsFolder::daily(3));
  s.click(1, 62);  // "tooLs": the clicked word is the one chosen last
  s.key("Right");  // the menu closes; the keyboard menu stands on the word after it
  s.key("Enter");
  EXPECT_TRUE(s.finished()) << s.dump();
  EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace wb::log
