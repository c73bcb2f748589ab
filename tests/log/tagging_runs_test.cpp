// Tagging on the flight log and the runs over tagged records: change, delete, posting and the
// menu words; add and copy through the entry form's slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/globals.h"
#include "frame/procedures.h"
#include "log_fixture.h"
#include "runtime/store/fields.h"

namespace wb::log {
namespace {

using decl::FLI;
using decl::FLIGHTS;
using testing::Flight;
using testing::FlightsFolder;
using testing::kFirstRow;
using testing::kTagCol;
using testing::LogTest;
using wb::testing::day;

class LogTagging : public LogTest {
 protected:
  // The entry form stands in as a recorder of the records it was called for.
  void recordForm(int16_t cancelAtCall = 0) {
    // The lambda captures cancelAtCall by value, so each test fixes its cancel point once, before
    // open starts the run.
    frame::procedures().ADDDATA = [this, cancelAtCall] {
      calls_.push_back(std::string(store::text(FLI.COMPANY)));
      actions_.push_back(static_cast<int16_t>(frame::FORMACTION.ACTION));
      // The check comes after the push, so the count starts at 1. recordForm(2) sets LASTKEY to 4
      // on the second call, and the cancel test shows the run stopping after that call. With the
      // default 0, the check never matches.
      if (static_cast<int>(calls_.size()) == cancelAtCall) frame::MOUSESTATE.LASTKEY = 4;
    };
  }
  // calls_ and actions_ grow together, one entry per form call, so the same index in each
  // describes the same call.
  std::vector<std::string> calls_;
  std::vector<int16_t> actions_;
};

// Rows 3, 1 and 2 are tagged in that order. Enter then calls the form once per tag, in tag order
// rather than file order. Afterwards both the shown marks and the tag table are empty.
TEST_F(LogTagging, TaggedInTheOrderCABChangeProcessesCABAndClearsTheTags) {
  recordForm();
  auto& s = open(FlightsFolder::daily(5));
  s.key("Down");
  s.key("Down");
  s.key("Ctrl-F4");  // C0003
  EXPECT_TRUE(taggedOn(3));
  s.key("Home");
  s.key("Ctrl-F4");  // C0001
  s.key("Down");
  s.key("Ctrl-F4");  // C0002
  EXPECT_EQ(taggedRowsShown(), 3);
  s.key("Enter");
  EXPECT_EQ(calls_, (std::vector<std::string>{"C0003", "C0001", "C0002"}));
  // Each of the three calls saw action 2, the value the form gets for a change request in these
  // runs.
  EXPECT_EQ(actions_, (std::vector<int16_t>{2, 2, 2}));
  EXPECT_EQ(taggedRowsShown(), 0);
  EXPECT_EQ(tables::TAGTABLE.count(), 0u);
}

TEST_F(LogTagging, CancelStopsTheRunAndStillClearsEveryTag) {
  recordForm(2);
  auto& s = open(FlightsFolder::daily(5));
  for (int row : {3, 1, 2}) {
    // Each pass is followed by 20 ticks. Without them, two quick clicks would be taken as a double
    // click rather than two toggles.
    s.click(kFirstRow + row - 1, kTagCol);  // a click in the Tag column toggles
    s.advanceTicks(20);                     // no double click
  }
  EXPECT_EQ(taggedRowsShown(), 3);
  s.key("Enter");
  // The cancel on the second call means C0002 never reaches the form. Even so, the check below
  // finds all three tags cleared.
  EXPECT_EQ(calls_, (std::vector<std::string>{"C0003", "C0001"}));
  EXPECT_EQ(taggedRowsShown(), 0);
}

TEST_F(LogTagging, WithNothingTaggedEnterChangesTheHighlightedRecordOnly) {
  recordForm();
  auto& s = open(FlightsFolder::daily(5));
  s.key("Down");
  s.key("Enter");
  EXPECT_EQ(calls_, (std::vector<std::string>{"C0002"}));
  EXPECT_EQ(tables::TAGTABLE.count(), 0u);
  EXPECT_EQ(barRow(), 2);
}

// With 25 records, End puts the bar on C0021 at row 21. Ctrl-T tags that record and steps down,
// which scrolls the page one line. The tagged record moves up to row 20 and the bar stays on the
// last row.
TEST_F(LogTagging, CtrlTOnTheLastRowTagsAndScrollsOneLine) {
  auto& s = open(FlightsFolder::daily(25));
  s.key("End");
  ASSERT_EQ(companyOn(21), "C0021");
  s.key("Ctrl-T");
  EXPECT_EQ(companyOn(20), "C0021");
  EXPECT_TRUE(taggedOn(20));
  EXPECT_EQ(companyOn(21), "C0022");
  EXPECT_FALSE(taggedOn(21));
  EXPECT_EQ(barRow(), 21);
}

TEST_F(LogTagging, CtrlTInsideThePageMovesTheBarDown) {
  auto& s = open(FlightsFolder::daily(5));
  s.key("Ctrl-T");
  EXPECT_TRUE(taggedOn(1));
  EXPECT_EQ(barRow(), 2);
}

TEST_F(LogTagging, CtrlF4TwiceLeavesTheRecordUntagged) {
  auto& s = open(FlightsFolder::daily(5));
  s.key("Ctrl-F4");
  EXPECT_TRUE(taggedOn(1));
  s.key("Ctrl-F4");
  EXPECT_FALSE(taggedOn(1));
  EXPECT_EQ(tables::TAGTABLE.count(), 0u);
}

TEST_F(LogTagging, ShiftClickAnywhereTogglesWhileAPlainClickOnlyMovesTheBar) {
  auto& s = open(FlightsFolder::daily(10));
  s.click(kFirstRow + 4, 20, /*shift=*/true);
  EXPECT_TRUE(taggedOn(5));
  s.advanceTicks(20);
  s.click(kFirstRow + 6, 20);
  EXPECT_EQ(barRow(), 7);
  EXPECT_FALSE(taggedOn(7));
  EXPECT_EQ(taggedRowsShown(), 1);
}

TEST_F(LogTagging, ATagClickOnARowWithoutAnEntryTagsNothing) {
  auto& s = open({{.date = day(1), .company = "ONLY"}});
  struct Click {
    int col;
    bool shift;
  };
  // Ctrl-U clears anything left from the earlier pass. Row 7 holds no record, since the log has
  // only one. Neither a Tag-column click nor a shift-click there adds a tag.
  for (const Click c : {Click{kTagCol, false}, Click{20, true}}) {
    SCOPED_TRACE(c.col);
    s.key("Ctrl-U");
    s.advanceTicks(20);  // no double click
    s.click(kFirstRow + 6, c.col, c.shift);
    EXPECT_EQ(tables::TAGTABLE.count(), 0u);
    EXPECT_FALSE(taggedOn(1));
  }
}

TEST_F(LogTagging, CtrlATagsEveryRecordAndCtrlUUntagsThem) {
  auto& s = open(FlightsFolder::daily(500));
  s.key("Ctrl-A");
  EXPECT_EQ(tables::TAGTABLE.count(), 500u);
  // Only 21 table rows show, so a fully tagged log shows 21 marks on the first page and again on
  // the last.
  EXPECT_EQ(taggedRowsShown(), 21);
  s.key("Ctrl-PgDn");
  EXPECT_EQ(taggedRowsShown(), 21);
  s.key("Ctrl-U");
  s.key("PgUp");
  EXPECT_EQ(taggedRowsShown(), 0);
  EXPECT_EQ(tables::TAGTABLE.count(), 0u);
}

TEST_F(LogTagging, AKeyDuringCtrlALeavesNothingTagged) {
  auto& s = open(FlightsFolder::daily(500));
  s.key("Ctrl-F4");
  // Both keys arrive together: the second is waiting when the scan looks at the keyboard.
  s.terminal().send(pc::ctrlLetterWord('A'));
  s.terminal().send(uint16_t{0x2D78});  // 'x'
  s.settle();
  EXPECT_EQ(tables::TAGTABLE.count(), 0u);
  EXPECT_EQ(taggedRowsShown(), 0);
}

TEST_F(LogTagging, PostedWithSeveralTaggedPostsEachOnceAndOpensNoForm) {
  recordForm();
  auto& s = open(FlightsFolder::daily(5));
  s.key("Down");
  s.key("Ctrl-F4");  // C0002
  s.key("Down");
  s.key("Down");
  s.key("Ctrl-F4");  // C0004
  s.click(1, 24);    // "Posted"
  s.settle();
  EXPECT_TRUE(calls_.empty());
  // Only records 2 and 4 get POSTED set to 'Y', and no form is opened. The work mode is blanked
  // and the tags are cleared.
  for (uint32_t n = 1; n <= 5; ++n) {
    const bool posted = n == 2 || n == 4;
    EXPECT_EQ(record(n).POSTED[0], posted ? 'Y' : 'N') << "record " << n;
  }
  EXPECT_EQ(tables::TAGTABLE.count(), 0u);
  EXPECT_EQ(std::string(frame::WORKMODE.data(), 16), std::string(16, ' '));
  // Nothing more is waiting: a change request now reaches the form once.
  s.key("Enter");
  EXPECT_EQ(calls_.size(), 1u);
}

TEST_F(LogTagging, PostedWithNothingTaggedPostsTheHighlightedRecord) {
  recordForm();
  auto& s = open(FlightsFolder::daily(5));
  s.key("Down");
  s.key("Down");
  s.key("Alt-P");  // the hot letter of "Posted"
  s.settle();
  EXPECT_TRUE(calls_.empty());
  // With nothing tagged, the highlighted record (number 3) is the only one posted, and the bar
  // stays on its row.
  for (uint32_t n = 1; n <= 5; ++n)
    EXPECT_EQ(record(n).POSTED[0], n == 3 ? 'Y' : 'N') << "record " << n;
  EXPECT_EQ(barRow(), 3);
}

TEST_F(LogTagging, AWordNoOneTakesLeavesTheHighlightedRowShowingItsOwnRecord) {
  auto& s = open(FlightsFolder::daily(3));
  s.key("Ctrl-F4");  // C0001
  s.key("End");
  s.key("Ctrl-F4");  // C0003
  s.key("Up");
  for (const char* k : {"Ctrl-B", "F5"}) {
    SCOPED_TRACE(k);
    // The speaker sounds at most once a tick. Advancing one tick first lets each refusal ring a
    // new bell.
    s.advanceTicks(1);
    const int64_t bells = s.bells();
    s.key(k);
    EXPECT_GT(s.bells(), bells);  // refused
    EXPECT_EQ(barRow(), 2);
    EXPECT_EQ(companyOn(2), "C0002");
    EXPECT_FALSE(taggedOn(2));
    EXPECT_TRUE(taggedOn(1));
    EXPECT_TRUE(taggedOn(3));
  }
}

TEST_F(LogTagging, DeletingTheOnlyRecordLeadsToTheEmptyTableNotice) {
  frame::procedures().ADDDATA = [] {
    if (frame::FORMACTION.ACTION != mouse::Action::kDelete) return;
    FLIGHTS.remove();
    frame::FORMACTION.ACTION = mouse::Action::kNone;
  };
  auto& s = open({{.date = day(10), .company = "ONLY"}});
  s.key("Del");
  EXPECT_EQ(companyOn(1), "");
  EXPECT_EQ(s.text(9, 32, 20), "This table is empty.");  // at once
}

TEST_F(LogTagging, CopyStartsTheFormWithTheRecordAndHighlightsTheSavedCopy) {
  std::vector<std::string> seen;
  frame::procedures().ADDDATA = [&] {
    seen.push_back(std::string(store::text(FLI.COMPANY)));
    if (frame::FORMACTION.ACTION != mouse::Action::kAdd) return;
    store::assign(FLI.COMPANY, "COPY");
    FLIGHTS.add();
    frame::FORMACTION.ACTION = mouse::Action::kNone;
  };
  auto& s = open(FlightsFolder::daily(30));
  s.key("Down");
  s.key("Down");
  s.word(pc::word::kPadStar);
  ASSERT_EQ(seen, (std::vector<std::string>{"C0003"}));
  // The page is built from the saved copy, which has the original's date and comes after it.
  EXPECT_EQ(barRow(), 1);
  EXPECT_EQ(companyOn(1), "COPY");
  EXPECT_EQ(companyOn(2), "C0004");
  s.key("Up");
  EXPECT_EQ(companyOn(1), "C0003");
  // After a copy, Ins still starts the form with a blank record, so the copied company does not
  // carry over.
  s.key("Ins");  // add: the form starts blank
  EXPECT_EQ(seen.back(), "");
}

}  // namespace
}  // namespace wb::log
