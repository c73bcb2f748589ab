// The entry form opened from the flight log: what it writes, when, and what it refuses.
#include <gtest/gtest.h>

#include "entry_fixture.h"
#include "frame/form_message.h"
#include "frame/globals.h"
#include "frame/procedures.h"
#include "runtime/store/fields.h"

namespace wb::log {
namespace {

using testing::EntryTest;
using testing::Flight;
using wb::testing::day;

class EntryForm : public EntryTest {
 protected:
  // A new entry on the log, with the date, program and company typed; input on From.
  headless::Scenario& newEntryToFrom() {
    // One flight dated day(1), with Delta in the company list. Enter moves through the fields in
    // this order: date, program, company, from, to, miles, bonus, type, posted.
    auto& s = openWith({{.date = day(1), .company = "Delta"}}, {"Delta"});
    s.key("Ins");
    s.type("03/04/92");
    s.key("Enter");
    s.type("aa");
    s.key("Enter");
    s.type("Delta");
    s.key("Enter");
    return s;
  }
};

// Takes exactly n bytes of a fixed-width field, so the padding is compared too, as in "Delta
// " for the 15-byte company.
std::string str(const char* field, size_t n) {
  return std::string(field, n);
}

TEST_F(EntryForm, AddStoresCodesUpperCaseAndTheFirstLetterOfEachChoice) {
  auto& s = openWith({{.date = day(1), .company = "Delta"}}, {"Delta"});
  s.key("Ins");
  ASSERT_TRUE(formOpen()) << s.dump();
  EXPECT_EQ(formMessage(), "     Record will be Added     ");
  s.type("03/04/92");
  s.key("Enter");
  s.type("aa");
  s.key("Enter");
  s.type("Delta");
  s.key("Enter");
  s.type("bos");
  s.key("Enter");
  s.type("lax");
  s.key("Enter");
  s.type("1250");
  s.key("Enter");
  s.type("500");
  s.key("Enter");
  s.type("C");  // the type menu: "Car rental"
  s.key("Enter");
  s.type("N");  // posted: "No"
  s.key("Enter");
  ASSERT_FALSE(formOpen()) << s.dump();
  const auto all = flights();
  ASSERT_EQ(all.size(), 2u);
  // flights() reads in record-number order, so the new entry comes after the one the log started
  // with.
  const decl::FlightsRecord& r = all[1];
  EXPECT_EQ(static_cast<int32_t>(r.FLIGHTDATE), pc::dateOf(3, 4, 92));
  // The program was typed as "aa" and stored upper case.
  EXPECT_EQ(str(r.AIRPROGRAM, 2), "AA");
  EXPECT_EQ(str(r.COMPANY, 15), "Delta          ");
  EXPECT_EQ(str(r.FROM, 3), "BOS");
  EXPECT_EQ(str(r.DESTINATION, 3), "LAX");
  EXPECT_EQ(static_cast<int32_t>(r.MILES), 1250);
  EXPECT_EQ(static_cast<int32_t>(r.BONUS), 500);
  EXPECT_EQ(str(r.TYPE, 1), "C");
  EXPECT_EQ(str(r.POSTED, 1), "N");
  // The log highlights the new record and shows its total.
  EXPECT_EQ(barRow(), 2);
  // The total on the new entry's row is its miles plus its bonus: 1250 + 500 = 1,750.
  EXPECT_EQ(s.text(testing::kFirstRow + 1, 63, 9), "    1,750");
}

TEST_F(EntryForm, DeleteAsksFirstAndOnlyEnterDeletes) {
  auto& s =
      openWith({{.date = day(1), .company = "ONE"}, {.date = day(2), .company = "TWO"}}, {"Delta"});
  s.key("Del");
  ASSERT_TRUE(formOpen());
  EXPECT_EQ(formMessage(), " Press Enter to Delete Record ");
  // None of these keys confirms. Each rings the bell and leaves the form open and both records in
  // the file.
  for (const char* k : {"Esc", "Up", "x", "Down"}) {
    s.advanceTicks(1);  // one bell a tick
    const int64_t bells = s.bells();
    s.key(k);
    EXPECT_GT(s.bells(), bells) << k;
    EXPECT_TRUE(formOpen()) << k;
    EXPECT_EQ(flights().size(), 2u) << k;
  }
  // Enter deletes the highlighted first entry, leaving TWO.
  s.key("Enter");
  EXPECT_FALSE(formOpen());
  ASSERT_EQ(flights().size(), 1u);
  EXPECT_EQ(str(flights()[0].COMPANY, 3), "TWO");
}

TEST_F(EntryForm, CtrlEnterAtTheConfirmationDeletesToo) {
  auto& s =
      openWith({{.date = day(1), .company = "ONE"}, {.date = day(2), .company = "TWO"}}, {"Delta"});
  s.key("Del");
  ASSERT_TRUE(formOpen());
  s.key("Ctrl-Enter");
  EXPECT_FALSE(formOpen());
  ASSERT_EQ(flights().size(), 1u);
  EXPECT_EQ(str(flights()[0].COMPANY, 3), "TWO");
}

// A word the form refuses on the way must not leave the deleted record drawn under the bar,
// where the next request would act on whichever record has taken its place.
TEST_F(EntryForm, AfterARefusedWordTheDeletedRecordLeavesTheScreen) {
  auto& s = openWith({{.date = day(1), .company = "ONE"},
                      {.date = day(2), .company = "TWO"},
                      {.date = day(3), .company = "THREE"}},
                     {"Delta"});
  // The bar moves to TWO, the entry the delete then asks about.
  s.key("Down");
  s.key("Del");
  ASSERT_EQ(formMessage(), " Press Enter to Delete Record ");
  s.advanceTicks(1);
  const int64_t bells = s.bells();
  s.key("Ctrl-T");
  ASSERT_GT(s.bells(), bells);  // refused
  s.key("Enter");
  ASSERT_FALSE(formOpen());
  ASSERT_EQ(flights().size(), 2u);
  EXPECT_EQ(companyOn(1), "ONE");
  EXPECT_EQ(companyOn(2), "THREE");
  EXPECT_EQ(companyOn(3), "");
  // THREE has moved up into row 2 and the third row is empty. The bar stays on row 2, which now
  // shows THREE.
  EXPECT_EQ(barRow(), 2);
}

TEST_F(EntryForm, CancelLeavesTheRecordAndTheAction) {
  auto& s = openWith({{.date = day(1), .company = "ONE"}}, {"Delta"});
  int16_t actionAfter = -1;
  // Wraps the form's procedure to read the value FORMACTION.ACTION holds once ADDDATA returns.
  frame::procedures().ADDDATA = [&actionAfter] {
    ADDDATA();
    actionAfter = static_cast<int16_t>(frame::FORMACTION.ACTION);
  };
  s.key("Del");
  s.key("F3");  // Cancel
  EXPECT_FALSE(formOpen());
  // The action value F3 left is read back, and the entry is still in the file.
  EXPECT_EQ(actionAfter, 3);
  EXPECT_EQ(flights().size(), 1u);
}

TEST_F(EntryForm, CopyOfARecordAddsASecondOneAndHighlightsIt) {
  auto& s = openWith({{.date = day(1), .company = "Delta"},
                      {.date = pc::dateOf(3, 4, 92), .company = "Delta", .miles = 900}},
                     {"Delta"});
  // The second entry, 03/04/92 with 900 miles, is highlighted and copied. The form opens with its
  // values and will add a new record.
  s.key("Down");
  s.key("Pad*");
  ASSERT_TRUE(formOpen());
  EXPECT_EQ(formText(4, 28, 8), "03/04/92");
  EXPECT_EQ(formMessage(), "     Record will be Added     ");
  // Ok with nothing changed writes the copy as it stands.
  s.key("Ctrl-Enter");
  EXPECT_FALSE(formOpen()) << s.dump();
  const auto all = flights();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(static_cast<int32_t>(all[2].FLIGHTDATE), pc::dateOf(3, 4, 92));
  EXPECT_EQ(static_cast<int32_t>(all[2].MILES), 900);
  EXPECT_EQ(barRow(), 3);
  // The copy is the log's third row, kFirstRow + 2, and the bar is on it.
  EXPECT_EQ(s.text(testing::kFirstRow + 2, 3, 8), "03/04/92");
}

TEST_F(EntryForm, ValuesThatDoNotFitAreRefusedAndNothingIsWrittenBeforeTheFormCompletes) {
  auto& s = openWith({{.date = day(1), .company = "Delta"}}, {"Delta"});
  struct Case {
    int enters;  // Enter presses from the company to the field
    const char* typed;
  };
  // More miles than seven digits; a bonus of more than five.
  for (const Case& c : {Case{3, "123456789"}, Case{4, "123456"}}) {
    SCOPED_TRACE(c.typed);
    const size_t before = flights().size();
    s.key("Ins");
    s.type("03/04/92");
    s.key("Enter");
    s.type("aa");
    s.key("Enter");
    s.type("Delta");
    for (int k = 0; k < c.enters; ++k) s.key("Enter");
    s.advanceTicks(1);
    const int64_t bells = s.bells();
    s.type(c.typed);
    s.key("Enter");
    EXPECT_GT(s.bells(), bells);
    EXPECT_TRUE(formOpen());
    // Built by frame::formMessage so the expected text is laid out as the form lays out its own
    // message.
    const std::string tooLarge =
        frame::formMessage(mouse::Action::kNone, "", std::string(c.typed) + " is too large");
    EXPECT_EQ(formMessage(), tooLarge);
    EXPECT_EQ(flights().size(), before);
    s.key("Ctrl-Enter");  // Ok refuses it as Enter did
    EXPECT_TRUE(formOpen());
    EXPECT_EQ(formMessage(), tooLarge);
    EXPECT_EQ(flights().size(), before);
    s.key("Esc");  // undoes the typing
    s.key("Ctrl-Enter");
    ASSERT_FALSE(formOpen()) << s.dump();
    const auto all = flights();
    ASSERT_EQ(all.size(), before + 1);
    // With the typing undone the field is left at zero, which fits, so the record is written.
    EXPECT_EQ(static_cast<int32_t>(all.back().MILES), 0);
    EXPECT_EQ(static_cast<int32_t>(all.back().BONUS), 0);
  }
  // A day that does not exist.
  s.key("Ins");
  s.advanceTicks(1);
  const int64_t bells = s.bells();
  s.type("02/30/92");
  s.key("Enter");
  EXPECT_GT(s.bells(), bells);
  // The field keeps the impossible date as it was typed.
  EXPECT_EQ(formText(4, 28, 8), "02/30/92");
  EXPECT_EQ(formMessage(), "    02/30/92 is not a date    ");
  s.key("F3");
  // F3 cancels the new entry, so the log holds its first flight and the two written in the loop.
  EXPECT_EQ(flights().size(), 3u);
}

// Ok (F2, Ctrl-Enter or the button) refuses an impossible date as Enter does: the form stays on
// the date with the typed text and says why, and nothing is written until the date is mended.
TEST_F(EntryForm, OkRefusesAnImpossibleDateOnAChangeAndOnACopy) {
  struct Case {
    const char* open;  // Enter changes the entry, keypad * copies it
    const char* ok;
  };
  const int okRow = testing::kFormRow + 17, okCol = testing::kFormCol + 22;
  for (const Case& c : {Case{"Enter", "F2"}, Case{"Enter", "button"}, Case{"Pad*", "F2"},
                        Case{"Pad*", "Ctrl-Enter"}}) {
    SCOPED_TRACE(std::string(c.open) + " then " + c.ok);
    // Each case gets a fresh run, closed at its end by closeRun, because a copy adds a record the
    // next case must not see.
    auto& s = openWith({{.date = pc::dateOf(3, 4, 92), .company = "Delta"}}, {"Delta"});
    auto ok = [&] {
      if (std::string(c.ok) == "button") {
        s.click(okRow, okCol);
      } else {
        s.key(c.ok);
      }
    };
    s.key(c.open);
    ASSERT_TRUE(formOpen());
    // The form opens on the date, so typing replaces it; April has no 31st.
    s.type("04/31/22");
    s.advanceTicks(1);
    const int64_t bells = s.bells();
    ok();
    EXPECT_GT(s.bells(), bells);
    ASSERT_TRUE(formOpen()) << s.dump();
    EXPECT_EQ(formMessage(), "    04/31/22 is not a date    ");
    EXPECT_EQ(formText(4, 28, 8), "04/31/22");
    // The cursor is back on the date field, form row 4.
    EXPECT_EQ(s.cursorRow(), testing::kFormRow + 3);
    ASSERT_EQ(flights().size(), 1u);
    EXPECT_EQ(flights()[0].FLIGHTDATE, pc::dateOf(3, 4, 92));
    s.type("04/30/22");
    s.advanceTicks(20);
    ok();
    ASSERT_FALSE(formOpen()) << s.dump();
    const auto all = flights();
    // A change rewrites the one record; a copy adds a second.
    ASSERT_EQ(all.size(), std::string(c.open) == "Pad*" ? 2u : 1u);
    EXPECT_EQ(all.back().FLIGHTDATE, pc::dateOf(4, 30, 2022));
    closeRun();
  }
}

// A click on the field after the one being edited moves there once that one is stored.
TEST_F(EntryForm, AClickOnTheNextFieldMovesThere) {
  using Record = decl::FlightsRecord;
  struct Case {
    int enters;         // from the date to the field typed first
    const char* first;  // typed there
    int row, col;       // the next field's place in the form
    const char* second;
    std::string (*both)(const Record&);  // the two fields as written
    const char* want;
  };
  // Each case types one field and clicks the next one: program then company (one Enter from the
  // date), from then to (three Enters), miles then bonus (five Enters).
  const Case cases[] = {
      {1, "ua", 9, 15, "United",
       [](const Record& r) { return str(r.AIRPROGRAM, 2) + "/" + str(r.COMPANY, 6); }, "UA/United"},
      {3, "sea", 9, 56, "lax",
       [](const Record& r) { return str(r.FROM, 3) + "-" + str(r.DESTINATION, 3); }, "SEA-LAX"},
      {5, "500", 12, 30, "20",
       [](const Record& r) {
         return std::to_string(r.MILES) + "+" + std::to_string(static_cast<int32_t>(r.BONUS));
       },
       "500+20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    auto& s = openWith({{.date = day(1), .company = "Delta"}}, {"Delta", "United"});
    // The copy of the day(1) entry fills every other field, so Ok needs only the two fields typed.
    s.key("Pad*");
    for (int k = 0; k < c.enters; ++k) s.key("Enter");
    s.type(c.first);
    // The row converts as in formText, but the column lands one past the field's first character.
    s.click(testing::kFormRow + c.row - 1, testing::kFormCol + c.col);
    s.type(c.second);
    s.key("F2");
    ASSERT_FALSE(formOpen()) << s.dump();
    const auto all = flights();
    ASSERT_EQ(all.size(), 2u);
    // Only the company's first six bytes are checked.
    EXPECT_EQ(c.both(all[1]), c.want);
    closeRun();
  }
}

TEST_F(EntryForm, TwoDigitYearsBelow69AreInThisCentury) {
  auto& s = openWith({{.date = day(1), .company = "Delta"}}, {"Delta"});
  s.key("Ins");
  // 05 is below 69, so the year is 2005.
  s.type("1/2/05");
  s.key("Enter");
  s.type("aa");
  s.key("Enter");
  s.type("Delta");
  // Ok from the company field completes the entry, with the other fields left as the form opened
  // them.
  s.key("Ctrl-Enter");
  ASSERT_EQ(flights().size(), 2u);
  EXPECT_EQ(static_cast<int32_t>(flights()[1].FLIGHTDATE), pc::dateOf(1, 2, 2005));
}

TEST_F(EntryForm, ANewRecordOpensWithItsFirstChoicesShownAsSelected) {
  auto& s = openWith({{.date = day(1), .company = "Delta"}}, {"Delta"});
  s.key("Ins");
  ASSERT_TRUE(formOpen()) << s.dump();
  // The type choices sit on window row 15 and the posted choices on row 19. "(\x07)" is a marked
  // radio button and "( )" an unmarked one.
  const int typeRow = testing::kFormRow + 15, postedRow = testing::kFormRow + 19;
  EXPECT_EQ(s.text(typeRow, testing::kFormCol + 13, 3), "(\x07)") << s.dump();  // "Air"
  EXPECT_EQ(s.text(typeRow, testing::kFormCol + 21, 3), "( )");                 // "Car rental"
  EXPECT_EQ(s.text(postedRow, testing::kFormCol + 47, 3), "(\x07)");            // "Yes"
}

TEST_F(EntryForm, ClickedOptionsAreStoredByTheirFirstLetterAndShowAsRadioButtons) {
  auto& s = newEntryToFrom();
  const int typeRow = testing::kFormRow + 15, postedRow = testing::kFormRow + 19;
  const int carRental = testing::kFormCol + 25, no = testing::kFormCol + 59;
  s.click(typeRow, carRental + 2);  // walks through the fields between
  s.click(postedRow, no);
  // The Car rental button is at kFormCol + 21, four columns left of carRental.
  EXPECT_EQ(s.text(typeRow, carRental - 4, 3), "(\x07)");
  EXPECT_EQ(s.text(typeRow, testing::kFormCol + 13, 3), "( )");  // "Air"
  EXPECT_EQ(s.text(postedRow, no - 4, 3), "(\x07)");
  s.key("Ctrl-Enter");
  ASSERT_FALSE(formOpen()) << s.dump();
  const auto all = flights();
  ASSERT_EQ(all.size(), 2u);
  // Each choice is stored by its first letter.
  EXPECT_EQ(str(all[1].TYPE, 1), "C");
  EXPECT_EQ(str(all[1].POSTED, 1), "N");
}

TEST_F(EntryForm, WithoutADateTheFormRefusesToCompleteAndWritesNothing) {
  auto& s = openWith({{.date = day(1), .company = "Delta"}}, {"Delta"});
  s.key("Ins");
  s.key("Enter");  // past the blank date
  s.type("aa");
  s.key("Enter");
  s.type("Delta");
  s.advanceTicks(1);
  const int64_t bells = s.bells();
  s.key("Ctrl-Enter");
  EXPECT_GT(s.bells(), bells);
  ASSERT_TRUE(formOpen()) << s.dump();
  EXPECT_EQ(formMessage(), "     Enter the flight date    ");
  EXPECT_EQ(s.cursorRow(), testing::kFormRow + 3);
  // The cursor is inside the date field: an eight-character date at form column 28 spans kFormCol
  // + 27 to kFormCol + 34.
  EXPECT_GE(s.cursorCol(), testing::kFormCol + 27);
  EXPECT_LE(s.cursorCol(), testing::kFormCol + 34);
  EXPECT_EQ(flights().size(), 1u);
  s.type("03/04/92");
  s.key("Ctrl-Enter");
  ASSERT_FALSE(formOpen()) << s.dump();
  ASSERT_EQ(flights().size(), 2u);
  EXPECT_EQ(flights()[1].FLIGHTDATE, pc::dateOf(3, 4, 92));
}

TEST_F(EntryForm, TheRadioMarkFollowsTheChoiceAsTabAndShiftTabMoveIt) {
  auto& s = newEntryToFrom();
  // From, to, miles and bonus are passed, leaving input on the type.
  for (int k = 0; k < 4; ++k) s.key("Enter");  // on to the type
  const int typeRow = testing::kFormRow + 15;
  const int air = testing::kFormCol + 13, car = testing::kFormCol + 21;
  const int hotel = testing::kFormCol + 36;
  s.key("Tab");
  // Two Tabs move the mark from Air past Car rental to the choice at kFormCol + 36.
  s.key("Tab");
  EXPECT_EQ(s.text(typeRow, hotel, 3), "(\x07)") << s.dump();
  EXPECT_EQ(s.text(typeRow, air, 3), "( )");
  s.key("Shift-Tab");
  // Shift-Tab moves the mark back one, to Car rental, which is what gets stored.
  EXPECT_EQ(s.text(typeRow, car, 3), "(\x07)") << s.dump();
  EXPECT_EQ(s.text(typeRow, hotel, 3), "( )");
  s.key("Ctrl-Enter");
  ASSERT_FALSE(formOpen()) << s.dump();
  const auto all = flights();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(str(all[1].TYPE, 1), "C");
}

}  // namespace
}  // namespace wb::log
