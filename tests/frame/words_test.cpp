// The word lists: which word reaches which procedure, in the lists' order.
#include "frame/words.h"

#include <gtest/gtest.h>

#include "frame/globals.h"
#include "frame_fixture.h"
#include "runtime/pc/keys.h"
#include "test_form.h"

namespace wb::frame {
namespace {

using testing::FrameTest;

class Words : public FrameTest {
 protected:
  Words() {
    auto& p = procedures();
    p.MTCALC = [this] { called += "MTCALC "; };
    p.MTCAL = [this] { called += "MTCAL "; };
    p.PRINTRPTS = [this] { called += "PRINTRPTS "; };
    p.ADDCITIES = [this] { called += "ADDCITIES "; };
    p.SET_COLOR = [this] { called += "SET_COLOR(" + std::to_string(COLORSTARTUP) + ") "; };
    p.PLACEMILES = [this] { called += "PLACEMILES "; };
  }
  static void wordIs(std::string_view word) { mouse::setText(MOUSESTATE.COMMANDWORD, word); }

  std::string called;
};

TEST_F(Words, GlobalWordsOpenTheCalculatorOrTheCalendar) {
  struct Case {
    const char* word;
    const char* calls;
    int handled;
  };
  const Case cases[] = {
      {"CALCULATOR", "MTCALC ", 1},
      {"CALC", "MTCALC ", 1},
      {"F9_KEY", "MTCALC ", 1},
      {"CTRL_C", "MTCALC ", 1},
      {"CALENDAR", "MTCAL ", 1},
      {"F8_KEY", "MTCAL ", 1},
      {"CTRL_L", "MTCAL ", 1},
      {"CAL", "", 0},
      {"CTRL_K", "", 0},
      {"CALCULATORS", "", 0},
      {"POSTED", "", 0},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    called.clear();
    wordIs(c.word);
    int32_t handled = 0;
    GLOBALHOT(handled);
    EXPECT_EQ(called, c.calls);
    EXPECT_EQ(handled, c.handled);
  }
  int32_t handled = 5;  // an unknown word leaves the flag as it was
  wordIs("XXXX");
  GLOBALHOT(handled);
  EXPECT_EQ(handled, 5);
}

TEST_F(Words, MainWordsReachTheirProcedures) {
  struct Case {
    const char* word;
    const char* calls;
  };
  const Case cases[] = {{"REPORTS", "PRINTRPTS "},
                        {"CITIES", "ADDCITIES "},
                        {"FIND MILEAGE", "ADDCITIES "},
                        {"COLORS", "SET_COLOR(0) "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    called.clear();
    MOUSESTATE.TABLEREDRAW = 0;
    wordIs(c.word);
    MTMAINHOT();
    EXPECT_EQ(called, c.calls);
    EXPECT_EQ(MOUSESTATE.TABLEREDRAW, 0);
  }
}

TEST_F(Words, AnUnknownWordAsksTheTableForARedraw) {
  for (const char* w : {"XXXX", "CALC", "PLACE", "FIND"}) {
    SCOPED_TRACE(w);
    MOUSESTATE.TABLEREDRAW = 0;
    wordIs(w);
    MTMAINHOT();
    EXPECT_EQ(MOUSESTATE.TABLEREDRAW, 1);
  }
  EXPECT_EQ(called, "");
}

// A word whose procedure is not in its slot is refused like an unknown word: GLOBALHOT leaves
// it to the screen, the main words ask the table for a redraw (and chirp).
TEST_F(Words, AWordWhoseProcedureIsMissingIsRefused) {
  procedures() = Procedures{};
  for (const char* w : {"F9_KEY", "CALC", "F8_KEY"}) {
    SCOPED_TRACE(w);
    wordIs(w);
    int32_t handled = 0;
    GLOBALHOT(handled);
    EXPECT_EQ(handled, 0);
  }
  for (const char* w : {"REPORTS", "CITIES", "COLORS"}) {
    SCOPED_TRACE(w);
    MOUSESTATE.TABLEREDRAW = 0;
    wordIs(w);
    MTMAINHOT();
    EXPECT_EQ(MOUSESTATE.TABLEREDRAW, 1);
  }
  MOUSESTATE.TABLEREDRAW = 0;
  wordIs("PLACE");
  MTMAINHOT2();
  EXPECT_EQ(MOUSESTATE.TABLEREDRAW, 1);
}

TEST_F(Words, TheCityPairListKnowsOnlyPlace) {
  wordIs("PLACE");
  MTMAINHOT2();
  EXPECT_EQ(called, "PLACEMILES ");
  wordIs("REPORTS");
  MTMAINHOT2();
  EXPECT_EQ(called, "PLACEMILES ");
  EXPECT_EQ(MOUSESTATE.TABLEREDRAW, 1);
}

TEST_F(Words, PostedSetsTheWorkModeAndQueuesEnter) {
  wordIs("POSTED");
  MTMAINHOT();
  EXPECT_EQ(std::string(WORKMODE.data(), WORKMODE.size()), "POSTED          ");
  EXPECT_EQ(mouse::kit().queuedKeys(), 1u);
  EXPECT_EQ(called, "");
}

TEST_F(Words, OtherCommandsRunNothing) {
  wordIs("POSTED");
  G_RUNPROC("WORKTAG.COM");
  EXPECT_EQ(std::string(WORKMODE.data(), WORKMODE.size()), std::string(16, ' '));
  EXPECT_EQ(mouse::kit().queuedKeys(), 0u);
}

// In a form: F9 opens the calculator and the form goes on at the same field with ACTION as it
// was; the main words work through the form's word handler; an unknown one chirps.
TEST_F(Words, InAFormTheToolsOpenAndTheFormGoesOnWhereItWas) {
  testing::TestForm form;
  procedures().MTCALC = [&] {
    called += "MTCALC ";
    FORMACTION.ACTION = mouse::Action::kDelete;
  };
  auto& s = withFrame([&] {
    FORMACTION.ACTION = mouse::Action::kChange;
    form.run();
  });
  s.start();
  s.key("Enter");  // on field 3
  s.key("F9");
  EXPECT_EQ(called, "MTCALC ");
  EXPECT_EQ(static_cast<int>(FORMACTION.ACTION), 2);
  EXPECT_EQ(s.cursorRow(), 7);
  s.type("7");
  s.key("Enter");
  EXPECT_EQ(form.number, 7);
  const auto bells = s.bells();
  s.key("Ctrl-K");  // a word no list holds
  EXPECT_GT(s.bells(), bells);
  EXPECT_EQ(called, "MTCALC ");
}

}  // namespace
}  // namespace wb::frame
