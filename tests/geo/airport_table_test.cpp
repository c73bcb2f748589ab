#include "geo/airport_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace wb::geo {
namespace {

std::filesystem::path shippedFile() {
  const char* build = std::getenv("WB_BINARY_DIR");
  EXPECT_NE(build, nullptr) << "run through ctest, which sets WB_BINARY_DIR";
  return std::filesystem::path(build ? build : ".") / "share" / "wingbook" / "AIRPORTS.TSV";
}

const AirportTable& shipped() {
  static const AirportTable table = AirportTable::read(shippedFile());
  return table;
}

struct Flight {
  const char* from;
  const char* to;
  int32_t miles;  // as airlines publish it
};

// Across the continents, over the antimeridian (SYD-LAX, SFO-HKG, HNL-NRT, AKL-JFK) and on
// routes over the pole (JFK-HKG, EWR-HKG, DXB-LAX, SIN-JFK).
constexpr Flight kPublished[] = {
    {"JFK", "LAX", 2475}, {"LHR", "JFK", 3451}, {"BOS", "LHR", 3265}, {"ATL", "LAX", 1946},
    {"SIN", "JFK", 9537}, {"PER", "LHR", 9009}, {"DFW", "SYD", 8578}, {"JNB", "ATL", 8439},
    {"SYD", "LAX", 7488}, {"JFK", "HKG", 8072}, {"EWR", "HKG", 8065}, {"DXB", "LAX", 8339},
    {"AKL", "JFK", 8828}, {"SFO", "HKG", 6927}, {"HNL", "NRT", 3819}, {"LHR", "SYD", 10573},
    {"IAH", "SYD", 8596}, {"SFO", "SIN", 8446}, {"LAX", "SIN", 8770},
};

TEST(AirportTable, PublishedAirlineDistancesToTheMile) {
  ASSERT_EQ(shipped().problem(), "");
  for (const Flight& f : kPublished) {
    EXPECT_EQ(shipped().miles(f.from, f.to), f.miles) << f.from << "-" << f.to;
    EXPECT_EQ(shipped().miles(f.to, f.from), f.miles) << f.to << "-" << f.from;
  }
}

TEST(AirportTable, ShippedFileNamesTheAirports) {
  const Airport* jfk = shipped().find("JFK");
  ASSERT_NE(jfk, nullptr);
  EXPECT_EQ(jfk->name, "John F Kennedy International Airport");
  EXPECT_EQ(jfk->city, "New York");
  EXPECT_EQ(jfk->country, "US");
  EXPECT_GT(shipped().size(), 3000u);
}

TEST(AirportTable, CodesAreThreeCapitalLetters) {
  struct Case {
    std::string_view code;
    bool known;
  };
  constexpr Case kCases[] = {
      {"JFK", true},  {"JFK ", true}, {"jfk", false}, {"Jfk", false},   {" JFK", false},
      {"J K", false}, {"JF", false},  {"", false},    {"   ", false},   {"JFKX", false},
      {"QQQ", false}, {"AAA", true},  {"ZZZ", false}, {"JF\tK", false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(shipped().find(c.code) != nullptr, c.known) << "'" << c.code << "'";
  }
  EXPECT_EQ(shipped().miles("JFK", "XXX"), std::nullopt);
  EXPECT_EQ(shipped().miles("jfk", "LAX"), std::nullopt);
}

TEST(AirportTable, DamagedFilesLeaveTheTableEmptyAndSayWhy) {
  const std::string good = "BBB\tB Airport\tB\tUS\t1500000\t2500000\n";
  struct Case {
    std::string text;
    std::string problem;
  };
  const Case kCases[] = {
      {"", "no airports"},
      {"# only a comment\n", "no airports"},
      {"AAA\tA\tA\tUS\t1\n", "line 1: not 6 columns"},
      {"AAA\tA\tA\tUS\t1\t2\t3\n", "line 1: not 6 columns"},
      {"aaa\tA\tA\tUS\t1\t2\n", "line 1: no airport code"},
      {good + "AAA\tA\tA\tUS\t1\t2\n", "line 2: AAA out of order"},
      {good + good, "line 2: BBB out of order"},
      {"AAA\tA\tA\tUS\t91000000\t2\n", "line 1: no latitude and longitude"},
      {"AAA\tA\tA\tUS\t1\t-180000001\n", "line 1: no latitude and longitude"},
      {"AAA\tA\tA\tUS\t1.5\t2\n", "line 1: no latitude and longitude"},
      {"AAA\tA\tA\tUS\t1x\t2\n", "line 1: no latitude and longitude"},
      {"AAA\tA\tA\tUS\t1\t\n", "line 1: no latitude and longitude"},
  };
  for (const Case& c : kCases) {
    const AirportTable table = AirportTable::parse(c.text);
    EXPECT_EQ(table.problem(), c.problem) << c.text;
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.find("AAA"), nullptr);
    EXPECT_EQ(table.miles("AAA", "BBB"), std::nullopt);
  }
  // A table cut short in the middle of a line is damaged too, not a shorter table.
  const std::string text = "AAA\tA\tA\tUS\t1\t2\n" + good;
  EXPECT_EQ(AirportTable::parse(text.substr(0, text.size() - 10)).size(), 0u);
  EXPECT_EQ(AirportTable::parse(text).size(), 2u);
  EXPECT_EQ(AirportTable::parse("# c\r\nAAA\tA\tA\tUS\t1\t2\r\n").size(), 1u);
  // Degrees in millionths, at the limits.
  const AirportTable edges = AirportTable::parse("AAA\tA\tA\tUS\t-90000000\t180000000\n");
  ASSERT_NE(edges.find("AAA"), nullptr);
  EXPECT_EQ(edges.find("AAA")->place.lat, -90);
  EXPECT_EQ(edges.find("AAA")->place.lon, 180);
}

TEST(AirportTable, MissingFileSaysSo) {
  const AirportTable table = AirportTable::read("/nonexistent/AIRPORTS.TSV");
  EXPECT_EQ(table.problem(), "/nonexistent/AIRPORTS.TSV: cannot be read");
  EXPECT_EQ(table.find("JFK"), nullptr);
}

TEST(AirportTable, MovedTableKeepsItsAirports) {
  AirportTable first = AirportTable::parse("AAA\tA name\tA city\tUS\t1\t2\n");
  const AirportTable moved = std::move(first);
  ASSERT_NE(moved.find("AAA"), nullptr);
  EXPECT_EQ(moved.find("AAA")->name, "A name");
}

}  // namespace
}  // namespace wb::geo
