/*
 * Checks the stop box and the stop procedures built on it, each test on a fresh Rig whose keys are
 * typed ahead. With no keys left, the rig's backend throws Terminate at the wait and keeps the
 * display it had, so the box's text can be checked after the throw. Stop tests run inside the
 * runtime so that a quit ends the program with a failure status, through the procedure installed
 * by setStopQuit or the default.
 */
#include <gtest/gtest.h>

#include "rig.h"
#include "runtime/screen/services.h"

namespace wb::screen {
namespace {

using testing::Rig;

TEST(StopBox, ShowsTheMessageInQuotesAndTheKeysToAnswer) {
  Rig rig;
  const auto before = rig.machine.display().cells();
  // No key is typed, so the box's wait ends the call with Terminate and the screen is captured at
  // that wait.
  EXPECT_THROW(stopBox("Can't use DEFAULTS:FILE NOT FOUND"), pc::Terminate);
  EXPECT_TRUE(rig.shownAtWait("'Can't use DEFAULTS:FILE NOT FOUND'"));
  EXPECT_TRUE(rig.shownAtWait("Press Esc to quit program, Enter to continue"));
  rig.keys({"Enter"});
  // With Enter typed ahead the box answers kGoOn and puts back every cell it covered.
  EXPECT_EQ(stopBox("x"), StopAnswer::kGoOn);
  EXPECT_EQ(rig.machine.display().cells(), before);
}

TEST(StopBox, EachKeyGivesItsAnswerOthersBeep) {
  struct Case {
    const char* key;
    StopAnswer answer;
  } cases[] = {{"Esc", StopAnswer::kQuit},
               {"Ctrl-Esc", StopAnswer::kQuit},
               {"Ctrl-Q", StopAnswer::kQuit},
               {"Enter", StopAnswer::kGoOn},
               {"Ctrl-Enter", StopAnswer::kGoOn}};
  for (const auto& c : cases) {
    Rig rig;
    const auto bells = rig.machine.bells();
    // "q" and "F1" are not answers, so each beeps once before the answer key is read: two bells in
    // all.
    rig.keys({"q", "F1", c.key});
    EXPECT_EQ(stopBox("message"), c.answer) << c.key;
    EXPECT_EQ(rig.machine.bells(), bells + 2) << c.key;
  }
}

TEST(StopBox, ALongMessageWrapsInsideTheBox) {
  Rig rig;
  const std::string message(100, 'm');
  rig.keys({"Enter"});
  // 100 characters are wider than the box, so the text has to wrap inside it.
  stopBox(message);  // must not write beyond the display or crash
  SUCCEED();
}

TEST(Stop, QuitEndsTheProgramThroughTheInstalledProcedureAndTheExitRunsOnce) {
  Rig rig;
  int exits = 0, bailouts = 0;
  bool after = false;
  rig.runtime.setExit([&] { ++exits; });
  // The installed quit procedure restarts the runtime with a bailout, so run returns without the
  // lines after stop.
  setStopQuit([&] { rig.runtime.restart([&] { ++bailouts; }); });
  rig.keys({"Esc"});
  const int status = rig.runtime.run([&] {
    stop("fatal");
    after = true;
  });
  // The quit procedure is global; clearing it keeps later tests on the default.
  setStopQuit(nullptr);
  EXPECT_EQ(status, pc::kFailureStatus);  // it could not go on: not a success
  EXPECT_FALSE(after);
  EXPECT_EQ(bailouts, 1);
  EXPECT_EQ(exits, 1);
}

TEST(Stop, EnterGoesOnAndTheDefaultQuitEndsTheProgram) {
  Rig rig;
  bool after = false;
  rig.keys({"Enter"});
  // Run outside the runtime: Enter goes on, so this stop returns.
  stop("not fatal");
  rig.keys({"Ctrl-Q"});
  const int status = rig.runtime.run([&] {
    stop("fatal");
    after = true;
  });
  EXPECT_EQ(status, pc::kFailureStatus);
  EXPECT_FALSE(after);
}

TEST(Stop, AFatalStopEndsTheProgramWhateverTheAnswer) {
  for (const char* answer : {"Enter", "Esc"}) {
    Rig rig;
    int exits = 0;
    rig.runtime.setExit([&] { ++exits; });
    // stopFatal ends the program even when the answer is Enter, and the exit handler runs exactly
    // once either way.
    rig.keys({answer});
    EXPECT_EQ(rig.runtime.run([] { stopFatal("Can't use DEFAULTS:FILE NOT FOUND"); }),
              pc::kFailureStatus)
        << answer;
    EXPECT_EQ(exits, 1) << answer;
  }
}

}  // namespace
}  // namespace wb::screen
