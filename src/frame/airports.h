// The airports the forms compute miles from: the shipped airport table, read the first time a
// form needs it and kept for the rest of the run, so that a run that never asks pays nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "geo/airport_file.h"
#include "geo/airport_table.h"

namespace wb::frame {

// The table; empty (with its problem) when the file is missing or damaged.
const geo::AirportTable& knownAirports();
// Reads the table from this file instead, at the next knownAirports() (empty path: look for it
// again).
void useAirportFile(const std::filesystem::path& file);

// The miles between the airports of two code fields, when both are known.
std::optional<int32_t> computedMiles(std::string_view from, std::string_view to);

// What a form's message line says about a pair of code fields: the two airports' cities
// ("New York - Los Angeles") when both are known; once in a run, why no airport is known when
// the table could not be read; otherwise "".
std::string pairMessage(std::string_view from, std::string_view to);

}  // namespace wb::frame
