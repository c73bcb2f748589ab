// Miles a CSV row leaves out are computed from its airports.
#include <gtest/gtest.h>

#include <string>

#include "import/flight_csv.h"

namespace wb::importer {
namespace {

// The table is parsed once and shared by every case. Its tab-separated lines give code, name,
// city, country and two whole-number coordinates.
const geo::AirportTable& airports() {
  static const geo::AirportTable table = geo::AirportTable::parse(
      "BOS\tLogan International Airport\tBoston\tUS\t42364300\t-71005203\n"
      "JFK\tJohn F Kennedy International Airport\tNew York\tUS\t40639447\t-73779317\n"
      "LAX\tLos Angeles International Airport\tLos Angeles\tUS\t33942501\t-118407997\n");
  return table;
}

struct Case {
  std::string file;
  int32_t miles;       // of the one flight taken; -1: the row is refused
  std::string reason;  // of the refusal, at line 2, column miles
};

TEST(ComputedMiles, RowsWithoutMilesTakeThoseBetweenTheirAirports) {
  // The cases cover lowercase codes, a blank or all-blank miles value that is still computed, and
  // a given value that is kept. An unknown or malformed airport is named in the reason, a missing
  // airport column gives the bare reason, and a Hotel row is never computed.
  const Case kCases[] = {
      {"date,company,from,to\n01/15/2024,Delta,JFK,LAX\n", 2475, ""},
      {"date,company,from,to\n01/15/2024,Delta,jfk,lax\n", 2475, ""},
      {"date,company,from,to,miles\n01/15/2024,Delta,BOS,JFK,\n", 187, ""},
      {"date,company,from,to,miles\n01/15/2024,Delta,BOS,JFK,  \n", 187, ""},
      {"date,company,from,to,miles\n01/15/2024,Delta,BOS,JFK,200\n", 200, ""},  // given: kept
      {"date,company,from,to,type\n01/15/2024,Delta,JFK,LAX,Air\n", 2475, ""},
      {"date,company,from,to\n01/15/2024,Delta,JFK,XYZ\n", -1,
       "blank, but required: \"XYZ\" is no known airport to compute them from"},
      {"date,company,from,to\n01/15/2024,Delta,J K,LAX\n", -1,
       "blank, but required: \"J K\" is no known airport to compute them from"},
      {"date,company,from\n01/15/2024,Delta,JFK\n", -1, "blank, but required"},
      {"date,company\n01/15/2024,Delta\n", -1, "blank, but required"},
      // Only flights: a hotel stay's miles are the program's, not a distance.
      {"date,company,from,to,type\n01/15/2024,Delta,JFK,LAX,Hotel\n", -1, "blank, but required"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    const FlightCsv csv = readFlightCsv(c.file, {}, &airports());
    if (c.miles >= 0) {
      // The streamed message is evaluated only when the expectation fails, so listed()[0] is read
      // only when there is a problem to show.
      EXPECT_TRUE(csv.problems.empty()) << describe(csv.problems.listed()[0]);
      ASSERT_EQ(csv.flights.size(), 1u);
      EXPECT_EQ(static_cast<int32_t>(csv.flights[0].MILES), c.miles);
    } else {
      EXPECT_TRUE(csv.flights.empty());
      ASSERT_EQ(csv.problems.count(), 1u);
      EXPECT_EQ(describe(csv.problems.listed()[0]), "line 2, miles: " + c.reason);
    }
  }
}

TEST(ComputedMiles, WithoutTheAirportTableRowsMustGiveTheirMiles) {
  // A line with just two fields stands for a damaged table; it must act as if there were no table
  // at all.
  const geo::AirportTable damaged = geo::AirportTable::parse("JFK\tbroken\n");
  for (const geo::AirportTable* table :
       {static_cast<const geo::AirportTable*>(nullptr), &damaged}) {
    const FlightCsv csv =
        readFlightCsv("date,company,from,to\n01/15/2024,Delta,JFK,LAX\n", {}, table);
    EXPECT_TRUE(csv.flights.empty());
    ASSERT_EQ(csv.problems.count(), 1u);
    EXPECT_EQ(describe(csv.problems.listed()[0]).substr(0, 34),
              "line 2, miles: blank, but required");
  }
}

}  // namespace
}  // namespace wb::importer
