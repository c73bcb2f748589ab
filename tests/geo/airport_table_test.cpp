/*
 * Checks the airport table against published airline distances in the shipped file, on how codes
 * are looked up, and on damaged input. The shipped file is found through WB_BINARY_DIR and read
 * once into a static table that later tests share. Each damage test starts from good text or a
 * good binary file, changes one thing per case, and expects both the stated problem and a table
 * with no airports left. The last tests cover unreadable paths and a moved table.
 */
#include "geo/airport_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "geo/airport_file.h"
#include "geo/airport_text.h"

namespace wb::geo {
namespace {

// A missing WB_BINARY_DIR fails the test but still yields a path under the current folder, so read
// reports its own problem instead of a path being built from a null pointer.
std::filesystem::path shippedFile() {
  const char* build = std::getenv("WB_BINARY_DIR");
  EXPECT_NE(build, nullptr) << "run through ctest, which sets WB_BINARY_DIR";
  return std::filesystem::path(build ? build : ".") / "share" / "wingbook" / kAirportFileName;
}

// Read on the first call only, then shared unchanged by every test that uses it.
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

// Each route must match exactly in both directions, so miles must come out whole and the same
// either way; the first assertion stops the test when the file could not be read.
TEST(AirportTable, PublishedAirlineDistancesToTheMile) {
  ASSERT_EQ(shipped().problem(), "");
  for (const Flight& f : kPublished) {
    EXPECT_EQ(shipped().miles(f.from, f.to), f.miles) << f.from << "-" << f.to;
    EXPECT_EQ(shipped().miles(f.to, f.from), f.miles) << f.to << "-" << f.from;
  }
}

TEST(AirportTable, ShippedFileNamesTheAirports) {
  const auto jfk = shipped().find("JFK");
  ASSERT_TRUE(jfk);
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
  // A trailing space still finds JFK, while a leading space, lower case, a tab or a wrong length
  // do not; AAA, QQQ and ZZZ depend on what the shipped file holds.
  constexpr Case kCases[] = {
      {"JFK", true},  {"JFK ", true}, {"jfk", false}, {"Jfk", false},   {" JFK", false},
      {"J K", false}, {"JF", false},  {"", false},    {"   ", false},   {"JFKX", false},
      {"QQQ", false}, {"AAA", true},  {"ZZZ", false}, {"JF\tK", false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(shipped().find(c.code).has_value(), c.known) << "'" << c.code << "'";
  }
  // An unknown or lower-case code on either side gives no distance.
  EXPECT_EQ(shipped().miles("JFK", "XXX"), std::nullopt);
  EXPECT_EQ(shipped().miles("jfk", "LAX"), std::nullopt);
}

TEST(AirportTable, DamagedFilesLeaveTheTableEmptyAndSayWhy) {
  // Six tab-separated columns: code, name, city, a two-capital country, then latitude and
  // longitude in whole millionths of a degree, so this line puts BBB at 1.5 and 2.5 degrees.
  const std::string good = "BBB\tB Airport\tB\tUS\t1500000\t2500000\n";
  struct Case {
    std::string text;
    std::string problem;
  };
  // Codes must rise strictly, so AAA after BBB and BBB twice are refused; 91000000 is 91 degrees
  // and -180000001 lies one millionth past the limit, and a decimal, a trailing letter or an empty
  // column are refused too.
  const Case kCases[] = {
      {"", "no airports"},
      {"# only a comment\n", "no airports"},
      {"AAA\tA\tA\tUS\t1\n", "line 1: not 6 columns"},
      {"AAA\tA\tA\tUS\t1\t2\t3\n", "line 1: not 6 columns"},
      {"aaa\tA\tA\tUS\t1\t2\n", "line 1: no airport code"},
      {"AAA\tA\tA\tU\t1\t2\n", "line 1: no country code"},
      {"AAA\tA\tA\tus\t1\t2\n", "line 1: no country code"},
      {"AAA\t" + std::string(65536, 'n') + "\tA\tUS\t1\t2\n", "line 1: name or city too long"},
      {good + "AAA\tA\tA\tUS\t1\t2\n", "line 2: AAA out of order"},
      {good + good, "line 2: BBB out of order"},
      {"AAA\tA\tA\tUS\t91000000\t2\n", "line 1: no latitude and longitude"},
      {"AAA\tA\tA\tUS\t1\t-180000001\n", "line 1: no latitude and longitude"},
      {"AAA\tA\tA\tUS\t1.5\t2\n", "line 1: no latitude and longitude"},
      {"AAA\tA\tA\tUS\t1x\t2\n", "line 1: no latitude and longitude"},
      {"AAA\tA\tA\tUS\t1\t\n", "line 1: no latitude and longitude"},
  };
  // Any problem leaves the table empty rather than holding the lines before the damage.
  for (const Case& c : kCases) {
    const AirportTable table = AirportTable::parse(c.text);
    EXPECT_EQ(table.problem(), c.problem) << c.text.substr(0, 80);
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.find("AAA"), std::nullopt);
    EXPECT_EQ(table.miles("AAA", "BBB"), std::nullopt);
  }
  // A table cut short in the middle of a line is damaged too, not a shorter table.
  const std::string text = "AAA\tA\tA\tUS\t1\t2\n" + good;
  // Dropping the last 10 characters leaves BBB's line ending in 150000, without its last column or
  // newline, and the whole table is refused.
  EXPECT_EQ(AirportTable::parse(text.substr(0, text.size() - 10)).size(), 0u);
  EXPECT_EQ(AirportTable::parse(text).size(), 2u);
  // Comment lines and CRLF line ends are accepted.
  EXPECT_EQ(AirportTable::parse("# c\r\nAAA\tA\tA\tUS\t1\t2\r\n").size(), 1u);
  // Degrees in millionths, at the limits.
  const AirportTable edges = AirportTable::parse("AAA\tA\tA\tUS\t-90000000\t180000000\n");
  ASSERT_TRUE(edges.find("AAA"));
  EXPECT_EQ(edges.find("AAA")->place.lat, -90);
  EXPECT_EQ(edges.find("AAA")->place.lon, 180);
}

// The airport file is read from a folder anyone may have written to: every damage is refused
// with its cause, nothing is read outside the file.
TEST(AirportTable, DamagedAirportFilesLeaveTheTableEmptyAndSayWhy) {
  using namespace airport_file;
  std::string problem;
  // The binary file is built from text, so it holds the same two airports as the text form.
  const std::string good =
      airportFileOfText("AAA\tA name\tA city\tUS\t1\t2\nBBB\tB name\tB city\tFR\t3\t4\n", problem);
  ASSERT_EQ(problem, "");
  ASSERT_EQ(AirportTable::load(good).size(), 2u);
  ASSERT_EQ(AirportTable::load(good).find("BBB")->city, "B city");

  // Writes value into that many bytes at offset at, lowest byte first: set(f, kVersionAt, 2, 2)
  // stores 0x02, then 0x00.
  auto set = [](std::string& file, size_t at, uint32_t value, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) file[at + i] = char(value >> (8 * i));
  };
  // A fixed-length header is followed by fixed-length records, so the second record starts one
  // record length after the first.
  constexpr size_t kFirst = kHeaderLength, kSecond = kHeaderLength + kRecordLength;
  struct Case {
    const char* damage;
    std::function<void(std::string&)> make;
    std::string problem;
  };
  // Removing one byte makes the file one shorter than the total its header gives.
  const std::string sizes = std::to_string(good.size() - 1) + " bytes, where its header gives " +
                            std::to_string(good.size());
  // For "count too large" the expected total is summed in 64 bits: the header, 0xFFFFFFFF records,
  // and the text pool, whose length is what remains of the good file after its header and two
  // records.
  const Case kCases[] = {
      {"empty", [](std::string& f) { f.clear(); }, "too short for an airport file"},
      {"header cut", [](std::string& f) { f.resize(kHeaderLength - 1); },
       "too short for an airport file"},
      {"airport text", [](std::string& f) { f = "AAA\tA\tA\tUS\t1\t2\n"; }, "not an airport file"},
      {"version", [&](std::string& f) { set(f, kVersionAt, 2, 2); }, "layout version 2, not 1"},
      {"record length", [&](std::string& f) { set(f, kRecordLengthAt, kRecordLength + 1, 2); },
       "records of a wrong length"},
      {"cut short", [](std::string& f) { f.pop_back(); }, sizes},
      {"a byte more", [](std::string& f) { f.push_back('x'); },
       std::to_string(good.size() + 1) + " bytes, where its header gives " +
           std::to_string(good.size())},
      {"count too large", [&](std::string& f) { set(f, kCountAt, 0xFFFFFFFF, 4); },
       std::to_string(good.size()) + " bytes, where its header gives " +
           std::to_string(kHeaderLength + 0xFFFFFFFFull * kRecordLength +
                          (good.size() - kHeaderLength - 2 * kRecordLength))},
      {"no airports",
       [&](std::string& f) {
         // Only the header stays, with a zero count and pool length, so the sizes agree and just
         // the emptiness is refused.
         f.resize(kHeaderLength);
         set(f, kCountAt, 0, 4);
         set(f, kPoolLengthAt, 0, 4);
       },
       "no airports"},
      {"lower-case code", [](std::string& f) { f[kSecond + kCodeAt] = 'b'; },
       "airport 2: no airport code"},
      {"code twice", [](std::string& f) { f.replace(kSecond + kCodeAt, 3, "AAA"); },
       "airport 2: code out of order"},
      {"codes out of order", [](std::string& f) { f.replace(kFirst + kCodeAt, 3, "CCC"); },
       "airport 2: code out of order"},
      {"country", [](std::string& f) { f[kFirst + kCountryAt] = '\0'; },
       "airport 1: no country code"},
      {"not zero", [](std::string& f) { f[kFirst + kZeroAt + 2] = 1; },
       "airport 1: not zero where it must be"},
      {"name far outside", [&](std::string& f) { set(f, kSecond + kTextAt, 0xFFFFFFFF, 4); },
       "airport 2: name or city outside the file"},
      {"city past the end", [&](std::string& f) { set(f, kSecond + kCityLengthAt, 7, 2); },
       "airport 2: name or city outside the file"},
      {"latitude", [&](std::string& f) { set(f, kFirst + kLatitudeAt, kLatitudeLimit + 1, 4); },
       "airport 1: latitude or longitude out of range"},
      {"longitude",
       [&](std::string& f) { set(f, kSecond + kLongitudeAt, uint32_t(-kLongitudeLimit - 1), 4); },
       "airport 2: latitude or longitude out of range"},
      {"most negative", [&](std::string& f) { set(f, kFirst + kLatitudeAt, 0x80000000, 4); },
       "airport 1: latitude or longitude out of range"},
  };
  // Each case damages a fresh copy of the good file, so damages never add up.
  for (const Case& c : kCases) {
    std::string file = good;
    c.make(file);
    const AirportTable table = AirportTable::load(file);
    EXPECT_EQ(table.problem(), c.problem) << c.damage;
    EXPECT_EQ(table.size(), 0u) << c.damage;
    EXPECT_EQ(table.find("AAA"), std::nullopt) << c.damage;
  }
}

TEST(AirportTable, MissingFileSaysSo) {
  // A missing path and a folder each give the path followed by the cause.
  const AirportTable table = AirportTable::read("/nonexistent/AIRPORTS.DAT");
  EXPECT_EQ(table.problem(), "/nonexistent/AIRPORTS.DAT: cannot be read");
  EXPECT_EQ(table.find("JFK"), std::nullopt);
  const auto folder = std::filesystem::temp_directory_path();
  EXPECT_EQ(AirportTable::read(folder).problem(), folder.string() + ": is a folder");
}

TEST(AirportTable, MovedTableKeepsItsAirports) {
  AirportTable first = AirportTable::parse("AAA\tA name\tA city\tUS\t1\t2\n");
  // The table moved into still finds the airport and its name.
  const AirportTable moved = std::move(first);
  ASSERT_TRUE(moved.find("AAA"));
  EXPECT_EQ(moved.find("AAA")->name, "A name");
}

}  // namespace
}  // namespace wb::geo
