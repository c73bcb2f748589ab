// One row of a flight log CSV file checked as the entry form checks what is typed into it: the
// date must be a real one, codes are upper-cased, texts must fit their fields, miles and bonus
// must fit the form's number fields, type and posted must name an item of the form's menus.
// A column the file lacks, or a blank value, takes what the form starts a new entry with; but a
// flight's miles, left out, are computed from its airports when the table knows both.
#pragma once

#include <span>
#include <string>

#include "geo/airport_table.h"
#include "import/csv_header.h"
#include "import/problems.h"
#include "import/text_encoding.h"
#include "store/flights.h"

namespace wb::importer {

// The FLIGHTS record of a row (fields in the file's character set, as many as the header has);
// false, with a problem per refused value added at line, when any value is refused.
bool checkFlightRow(const ColumnPlaces& places, std::span<const std::string> fields,
                    Encoding encoding, int line, ProblemList& problems, decl::FlightsRecord& record,
                    const geo::AirportTable* airports = nullptr);

}  // namespace wb::importer
