// The header row of a flight log CSV file: which of its fields holds each known column.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "import/problems.h"

namespace wb::importer {

struct ColumnPlaces {
  std::vector<int> fieldOf;  // per flightColumns() entry: its field in a row, -1 when absent
  size_t fieldCount = 0;     // fields in the header, which every row must have
};

// The places of the columns named by a header whose names are in the PC character set; nullopt
// (with the problems added at line) when a name is unknown or repeated or a required one is
// missing.
std::optional<ColumnPlaces> readHeader(std::span<const std::string> names, int line,
                                       ProblemList& problems);

}  // namespace wb::importer
