// What the four keys see: duplicates, case, code page 437 accents, and records left out of a key
// because its components are blank or zero.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/store/temp_folder.h"
#include "store/airlines.h"
#include "store/cities.h"
#include "store/flights.h"

namespace wb::decl {
namespace {

using store::assign;
using store::text;

// All three files are created and opened empty in one temporary folder before each test.
class KeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (store::DataFile* f : {&flights, &airlines, &cities}) {
      f->setFolder(folder.path());
      ASSERT_TRUE(f->create());
      ASSERT_TRUE(f->open());
    }
  }
  // Only the date, program, company and type are set; every other field stays zero, and the number
  // the add gave is returned.
  uint32_t addFlight(int32_t date, std::string_view program, std::string_view company) {
    fli = {};
    fli.FLIGHTDATE = date;
    assign(fli.AIRPROGRAM, program);
    assign(fli.COMPANY, company);
    assign(fli.TYPE, "A");
    EXPECT_TRUE(flights.add());
    return flights.recordNumber();
  }
  // Record numbers in the order the key yields them from its start.
  std::vector<uint32_t> scan(store::DataFile& f, store::Key key) {
    std::vector<uint32_t> numbers;
    f.set(key);
    while (f.next()) numbers.push_back(f.recordNumber());
    return numbers;
  }

  store::testing::TempFolder folder;
  FlightsRecord fli{};
  AirlinesRecord air{};
  CitiesRecord cit{};
  store::DataFile flights{FLIGHTS_DECL, &fli};
  store::DataFile airlines{AIRLINES_DECL, &air};
  store::DataFile cities{CITIES_DECL, &cit};
};

TEST_F(KeysTest, TwoFlightsOnOneDayBothAppearInDateOrder) {
  const uint32_t later = addFlight(69100, "AA", "American");
  const uint32_t first = addFlight(69050, "UA", "United");
  const uint32_t second = addFlight(69050, "DL", "Delta");
  // The two flights on day 69050 keep their add order (2 before 3), both ahead of record 1 on day
  // 69100.
  EXPECT_EQ(scan(flights, FLI_FLIGHTLIST), (std::vector<uint32_t>{first, second, later}));
  EXPECT_EQ(flights.count(FLI_FLIGHTLIST), 3u);
}

TEST_F(KeysTest, ACompanyTypedInAnyCaseFindsTheStoredName) {
  for (const char* name : {"Delta", "American", "United"}) {
    assign(air.AIRLINE, name);
    ASSERT_TRUE(airlines.add());
  }
  assign(air.AIRLINE, "american");
  // The lookup takes the key value from the buffer and fills the buffer with the stored record, so
  // the stored spelling comes back.
  ASSERT_TRUE(airlines.get(AIR_AIRLINES));
  EXPECT_EQ(text(air.AIRLINE), "American");
  assign(air.AIRLINE, "DELTA");
  ASSERT_TRUE(airlines.get(AIR_AIRLINES));
  EXPECT_EQ(text(air.AIRLINE), "Delta");
}

TEST_F(KeysTest, AccentedLettersCompareEqualToTheirCapitals) {
  assign(air.AIRLINE, "Caf\x82 Air");  // é
  ASSERT_TRUE(airlines.add());
  assign(air.AIRLINE, "CAF\x90 AIR");  // É
  ASSERT_TRUE(airlines.get(AIR_AIRLINES));
  // The stored bytes come back unchanged, not the capitals used to look them up.
  EXPECT_EQ(text(air.AIRLINE), "Caf\x82 Air");
}

TEST_F(KeysTest, ADateOfZeroIsLeftOutOfTheDateKeyOnly) {
  const uint32_t dated = addFlight(69035, "AA", "American");
  const uint32_t undated = addFlight(0, "AA", "American");
  const uint32_t empty = addFlight(0, "", "");
  // The blank record has neither program, company nor date, so it is left out of both keys, while
  // the undated one stays in the company key.
  EXPECT_EQ(scan(flights, FLI_FLIGHTLIST), (std::vector<uint32_t>{dated}));
  EXPECT_EQ(scan(flights, FLI_COMPANIES), (std::vector<uint32_t>{undated, dated}));
  EXPECT_EQ(flights.records(), 3u);
  ASSERT_TRUE(flights.get(empty));
  // A position of 0 means the current record is not in that key.
  EXPECT_EQ(flights.position(FLI_COMPANIES), 0u);
  // Giving the undated flight a date brings it into the date key.
  ASSERT_TRUE(flights.get(undated));
  fli.FLIGHTDATE = 69000;
  ASSERT_TRUE(flights.put());
  EXPECT_EQ(scan(flights, FLI_FLIGHTLIST), (std::vector<uint32_t>{undated, dated}));
}

TEST_F(KeysTest, CompaniesOrderByProgramThenCompanyThenDate) {
  const uint32_t a = addFlight(69200, "UA", "united");
  const uint32_t b = addFlight(69100, "UA", "United");
  const uint32_t c = addFlight(69300, "AA", "Zed");
  const uint32_t d = addFlight(69000, "UA", "Aloha");
  // AA sorts before UA; within UA, Aloha comes before United, and united and United compare equal,
  // so their dates 69100 and 69200 decide.
  EXPECT_EQ(scan(flights, FLI_COMPANIES), (std::vector<uint32_t>{c, d, b, a}));
}

TEST_F(KeysTest, CityPairsOrderByPairThenAirline) {
  auto addPair = [&](const char* from, const char* too, const char* airline, int32_t miles) {
    assign(cit.FROM, from);
    assign(cit.TOO, too);
    assign(cit.CITYPAIR, std::string(from) + too);
    assign(cit.AIRLINE, airline);
    cit.MILEAGE = miles;
    EXPECT_TRUE(cities.add());
    return cities.recordNumber();
  };
  const uint32_t a = addPair("ORD", "BOS", "UA", 867);
  const uint32_t b = addPair("BOS", "ORD", "UA", 867);
  const uint32_t c = addPair("BOS", "ORD", "AA", 870);
  // BOSORD sorts before ORDBOS, and within BOSORD the airline AA comes before UA.
  EXPECT_EQ(scan(cities, CIT_CITYINDX), (std::vector<uint32_t>{c, b, a}));
  assign(cit.CITYPAIR, "bosord");
  assign(cit.AIRLINE, "ua");
  // Lowercase pair and airline still find record b, the UA one, with 867 miles.
  ASSERT_TRUE(cities.get(CIT_CITYINDX));
  EXPECT_EQ(int32_t(cit.MILEAGE), 867);
  EXPECT_EQ(text(cit.TOO), "ORD");
}

}  // namespace
}  // namespace wb::decl
