// The airports Wingbook knows: the table of the shipped airport file (airport_file.h), loaded
// with one read into one block and looked up by IATA code in place.
//
// A file that cannot be read, or one that does not fit its layout anywhere (a wrong signature,
// version or length, a code that is not three capital letters, codes out of order or twice, a
// name outside the file, coordinates out of range) leaves the table empty with a problem that
// says why: then nothing is computed, and nothing else goes wrong.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "geo/geodesic.h"

namespace wb::geo {

// An airport of a table; the views point into the table and live as long as it does.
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
  // The table of an airport file's bytes.
  static AirportTable load(std::string_view bytes);
  // The table of the airport text (airport_text.h).
  static AirportTable parse(std::string_view text);

  // The airport of a code, or nullopt. A code is three capital letters; blanks after it (a
  // padded field) are ignored; anything else (lower case, blanks before or inside) is no code.
  std::optional<Airport> find(std::string_view code) const;
  // The flight's miles between the airports of two codes; nullopt unless both are known.
  std::optional<int32_t> miles(std::string_view from, std::string_view to) const;

  size_t size() const { return count_; }
  // Why the table is empty ("" when it is loaded, or when nothing was loaded).
  const std::string& problem() const { return problem_; }

 private:
  static AirportTable failed(std::string why);
  static AirportTable checked(std::unique_ptr<char[]> bytes, size_t size);

  const char* record(size_t i) const;
  uint32_t key(size_t i) const;
  Airport airport(size_t i) const;

  std::unique_ptr<char[]> bytes_;  // the whole file
  const char* pool_ = nullptr;     // its text, after the records
  size_t count_ = 0;
  std::string problem_;
};

// The miles of a flight between two airports.
int32_t flightMiles(const Airport& from, const Airport& to);

}  // namespace wb::geo
