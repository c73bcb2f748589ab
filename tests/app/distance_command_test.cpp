/*
 * Runs runDistance against the airport table built with the program and against a table read from
 * a missing file. It checks the exit status, standard output and error output of each run.
 * Successful runs print both airports and the distance in miles. Failing runs print nothing to
 * standard output and explain each problem on error.
 */
#include "app/core/distance_command.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "geo/airport_file.h"

namespace wb::app {
namespace {

geo::AirportTable shippedTable() {
  // WB_BINARY_DIR is set by ctest. Without it the test fails but still reads from the current
  // folder instead of dereferencing null.
  const char* build = std::getenv("WB_BINARY_DIR");
  EXPECT_NE(build, nullptr) << "run through ctest, which sets WB_BINARY_DIR";
  return geo::AirportTable::read(std::filesystem::path(build ? build : ".") / "share" / "wingbook" /
                                 geo::kAirportFileName);
}

struct Outcome {
  int status;
  std::string out, err;
};

// Captures both streams so each test can compare them whole.
Outcome distance(const std::string& from, const std::string& to, const geo::AirportTable& table) {
  std::ostringstream out, err;
  const int status = runDistance(from, to, table, out, err);
  return {status, out.str(), err.str()};
}

TEST(DistanceCommand, PrintsBothAirportsAndTheMiles) {
  const geo::AirportTable table = shippedTable();
  // Lower-case codes give exactly the same output, with the codes printed in upper case.
  for (const auto& [from, to] : {std::pair{"JFK", "LAX"}, {"jfk", "lax"}}) {
    const Outcome run = distance(from, to, table);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "JFK  John F Kennedy International Airport, New York, US\n"
              "LAX  Los Angeles International Airport, Los Angeles, US\n"
              "2475 miles\n");
    EXPECT_EQ(run.err, "");
  }
}

TEST(DistanceCommand, UnknownCodesAreNamedAndNothingIsPrinted) {
  const geo::AirportTable table = shippedTable();
  struct Case {
    const char* from;
    const char* to;
    const char* err;
  };
  constexpr Case kCases[] = {
      {"JFK", "QQQ", "wingbook: QQQ: not a known airport code\n"},
      {"J K", "LAX", "wingbook: J K: not a known airport code\n"},
      {"", "", "wingbook: : not a known airport code\nwingbook: : not a known airport code\n"},
      {"JFKX", " LAX",
       "wingbook: JFKX: not a known airport code\n"
       "wingbook:  LAX: not a known airport code\n"},
  };
  for (const Case& c : kCases) {
    const Outcome run = distance(c.from, c.to, table);
    EXPECT_EQ(run.status, 1) << c.from << " " << c.to;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
}

TEST(DistanceCommand, WithoutTheAirportFileSaysWhy) {
  // The read does not stop the run. The table's failure surfaces in runDistance's message, which
  // names the path.
  const Outcome run = distance("JFK", "LAX", geo::AirportTable::read("/nonexistent/AIRPORTS.DAT"));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "wingbook: no airports known: /nonexistent/AIRPORTS.DAT: cannot be read\n");
}

}  // namespace
}  // namespace wb::app
