/*
 * Has writeDemoLog build a log in a per-process temporary folder. The test then reads the log back
 * through the record store by key and checks it against the summary the generator returns. It also
 * checks the shape of the data: the kinds of entries, dates in key order, and both directions of
 * every city pair. A second test shows the generator refuses a folder that already holds a log and
 * writes the same bytes every time.
 */
#include "data/demo/demo_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "runtime/pc/dates.h"
#include "runtime/store/data_file.h"
#include "runtime/store/fields.h"
#include "store/airlines.h"
#include "store/cities.h"
#include "store/flights.h"

namespace wb::demo {
namespace {

namespace fs = std::filesystem;

// Turns a fixed-width, space-padded field into a string by trimming trailing spaces. The template
// form takes the whole array, so every field is read at its declared width.
std::string text(const char* field, size_t n) {
  std::string s(field, n);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
template <size_t N>
std::string text(const char (&field)[N]) {
  return text(field, N);
}

class DemoLog : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps concurrent test runs from sharing a folder.
    folder_ = fs::temp_directory_path() / ("wb_demo_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

// Read back through the store, by key, the log holds exactly what the generator reports, and
// looks like a traveller's: programs, posted and unposted entries, known companies, both
// directions of every city pair.
TEST_F(DemoLog, HoldsWhatTheGeneratorReports) {
  const DemoResult made = writeDemoLog(folder_.string());
  ASSERT_TRUE(made.ok) << made.error;
  const DemoSummary& s = made.summary;

  decl::AirlinesRecord air{};
  store::DataFile airlines(decl::AIRLINES_DECL, &air);
  airlines.setFolder(folder_.string());
  ASSERT_TRUE(airlines.open());
  std::set<std::string> companies;
  // Choosing the key before next() makes the loop visit every record in that key's order.
  airlines.set(decl::AIR_AIRLINES);
  while (airlines.next()) companies.insert(text(air.AIRLINE));
  EXPECT_EQ(static_cast<int>(companies.size()), s.airlines);

  decl::CitiesRecord cit{};
  store::DataFile cities(decl::CITIES_DECL, &cit);
  cities.setFolder(folder_.string());
  ASSERT_TRUE(cities.open());
  std::set<std::string> pairs;
  cities.set(decl::CIT_CITYINDX);
  while (cities.next()) {
    // The pair's key field must be its from code followed by its to code.
    EXPECT_EQ(text(cit.CITYPAIR), text(cit.FROM) + text(cit.TOO));
    pairs.insert(text(cit.CITYPAIR));
  }
  EXPECT_EQ(static_cast<int>(pairs.size()), s.cityPairs);
  EXPECT_GE(s.cityPairs, 40);
  // Splits each pair at its third character and looks up the reverse: "ABCDEF" must have "DEFABC".
  for (const std::string& p : pairs) EXPECT_TRUE(pairs.count(p.substr(3) + p.substr(0, 3))) << p;

  decl::FlightsRecord fli{};
  store::DataFile flights(decl::FLIGHTS_DECL, &fli);
  flights.setFolder(folder_.string());
  ASSERT_TRUE(flights.open());
  std::map<std::string, ProgramTotals> programs;
  int posted = 0;
  int32_t previous = 0;
  std::set<std::string> types;
  // Records come in this key's order, which the check below requires to be by non-decreasing date.
  flights.set(decl::FLI_FLIGHTLIST);
  while (flights.next()) {
    ProgramTotals& t = programs[text(fli.AIRPROGRAM)];
    t.miles += fli.MILES;
    t.bonus += fli.BONUS;
    ++t.entries;
    posted += text(fli.POSTED) == "Y";
    types.insert(text(fli.TYPE));
    EXPECT_TRUE(companies.count(text(fli.COMPANY))) << text(fli.COMPANY);
    // Only type "A" entries name a city pair; the other kinds are not checked against the pairs.
    if (text(fli.TYPE) == "A") {
      EXPECT_TRUE(pairs.count(text(fli.FROM) + text(fli.DESTINATION)));
    }
    EXPECT_GE(static_cast<int32_t>(fli.FLIGHTDATE), previous);
    previous = fli.FLIGHTDATE;
  }
  EXPECT_EQ(programs.size(), s.programs.size());
  for (const auto& [code, t] : s.programs) {
    SCOPED_TRACE(code);
    EXPECT_EQ(programs[code].miles, t.miles);
    EXPECT_EQ(programs[code].bonus, t.bonus);
    EXPECT_EQ(programs[code].entries, t.entries);
  }
  // The count under the companies key must equal the total number of entries, so every entry is
  // present under that key.
  EXPECT_EQ(static_cast<int>(flights.count(decl::FLI_COMPANIES)), s.entries);
  EXPECT_EQ(posted, s.posted);
  // Every entry is one of the three kinds, and the set of types read back must contain exactly
  // those three.
  EXPECT_EQ(s.entries, s.flights + s.carRentals + s.hotelStays);
  EXPECT_EQ(types, (std::set<std::string>{"A", "C", "H"}));
  EXPECT_GE(s.programs.size(), 4u);
  EXPECT_GT(s.posted, 0);
  EXPECT_LT(s.posted, s.entries);
  EXPECT_GE(s.entries, 200);
  EXPECT_GE(pc::yearOf(s.lastDate) - pc::yearOf(s.firstDate), 3);
}

TEST_F(DemoLog, IsTheSameEveryTimeAndKeepsAnExistingLog) {
  ASSERT_TRUE(writeDemoLog(folder_.string()).ok);
  auto bytes = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string first = bytes(folder_ / "FLIGHTS.DAT");
  // A folder that already holds a log is refused with a message and left byte for byte as it was.
  const DemoResult again = writeDemoLog(folder_.string());
  EXPECT_FALSE(again.ok);
  EXPECT_NE(again.error.find("already there"), std::string::npos);
  EXPECT_EQ(bytes(folder_ / "FLIGHTS.DAT"), first);

  const fs::path other = folder_ / "other";
  fs::create_directories(other);
  ASSERT_TRUE(writeDemoLog(other.string()).ok);
  // A fresh folder gets identical bytes, so the generator does not vary between runs.
  EXPECT_EQ(bytes(other / "FLIGHTS.DAT"), first);
}

}  // namespace
}  // namespace wb::demo
