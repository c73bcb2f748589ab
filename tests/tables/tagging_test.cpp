/*
 * Tests the global tag table: toggling single record numbers, the order in which tagged records
 * come back, tagging a whole flights log through a key (which skips an undated flight and gives up
 * when a key is waiting), and the command words handled by MTAGKEY. TAGTABLE is shared by every
 * test here, so each fixture empties it before and after the test. Record numbers must be read
 * back in tagging order only through taggingOrder, which sorts the table that way and then sorts
 * it back by record number.
 */
#include <gtest/gtest.h>

#include <vector>

#include "frame/globals.h"
#include "mouse/kit.h"
#include "mouse/mouse_kit.h"
#include "runtime/headless/scenario.h"
#include "runtime/pc/keys.h"
#include "store/flights.h"
#include "tables/flights_fixture.h"
#include "tables/tag_table.h"

namespace wb::tables {
namespace {

using decl::FLIGHTS;
using frame::MOUSESTATE;
using testing::Flight;
using testing::FlightsFolder;

// Reads positions from 1 until get fails, then sorts by record number again for the isTagged and
// toggleTag calls that follow.
std::vector<int32_t> taggingOrder() {
  sortByTaggingOrder();
  std::vector<int32_t> out;
  TagRow row;
  for (size_t p = 1; TAGTABLE.get(p, row).ok(); ++p) out.push_back(row.RECNO);
  sortByRecordNumber();
  return out;
}

class TagTable : public ::testing::Test {
 protected:
  // Emptied both before and after, so a failing test leaves no tags for the next.
  TagTable() { untagAll(); }
  ~TagTable() override { untagAll(); }
};

TEST_F(TagTable, RunsFollowTheOrderOfTaggingEvenAfterAnUntag) {
  toggleTag(30);  // C
  toggleTag(10);  // A
  toggleTag(20);  // B
  EXPECT_TRUE(isTagged(10) && isTagged(20) && isTagged(30));
  EXPECT_FALSE(isTagged(15));
  EXPECT_EQ(taggingOrder(), (std::vector<int32_t>{30, 10, 20}));

  // Untagging A and tagging D: D comes after B, although the table is as long as when B was
  // tagged.
  toggleTag(10);
  // The table holds two rows again before this toggle, as it did before 20 was tagged. Even so, 5
  // comes after 20.
  toggleTag(5);
  EXPECT_FALSE(isTagged(10));
  EXPECT_EQ(taggingOrder(), (std::vector<int32_t>{30, 20, 5}));
}

TEST_F(TagTable, ToggleTwiceLeavesTheRecordUntagged) {
  toggleTag(7);
  toggleTag(7);
  EXPECT_FALSE(isTagged(7));
  EXPECT_EQ(TAGTABLE.count(), 0u);
}

// Runs a procedure with the kit started on a log of flights.
class TagTableOnLog : public TagTable {
 protected:
  // Only builds the scenario and does not start it, so a test can queue keys first. FLIGHTS is
  // opened in the log's folder for the procedure and closed after it.
  void run(const std::vector<Flight>& flights, std::function<void()> procedure) {
    folder_.write(flights);
    mouse::resetKit();
    MOUSESTATE = mouse::MouseState{};
    scenario_ = std::make_unique<headless::Scenario>(
        [procedure = std::move(procedure)] {
          mouse::MOUSERESET(MOUSESTATE, frame::HOTWORDS, frame::FORMACTION, frame::FORMMSG,
                            frame::MOUSEDISPLAY);
          FLIGHTS.open();
          procedure();
          FLIGHTS.close();
        },
        headless::Scenario::Options{.folder = folder_.path()});
  }
  ~TagTableOnLog() override {
    scenario_.reset();
    mouse::resetKit();
  }
  FlightsFolder folder_;
  std::unique_ptr<headless::Scenario> scenario_;
};

TEST_F(TagTableOnLog, TagAllTagsEveryDatedRecordAndNotTheUndatedOne) {
  auto flights = FlightsFolder::daily(500);
  // Inserted at index 250, the undated flight becomes record 251. The 500 dated flights are
  // records 1 to 250 and 252 to 501.
  flights.insert(flights.begin() + 250, Flight{.date = 0, .company = "UNDATED"});
  bool complete = false;
  run(flights, [&] { complete = tagAll(FLIGHTS, decl::FLI_FLIGHTLIST); });
  scenario_->start();
  ASSERT_TRUE(scenario_->finished());
  EXPECT_TRUE(complete);
  EXPECT_EQ(TAGTABLE.count(), 500u);
  EXPECT_FALSE(isTagged(251));  // the undated record
  EXPECT_TRUE(isTagged(1) && isTagged(250) && isTagged(252) && isTagged(501));
}

TEST_F(TagTableOnLog, AKeyWaitingStopsTagAllWithNothingTagged) {
  bool complete = true;
  run(FlightsFolder::daily(500), [&] {
    auto& m = pc::runtime();
    // The first ask reads Enter, so 'a' is still waiting when tagAll starts its scan.
    m.ask();  // the test's first key; the second is then waiting
    toggleTag(3);
    complete = tagAll(FLIGHTS, decl::FLI_FLIGHTLIST);
    m.ask();
  });
  scenario_->terminal().send(uint16_t{pc::word::kEnter});
  scenario_->terminal().send(uint16_t{0x1E61});  // 'a'
  scenario_->start();
  EXPECT_FALSE(complete);
  // Zero rows: the tag on record 3, made before tagAll, is gone too.
  EXPECT_EQ(TAGTABLE.count(), 0u);
  EXPECT_FALSE(scenario_->finished());  // the key was read by the scan
}

TEST_F(TagTableOnLog, TaggingWordsActOnTheCurrentRecord) {
  struct Step {
    const char* word;
    int32_t answer;
    bool tagged;
  };
  std::vector<Step> seen;
  run(FlightsFolder::daily(5), [&] {
    FLIGHTS.get(2);
    for (const char* w : {"CTRL_T", "CTRL_F4", "CTRL_F4", "CTRL_A", "CTRL_U", "CTRL_L"}) {
      // Record 2 is current for every word. handled tells whether MTAGKEY took the word, and -1
      // marks a word it did not take.
      MOUSESTATE.LASTKEY = 12;
      MOUSESTATE.COMMANDWORD = mouse::fixedText<20>(w);
      int32_t handled = 0;
      const int32_t answer = MTAGKEY(FLIGHTS, handled);
      seen.push_back({w, handled ? answer : -1, isTagged(2)});
    }
    // CTRL_T queued a Down.
    auto& m = pc::runtime();
    seen.push_back({"queued", m.ask(), false});
  });
  scenario_->start();
  ASSERT_EQ(seen.size(), 7u);
  // CTRL_T tags record 2, each CTRL_F4 toggles it, CTRL_A answers 1 for tag all, and CTRL_U untags
  // record 2.
  EXPECT_TRUE(seen[0].tagged);  // CTRL_T
  EXPECT_FALSE(seen[1].tagged);
  EXPECT_TRUE(seen[2].tagged);
  EXPECT_EQ(seen[3].answer, 1);   // CTRL_A: tag all
  EXPECT_FALSE(seen[4].tagged);   // CTRL_U
  EXPECT_EQ(seen[5].answer, -1);  // not a tagging word
  EXPECT_EQ(seen[6].answer, pc::key::kDown);
}

}  // namespace
}  // namespace wb::tables
