/*
 * Turns checked airport rows into the bytes of airport_file.h. The header and a zeroed block of
 * fixed-length records are sized up front and filled in place by put, while names and cities go
 * into a text pool that is appended after the records.
 */
#include "geo/airport_file.h"

namespace wb::geo {
namespace {

using namespace airport_file;

// Writes the low bytes of value little-endian: 24 with bytes 2 becomes 0x18 0x00. A negative
// coordinate passes through its uint32_t conversion as two's-complement bytes.
void put(std::string& out, size_t at, uint32_t value, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) out[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

}  // namespace

std::string airportFile(const std::vector<AirportRow>& rows) {
  std::string pool;
  std::string out(kHeaderLength + rows.size() * kRecordLength, '\0');
  out.replace(0, kSignature.size(), kSignature);
  put(out, kVersionAt, kVersion, 2);
  put(out, kRecordLengthAt, kRecordLength, 2);
  put(out, kCountAt, static_cast<uint32_t>(rows.size()), 4);
  for (size_t i = 0; i < rows.size(); ++i) {
    const AirportRow& row = rows[i];
    const size_t at = kHeaderLength + i * kRecordLength;
    out.replace(at + kCodeAt, kCodeLength, row.code);
    out.replace(at + kCountryAt, kCountryLength, row.country);
    // The offset is the pool's length before this row's text is added, so each record points at
    // its own name, with the city right after it.
    put(out, at + kTextAt, static_cast<uint32_t>(pool.size()), 4);
    put(out, at + kNameLengthAt, static_cast<uint32_t>(row.name.size()), 2);
    put(out, at + kCityLengthAt, static_cast<uint32_t>(row.city.size()), 2);
    put(out, at + kLatitudeAt, static_cast<uint32_t>(row.latitude), 4);
    put(out, at + kLongitudeAt, static_cast<uint32_t>(row.longitude), 4);
    pool.append(row.name).append(row.city);
  }
  put(out, kPoolLengthAt, static_cast<uint32_t>(pool.size()), 4);
  return out + pool;
}

}  // namespace wb::geo
