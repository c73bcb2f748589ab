// The flight log with the reference tables in their slots, as the program wires them, and ways
// to find the tables' windows on the display.
#pragma once

#include <string_view>

#include "frame/procedures.h"
#include "log/entry_fixture.h"
#include "reference/airline_list.h"
#include "reference/city_pairs.h"

namespace wb::reference::testing {

using log::testing::Flight;
using log::testing::Pair;

inline void wireReferenceTables() {
  frame::procedures().ADDCITIES = ADDCITIES;
  frame::procedures().PLACEMILES = PLACEMILES;
  frame::procedures().AIRLIST = AIRLIST;
}

class ReferenceTest : public log::testing::EntryTest {
 protected:
  headless::Scenario& open(const std::vector<Flight>& flights,
                           const std::vector<std::string>& companies,
                           const std::vector<Pair>& pairs = {}) {
    return openWith(flights, companies, pairs, wireReferenceTables);
  }

  // Where a text first shows on the display (0, 0 when it does not).
  screen::Position find(std::string_view text) const {
    for (int r = 1; r <= 25; ++r) {
      const auto at = run_->row(r).find(text);
      if (at != std::string::npos) return {r, static_cast<int>(at) + 1};
    }
    return {0, 0};
  }
  // The city table's window corner, from its "Jump to -" text (window row 3, column 3).
  screen::Position cityTable() const {
    const screen::Position p = find("Jump to -");
    return {p.row - 2, p.col - 2};
  }
  // The text on a row of the city table (1..16): From, To, Miles, Airline.
  std::string pairOn(int tableRow) const {
    const screen::Position w = cityTable();
    return run_->text(w.row + 4 + tableRow - 1, w.col + 10, 28);
  }
  // The city table's row under the bar (0: none).
  int cityBarRow() const {
    const screen::Position w = cityTable();
    for (int r = 1; r <= 16; ++r)
      if (run_->attr(w.row + 4 + r - 1, w.col + 12) == 0x70) return r;
    return 0;
  }
  void openCities() { run_->click(1, 33); }  // the menu word "ciTies"

  std::vector<decl::CitiesRecord> pairs() {
    return log::testing::allRecords(decl::CITIES, decl::CIT);
  }
  std::vector<decl::AirlinesRecord> airlines() {
    return log::testing::allRecords(decl::AIRLINES, decl::AIR);
  }
};

inline std::string str(const char* field, size_t n) {
  return std::string(field, n);
}

}  // namespace wb::reference::testing
