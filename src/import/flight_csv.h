// A flight log in CSV, read and checked whole: the entries of its good rows, and the problems of
// the others. The file is good when there are no problems; an import writes nothing otherwise.
#pragma once

#include <string_view>
#include <vector>

#include "import/problems.h"
#include "store/flights.h"

namespace wb::importer {

struct FlightCsv {
  std::vector<decl::FlightsRecord> flights;  // in the file's order
  ProblemList problems;
};

// Rows whose fields are all blank are passed over (spreadsheets write them at the end).
FlightCsv readFlightCsv(std::string_view bytes);

}  // namespace wb::importer
