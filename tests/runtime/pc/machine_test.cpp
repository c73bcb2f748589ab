/*
 * Drives the keyboard and clock machinery through a scripted backend. The tests cover
 * BiosKeyboard's emulated buffer and flags; Runtime's ask with key mapping, idle procedure,
 * overflowing type-ahead and a keyboard hook; alerts, the once-per-tick beep, restart and
 * terminate with the exit procedure; and the clock across midnight. MachineTest builds the pieces
 * in dependency order: a manual time source at 9:00 on a fixed date, the backend, a Machine over
 * both, and a Runtime over the machine. Its constructor then links the backend to that time
 * source, so every wait moves the clock forward.
 */
#include "runtime/pc/machine.h"

#include <gtest/gtest.h>

#include <deque>

#include "runtime/pc/dates.h"
#include "runtime/pc/keys.h"
#include "runtime/pc/runtime.h"

namespace wb::pc {
namespace {

// A backend that hands over scripted words when waited on, and ends the program when the
// script is used up, so that no test can hang.
class ScriptBackend : public Backend {
 public:
  // Words handed to the machine one per wait, front first.
  std::deque<uint16_t> script;
  int waits = 0, presents = 0, bellsRung = 0;
  ManualTimeSource* time = nullptr;

  void present(const Display&) override { ++presents; }
  void poll(Machine&) override {}
  // Each wait advances the manual clock by the whole timeout first, so tests that wait also see
  // time pass. An empty script throws Terminate with status 99, which run returns.
  void wait(Machine& m, int64_t micros) override {
    ++waits;
    if (time) time->advanceMicros(micros);
    if (script.empty()) throw Terminate{99};
    m.typeAhead(script.front());
    script.pop_front();
  }
  void bell() override { ++bellsRung; }
  void suspend() override {}
  void resume() override {}
};

struct MachineTest : ::testing::Test {
  // 9 x 3600 x 1,000,000 is 9:00 in microseconds since midnight. The LL keeps the product in 64
  // bits, because 32,400,000,000 does not fit an int.
  ManualTimeSource time{LocalTime{dateOf(12, 13, 2026), 9LL * 3600 * 1'000'000}};
  ScriptBackend backend;
  Machine m{backend, time};
  Runtime rt{m};
  MachineTest() { backend.time = &time; }
};

// An unknown name throws from value() and ends the test, instead of yielding a wrong word.
uint16_t w(const char* name) {
  return wordByName(name).value();
}

TEST(BiosKeyboard, RingOfSixteenWordsHoldsFifteenAndShowsItsPointers) {
  BiosKeyboard bios;
  auto pointers = [&] {
    return std::array<uint8_t, 4>{bios.peek(0x41A), bios.peek(0x41B), bios.peek(0x41C),
                                  bios.peek(0x41D)};
  };
  const auto empty = pointers();
  EXPECT_EQ(empty[0], 0x1E);
  EXPECT_EQ(empty[2], 0x1E);
  // 0x1E61 + i changes only the character byte, so all fifteen words differ and the pop order can
  // be checked. A sixteenth push is refused.
  for (int i = 0; i < 15; ++i) ASSERT_TRUE(bios.push(static_cast<uint16_t>(0x1E61 + i)));
  EXPECT_FALSE(bios.push(0x1E61));
  EXPECT_EQ(bios.count(), 15);
  // The first word is stored low byte first at 0x41E: 0x1E61 reads as 0x61, then 0x1E.
  EXPECT_EQ(bios.peek(0x41E), 0x61);
  EXPECT_EQ(bios.peek(0x41F), 0x1E);
  for (int i = 0; i < 15; ++i) ASSERT_EQ(bios.pop(), 0x1E61 + i);
  EXPECT_TRUE(bios.empty());
  EXPECT_NE(pointers(), empty);  // the pointers moved on and wrapped
  // An emptied ring has head equal to tail again, though no longer at the starting offset.
  EXPECT_EQ(bios.peek(0x41A), bios.peek(0x41C));
}

TEST(BiosKeyboard, FlagsAreReadAndWrittenOthersAreNot) {
  BiosKeyboard bios;
  bios.poke(0x417, 0x20 | 0x40);
  EXPECT_EQ(bios.peek(0x417), 0x60);
  EXPECT_EQ(bios.flags(), 0x60);
  bios.poke(0x500, 7);
  EXPECT_EQ(bios.peek(0x500), 0);
  // 0x05 is not an offset inside the ring, which starts at 0x1E, so the head stays where it was.
  bios.poke(0x41A, 0x05);  // a head outside the ring is refused
  EXPECT_EQ(bios.peek(0x41A), 0x1E);
}

TEST_F(MachineTest, AskAppliesKeyMappingAndRemembersTheKey) {
  rt.setKey(key::kTab, key::kDown);
  rt.setKey(key::kShiftTab, key::kUp);
  m.typeAhead(w("Tab"));
  m.typeAhead(w("Shift-Tab"));
  m.typeAhead(w("x"));
  EXPECT_EQ(rt.ask(), key::kDown);
  // ask returns the mapped code, while lastWord still gives the raw Tab word.
  EXPECT_EQ(rt.lastWord(), w("Tab"));
  EXPECT_EQ(rt.ask(), key::kUp);
  EXPECT_EQ(rt.ask(), 'x');
  EXPECT_EQ(rt.lastKey(), 'x');
  rt.setKey(key::kTab, key::kTab);  // undone
  m.typeAhead(w("Tab"));
  EXPECT_EQ(rt.ask(), key::kTab);
}

TEST_F(MachineTest, AskRunsTheIdleProcedureAndWaitsWithoutSpinning) {
  int idleCalls = 0;
  rt.setIdle([&] { ++idleCalls; });
  // A single Enter in the script, supplied by the first wait. Exactly one wait shows that ask does
  // not poll in a loop.
  backend.script = {w("Enter")};
  EXPECT_EQ(rt.ask(), key::kEnter);
  EXPECT_GE(idleCalls, 1);
  EXPECT_EQ(backend.waits, 1);
}

TEST_F(MachineTest, TypeAheadBeyondTheBufferIsKeptInOrder) {
  // Forty words are more than the fifteen the ring holds. typeAhead must keep the rest and hand
  // them over in order.
  for (int i = 0; i < 40; ++i) m.typeAhead(wordForChar(static_cast<uint8_t>('A' + i % 26)));
  for (int i = 0; i < 40; ++i) ASSERT_EQ(rt.ask(), 'A' + i % 26);
}

class RenamingHook : public KeyboardHook {
 public:
  std::deque<uint16_t> queue;
  void refill(BiosKeyboard& bios) override {
    if (!queue.empty()) {
      bios.push(queue.front());
      queue.pop_front();
    }
  }
  // Alt-N is dropped. F9 becomes the bare word 0x000C, whose scan code is zero, so its key code is
  // 12. Any other word passes through unchanged.
  std::optional<uint16_t> rename(uint16_t word) override {
    if (word == wordByName("Alt-N").value()) return std::nullopt;  // swallowed
    if (word == wordByName("F9").value()) return 0x000C;
    return word;
  }
};

TEST_F(MachineTest, HookRenamesSwallowsAndFeedsQueuedWordsAfterTypedOnes) {
  RenamingHook hook;
  rt.setKeyboardHook(&hook);
  hook.queue = {w("q")};
  m.typeAhead(w("Alt-N"));
  m.typeAhead(w("F9"));
  m.typeAhead(w("a"));
  EXPECT_TRUE(rt.keyWaiting());
  // Alt-N was swallowed, so the first key seen is the renamed F9.
  EXPECT_EQ(rt.ask(), 12);
  EXPECT_EQ(rt.ask(), 'a');
  EXPECT_EQ(rt.ask(), 'q');  // the queue comes only once the buffer is empty
}

TEST_F(MachineTest, AlertRangesAtMostSixteen) {
  EXPECT_TRUE(rt.alert(3, 6));
  EXPECT_TRUE(rt.alert(280, 280));
  EXPECT_TRUE(rt.isAlerted(4));
  EXPECT_TRUE(rt.isAlerted(280));
  EXPECT_FALSE(rt.isAlerted(7));
  // Two ranges are set above and fourteen single-key ranges are added here, sixteen in all, so the
  // next one is refused.
  for (int i = 0; i < 14; ++i) EXPECT_TRUE(rt.alert(1000 + i, 1000 + i));
  EXPECT_FALSE(rt.alert(2000, 2000));
  rt.clearAlerts();
  EXPECT_FALSE(rt.isAlerted(4));
}

TEST_F(MachineTest, BeepAtMostOncePerTick) {
  // Both beeps fall in the same tick, so only the first rings the bell.
  m.beep();
  m.beep();
  EXPECT_EQ(backend.bellsRung, 1);
  time.advanceTicks(1);
  m.beep();
  EXPECT_EQ(backend.bellsRung, 2);
}

TEST_F(MachineTest, RestartAbandonsProceduresAndTheExitProcedureRunsOnce) {
  int exits = 0, after = 0;
  bool bailoutRan = false;
  rt.setExit([&] { ++exits; });
  const int status = rt.run([&] {
    // restart unwinds out of the procedure, so after is never counted, and run still returns 0.
    rt.restart([&] { bailoutRan = true; });
    ++after;
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(bailoutRan);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(exits, 1);
}

TEST_F(MachineTest, TerminateEndsAtTheNextWaitAndRunsTheExitProcedure) {
  int exits = 0;
  rt.setExit([&] { ++exits; });
  backend.script.clear();
  EXPECT_EQ(rt.run([&] { rt.ask(); }), 99);  // the script's end ends the program
  EXPECT_EQ(exits, 1);

  Machine other{backend, time};
  Runtime otherRt{other};
  otherRt.setExit([&] { ++exits; });
  // A terminate requested before run ends the program at the first wait, with that status.
  other.requestTerminate(143);
  EXPECT_EQ(otherRt.run([&] { otherRt.ask(); }), 143);
  EXPECT_EQ(exits, 2);
}

TEST_F(MachineTest, ClockCountsTicksAndHundredths) {
  EXPECT_EQ(m.clock().clock(), 9 * 3600 * 100);
  EXPECT_EQ(m.clock().today(), dateOf(12, 13, 2026));
  const int64_t t0 = m.clock().ticks();
  time.advanceTicks(18);
  EXPECT_EQ(m.clock().ticks() - t0, 18);
  // 18 ticks at about 18.2 per second come to about 0.99 s, which is 99 hundredths, give or take
  // one.
  EXPECT_NEAR(m.clock().clock() - 9 * 3600 * 100, 99, 1);  // 18 ticks are about a second
  // Fifteen hours after 9:00 is 0:00 on the next day, so today moves on and ticks keep growing.
  time.advanceMicros(15LL * 3600 * 1'000'000);             // past midnight
  EXPECT_EQ(m.clock().today(), dateOf(12, 14, 2026));
  EXPECT_GT(m.clock().ticks(), t0);
}

}  // namespace
}  // namespace wb::pc
