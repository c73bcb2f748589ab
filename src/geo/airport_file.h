// The layout of the airport file, the compact table the build makes from the airport text (see
// airport_text.h) and the programs load with a single read. This is the one place that defines
// it. Integers are little-endian; the file is untrusted input, so a reader checks all of it.
//
//   Offset Size  Header
//   0      4     signature "WBAP"
//   4      2     layout version (1)
//   6      2     record length (24)
//   8      4     number of airports
//   12     4     length of the text pool
//   16           the records, sorted by code, each code once; then the text pool
//
//   Offset Size  Record
//   0      3     IATA code, three capital letters
//   3      2     country, ISO 3166 two letters
//   5      3     zero
//   8      4     offset of the name in the text pool; the city follows the name
//   12     2     length of the name
//   14     2     length of the city
//   16     4     latitude in millionths of a degree, signed, north positive, within 90 degrees
//   20     4     longitude in millionths of a degree, signed, east positive, within 180 degrees
//
// The file's length is exactly the header, the records and the pool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wb::geo {

// The airport file's name where the programs look for it (beside the help files).
inline constexpr const char* kAirportFileName = "AIRPORTS.DAT";

namespace airport_file {
inline constexpr std::string_view kSignature = "WBAP";
inline constexpr uint16_t kVersion = 1;
inline constexpr size_t kVersionAt = 4;
inline constexpr size_t kRecordLengthAt = 6;
inline constexpr size_t kCountAt = 8;
inline constexpr size_t kPoolLengthAt = 12;
inline constexpr size_t kHeaderLength = 16;

inline constexpr size_t kCodeAt = 0;
inline constexpr size_t kCodeLength = 3;
inline constexpr size_t kCountryAt = 3;
inline constexpr size_t kCountryLength = 2;
inline constexpr size_t kZeroAt = 5;
inline constexpr size_t kZeroLength = 3;
inline constexpr size_t kTextAt = 8;
inline constexpr size_t kNameLengthAt = 12;
inline constexpr size_t kCityLengthAt = 14;
inline constexpr size_t kLatitudeAt = 16;
inline constexpr size_t kLongitudeAt = 20;
inline constexpr size_t kRecordLength = 24;

// Degrees are kept in millionths: a millionth of a degree is a tenth of a metre.
inline constexpr int32_t kMillionths = 1'000'000;
inline constexpr int32_t kLatitudeLimit = 90 * kMillionths;
inline constexpr int32_t kLongitudeLimit = 180 * kMillionths;
// Far above the world's airports; a larger file is not an airport file, and is not read whole.
inline constexpr size_t kLongestFile = 16 << 20;
}  // namespace airport_file

// One airport as the file keeps it; the views point into the text it was read from.
struct AirportRow {
  std::string_view code;
  std::string_view name;
  std::string_view city;
  std::string_view country;
  int32_t latitude = 0;  // millionths of a degree
  int32_t longitude = 0;
};

// The airport file of rows already checked (codes sorted, once each; fields that fit).
std::string airportFile(const std::vector<AirportRow>& rows);

}  // namespace wb::geo
