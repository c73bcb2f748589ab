/*
 * Exercises Scenario, which starts a program function, feeds it keys, clicks and clock ticks from
 * the test, and reads back the emulated screen, bell count, cursor and exit status. Each test
 * hands a small program to the constructor and calls start() before any input. The program runs in
 * a folder of its own, which goes away with the Scenario. A program still waiting when the
 * Scenario is destroyed is ended through its exit procedure.
 */
#include "runtime/headless/scenario.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "runtime/pc/keys.h"

namespace wb::headless {
namespace {

using pc::machine;

// Echoes the code of each key on row 1 until Esc; a beep for 'b'.
void echoProgram() {
  auto& m = machine();
  for (int n = 0;; ++n) {
    const int code = pc::runtime().ask();
    if (code == pc::key::kEsc) return;
    if (code == 'b') m.beep();
    m.display().write(1, 1, "key " + std::to_string(code) + "   ", 0x1F);
    // The cursor column counts the keys taken, so after F9, Ctrl-T, 'a' and 'b' (n = 3) it sits at
    // column 4.
    m.display().setCursor(2, n + 1);
  }
}

TEST(Scenario, KeysGoInAndTheScreenComesBack) {
  Scenario s(echoProgram);
  s.start();
  EXPECT_FALSE(s.finished());
  s.key("F9");
  EXPECT_EQ(s.text(1, 1, 8), "key 2057");
  EXPECT_EQ(s.attr(1, 1), 0x1F);
  s.key("Ctrl-T");
  EXPECT_EQ(s.text(1, 1, 7), "key 596");
  s.type("ab");
  EXPECT_EQ(s.text(1, 1, 7), "key 98 ");
  EXPECT_EQ(s.cursorCol(), 4);
  EXPECT_EQ(s.bells(), 1);
  s.key("Esc");
  EXPECT_TRUE(s.finished());
  EXPECT_EQ(s.exitStatus(), 0);
}

TEST(Scenario, RunsInItsOwnFolder) {
  std::filesystem::path seen;
  {
    Scenario s([&] {
      seen = std::filesystem::current_path();
      std::ofstream("OUT.DAT") << "x";
    });
    // Written before start(), since the folder already exists once the Scenario is built.
    std::ofstream(s.folder() / "DEFAULTS.DAT") << "d";
    s.start();
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(seen, s.folder());
    EXPECT_TRUE(std::filesystem::exists(s.folder() / "OUT.DAT"));
  }
  EXPECT_FALSE(std::filesystem::exists(seen));
}

// Waits for a key, showing how many ticks passed while it waited.
void tickProgram() {
  auto& m = machine();
  const int64_t t0 = m.clock().ticks();
  pc::runtime().setIdle(
      [&m, t0] { m.display().write(3, 1, std::to_string(m.clock().ticks() - t0) + " ", 0x07); });
  pc::runtime().ask();
}

TEST(Scenario, TheClockMovesOnlyWhenTheTestMovesIt) {
  Scenario s(tickProgram);
  s.start();
  EXPECT_EQ(s.text(3, 1, 2), "0 ");
  s.settle();
  EXPECT_EQ(s.text(3, 1, 2), "0 ");
  s.advanceTicks(5);
  EXPECT_EQ(s.text(3, 1, 2), "5 ");
  s.advanceMillis(1000);
  // The second of milliseconds added 18 ticks to the 5 already shown.
  EXPECT_EQ(s.text(3, 1, 3), "23 ");
  s.key("Enter");
  EXPECT_TRUE(s.finished());
}

TEST(Scenario, MouseReportsReachTheMachineWithShift) {
  std::vector<pc::MouseReport> seen;
  bool shifted = false;
  Scenario s([&] {
    auto& m = machine();
    for (;;) {
      while (auto r = m.takeMouseReport()) {
        seen.push_back(*r);
        shifted = shifted || (m.bios().flags() & pc::flag::kLeftShift);
      }
      if (pc::runtime().keyWaiting()) return;
      pc::runtime().waitTick();
    }
  });
  s.start();
  s.click(5, 10, true);
  s.rightClick(25, 80);
  s.key("Enter");
  // The two clicks give four reports, two each; index 2 is the first from the right click.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0],
            (pc::MouseReport{pc::MouseReport::Kind::kPress, pc::MouseReport::kLeft, 5, 10, true}));
  EXPECT_EQ(seen[2].buttons, pc::MouseReport::kRight);
  EXPECT_TRUE(shifted);
}

TEST(Scenario, AnUnfinishedProgramIsEndedThroughItsExitProcedure) {
  int exits = 0;
  {
    Scenario s([&] {
      pc::runtime().setExit([&] { ++exits; });
      pc::runtime().ask();
    });
    s.start();
  }
  EXPECT_EQ(exits, 1);
}

TEST(Scenario, AFailureInTheProgramReachesTheTest) {
  Scenario s([] {
    pc::runtime().ask();
    throw std::logic_error("broken");
  });
  s.start();
  EXPECT_THROW(s.key("Enter"), std::logic_error);
  EXPECT_TRUE(s.finished());
}

}  // namespace
}  // namespace wb::headless
