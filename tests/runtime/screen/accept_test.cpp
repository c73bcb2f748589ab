/*
 * Exercises Screen::accept over three screen definitions on a test Rig, which feeds named keys and
 * records the display and the bells. Form lays out a record as hidden, entry and menu fields. It
 * checks how typing, editing keys, pictures, dates, Esc, Up and Down, alerted keys, key mapping,
 * immediate completion and help move between fields and store values. Table checks a repeat
 * field's bar, and PauseField checks a prompt. A typical test selects a field, queues keys and
 * calls accept. Once the queued keys run out, accept throws pc::Terminate, and the EXPECT_THROW
 * cases use that to stop in mid-field and inspect the screen.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "rig.h"
#include "runtime/pc/dates.h"
#include "runtime/screen/help.h"
#include "runtime/screen/screen.h"
#include "runtime/screen/services.h"

namespace wb::screen {
namespace {

namespace key = pc::key;
using testing::Rig;

// A small form like the flight entry form: a hidden start field, a date, an upper-case code,
// a name, miles, a menu and a hidden end field.
struct Record {
  // The char members are fixed-width buffers with no terminator. They are compared by length,
  // never as C strings.
  int32_t date = 0;
  char code[2] = {' ', ' '};
  char name[15] = {};
  int32_t miles = 0;
  char type[1] = {' '};
};

// Rows and columns are relative to the screen. With the form at (2,2), the item at (8,30) appears
// at display row 9, column 31. The menu stores the first letter of the chosen item.
constexpr MenuItem kTypeItems[] = {
    {8, 4, "Air"}, {8, 10, "Car rental"}, {8, 22, "Hotel"}, {8, 30, "Other"}};

class Form : public ::testing::Test {
 protected:
  Form() {
    // Blanking name makes its empty value fifteen spaces, which the tests compare against.
    std::memset(rec.name, ' ', sizeof rec.name);
    rig.machine.display().clear({' ', 0x07});
  }
  Rig rig;
  Record rec;
  // Field numbers count from 1: fields 1 and 7 are the hidden start and end, 2 to 5 are entries,
  // and 6 is the menu. The tests show that @u upper-cases and that @n9, pads to nine columns with
  // comma grouping.
  const Field fields[7] = {
      hidden(1, 30),
      entry(2, 10, "@d", rec.date, "DATEHELP"),
      entry(3, 10, "@u2", rec.code),
      entry(4, 10, "@s15", rec.name),
      entry(5, 10, "@n9,", rec.miles),
      menu(rec.type, kTypeItems),
      hidden(9, 40),
  };
  // .at places the form's row 1, column 1 at display (2,2). So entry(4,10) is drawn from display
  // row 5, column 11.
  const ScreenDef def{
      .rows = 10, .cols = 50, .at = Position{2, 2}, .attr = 0x1F, .help = "FORM", .fields = fields};

  // Copies exactly 15 bytes, because name has no terminator.
  std::string name() const { return std::string(rec.name, sizeof rec.name); }
};

TEST_F(Form, StartsByPassingTheHiddenFieldWithoutReadingAKey) {
  Screen s(def);
  rig.keys({"x"});
  // Snapshot of the BIOS buffer pointers. Finding them unchanged afterwards proves that no key was
  // read.
  const auto before = rig.biosPointers();
  s.accept();
  // The hidden start field completes by itself. It reports field 1 with key code 0, points on to
  // field 2 and leaves the x in the buffer.
  EXPECT_EQ(s.field(), 1);
  EXPECT_EQ(s.nextField(), 2);
  EXPECT_EQ(s.keyCode(), 0);
  EXPECT_EQ(rig.biosPointers(), before);
}

TEST_F(Form, TypingAndEditingKeysShapeTheTextThatEnterStores) {
  Screen s(def);
  s.select(4);
  // Replace on first character, then: Home, Del, Right, overwrite, End, Backspace, Ins insert,
  // Ins overwrite again.
  rig.keys({"abcdef", "Home", "Del", "Right", "X", "End", "Backspace", "Left", "Left", "Ins", "Z",
            "Ins", "Y", "Enter"});
  s.accept();
  EXPECT_EQ(s.field(), 4);
  EXPECT_EQ(s.keyCode(), key::kEnter);
  EXPECT_EQ(s.nextField(), 5);
  // Trace: "abcdef" replaces the text; Home and Del give "bcdef"; Right and X overwrite to
  // "bXdef"; End and Backspace give "bXde"; Left, Left puts the cursor on d; Ins and Z insert
  // "bXZde"; Ins and Y overwrite d, giving "bXZYe".
  EXPECT_EQ(name(), "bXZYe          ");
  EXPECT_EQ(rig.rowText(5, 11, 15), "bXZYe          ");
}

TEST_F(Form, TheCursorShowsOverwritingAsABlockAndEachFieldStartsSo) {
  auto& d = rig.machine.display();
  Screen s(def);
  s.select(4);
  rig.keys({"ab", "Ins"});
  EXPECT_THROW(s.accept(), pc::Terminate);
  // The keys ran out in mid-field, and the cursor is a line while inserting.
  EXPECT_EQ(d.cursorShape(), pc::CursorShape::kLine);  // inserting
  rig.keys({"Home", "c", "Ins"});
  EXPECT_THROW(s.accept(), pc::Terminate);
  EXPECT_EQ(d.cursorShape(), pc::CursorShape::kBlock);
  // c is inserted before "ab", giving "cab". The second Ins turned overwriting back on.
  EXPECT_EQ(rig.rowText(5, 11, 3), "cab");
  rig.keys({"Ins", "Enter"});
  s.accept();  // field 4 completes inserting ...
  EXPECT_THROW(s.accept(), pc::Terminate);
  EXPECT_EQ(d.cursorShape(), pc::CursorShape::kBlock);  // ... and field 5 starts overwriting
}

TEST_F(Form, TheFirstCharacterReplacesTheShownText) {
  std::memcpy(rec.name, "OLD NAME", 8);
  Screen s(def);
  s.select(4);
  rig.keys({"new", "Enter"});
  s.accept();
  // The first typed character clears the shown text, so no tail of OLD NAME is left after "new".
  EXPECT_EQ(name(), "new            ");
}

TEST_F(Form, UpperCasePictureAndWidthLimitBeep) {
  Screen s(def);
  s.select(3);
  const auto bells = rig.machine.bells();
  rig.keys({"lax", "Enter"});
  s.accept();
  EXPECT_EQ(std::string(rec.code, 2), "LA");
  // x is a third character for a field two wide, so it is refused with one bell.
  EXPECT_EQ(rig.machine.bells(), bells + 1);
}

TEST_F(Form, LettersInANumberFieldBeepAndAreNotStored) {
  Screen s(def);
  s.select(5);
  const auto bells = rig.machine.bells();
  rig.keys({"1a2b3", "4", "Enter"});
  s.accept();
  EXPECT_EQ(rec.miles, 1234);
  // a and b ring once each, and the digits add up to 1234, shown right-aligned in nine columns.
  EXPECT_EQ(rig.machine.bells(), bells + 2);
  EXPECT_EQ(rig.rowText(6, 11, 9), "    1,234");
}

TEST_F(Form, ANumberTooLargeIsRefusedAndTheFieldStays) {
  rec.miles = 5;
  Screen s(def);
  s.select(5);
  // 12345678 with grouping is "12,345,678", ten characters, one more than @n9, holds, so Enter is
  // refused. Esc then brings back the shown 5, and Down leaves the field.
  rig.keys({"12345678", "Enter", "Esc", "Down"});
  s.accept();
  EXPECT_EQ(rec.miles, 5);
  EXPECT_EQ(s.field(), 5);
  EXPECT_EQ(s.keyCode(), key::kDown);
}

TEST_F(Form, AnImpossibleDateBeepsAndIsNeverStored) {
  Screen s(def);
  s.select(2);
  rig.keys({"02/30/91", "Enter"});
  // February 30 is refused on Enter, and accept waits on the field until the keys run out.
  EXPECT_THROW(s.accept(), pc::Terminate);  // still waiting on the date field
  EXPECT_EQ(rec.date, 0);
  EXPECT_GE(rig.machine.bells(), 1);
}

TEST_F(Form, DatesTypedWithTwoDigitYearsLandInTheWindow) {
  struct Case {
    const char* typed;
    int32_t date;
    const char* shown;
  } cases[] = {
      {"12/13/26", pc::dateOf(12, 13, 2026), "12/13/26"},
      {"121326", pc::dateOf(12, 13, 2026), "12/13/26"},
      {"7/4/76", pc::dateOf(7, 4, 1976), "07/04/76"},
      {"01/01/68", pc::dateOf(1, 1, 2068), "01/01/68"},
  };
  for (const auto& c : cases) {
    Screen s(def);
    s.select(2);
    rig.keys({c.typed, "Enter"});
    s.accept();
    // 76 lands in 1976, while 68 and 26 land in the 2000s. Typing with or without slashes gives
    // the same date.
    EXPECT_EQ(rec.date, c.date) << c.typed;
    EXPECT_EQ(rig.rowText(3, 11, 8), c.shown) << c.typed;
    // contents gives the field's raw text, the shown date without its slashes: "121326" for
    // 12/13/26.
    EXPECT_EQ(s.contents(2), std::string(c.shown).substr(0, 2) + std::string(c.shown).substr(3, 2) +
                                 std::string(c.shown).substr(6, 2));
  }
}

TEST_F(Form, EscUndoesTypingThenMovesBackToTheHiddenFieldWhichEndsTheAccept) {
  std::memcpy(rec.name, "KEEP", 4);
  Screen s(def);
  s.select(4);
  rig.keys({"xyz", "Esc"});
  EXPECT_THROW(s.accept(), pc::Terminate);
  // The first Esc undoes the typing on screen and stores nothing.
  EXPECT_EQ(rig.rowText(5, 11, 4), "KEEP");  // undone on the screen
  rig.keys({"Esc", "Esc", "Esc"});           // back to the code, the date, then the hidden field 1
  s.select(4);
  s.accept();
  // Landing on hidden field 1 completes at once and reports the Esc that got there.
  EXPECT_EQ(s.field(), 1);
  EXPECT_EQ(s.keyCode(), key::kEsc);
  EXPECT_EQ(name().substr(0, 4), "KEEP");
}

TEST_F(Form, UpStoresTheFieldAndMovesBackDownMovesOn) {
  Screen s(def);
  s.select(4);
  rig.keys({"Ann", "Up", "ba", "Down"});
  s.accept();
  // Up stored "Ann" before moving back to field 3. There "ba" is upper-cased and stored by Down,
  // which leaves field 3 with field 4 next.
  EXPECT_EQ(name(), "Ann            ");
  EXPECT_EQ(std::string(rec.code, 2), "BA");
  EXPECT_EQ(s.field(), 3);
  EXPECT_EQ(s.nextField(), 4);
}

TEST_F(Form, AnAlertedKeyEndsTheAcceptOnTheCurrentFieldWithoutStoring) {
  Screen s(def);
  s.select(4);
  rig.runtime.alert(key::kCtrlEnter, key::kCtrlEnter);
  rig.keys({"abc", "Ctrl-Enter"});
  s.accept();
  // The alerted Ctrl-Enter ends the field at once, so nextField stays 4. The typed text exists
  // only on screen until update copies it.
  EXPECT_EQ(s.field(), 4);
  EXPECT_EQ(s.nextField(), 4);
  EXPECT_EQ(s.keyCode(), key::kCtrlEnter);
  EXPECT_EQ(rig.runtime.lastKey(), key::kCtrlEnter);
  EXPECT_EQ(name(), std::string(15, ' '));
  EXPECT_EQ(s.contents(4), "abc            ");
  s.update();  // what the frame does on Ctrl-Enter: the screen into the variables
  EXPECT_EQ(name(), "abc            ");
}

TEST_F(Form, KeyMappingTurnsTabIntoDown) {
  Screen s(def);
  s.select(3);
  rig.runtime.setKey(key::kTab, key::kDown);
  rig.keys({"ua", "Tab"});
  s.accept();
  EXPECT_EQ(s.field(), 3);
  // The runtime mapped Tab to Down before accept saw it, and Down stored the code as usual.
  EXPECT_EQ(s.keyCode(), key::kDown);
  EXPECT_EQ(std::string(rec.code, 2), "UA");
  rig.runtime.setKey(key::kTab, key::kTab);
}

TEST_F(Form, SelectClampsAndCountsRelativeToTheCurrentField) {
  Screen s(def);
  EXPECT_EQ(s.field(), 0);
  // select clamps: 99 gives 7 and 0 gives 1. kRelative plus an offset counts from field(), here 3,
  // and is clamped the same way, so +40 gives 7.
  s.select(99);
  EXPECT_EQ(s.nextField(), 7);
  s.select(0);
  EXPECT_EQ(s.nextField(), 1);
  s.select(3);
  rig.keys({"Enter"});
  s.accept();
  ASSERT_EQ(s.field(), 3);
  s.select(Screen::kRelative + 2);
  EXPECT_EQ(s.nextField(), 5);
  s.select(Screen::kRelative - 1);
  EXPECT_EQ(s.nextField(), 2);
  s.select(Screen::kRelative + 40);
  EXPECT_EQ(s.nextField(), 7);
  s.select(Screen::kRelative);
  EXPECT_EQ(s.nextField(), 3);
  EXPECT_EQ(s.fieldCount(), 7);
}

TEST_F(Form, ImmediateCompletionReadsNoKeyAndLastsUntilAPlainSelect) {
  Screen s(def);
  s.select(4);
  rig.runtime.alert(key::kCtrlEnter, key::kCtrlEnter);
  rig.keys({"Bob", "Ctrl-Enter"});
  s.accept();
  // z is queued before the immediate completion and must stay unread while the mark holds.
  rig.keys({"z"});  // a key waiting must stay in the buffer
  const auto before = rig.biosPointers();
  // kImmediate completes the selected field without reading a key, storing the shown "Bob".
  s.select(4, Completion::kImmediate);
  s.accept();
  EXPECT_EQ(s.field(), 4);
  EXPECT_EQ(s.keyCode(), 0);
  EXPECT_EQ(name(), "Bob            ");
  s.accept();  // the mark is still in force: field 5 completes at once too
  EXPECT_EQ(s.field(), 5);
  EXPECT_EQ(s.keyCode(), 0);
  EXPECT_EQ(rig.biosPointers(), before);
  s.select(5);
  rig.keys({"Enter"});
  s.accept();  // now the waiting "z" is typed into the miles: refused with a beep
  EXPECT_EQ(s.field(), 5);
  EXPECT_EQ(s.keyCode(), key::kEnter);
  EXPECT_NE(rig.biosPointers(), before);
}

TEST_F(Form, ARefusedValueIsTypedOverWhetherEnterOrAnImmediateCompletionRefusedIt) {
  for (const char* ending : {"Enter", "Ctrl-Enter"}) {
    SCOPED_TRACE(ending);
    rec.date = 0;
    Screen s(def);
    s.select(2);
    rig.runtime.alert(key::kCtrlEnter, key::kCtrlEnter);
    rig.keys({"02/30/92", ending});
    // With Enter, the refusal keeps accept waiting. With Ctrl-Enter, accept returns first, and
    // only the later immediate completion refuses the date and goes back to typing.
    if (std::string_view(ending) == "Enter") {
      EXPECT_THROW(s.accept(), pc::Terminate);  // refused: still on the field, waiting
    } else {
      s.accept();
      s.select(2, Completion::kImmediate);
      EXPECT_THROW(s.accept(), pc::Terminate);  // refused at once: back to typing
    }
    EXPECT_EQ(rec.date, 0);
    // "121326" replaces the refused text instead of being added to it, so the date is stored.
    rig.keys({"121326", "Enter"});
    s.accept();
    EXPECT_EQ(s.field(), 2);
    EXPECT_EQ(rec.date, pc::dateOf(12, 13, 2026));
    rig.runtime.clearAlerts();
  }
}

TEST_F(Form, MenuMovesAmongItemsAndStoresTheChosenText) {
  rec.type[0] = 'C';
  Screen s(def);
  // 'C' in the variable selects item 2, "Car rental".
  EXPECT_EQ(s.choice(6), 2);  // shown from the variable
  s.select(6);
  // Right, Right, Left moves from "Car rental" to "Hotel". Typing o jumps to "Other", and Enter
  // stores its first letter.
  rig.keys({"Right", "Right", "Left", "o", "Enter"});
  s.accept();
  EXPECT_EQ(s.field(), 6);
  EXPECT_EQ(s.choice(), 4);
  EXPECT_EQ(rec.type[0], 'O');
  EXPECT_EQ(s.contents(6), "Other");
  // Item (8,30) is display (9,31) after the form's offset. The current item gets 0x71, while Air
  // at (9,5) keeps the form's 0x1F.
  EXPECT_EQ(rig.machine.display().cell(9, 31).attr, 0x71);  // the current item in the bar colour
  EXPECT_EQ(rig.machine.display().cell(9, 5).attr, 0x1F);
}

TEST_F(Form, HelpKeyShowsTheFieldTopicThenTheAcceptGoesOn) {
  // With a missing file, the window shows a not-found line instead of a topic.
  setHelpFile("NOSUCH");
  Screen s(def);
  s.select(2);
  const auto before = rig.machine.display().cells();
  rig.keys({"F1"});
  EXPECT_THROW(s.accept(), pc::Terminate);  // waiting in the help window
  EXPECT_TRUE(rig.shownAtWait("The help file NOSUCH.HLP was not found."));
  EXPECT_FALSE(rig.screenShows("NOSUCH"));  // the window closed as the wait was given up
  rig.keys({"010203", "Enter"});
  s.select(2);
  s.accept();
  // "010203" is month 01, day 02 and year 03, so 2003.
  EXPECT_EQ(rec.date, pc::dateOf(1, 2, 2003));
  EXPECT_FALSE(rig.screenShows("NOSUCH"));
  // The help file name is kept across tests, so it is reset here.
  setHelpFile("");
  (void)before;
}

TEST_F(Form, UpdateKeepsAValueWhoseShownTextHasNotChanged) {
  rec.date = pc::dateOf(3, 15, 1950);  // shown as 03/15/50, which typed would mean 2050
  rec.miles = 7;
  Screen s(def);
  // update re-reads only fields whose shown text differs from the variable's, so 1950 does not
  // become 2050 and miles stays 7.
  s.update();
  EXPECT_EQ(rec.date, pc::dateOf(3, 15, 1950));
  EXPECT_EQ(rec.miles, 7);
}

TEST_F(Form, UpdateRefusesTextThePictureCannotHold) {
  Screen s(def);
  s.select(2);
  rig.runtime.alert(key::kCtrlEnter, key::kCtrlEnter);
  rig.keys({"02/30/91", "Ctrl-Enter"});
  s.accept();
  const auto bells = rig.machine.bells();
  // A tick passes first, so update's beep is not absorbed by the once-per-tick limit.
  rig.time.advanceTicks(1);
  s.update(2);
  EXPECT_EQ(rec.date, 0);
  EXPECT_EQ(rig.machine.bells(), bells + 1);
  // The refused date field is shown blank.
  EXPECT_EQ(rig.rowText(3, 11, 8), "        ");
}

// A table screen: start field, locator field, the bar.
class Table : public ::testing::Test {
 protected:
  Rig rig;
  // Fields 1 and 2 are hidden; field 3 is the repeat area. With the screen at (1,1), its first row
  // is display row 3, and row 5 falls on display row 7.
  const Field fields[3] = {hidden(1, 1), hidden(1, 2), repeat(3, 2, 5, 20)};
  const ScreenDef def{.rows = 9, .cols = 24, .at = Position{1, 1}, .attr = 0x07, .fields = fields};
};

TEST_F(Table, TheBarMovesWithinTheFilledRowsAndReportsItsRow) {
  Screen s(def);
  for (int r = 1; r <= 4; ++r) s.showRow(3, r, "row " + std::to_string(r));
  s.setRowCount(3, 4);
  s.select(3);
  // Down, Down, Up, End reaches row 4 of the 4 filled rows. One more Down has nowhere to go and
  // ends the field.
  rig.keys({"Down", "Down", "Up", "End", "Down"});
  s.accept();
  EXPECT_EQ(s.field(), 3);
  EXPECT_EQ(s.keyCode(), key::kDown);  // Down on the last filled row ends the field
  EXPECT_EQ(s.choice(), 4);
  EXPECT_EQ(rig.machine.display().cell(6, 2).attr, 0x70);  // the bar on row 4 of the area
  EXPECT_EQ(rig.machine.display().cell(3, 2).attr, 0x07);
  EXPECT_EQ(rig.rowText(6, 2, 5), "row 4");
}

TEST_F(Table, KeysTheTableHandlesEndTheFieldAtOnce) {
  for (const char* name :
       {"PgDn", "PgUp", "Ins", "Del", "Ctrl-PgUp", "Ctrl-PgDn", "Enter", "Backspace", "k"}) {
    Screen s(def);
    s.setRowCount(3, 5);
    s.select(3);
    // After one Down, each of these keys ends the field at once. The bar stays on row 2, and the
    // key itself is reported.
    rig.keys({"Down", name});
    s.accept();
    EXPECT_EQ(s.field(), 3) << name;
    EXPECT_EQ(s.choice(), 2) << name;
    EXPECT_EQ(s.keyCode(), rig.runtime.lastKey()) << name;
  }
}

TEST_F(Table, UpAtTheTopEndsTheFieldAndEscGoesBackToTheLocator) {
  Screen s(def);
  s.setRowCount(3, 5);
  s.select(3);
  rig.keys({"Up"});
  s.accept();
  EXPECT_EQ(s.keyCode(), key::kUp);
  EXPECT_EQ(s.field(), 3);
  s.select(3);
  rig.keys({"Esc"});
  s.accept();
  EXPECT_EQ(s.field(), 2);
  EXPECT_EQ(s.keyCode(), key::kEsc);
}

TEST_F(Table, ScrollingMovesTheRowsAndKeepsTheBar) {
  Screen s(def);
  for (int r = 1; r <= 5; ++r) s.showRow(3, r, "row " + std::to_string(r));
  s.setChoice(3, 2);
  // The text moves up one row under the bar, which stays on area row 2 (display row 4). Area row 5
  // is then refilled as "row 6".
  s.scrollRows(3, 1);
  s.showRow(3, 5, "row 6");
  EXPECT_EQ(rig.rowText(3, 2, 5), "row 2");
  EXPECT_EQ(rig.rowText(7, 2, 5), "row 6");
  EXPECT_EQ(rig.machine.display().cell(4, 2).attr, 0x70);
  EXPECT_EQ(rig.machine.display().cell(3, 2).attr, 0x07);
}

TEST(PauseField, CompletesWithAnyKeyEscIncluded) {
  Rig rig;
  const Field fields[] = {hidden(1, 1), prompt(2, 2, "Press Enter"), hidden(3, 3)};
  const ScreenDef def{.rows = 4, .cols = 20, .at = Position{1, 1}, .fields = fields};
  Screen s(def);
  EXPECT_EQ(rig.rowText(2, 2, 11), "Press Enter");
  for (const char* name : {"Esc", "Up", "q", "F5"}) {
    // A prompt completes on any key, even Esc and Up, which move back elsewhere, and always goes
    // on to field 3.
    s.select(2);
    rig.keys({name});
    s.accept();
    EXPECT_EQ(s.field(), 2) << name;
    EXPECT_EQ(s.nextField(), 3) << name;
    EXPECT_EQ(s.keyCode(), rig.runtime.lastKey()) << name;
  }
}

}  // namespace
}  // namespace wb::screen
