// wingbook --distance FROM TO: the miles between two airports, for scripts.
#pragma once

#include <ostream>
#include <string>

#include "geo/airport_table.h"

namespace wb::app {

// Prints each airport (code, name, city, country) on a line of its own and then the miles:
//   JFK  John F Kennedy International Airport, New York, US
//   LAX  Los Angeles International Airport, Los Angeles, US
//   2475 miles
// Codes are taken in capitals, as the forms take them. 0 when both airports are known; 1, with
// the reason on err, when a code is unknown or the airport table could not be read.
int runDistance(const std::string& from, const std::string& to, const geo::AirportTable& table,
                std::ostream& out, std::ostream& err);

}  // namespace wb::app
