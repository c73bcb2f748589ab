#include "import/flight_columns.h"

#include <string>
#include <vector>

#include "import/problems.h"

namespace wb::importer {

namespace {

// The two menus of the entry form: the first letter of the chosen item is stored, and a new entry
// starts on the first item.
constexpr std::string_view kTypeItems[] = {"Air", "Car rental", "Hotel", "Other"};
constexpr std::string_view kPostedItems[] = {"Yes", "No"};

constexpr FlightColumn kColumns[] = {
    {"date", "FLIGHTDATE", true, "@d", {}},
    {"program", "AIRPROGRAM", false, "@u2", {}},
    {"type", "TYPE", false, "", kTypeItems},
    {"company", "COMPANY", true, "@s15", {}},
    {"from", "FROM", false, "@u3", {}},
    {"to", "DESTINATION", false, "@u3", {}},
    {"miles", "MILES", false, "@n9,", {}, true},
    {"bonus", "BONUS", false, "@n6,", {}},
    {"posted", "POSTED", false, "", kPostedItems},
};

}  // namespace

std::span<const FlightColumn> flightColumns() {
  return kColumns;
}

std::string_view requiredColumnNames() {
  static const std::string names = [] {
    std::vector<std::string_view> required;
    for (const FlightColumn& c : kColumns) {
      if (c.required) required.push_back(c.name);
    }
    return listOf(required, "and");
  }();
  return names;
}

}  // namespace wb::importer
