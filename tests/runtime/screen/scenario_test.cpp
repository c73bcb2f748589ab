// A small form driven through the scenario driver, the way the program's screens will be.
#include "runtime/headless/scenario.h"

#include <gtest/gtest.h>

#include <fstream>

#include "runtime/pc/dates.h"
#include "runtime/pc/keys.h"
#include "runtime/screen/help.h"
#include "runtime/screen/screen.h"
#include "runtime/screen/services.h"

namespace wb::screen {
namespace {

TEST(FormScenario, DateEntryHelpAndTheStopBox) {
  int32_t date = 0;
  bool ended = false;
  // The date field sits between two hidden fields, and the loop below leaves only when Enter is
  // pressed on field 2, so a refused date keeps the program in the form.
  const Field fields[] = {hidden(1, 1), entry(3, 10, "@d", date, "DATEHELP"), hidden(3, 30)};
  constexpr Text texts[] = {{3, 2, "Date"}};
  const ScreenDef def{.rows = 6,
                      .cols = 40,
                      .at = Position{5, 20},
                      .attr = 0x1F,
                      .help = "FORM",
                      .texts = texts,
                      .fields = fields};
  // The program runs inside the scenario; the help file is written into the scenario's folder
  // before start so that F1 can find it.
  headless::Scenario run([&] {
    setHelpFile("WINGHELP");
    Screen form(def);
    form.select(2);
    do form.accept();
    while (form.field() != 2 || form.keyCode() != pc::key::kEnter);
    stop("Date stored");
    ended = true;
  });
  std::ofstream(run.folder() / "WINGHELP.HLP") << "[DATEHELP] Flight date\nType it as mm/dd/yy.\n";
  run.start();
  // The form is at 5,20, so the text at form 3,2 appears at display 7,21 (5+3-1, 20+2-1); the date
  // field at form 3,10 appears at 7,29.
  EXPECT_EQ(run.text(7, 21, 4), "Date");
  EXPECT_TRUE(run.cursorVisible());

  run.key("F1");
  EXPECT_NE(run.dump().find("Type it as mm/dd/yy."), std::string::npos) << run.dump();
  run.key("Esc");
  EXPECT_EQ(run.dump().find("Type it as"), std::string::npos);

  // 02/30/91 is an impossible day: it must ring the bell and leave the variable at 0.
  const auto bells = run.bells();
  run.type("02/30/91");
  run.key("Enter");
  EXPECT_GT(run.bells(), bells);
  EXPECT_EQ(date, 0);
  // The refused date is typed over, the cursor a block while typing overwrites.
  EXPECT_EQ(run.machine().display().cursorShape(), pc::CursorShape::kBlock);
  run.type("121326");
  run.key("Enter");
  EXPECT_EQ(date, pc::dateOf(12, 13, 2026));
  EXPECT_NE(run.dump().find("'Date stored'"), std::string::npos) << run.dump();
  EXPECT_EQ(run.text(7, 29, 8), "12/13/26");

  // Esc at the stop box quits, so the program ends with a failure status and never reaches the
  // line that sets ended.
  run.key("Esc");
  EXPECT_TRUE(run.finished());
  EXPECT_FALSE(ended);
  EXPECT_EQ(run.exitStatus(), pc::kFailureStatus);
  // The help file name is global, so it is cleared to keep other tests unaffected.
  setHelpFile("");
}

}  // namespace
}  // namespace wb::screen
