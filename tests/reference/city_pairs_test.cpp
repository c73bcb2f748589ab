// The city-pair table and its form, opened from the log's menu and from the entry form.
#include <gtest/gtest.h>

#include <functional>

#include "mouse/kit.h"
#include "reference_fixture.h"

namespace wb::reference {
namespace {

using testing::ReferenceTest;
using testing::str;
using wb::testing::day;

// A ReferenceTest whose tests open the city-pair table through openCities() and drive it with
// typed keys, clicks and clock ticks, then read both the screen and the stored pairs().
class CityPairs : public ReferenceTest {
 protected:
  // The city pairs over one pair, and a new pair ORD-SFO typed up to its mileage.
  headless::Scenario& newPairToMileage() {
    // Opens with one flight, one airline and one stored pair BOS-LAX of 2611 miles, then types ORD
    // into From and SFO into To, leaving the cursor on the mileage field.
    auto& s = open({{.date = day(1), .company = "Delta"}}, {"Delta"}, {{"BOS", "LAX", "AA", 2611}});
    openCities();
    s.key("Ins");
    s.type("ord");
    s.key("Enter");
    s.type("sfo");
    s.key("Enter");
    return s;
  }
};

// From, To, Miles, Airline as the table row shows them.
std::string row(const char* from, const char* to, const char* miles, const char* airline) {
  // Builds the 28-character row: From at offset 1, To at 9, miles right-aligned in 7 cells at 15,
  // airline at 25; row("BOS","LAX","   2611","AA") gives " BOS     LAX      2611   AA ".
  std::string r(28, ' ');
  r.replace(1, 3, from);
  r.replace(9, 3, to);
  r.replace(15, 7, miles);
  r.replace(25, 2, airline);
  return r;
}

// One added pair is stored as two records, BOSLAX first and its reverse LAXBOS, both carrying the
// same mileage and airline.
TEST_F(CityPairs, AnAddedPairIsStoredBothWays) {
  auto& s = open({{.date = day(1), .company = "Delta"}}, {"Delta"});
  openCities();
  ASSERT_NE(find("Jump to -").row, 0) << s.dump();
  ASSERT_NE(find("This table is empty.").row, 0) << s.dump();  // offers the first pair at once
  s.key("Ins");
  ASSERT_NE(find("Record will be Added").row, 0) << s.dump();
  s.type("bos");
  s.key("Enter");
  s.type("lax");
  s.key("Enter");
  // The form's "City Pair" line is built from the From and To fields as they are typed.
  EXPECT_NE(find("City Pair BOSLAX").row, 0) << s.dump();  // follows the fields
  s.type("2611");
  s.key("Enter");
  s.type("aa");
  s.key("Enter");
  const auto all = pairs();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(str(all[0].CITYPAIR, 6), "BOSLAX");
  EXPECT_EQ(str(all[0].FROM, 3), "BOS");
  EXPECT_EQ(str(all[0].TOO, 3), "LAX");
  EXPECT_EQ(str(all[1].CITYPAIR, 6), "LAXBOS");
  EXPECT_EQ(str(all[1].FROM, 3), "LAX");
  EXPECT_EQ(str(all[1].TOO, 3), "BOS");
  for (const auto& p : all) {
    EXPECT_EQ(static_cast<int32_t>(p.MILEAGE), 2611);
    EXPECT_EQ(str(p.AIRLINE, 2), "AA");
  }
  EXPECT_EQ(pairOn(1), row("BOS", "LAX", "   2611", "AA"));
  EXPECT_EQ(pairOn(2), row("LAX", "BOS", "   2611", "AA"));
  // The bar stays on the first row of the table after the add.
  EXPECT_EQ(cityBarRow(), 1);
}

TEST_F(CityPairs, TheWindowIsFramedOnBothSides) {
  auto& s = open({{.date = day(1), .company = "Delta"}}, {"Delta"}, {{"BOS", "LAX", "AA", 2611}});
  openCities();
  const screen::Position w = cityTable();
  // Window columns 1 and 50 must hold the 0xDB block on each of the 21 window rows.
  for (const int col : {1, 50}) {
    for (int row = 1; row <= 21; ++row) {
      EXPECT_EQ(s.cell(w.row + row - 1, w.col + col - 1).ch, 0xDB)
          << "window row " << row << ", column " << col << "\n"
          << s.dump();
    }
  }
}

TEST_F(CityPairs, ChangingOrDeletingAPairLeavesItsReverse) {
  auto& s = open({{.date = day(1), .company = "Delta"}}, {"Delta"},
                 {{"BOS", "LAX", "AA", 2611}, {"LAX", "BOS", "AA", 2611}});
  openCities();
  // Enter on the bar opens the first pair for change; the next two Enters pass From and To
  // unchanged, leaving the cursor on the mileage.
  s.key("Enter");  // change BOS-LAX
  ASSERT_NE(find("Record will be Changed").row, 0) << s.dump();
  s.key("Enter");
  s.key("Enter");
  s.type("2600");
  s.key("Enter");
  s.key("Enter");
  auto all = pairs();
  ASSERT_EQ(all.size(), 2u);
  // Only BOSLAX gets the new 2600; its stored reverse keeps 2611.
  EXPECT_EQ(static_cast<int32_t>(all[0].MILEAGE), 2600);
  EXPECT_EQ(static_cast<int32_t>(all[1].MILEAGE), 2611);
  EXPECT_EQ(pairOn(1), row("BOS", "LAX", "   2600", "AA"));

  s.key("Del");
  ASSERT_NE(find("Press Enter to Delete Record").row, 0) << s.dump();
  s.key("Enter");
  all = pairs();
  ASSERT_EQ(all.size(), 1u);
  // Deleting BOSLAX leaves LAXBOS, which moves up to the table's first row.
  EXPECT_EQ(str(all[0].CITYPAIR, 6), "LAXBOS");
  EXPECT_EQ(pairOn(1), row("LAX", "BOS", "   2611", "AA"));
}

TEST_F(CityPairs, AMileageAboveTheLimitIsRefusedAndNothingIsStored) {
  auto& s = newPairToMileage();
  // Each bell count is taken after a tick so a new bell can be seen rising above it.
  s.advanceTicks(1);
  int64_t bells = s.bells();
  s.type("100000");
  s.key("Enter");
  EXPECT_GT(s.bells(), bells);
  EXPECT_NE(find("Record will be Added").row, 0);
  s.advanceTicks(1);
  bells = s.bells();
  s.key("Ctrl-Enter");  // Ok checks it as well
  EXPECT_GT(s.bells(), bells);
  EXPECT_NE(find("Record will be Added").row, 0);
  EXPECT_EQ(pairs().size(), 1u);
  // F3 leaves the form without writing, so the single seeded pair is all that is stored.
  s.key("F3");
  EXPECT_EQ(find("Record will be Added").row, 0);
  EXPECT_EQ(pairs().size(), 1u);
}

// Ok refuses, as Enter does, text the mileage field cannot store, and says why.
TEST_F(CityPairs, OkRefusesAMileageThatIsNotANumberAndKeepsItForMending) {
  auto& s = newPairToMileage();
  s.type("2.6.1");
  s.advanceTicks(1);
  const int64_t bells = s.bells();
  s.key("Ctrl-Enter");
  EXPECT_GT(s.bells(), bells);
  EXPECT_NE(find("2.6.1 is not a number").row, 0) << s.dump();
  const screen::Position cityPair = find("City Pair");
  // The cursor returns to the mileage field, two rows above the "City Pair" line, and the field
  // keeps "2.6.1" for mending.
  EXPECT_EQ(s.cursorRow(), cityPair.row - 2);
  EXPECT_EQ(s.text(cityPair.row - 2, cityPair.col - 1, 7), "2.6.1  ");
  EXPECT_EQ(pairs().size(), 1u);
  s.type("1846");
  s.key("Ctrl-Enter");
  const auto all = pairs();
  // The seed holds one record, so three means ORDSFO went in both ways: BOSLAX, ORDSFO, SFOORD.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(str(all[1].CITYPAIR, 6), "ORDSFO");
  EXPECT_EQ(static_cast<int32_t>(all[1].MILEAGE), 1846);
}

TEST_F(CityPairs, AClickOnToWhileInFromMovesThere) {
  auto& s = open({{.date = day(1), .company = "Delta"}}, {"Delta"}, {{"BOS", "LAX", "AA", 2611}});
  openCities();
  s.key("Ins");
  s.type("ord");
  const screen::Position cityPair = find("City Pair");
  // Four rows above "City Pair" and 17 columns right of it is the To field: To at column 31 less
  // "City Pair" at 14.
  s.click(cityPair.row - 4, cityPair.col + 17);
  s.type("sfo");
  s.key("Ctrl-Enter");
  const auto all = pairs();
  ASSERT_EQ(all.size(), 3u) << s.dump();
  EXPECT_EQ(str(all[1].CITYPAIR, 6), "ORDSFO");
}

TEST_F(CityPairs, APairWithoutBothAirportsIsRefusedAndNothingIsStored) {
  auto& s = open({{.date = day(1), .company = "Delta"}}, {"Delta"}, {{"BOS", "LAX", "AA", 2611}});
  openCities();
  s.key("Ins");
  struct Step {
    const char* typed;  // into the field the form stands on
    int cursorCol;      // the field the form goes back to: From at 15, To at 31 ("City Pair" 14)
  };
  for (const Step& step : {Step{"", 15}, Step{"ord", 31}}) {
    SCOPED_TRACE(step.typed);
    s.type(step.typed);
    // Enter is pressed only when something was typed, so the first step tries Ok on an empty From.
    if (*step.typed) s.key("Enter");
    s.advanceTicks(1);
    const int64_t bells = s.bells();
    s.key("Ctrl-Enter");
    EXPECT_GT(s.bells(), bells);
    EXPECT_NE(find("Enter both airports").row, 0) << s.dump();
    const screen::Position cityPair = find("City Pair");
    EXPECT_EQ(s.cursorRow(), cityPair.row - 4);
    // The cursor goes back to the empty field: 15-14 = 1 column right of "City Pair" for From,
    // 31-14 = 17 for To.
    EXPECT_EQ(s.cursorCol() - cityPair.col, step.cursorCol - 14);
    EXPECT_EQ(pairs().size(), 1u);
  }
  s.type("sfo");
  s.key("Ctrl-Enter");
  // With both airports filled, Ok stores the pair both ways: one seeded record plus two.
  EXPECT_EQ(pairs().size(), 3u);
}

TEST_F(CityPairs, AfterADeleteTheThumbStandsWhereTheNextKeyLeavesIt) {
  std::vector<log::testing::Pair> many;
  // Forty pairs A10 to A49, all to ZZZ, so the table runs past one page and Ctrl-PgDn lands on the
  // last pair.
  for (int n = 0; n < 40; ++n) many.push_back({"A" + std::to_string(10 + n), "ZZZ", "AA", 100});
  auto& s = open({{.date = day(1), .company = "Delta"}}, {"Delta"}, many);
  openCities();
  s.key("Ctrl-PgDn");
  const screen::Position w = cityTable();
  const int barCol = w.col + 48;  // the scroll bar's column
  auto thumbRow = [&] {
    // The thumb is found by its 0x07 character in the bar column, between window rows 5 and 20.
    for (int r = w.row + 4; r <= w.row + 19; ++r)
      if (s.cell(r, barCol).ch == 0x07) return r;
    return 0;
  };
  s.key("Del");  // the last pair: the page keeps one row fewer
  s.key("Enter");
  const int afterDelete = thumbRow();
  ASSERT_NE(afterDelete, 0) << s.dump();
  s.key("F5");  // a word nothing takes: the table only draws itself again
  // A redraw with no move must leave the thumb on the row the delete put it on.
  EXPECT_EQ(afterDelete, thumbRow()) << s.dump();
}

TEST_F(CityPairs, JumpToGoesToTheFirstPairAtOrAfterTheTypedText) {
  std::vector<log::testing::Pair> many;
  for (const char* from : {"ATL", "BOS", "DEN", "ORD", "SEA"}) {
    for (const char* to : {"JFK", "LAX", "MIA", "SFO"}) many.push_back({from, to, "AA", 1000});
  }
  auto& s = open({{.date = day(1), .company = "Delta"}}, {"Delta"}, many);
  openCities();
  s.type("ord");
  s.advanceTicks(5);
  // Characters 1 to 11 of a table row hold the From and To codes; the bar ends on the first ORD
  // pair, ORD-JFK.
  EXPECT_EQ(pairOn(cityBarRow()).substr(1, 11), "ORD     JFK");
  // The typed text is shown at window row 3, 12 columns in, 6 wide.
  EXPECT_EQ(s.text(cityTable().row + 2, cityTable().col + 12, 6), "ord   ");
  for (int k = 0; k < 3; ++k) s.key("Backspace");
  s.advanceTicks(5);
  EXPECT_EQ(s.text(cityTable().row + 2, cityTable().col + 12, 6), "      ");
  s.type("c");  // no pair departs from C...: the first one after it
  s.advanceTicks(5);
  // No pair leaves from a C airport, so the bar goes to DEN, the first departure after C.
  EXPECT_EQ(pairOn(cityBarRow()).substr(1, 11), "DEN     JFK");
  s.key("Backspace");
  s.type("den");
  s.advanceTicks(5);
  s.type("m");  // a letter more narrows the search to the arrival
  s.advanceTicks(5);
  EXPECT_EQ(s.text(cityTable().row + 2, cityTable().col + 12, 6), "denm  ");
  // "denm" matches DEN in From and an arrival starting with M, giving DEN-MIA.
  EXPECT_EQ(pairOn(cityBarRow()).substr(1, 11), "DEN     MIA") << s.dump();
}

TEST_F(CityPairs, AnyOtherKeyEmptiesTheJumpToText) {
  std::vector<log::testing::Pair> many;
  for (const char* from : {"ATL", "ORD", "SEA"}) {
    for (const char* to : {"JFK", "LAX", "MIA"}) many.push_back({from, to, "AA", 1000});
  }
  auto& s = open({{.date = day(1), .company = "Delta"}}, {"Delta"}, many);
  openCities();
  s.type("ord");
  s.advanceTicks(5);
  s.key("Ctrl-PgUp");
  // Ctrl-PgUp is not a jump-to letter, so it empties the text before the next search.
  EXPECT_EQ(s.text(cityTable().row + 2, cityTable().col + 12, 6), "      ");
  s.type("l");  // a new text: the first pair from L on, not ORDL
  s.advanceTicks(5);
  EXPECT_EQ(s.text(cityTable().row + 2, cityTable().col + 12, 6), "l     ");
  // The new text "l" starts fresh, and the first departure at or after L is ORD.
  EXPECT_EQ(pairOn(cityBarRow()).substr(1, 11), "ORD     JFK") << s.dump();
}

TEST_F(CityPairs, MovingTheBarEmptiesTheJumpToText) {
  std::vector<log::testing::Pair> many;
  for (const char* from : {"ATL", "BOS", "DEN", "ORD", "SEA"}) {
    for (const char* to : {"JFK", "LAX", "MIA", "SFO"}) many.push_back({from, to, "AA", 1000});
  }
  auto& s = open({{.date = day(1), .company = "Delta"}}, {"Delta"}, many);
  openCities();
  const screen::Position w = cityTable();
  // Reads the six cells of the jump-to text.
  auto jumpText = [&] { return s.text(w.row + 2, w.col + 12, 6); };
  struct Move {
    const char* name;
    std::function<void()> move;
  };
  const Move moves[] = {
      {"Down", [&] { s.key("Down"); }},
      {"Up", [&] { s.key("Up"); }},
      {"Home", [&] { s.key("Home"); }},
      {"End", [&] { s.key("End"); }},
      {"click", [&] { s.click(w.row + 4, w.col + 12); }},
      {"thumb",
       [&] {  // dragged from its place to the top of the track
         const int barCol = w.col + 48, top = w.row + 5;
         // The scan for the thumb runs from one row below the track top down to window row 19.
         int thumb = top + 1;
         while (thumb < w.row + 18 && s.cell(thumb, barCol).ch != 0x07) ++thumb;
         s.drag(thumb, barCol, top, barCol);
       }},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.name);
    s.advanceTicks(20);  // no double click
    s.type("sea");
    s.advanceTicks(5);
    ASSERT_EQ(jumpText(), "sea   ");
    m.move();
    EXPECT_EQ(jumpText(), "      ") << s.dump();
    s.type("b");  // a new text, not SEAB
    s.advanceTicks(5);
    EXPECT_EQ(jumpText(), "b     ");
    // After each move, "b" starts a new search landing on BOS-JFK; the Backspace below clears it
    // for the next round.
    EXPECT_EQ(pairOn(cityBarRow()).substr(1, 11), "BOS     JFK") << s.dump();
    s.key("Backspace");
    s.advanceTicks(5);
  }
}

TEST_F(CityPairs, PlaceCopiesTheMileageIntoTheFlightBufferOnly) {
  auto& s = open({{.date = day(1), .company = "Delta", .miles = 100}}, {"Delta"},
                 {{"BOS", "LAX", "AA", 2611}, {"ORD", "SFO", "UA", 1846}});
  openCities();
  // Down puts the bar on ORD-SFO, so Place copies its 1846 miles.
  s.key("Down");
  const screen::Position w = cityTable();
  s.click(w.row + 1, w.col + 30);  // "Place"
  EXPECT_EQ(static_cast<int32_t>(decl::FLI.MILES), 1846);
  EXPECT_NE(find("Jump to -").row, 0);  // the table stays open
  s.key("Esc");
  EXPECT_EQ(find("Jump to -").row, 0);
  const auto all = flights();
  ASSERT_EQ(all.size(), 1u);
  // The stored flight keeps its 100 miles: Place changes only the FLI buffer.
  EXPECT_EQ(static_cast<int32_t>(all[0].MILES), 100);
  EXPECT_EQ(pairs().size(), 2u);
}

TEST_F(CityPairs, FindMileageFromTheFormPlacesTheMilesInItsField) {
  auto& s = open({{.date = day(1), .company = "Delta"}}, {"Delta"}, {{"BOS", "LAX", "AA", 2611}});
  s.key("Ins");
  s.type("03/04/92");
  s.key("Enter");
  s.type("aa");
  s.key("Enter");
  s.type("Delta");
  s.key("Enter");
  // " Find mileage " sits at form row 17, column 47; the company must be valid first, so the form
  // is filled up to it.
  s.click(log::testing::kFormRow + 17, log::testing::kFormCol + 47);  // " Find mileage "
  ASSERT_NE(find("Jump to -").row, 0) << s.dump();
  const screen::Position w = cityTable();
  s.click(w.row + 1, w.col + 30);  // "Place"
  s.key("Esc");
  ASSERT_TRUE(formOpen()) << s.dump();
  // The miles field at form row 12, column 12, 9 wide, shows the placed 2611 with a thousands
  // separator.
  EXPECT_EQ(formText(12, 12, 9), "    2,611");
  EXPECT_EQ(formMessage(), "     Record will be Added     ");
  s.key("Ctrl-Enter");
  ASSERT_FALSE(formOpen()) << s.dump();
  ASSERT_EQ(flights().size(), 2u);
  EXPECT_EQ(static_cast<int32_t>(flights()[1].MILES), 2611);
}

TEST_F(CityPairs, AfterAPairIsAddedFromTheEntryFormItShowsItsOwnMessageAgain) {
  auto& s = open({{.date = day(1), .company = "Delta"}}, {"Delta"}, {{"BOS", "LAX", "AA", 2611}});
  // Enter on the log's bar opens the entry form to change the existing flight.
  s.key("Enter");  // change the flight
  ASSERT_EQ(formMessage(), "    Record will be Changed    ") << s.dump();
  s.click(log::testing::kFormRow + 17, log::testing::kFormCol + 47);  // " Find mileage "
  s.key("Ins");
  ASSERT_NE(find("Record will be Added").row, 0) << s.dump();
  s.type("ord");
  s.key("Enter");
  s.type("sfo");
  s.key("Enter");
  s.type("1846");
  s.key("Enter");
  s.type("ua");
  s.key("Enter");
  ASSERT_EQ(pairs().size(), 3u);
  s.key("Esc");
  ASSERT_TRUE(formOpen()) << s.dump();
  // The nested table's Add form has closed, so the entry form again shows its own Changed message.
  EXPECT_EQ(formMessage(), "    Record will be Changed    ");
}

// The city table's scroll bar lives as long as the table: once the table is left, the kit must
// not keep it, or a click beside the entry form would reach the gone bar.
TEST_F(CityPairs, TheKitKeepsNoScrollBarOfATableThatWasLeft) {
  // An empty log and airline list; the log then offers its first record.
  auto& s = open({}, {});
  s.key("Ins");  // answers the empty log's notice: the entry form
  const screen::Position findMileage = find("Find mileage");
  ASSERT_NE(findMileage.row, 0) << s.dump();
  s.click(findMileage.row, findMileage.col);
  ASSERT_NE(find("Jump to -").row, 0) << s.dump();
  s.key("Esc");
  ASSERT_EQ(find("Jump to -").row, 0) << s.dump();
  // After Esc the kit holds no scroll bar at all.
  EXPECT_FALSE(mouse::kit().hasScrollBar());
  // A click on the form's blank cell must be handled by the form, which stays open.
  s.click(16, 20);  // a blank cell of the entry form
  EXPECT_NE(find("Find mileage").row, 0) << s.dump();
}

}  // namespace
}  // namespace wb::reference
