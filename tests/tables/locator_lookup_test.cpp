// Type-ahead (LOCATOR) and the required look-up of a form field (REQLOOKUP) over the airline
// list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frame/globals.h"
#include "mouse/kit.h"
#include "mouse/mouse_kit.h"
#include "runtime/headless/scenario.h"
#include "runtime/pc/new_run.h"
#include "runtime/screen/screen.h"
#include "store/airlines.h"
#include "tables/locator.h"
#include "tables/req_lookup.h"
#include "tables/table_globals.h"

namespace wb::tables {
namespace {

using decl::AIR;
using decl::AIRLINES;
using frame::MOUSESTATE;

// Added in this order, so they are records 1 to 8. Three names begin with B, so typed "B" and "BR"
// position on different records: Bonanza for "B" and Braniff for "BR", as the first test expects.
const char* const kNames[] = {"Aeroflot", "Alaska", "Boston Air", "Bonanza",
                              "Braniff",  "Delta",  "Eastern",    "Frontier"};

constexpr screen::Field kFields[] = {screen::hidden(1, 1), screen::hidden(1, 2),
                                     screen::entry(2, 2, "@s15", screen::Var()),
                                     screen::repeat(4, 2, 8, 20)};
// One screen serves both tests: the locator test draws it as a list, and the look-up test draws it
// as a form.
const screen::ScreenDef kList{
    .rows = 12, .cols = 30, .at = screen::Position{1, 1}, .fields = kFields};

class TableLocator : public ::testing::Test {
 protected:
  // Builds AIRLINES in a fresh folder and closes it again, then clears its folder. The scenario
  // later opens the file with the folder given in its options.
  TableLocator() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wbair-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    AIRLINES.setFolder(folder_);
    AIRLINES.create();
    AIRLINES.open();
    for (const char* n : kNames) {
      store::assign(AIR.AIRLINE, n);
      AIRLINES.add();
    }
    AIRLINES.close();
    AIRLINES.setFolder("");
    pc::startNewRun();
  }
  // The scenario is dropped first, so its procedure is gone before the file is closed and the
  // folder removed.
  ~TableLocator() override {
    run_.reset();
    AIRLINES.close();
    std::filesystem::remove_all(folder_);
    mouse::resetKit();
  }
  // The mouse kit is reset before AIRLINES is opened, and only then does the test's procedure run.
  // The returned scenario has already been started, so the test can feed it keys at once.
  headless::Scenario& run(std::function<void()> procedure) {
    run_ = std::make_unique<headless::Scenario>(
        [procedure = std::move(procedure)] {
          mouse::MOUSERESET(MOUSESTATE, frame::HOTWORDS, frame::FORMACTION, frame::FORMMSG,
                            frame::MOUSEDISPLAY);
          AIRLINES.open();
          procedure();
        },
        headless::Scenario::Options{.folder = folder_});
    run_->start();
    return *run_;
  }

  std::string folder_;
  std::unique_ptr<headless::Scenario> run_;
};

TEST_F(TableLocator, TwoLettersInAQuarterSecondPositionOnceAndBackspaceRepositions) {
  struct Result {
    int32_t moved;
    std::string found;
    int typed;
  };
  std::vector<Result> results;
  run([&] {
    screen::Screen list(kList);
    list.display();
    auto& m = pc::runtime();
    int typed = 0, maxLength = 0;
    uint32_t record = 0;
    // The first call is made with LOCATORON at 0, and no key has been read yet. Only the two calls
    // in the loop after it are recorded.
    LOCATORON = 0;
    LOCATOR(typed, 3, maxLength, 4, AIRLINES, decl::AIR_AIRLINES, record, AIR.AIRLINE);
    LOCATORON = 1;
    for (int k = 0; k < 2; ++k) {
      // Each pass reads one key into LASTKEY for LOCATOR. The locator answers with moved, and it
      // leaves the positioned record number in record and the count of typed letters in typed.
      MOUSESTATE.LASTKEY = static_cast<int16_t>(m.ask());
      const int32_t moved =
          LOCATOR(typed, 3, maxLength, 4, AIRLINES, decl::AIR_AIRLINES, record, AIR.AIRLINE);
      AIRLINES.get(record);
      results.push_back({moved, std::string(store::text(AIR.AIRLINE)), typed});
    }
    // Waits for a key that never comes, so the procedure is still running when the test checks the
    // results.
    m.ask();
  });
  auto& s = run_;
  s->type("b");         // the locator waits a quarter second for more
  s->type("r");         // in time: one positioning for "BR"
  s->advanceTicks(5);   // the quarter second is over
  s->key("Backspace");  // "B"
  s->advanceTicks(5);
  // Only two entries: "b" and "r" gave one positioning together (typed 2, Braniff), and the
  // Backspace gave the second (typed 1, Bonanza).
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].moved, 1);
  EXPECT_EQ(results[0].found, "Braniff");
  EXPECT_EQ(results[0].typed, 2);
  EXPECT_EQ(results[1].moved, 1);
  EXPECT_EQ(results[1].found, "Bonanza");
  EXPECT_EQ(results[1].typed, 1);
}

TEST_F(TableLocator, ACompanyNotInTheListAsksForAPickWithTheActionSaved) {
  struct Case {
    const char* typed;
    int16_t lastKey;
    int32_t answer;
  };
  // An answer of 0 means the typed name was found, and 1 means the user must pick from the list. A
  // last key of 5 is the look-up key.
  const Case cases[] = {
      {"delta", 0, 0},   // found, ignoring case
      {"Pan Am", 0, 1},  // not in the list
      {"", 0, 1},        // blank
      {"Delta", 5, 1},   // the look-up key asks for the list anyway
  };
  std::vector<std::pair<int32_t, int16_t>> seen;  // answer, ACTION afterwards
  std::vector<int16_t> saved;
  run([&] {
    screen::Screen form(kList);
    form.display();
    std::array<char, 15> company;
    for (const Case& c : cases) {
      // kChange is set before each call. Where the name is found, ACTION is expected unchanged at
      // 2, so kChange compares as 2.
      frame::FORMACTION.ACTION = mouse::Action::kChange;
      MOUSESTATE.LASTKEY = c.lastKey;
      company = mouse::fixedText<15>(c.typed);
      mouse::Action savedAction = mouse::Action::kNone;
      const int32_t answer =
          REQLOOKUP(AIR.AIRLINE, company, AIRLINES, decl::AIR_AIRLINES, savedAction);
      seen.push_back({answer, static_cast<int16_t>(frame::FORMACTION.ACTION)});
      saved.push_back(static_cast<int16_t>(savedAction));
    }
  });
  ASSERT_EQ(seen.size(), 4u);
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(seen[k].first, cases[k].answer) << cases[k].typed;
    // A pick leaves ACTION at 4 and saves the kChange that was there (2) in savedAction. A found
    // name leaves ACTION at 2.
    EXPECT_EQ(seen[k].second, cases[k].answer ? 4 : 2) << cases[k].typed;
    if (cases[k].answer) {
      EXPECT_EQ(saved[k], 2);
    }
  }
}

}  // namespace
}  // namespace wb::tables
