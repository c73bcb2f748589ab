// The company look-up of the entry form and the airline list behind it.
#include <gtest/gtest.h>

#include "frame/globals.h"
#include "reference_fixture.h"

namespace wb::reference {
namespace {

using testing::ReferenceTest;
using testing::str;
using wb::testing::day;

class AirlineLookup : public ReferenceTest {
 protected:
  // The form on its company field, date and program typed.
  void toCompany() {
    s().key("Ins");
    s().type("03/04/92");
    s().key("Enter");
    s().type("aa");
    s().key("Enter");
  }
  bool listOpen() const { return find("Add  Change  Delete  Help").row != 0; }
};

TEST_F(AirlineLookup, ABlankCompanyOpensTheListAndEscThereKeepsTheAction) {
  auto& s = open({{.date = day(1), .company = "Delta"}}, {"Delta", "United"});
  toCompany();
  s.key("Enter");
  ASSERT_TRUE(listOpen()) << s.dump();
  EXPECT_NE(find("Delta").row, 0);
  s.key("Esc");
  EXPECT_FALSE(listOpen());
  ASSERT_TRUE(formOpen());
  EXPECT_EQ(static_cast<int>(frame::FORMACTION.ACTION), 1);
  EXPECT_EQ(formMessage(), "     Record will be Added     ");
  EXPECT_EQ(formText(9, 15, 15), std::string(15, ' '));
  // Still on the company: Enter asks again, and this time a name is picked.
  s.key("Enter");
  ASSERT_TRUE(listOpen());
  s.key("Down");
  s.key("Enter");
  EXPECT_FALSE(listOpen());
  EXPECT_EQ(formText(9, 15, 15), "United         ");
  s.type("bos");  // input went on to From
  s.key("Ctrl-Enter");
  ASSERT_FALSE(formOpen()) << s.dump();
  ASSERT_EQ(flights().size(), 2u);
  EXPECT_EQ(str(flights()[1].COMPANY, 6), "United");
  EXPECT_EQ(str(flights()[1].FROM, 3), "BOS");
}

TEST_F(AirlineLookup, AnUnknownCompanyIsAddedToTheListAndPicked) {
  auto& s = open({{.date = day(1), .company = "Delta"}}, {"Delta", "United"});
  toCompany();
  s.type("Pan Am");
  s.key("Ctrl-Enter");  // Ok still checks the company
  ASSERT_TRUE(listOpen()) << s.dump();
  EXPECT_EQ(flights().size(), 1u);
  s.key("Ins");
  ASSERT_NE(find("Record will be Added").row, 0) << s.dump();
  s.type("Pan Am");
  s.key("Enter");
  ASSERT_TRUE(listOpen()) << s.dump();
  EXPECT_EQ(airlines().size(), 3u);
  s.key("Enter");  // the new name is highlighted: pick it; Ok then goes on and writes
  EXPECT_FALSE(listOpen());
  ASSERT_FALSE(formOpen()) << s.dump();
  ASSERT_EQ(flights().size(), 2u);
  EXPECT_EQ(str(flights()[1].COMPANY, 6), "Pan Am");
}

TEST_F(AirlineLookup, AnUnknownNameOpensTheListAtItsPlaceAfterAKnownOneWasFound) {
  auto& s = open({{.date = day(1), .company = "Delta"}}, {"Alpha", "Delta", "Lufthansa", "Zulu"});
  toCompany();
  s.type("Delta");
  s.key("Enter");  // found
  ASSERT_FALSE(listOpen());
  s.key("F3");
  toCompany();
  s.type("Eastern");
  s.key("Enter");
  ASSERT_TRUE(listOpen()) << s.dump();
  const screen::Position l = find("Lufthansa");
  ASSERT_NE(l.row, 0);
  EXPECT_EQ(s.attr(l.row, l.col), 0x70) << s.dump();  // the first name after the typed one
}

TEST_F(AirlineLookup, AChangedNameMovesToItsPlaceAndADeletedOneLeavesTheList) {
  auto& s = open({{.date = day(1), .company = "Delta"}}, {"Alaska", "Delta", "United"});
  toCompany();
  s.key("F4");  // the look-up key opens the list whatever the field holds
  ASSERT_TRUE(listOpen()) << s.dump();
  s.key("Ctrl-Enter");  // in select mode Enter picks; Ctrl-Enter changes
  ASSERT_NE(find("Record will be Changed").row, 0) << s.dump();
  s.type("Zeta");
  s.key("Enter");
  ASSERT_TRUE(listOpen());
  const screen::Position z = find("Zeta");
  const screen::Position d = find("Delta");
  ASSERT_NE(z.row, 0);
  EXPECT_GT(z.row, d.row);
  EXPECT_EQ(s.attr(z.row, z.col), 0x70);  // the bar is on it
  s.key("Del");
  ASSERT_NE(find("Press Enter to Delete Record").row, 0);
  s.key("Enter");
  EXPECT_EQ(find("Zeta").row, 0);
  EXPECT_EQ(airlines().size(), 2u);
  s.key("Esc");
  EXPECT_FALSE(listOpen());
  EXPECT_EQ(static_cast<int>(frame::FORMACTION.ACTION), 1);
  EXPECT_EQ(formMessage(), "     Record will be Added     ");  // its own, not the list's form's
}

}  // namespace
}  // namespace wb::reference
