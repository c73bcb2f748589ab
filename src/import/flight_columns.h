// The columns of a flight log in CSV, as the report writer exports them, and what each one fills:
// a FLIGHTS field, checked with the entry form's picture or menu for that field, so that a row is
// taken exactly as the form takes typed values.
#pragma once

#include <span>
#include <string_view>

namespace wb::importer {

struct FlightColumn {
  std::string_view name;   // in the header row, matched without regard to case
  std::string_view field;  // the FLIGHTS field it fills
  bool required;
  std::string_view picture;                 // the entry form's picture; empty for a menu
  std::span<const std::string_view> items;  // the entry form's menu items
  // Left out or blank on a flight between two known airports: computed from them (a row that
  // cannot be computed is refused as a blank required value).
  bool fromAirports = false;
};

// In the order the export writes them.
std::span<const FlightColumn> flightColumns();

// "date, company and miles".
std::string_view requiredColumnNames();

}  // namespace wb::importer
