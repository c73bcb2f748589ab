/*
 * Matches the header row's names against flightColumns(), ignoring surrounding blanks and ASCII
 * letter case, and records in fieldOf which field holds each column. Every name is checked before
 * the result is decided, so one call reports all unknown, repeated and missing required columns
 * together.
 */
#include "import/csv_header.h"

#include <cctype>
#include <string_view>

#include "import/blanks.h"
#include "import/flight_columns.h"

namespace wb::importer {

namespace {

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The unsigned char cast keeps tolower defined for bytes above 127.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::string knownNames() {
  std::vector<std::string_view> names;
  for (const FlightColumn& c : flightColumns()) names.push_back(c.name);
  return listOf(names, "and");
}

}  // namespace

std::optional<ColumnPlaces> readHeader(std::span<const std::string> names, int line,
                                       ProblemList& problems) {
  const auto columns = flightColumns();
  ColumnPlaces places;
  places.fieldOf.assign(columns.size(), -1);
  places.fieldCount = names.size();
  // Only problems added by this call decide the result; any already in the list do not.
  const size_t before = problems.count();
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string_view name = withoutBlanks(names[i]);
    size_t k = 0;
    while (k < columns.size() && !sameName(name, columns[k].name)) ++k;
    if (k == columns.size()) {
      problems.add(
          {line, "", "unknown column " + quoted(name) + "; the columns are " + knownNames()});
    } else if (places.fieldOf[k] >= 0) {
      problems.add({line, "", "column " + quoted(name) + " appears twice"});
    } else {
      places.fieldOf[k] = static_cast<int>(i);
    }
  }
  for (size_t k = 0; k < columns.size(); ++k) {
    if (columns[k].required && places.fieldOf[k] < 0) {
      problems.add({line, "",
                    "no \"" + std::string(columns[k].name) + "\" column; " +
                        std::string(requiredColumnNames()) + " are required"});
    }
  }
  if (problems.count() != before) return std::nullopt;
  return places;
}

}  // namespace wb::importer
