// The airport table as text, the form it is kept in beside the script that makes it: one airport
// a line, tab-separated and sorted by code:
//   code  name  city  country  latitude  longitude
// with the latitude and longitude in millionths of a degree (north and east positive). Lines
// starting with '#' are comments. The build turns it into the airport file (airport_file.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "geo/airport_file.h"

namespace wb::geo {

struct AirportText {
  std::vector<AirportRow> rows;  // views into the text read
  std::string problem;           // "" when every line fits; then rows is the whole table
};

// The rows of the text; a line that does not fit (a missing or extra column, a code that is not
// three capital letters, a country that is not two, codes out of order or twice, coordinates out
// of range, a name or city too long) gives the problem with its line number and no rows.
AirportText readAirportText(std::string_view text);

// The airport file of the text, or "" with the problem in `problem`.
std::string airportFileOfText(std::string_view text, std::string& problem);

}  // namespace wb::geo
