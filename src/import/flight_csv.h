// A flight log in CSV, read and checked whole: the entries of its good rows, and the problems of
// the others. The file is good when there are no problems; an import writes nothing otherwise.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "geo/airport_table.h"
#include "import/problems.h"
#include "import/text_encoding.h"
#include "store/flights.h"

namespace wb::importer {

struct FlightCsv {
  std::vector<decl::FlightsRecord> flights;  // in the file's order
  std::vector<int> lines;                    // the line each of them starts on
  ProblemList problems;
  TextEncoding encoding;  // how the file's bytes were read
};

// Hears how far reading has come: bytes read of the file's.
using ReadProgress = std::function<void(uint64_t done, uint64_t total)>;

// Rows whose fields are all blank are passed over (spreadsheets write them at the end). Miles
// left out are computed from the airports when airports knows both (see flight_row.h).
FlightCsv readFlightCsv(std::string_view bytes, const ReadProgress& progress = {},
                        const geo::AirportTable* airports = nullptr);

}  // namespace wb::importer
