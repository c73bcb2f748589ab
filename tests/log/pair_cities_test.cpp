// The entry form's message line names the cities of the two airports once both are typed.
#include <gtest/gtest.h>

#include "entry_fixture.h"

namespace wb::log {
namespace {

using testing::EntryTest;
using wb::testing::day;

class PairCities : public EntryTest {
 protected:
  // A new entry with the date, program and company typed; input on From.
  headless::Scenario& newEntry() {
    auto& s = openWith({{.date = day(1), .company = "Delta"}}, {"Delta"});
    s.key("Ins");
    for (const char* typed : {"03/04/92", "aa", "Delta"}) {
      s.type(typed);
      s.key("Enter");
    }
    return s;
  }
  void typeAirports(const char* from, const char* to) {
    for (const char* typed : {from, to}) {
      run_->type(typed);
      run_->key("Enter");
    }
  }
};

TEST_F(PairCities, TheMessageLineNamesBothCitiesOfKnownAirports) {
  struct Case {
    const char* from;
    const char* to;
    std::string message;
  };
  const Case kCases[] = {
      {"jfk", "lax", "    New York - Los Angeles    "},
      {"zrh", "bos", "        Z\x81rich - Boston       "},  // in the PC character set
      {"jfk", "xyz", "     Record will be Added     "},
      {"j k", "lax", "     Record will be Added     "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.from) + "-" + c.to);
    auto& s = newEntry();
    testing::useAirports(folder_.path());
    typeAirports(c.from, c.to);
    EXPECT_EQ(formMessage(), c.message) << s.dump();
    s.type("100");
    s.key("Enter");  // the next field puts the form's own message back
    EXPECT_EQ(formMessage(), "     Record will be Added     ");
    endRun();
  }
}

TEST_F(PairCities, AMissingOrDamagedAirportFileIsToldOnceAndNothingIsComputed) {
  std::string problem;
  const std::string good = geo::airportFileOfText(
      "JFK\tJohn F Kennedy\tNew York\tUS\t40639447\t-73779317\n"
      "LAX\tLos Angeles\tLos Angeles\tUS\t33942501\t-118407997\n",
      problem);
  ASSERT_EQ(problem, "");
  // Empty, and cut short by a byte.
  for (const std::string& bytes : {std::string(), good.substr(0, good.size() - 1)}) {
    auto& s = newEntry();
    const std::string file = folder_.path() + "/" + geo::kAirportFileName;
    std::ofstream(file, std::ios::binary) << bytes;
    frame::useAirportFile(file);
    typeAirports("jfk", "lax");
    EXPECT_EQ(formMessage(), "  Airport file missing or bad ") << s.dump();
    s.key("Up");
    s.key("Up");
    typeAirports("jfk", "lax");
    EXPECT_EQ(formMessage(), "     Record will be Added     ") << s.dump();
    s.key("Ctrl-Enter");
    ASSERT_EQ(flights().size(), 2u);
    EXPECT_EQ(static_cast<int32_t>(flights()[1].MILES), 0);
    endRun();
  }
}

}  // namespace
}  // namespace wb::log
