// Miles computed from the airports: the city-pair form fills a new pair's Mileage, and the entry
// form's "Find mileage" offers them for a pair the table lacks.
#include <gtest/gtest.h>

#include "reference_fixture.h"

namespace wb::reference {
namespace {

using log::testing::useAirports;
using testing::ReferenceTest;
using testing::str;
using wb::testing::day;

// Each test opens a log whose only flight is a Delta entry on day(1), with Delta as the one
// company, and then calls useAirports on the test folder.
class ComputedMileage : public ReferenceTest {
 protected:
  // A new entry with its date, program and company, and these airports typed.
  headless::Scenario& entryWith(const char* from, const char* to,
                                const std::vector<log::testing::Pair>& stored = {}) {
    auto& s = open({{.date = day(1), .company = "Delta"}}, {"Delta"}, stored);
    // useAirports must follow open, because open makes the folder the run reads from; the tests
    // below expect JFK, LAX, BOS and ORD to be known airports.
    useAirports(folder_.path());
    s.key("Ins");
    // Ins starts the entry, and each Enter moves on one field, so the cursor ends past the To
    // airport.
    for (const char* typed : {"03/04/92", "aa", "Delta", from, to}) {
      s.type(typed);
      s.key("Enter");
    }
    return s;
  }
  // The click is fixed at 17 rows and 47 columns from the form's corner, where the "Find mileage"
  // word sits.
  void findMileage() { run_->click(log::testing::kFormRow + 17, log::testing::kFormCol + 47); }
  // find gives row 0 for absent text, so any other row means the offer is on screen.
  bool offerShown() const { return find("is no stored pair").row != 0; }
};

TEST_F(ComputedMileage, CityFormFillsAnEmptyMileageOfANewPairOfKnownAirports) {
  struct Case {
    const char* from;
    const char* to;
    const char* typed;  // at Mileage
    int32_t stored;
  };
  // An empty typed value keeps whatever the form put at Mileage, so the stored miles show whether
  // it was filled.
  const Case kCases[] = {
      {"jfk", "lax", "", 2475},      // filled as the cursor reaches it
      {"jfk", "lax", "2500", 2500},  // typed over
      {"jfk", "xyz", "", 0},         // an unknown airport leaves it as it was
      {"bos", "ord", "", 867},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.from) + "-" + c.to + " " + c.typed);
    auto& s = open({{.date = day(1), .company = "Delta"}}, {"Delta"});
    useAirports(folder_.path());
    openCities();
    s.key("Ins");
    s.type(c.from);
    s.key("Enter");
    s.type(c.to);
    s.key("Enter");
    s.type(c.typed);
    s.key("Enter");
    s.type("aa");
    s.key("Enter");
    // Two records are expected because the new pair is stored in both directions.
    const auto all = pairs();
    ASSERT_EQ(all.size(), 2u) << s.dump();
    for (const auto& p : all) EXPECT_EQ(static_cast<int32_t>(p.MILEAGE), c.stored);
    // endRun ends this run, so the next case opens a fresh log.
    endRun();
  }
}

TEST_F(ComputedMileage, CityFormLeavesTheMileageOfAChangedPair) {
  auto& s = open({{.date = day(1), .company = "Delta"}}, {"Delta"},
                 {{"JFK", "LAX", "AA", 0}, {"LAX", "JFK", "AA", 0}});
  useAirports(folder_.path());
  openCities();
  // Enter on the first row opens the form on the stored JFK-LAX with 0 miles.
  s.key("Enter");  // change JFK-LAX
  ASSERT_NE(find("Record will be Changed").row, 0) << s.dump();
  // Four Enters walk the form to its write; the stored 0 must survive.
  for (int k = 0; k < 4; ++k) s.key("Enter");
  EXPECT_EQ(static_cast<int32_t>(pairs()[0].MILEAGE), 0);
}

TEST_F(ComputedMileage, FindMileageOffersTheMilesOfAPairTheTableLacks) {
  struct Case {
    const char* key;
    int32_t miles;       // in the flight written afterwards
    size_t storedPairs;  // in CITIES afterwards
  };
  // Enter gives the entry 2475 miles and stores no pair; S also stores the pair both ways; Esc
  // gives neither.
  const Case kCases[] = {{"Enter", 2475, 0}, {"S", 2475, 2}, {"Esc", 0, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.key);
    auto& s = entryWith("jfk", "lax");
    findMileage();
    ASSERT_TRUE(offerShown()) << s.dump();
    EXPECT_NE(find("New York - Los Angeles").row, 0) << s.dump();
    EXPECT_NE(find("Computed:     2,475 miles").row, 0) << s.dump();
    s.key(c.key);
    ASSERT_FALSE(offerShown()) << s.dump();
    ASSERT_TRUE(formOpen()) << s.dump();
    // No "Jump to -" shows the city table did not open.
    EXPECT_EQ(find("Jump to -").row, 0);
    s.key("Ctrl-Enter");
    ASSERT_FALSE(formOpen()) << s.dump();
    ASSERT_EQ(flights().size(), 2u);
    // flights()[1] is the new entry, after the seeded Delta flight.
    EXPECT_EQ(static_cast<int32_t>(flights()[1].MILES), c.miles);
    const auto stored = pairs();
    ASSERT_EQ(stored.size(), c.storedPairs);
    if (c.storedPairs == 2) {
      // str reads the fixed-width fields: CITYPAIR takes 6 characters, AIRLINE 2.
      EXPECT_EQ(str(stored[0].CITYPAIR, 6) + str(stored[0].AIRLINE, 2), "JFKLAXAA");
      EXPECT_EQ(str(stored[1].CITYPAIR, 6) + str(stored[1].FROM, 3) + str(stored[1].TOO, 3),
                "LAXJFKLAXJFK");
      for (const auto& p : stored) EXPECT_EQ(static_cast<int32_t>(p.MILEAGE), 2475);
    }
    endRun();
  }
}

TEST_F(ComputedMileage, FindMileageOpensTheTableForAStoredPairOrAnUnknownAirport) {
  struct Case {
    const char* from;
    const char* to;
  };
  // BOS-LAX is already stored, XYZ is unknown and J is too short, so none gets an offer.
  const Case kCases[] = {{"BOS", "LAX"}, {"JFK", "XYZ"}, {"J", "LAX"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.from) + "-" + c.to);
    auto& s = entryWith(c.from, c.to, {{"BOS", "LAX", "UA", 2611}});
    findMileage();
    EXPECT_FALSE(offerShown()) << s.dump();
    EXPECT_NE(find("Jump to -").row, 0) << s.dump();
    endRun();
  }
}

TEST_F(ComputedMileage, TheOfferCanStillOpenTheTable) {
  auto& s = entryWith("JFK", "LAX", {{"BOS", "LAX", "UA", 2611}});
  findMileage();
  ASSERT_TRUE(offerShown()) << s.dump();
  // T from the offer opens the city table, just as Find mileage does without one.
  s.key("T");
  EXPECT_NE(find("Jump to -").row, 0) << s.dump();
}

}  // namespace
}  // namespace wb::reference
