// ACCEPT_TEST inside a form's screen loop: clicks on fields, the walk, Ctrl-Enter, leaving the
// screen, the quit word, and the keys of the runtime that the forms rely on.
#include <gtest/gtest.h>

#include "frame/globals.h"
#include "frame_fixture.h"
#include "runtime/pc/dates.h"
#include "runtime/pc/keys.h"
#include "runtime/screen/services.h"
#include "test_form.h"

namespace wb::frame {
namespace {

using testing::FrameTest;
using testing::TestForm;
using Pass = TestForm::Pass;
namespace key = pc::key;

constexpr int kNameRow = 6, kNoteRow = 9, kFieldCol = 19;
constexpr int kButtonRow = 12, kQuitCol = 19, kOkCol = 25;

class AcceptTest : public FrameTest {
 protected:
  headless::Scenario& startForm() { return startForm(form); }
  headless::Scenario& startForm(TestForm& f) {
    auto& s = withFrame([&f] { f.run(); });
    s.start();
    return s;
  }
  std::string name() const { return std::string(form.name.data(), form.name.size()); }
  std::string note() const { return std::string(form.note.data(), form.note.size()); }

  TestForm form;
};

TEST_F(AcceptTest, TheStopBoxTakesCtrlQAlthoughTheKitNamesItAsAWord) {
  bool wentOn = false;
  auto& s = withFrame([&] {
    screen::stop("DISK FULL");
    wentOn = true;
  });
  s.start();
  ASSERT_TRUE(shows("'DISK FULL'")) << s.dump();
  s.key("Ctrl-Q");
  EXPECT_TRUE(s.finished()) << s.dump();
  EXPECT_FALSE(wentOn);
}

TEST_F(AcceptTest, TheHiddenStartFieldPassesWithoutAKey) {
  startForm();
  ASSERT_EQ(form.passes.size(), 1u);
  EXPECT_EQ(form.passes[0], (Pass{1, 0}));
  EXPECT_EQ(run().cursorRow(), kNameRow);
}

TEST_F(AcceptTest, AClickFurtherDownWalksThroughTheFieldsBetween) {
  auto& s = startForm();
  s.type("AB");
  form.passes.clear();
  s.click(kNoteRow, kFieldCol + 2);
  // The click ends the accept on field 2 (code 3); then fields 2, 3 and 4 complete one by one
  // without a key, so that their checks run, and the walk stops on field 5.
  EXPECT_EQ(form.passes, (std::vector<Pass>{{2, code::kFieldClick}, {2, 0}, {3, 0}, {4, 0}}));
  EXPECT_EQ(name(), "AB   ");
  EXPECT_EQ(s.cursorRow(), kNoteRow);
  s.type("seat 4A");
  s.key("Enter");
  EXPECT_EQ(note(), "seat 4A   ");
  EXPECT_TRUE(form.completed);
  EXPECT_TRUE(s.finished());
}

TEST_F(AcceptTest, AClickOnTheNextFieldMovesThereAfterTheCurrentOneCompletes) {
  auto& s = startForm();
  s.type("AB");
  form.passes.clear();
  s.click(kNameRow + 1, kFieldCol + 1);
  EXPECT_EQ(form.passes, (std::vector<Pass>{{2, code::kFieldClick}, {2, 0}}));
  EXPECT_EQ(s.cursorRow(), kNameRow + 1);
  s.type("42");
  s.key("Enter");
  EXPECT_EQ(name(), "AB   ");
  EXPECT_EQ(form.number, 42);
}

// Ok, and a click on any field, check the field being left as Enter does: text its picture
// cannot store keeps the user there, typed text and all, and nothing completes.
TEST_F(AcceptTest, TextAFieldCannotStoreIsNotLeftByOkOrByAClick) {
  struct Case {
    const char* how;
    int row, col;  // where to click; 0 for a key
  };
  const Case cases[] = {
      {"F2", 0, 0},
      {"Ctrl-Enter", 0, 0},
      {"Ok", kButtonRow, kOkCol},
      {"the field above", kNameRow, kFieldCol},
      {"the field itself", kNameRow + 1, kFieldCol},
      {"the next field", kNoteRow - 1, kFieldCol},
      {"a field further down", kNoteRow, kFieldCol},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    TestForm f;
    auto& s = startForm(f);
    s.type("AB");
    s.key("Enter");
    s.type("1.2.3");
    f.passes.clear();
    s.advanceTicks(1);
    const auto bells = s.bells();
    if (c.row == 0) {
      s.key(c.how);
    } else {
      s.click(c.row, c.col);
    }
    EXPECT_GT(s.bells(), bells);
    EXPECT_TRUE(f.passes.empty());
    EXPECT_FALSE(f.completed);
    EXPECT_EQ(f.number, 0);
    EXPECT_EQ(s.text(kNameRow + 1, kFieldCol, 5), "1.2.3");
    EXPECT_EQ(s.cursorRow(), kNameRow + 1);
    s.type("42");  // the typed text is taken as a whole: the next character replaces it
    s.key("Enter");
    EXPECT_EQ(f.number, 42);
    EXPECT_EQ(f.passes, (std::vector<Pass>{{3, key::kEnter}}));
    run_.reset();
    pc::startNewRun();
  }
}

TEST_F(AcceptTest, AClickOnAFieldAboveStoresTheCurrentOneAndMovesBackAtOnce) {
  auto& s = startForm();
  s.key("Enter");
  s.type("42");
  form.passes.clear();
  s.click(kNameRow, kFieldCol);
  EXPECT_EQ(form.passes, (std::vector<Pass>{{3, code::kFieldClick}}));
  EXPECT_EQ(form.number, 42);
  EXPECT_EQ(s.cursorRow(), kNameRow);
  s.type("CD");
  s.key("Enter");
  EXPECT_EQ(name(), "CD   ");
}

TEST_F(AcceptTest, CtrlEnterF2AndOkCompleteTheLastFieldFromAnyField) {
  for (const std::string how : {"Ctrl-Enter", "F2", "Ok"}) {
    SCOPED_TRACE(how);
    TestForm f;
    auto& s = startForm(f);
    s.type("XY");
    if (how == "Ok") {
      s.click(kButtonRow, kOkCol);
    } else {
      s.key(how);
    }
    EXPECT_EQ(std::string(f.name.data(), 5), "XY   ");
    EXPECT_TRUE(f.completed);
    EXPECT_TRUE(s.finished());
    run_.reset();
    pc::startNewRun();
  }
}

struct LeaveCase {
  const char* what;
  bool noEscape;
  bool leaves;
};

TEST_F(AcceptTest, CancelAndEscLeaveUnlessNoEscapeCtrlEscAlways) {
  const LeaveCase cases[] = {
      {"Esc", false, true},      {"Esc", true, false},     {"F3", false, true},
      {"F3", true, false},       {"right", false, true},   {"right", true, false},
      {"Ctrl-Esc", false, true}, {"Ctrl-Esc", true, true},
  };
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(std::string(c.what) + (c.noEscape ? " with NOESCAPE" : ""));
    TestForm f;
    f.noEscape = c.noEscape;
    auto& s = startForm(f);
    if (std::string(c.what) == "right") {
      s.rightClick(kNameRow, kFieldCol);
    } else {
      s.key(c.what);
    }
    EXPECT_EQ(f.left, c.leaves);
    EXPECT_EQ(s.finished(), c.leaves);
    run_.reset();
    pc::startNewRun();
  }
}

TEST_F(AcceptTest, EscOnAFieldFurtherDownMovesBackInsteadOfLeaving) {
  auto& s = startForm();
  s.key("Enter");
  s.key("Enter");  // on field 4
  s.key("Esc");    // back to field 3, within the same accept
  EXPECT_FALSE(form.left);
  EXPECT_EQ(s.cursorRow(), kNameRow + 1);
}

TEST_F(AcceptTest, TheQuitWordEndsTheProgramFromANestedScreenAndTheExitProcedureRunsOnce) {
  int exits = 0;
  TestForm inner;
  procedures().MTCALC = [&] { inner.run(); };
  auto& s = withFrame([&] {
    pc::runtime().setExit([&] {
      ++exits;
      mouse::MOUSEEXIT();
    });
    form.run();
  });
  s.start();
  s.key("F9");  // the calculator's slot opens a second form over the first
  EXPECT_EQ(inner.passes.size(), 1u);
  s.click(kButtonRow, kQuitCol);
  EXPECT_TRUE(s.finished());
  EXPECT_EQ(s.exitStatus(), 0);
  EXPECT_FALSE(inner.completed || inner.left || form.completed || form.left);
  EXPECT_EQ(exits, 1);
  EXPECT_FALSE(mouse::kit().active());  // the kit was shut down
}

TEST_F(AcceptTest, TabAndShiftTabActAsDownAndUp) {
  auto& s = startForm();
  form.passes.clear();
  s.key("Tab");
  EXPECT_EQ(form.passes, (std::vector<Pass>{{2, key::kDown}}));
  EXPECT_EQ(s.cursorRow(), kNameRow + 1);
  s.key("Shift-Tab");
  EXPECT_EQ(s.cursorRow(), kNameRow);
}

TEST_F(AcceptTest, KeysTypedAheadCountAsKeystrokes) {
  auto& s = withFrame([this] { form.run(); });
  s.start();
  form.passes.clear();
  s.type("Q\r");  // both keys wait in the buffer before the accept reads them
  EXPECT_EQ(form.passes, (std::vector<Pass>{{2, key::kEnter}}));
}

// Sixteen keys read in one accept bring the keyboard buffer's pointers round to where they were;
// the accept still counts as ended by a key.
TEST_F(AcceptTest, SixteenKeysInOneAcceptStillCountAsAKeystroke) {
  auto& s = startForm();
  form.passes.clear();
  s.type("abcdefghijklmno\r");  // 15 characters and Enter
  EXPECT_EQ(form.passes, (std::vector<Pass>{{2, key::kEnter}}));
}

// The idle procedure sees the field the accept is on, also after Up moved back within it: on a
// check box field Space then ends the accept there.
TEST_F(AcceptTest, SpaceEndsTheAcceptOnACheckBoxReachedByMovingBack) {
  int endedOn = 0, endKey = 0;
  auto& s = withFrame([&] {
    OPENSCREEN window(form.def, 0, {});
    MOUSESTATE.TOGGLEON[1] = 1;  // field 2 is a check box
    window->select(3);
    window->accept();
    endedOn = window->field();
    endKey = window->keyCode();
  });
  s.start();
  s.key("Up");  // from field 3 back to field 2, in the same accept
  EXPECT_EQ(endedOn, 0);
  s.key("Space");
  EXPECT_EQ(endedOn, 2);
  EXPECT_EQ(endKey, 32);
}

// Bad input: the fields refuse, with a beep, what they cannot hold, and store nothing else.
TEST_F(AcceptTest, TypingBeyondAFieldsWidthBeepsAndKeepsWhatFits) {
  auto& s = startForm();
  const auto bells = s.bells();
  s.type("abcdefg");
  EXPECT_GT(s.bells(), bells);
  s.key("Enter");
  EXPECT_EQ(name(), "abcde");
}

TEST_F(AcceptTest, LettersInANumberFieldAreRefused) {
  auto& s = startForm();
  s.key("Enter");
  const auto bells = s.bells();
  s.type("1x2");
  EXPECT_GT(s.bells(), bells);
  s.key("Enter");
  EXPECT_EQ(form.number, 12);
}

TEST_F(AcceptTest, AnImpossibleDateIsRefusedAndTheFieldStays) {
  auto& s = startForm();
  s.key("Enter");
  s.key("Enter");
  const auto bells = s.bells();
  form.passes.clear();
  s.type("02/30/91");
  s.key("Enter");
  EXPECT_GT(s.bells(), bells);
  EXPECT_TRUE(form.passes.empty());  // field 4 did not complete
  EXPECT_EQ(form.date, 0);
  s.key("Esc");  // undo the typing
  s.type("02/28/91");
  s.key("Enter");
  EXPECT_EQ(form.date, pc::dateOf(2, 28, 1991));
  EXPECT_EQ(form.passes, (std::vector<Pass>{{4, key::kEnter}}));
}

TEST(CommandWord, LeadingBlanksGoToTheEndAndLettersAreCapitalised) {
  mouse::setText(MOUSESTATE.CLICKWORD, "  find Mileage");
  setCommandWord();
  EXPECT_EQ(std::string(mouse::textOf(MOUSESTATE.COMMANDWORD)), "FIND MILEAGE        ");
  mouse::setText(MOUSESTATE.CLICKWORD, "tooLs");
  setCommandWord();
  EXPECT_EQ(mouse::trimmedRight(mouse::textOf(MOUSESTATE.COMMANDWORD)), "TOOLS");
  MOUSESTATE = mouse::MouseState{};
}

}  // namespace
}  // namespace wb::frame
