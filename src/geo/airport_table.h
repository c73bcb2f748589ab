// The airports Wingbook knows: a table read from the shipped airport file, looked up by IATA code.
//
// The file is text, one airport a line, tab-separated and sorted by code:
//   code  name  city  country  latitude  longitude
// with the latitude and longitude in millionths of a degree (north and east positive).
// Lines starting with '#' are comments. A file that cannot be read, or any line that does not
// fit (a missing or extra column, a code that is not three capital letters, codes out of order
// or twice, coordinates out of range) leaves the table empty with a problem that says why: then
// nothing is computed, and nothing else goes wrong.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geo/geodesic.h"

namespace wb::geo {

struct Airport {
  std::string_view code;  // three capital letters
  std::string_view name;
  std::string_view city;
  std::string_view country;  // ISO 3166 two letters
  LatLon place;
};

class AirportTable {
 public:
  AirportTable() = default;  // empty, without a problem: nothing loaded

  static AirportTable read(const std::filesystem::path& file);
  static AirportTable parse(std::string text);

  // The airport of a code, or nullptr. A code is three capital letters; blanks after it (a
  // padded field) are ignored; anything else (lower case, blanks before or inside) is no code.
  const Airport* find(std::string_view code) const;
  // The flight's miles between the airports of two codes; nullopt unless both are known.
  std::optional<int32_t> miles(std::string_view from, std::string_view to) const;

  size_t size() const { return airports_.size(); }
  // Why the table is empty ("" when it is loaded, or when nothing was loaded).
  const std::string& problem() const { return problem_; }

 private:
  static AirportTable failed(std::string why);

  // Held apart so that the airports' views stay valid when the table moves.
  std::unique_ptr<const std::string> text_;
  std::vector<Airport> airports_;
  std::vector<uint32_t> keys_;  // the airports' codes, packed: a small array to search
  std::string problem_;
};

// The miles of a flight between two airports.
int32_t flightMiles(const Airport& from, const Airport& to);

}  // namespace wb::geo
