/*
 * Declares FLIGHTS.DAT with kMayCreate and kReuseDeleted: nine fields over FlightsRecord and two
 * keys, both with kKeyDuplicates and kKeyNoCase. It binds FLI to FLIGHTS.
 */
#include "store/flights.h"

namespace wb::decl {

namespace {

using store::FieldDecl;
using store::FieldType;
using store::KeyDecl;

// BONUS, at offset 33 for 4 bytes, ends at 37, the record's size.
constexpr FieldDecl kFlightsFields[] = {
    {FieldType::Long, "FLIGHTDATE", 0, 4}, {FieldType::String, "AIRPROGRAM", 4, 2},
    {FieldType::String, "TYPE", 6, 1},     {FieldType::String, "COMPANY", 7, 15},
    {FieldType::String, "FROM", 22, 3},    {FieldType::String, "DESTINATION", 25, 3},
    {FieldType::Long, "MILES", 28, 4},     {FieldType::String, "POSTED", 32, 1},
    {FieldType::Long, "BONUS", 33, 4},
};
constexpr uint16_t kFlightList[] = {1};
// Field numbers count from 1, so this key is AIRPROGRAM, then COMPANY, then FLIGHTDATE, while
// FLIGHTLIST holds FLIGHTDATE alone.
constexpr uint16_t kCompanies[] = {2, 4, 1};
constexpr uint8_t kKeyType = store::kKeyDuplicates | store::kKeyNoCase;
constexpr KeyDecl kFlightsKeys[] = {
    {"FLIGHTLIST", kKeyType, kFlightList},
    {"COMPANIES", kKeyType, kCompanies},
};

}  // namespace

const store::FileDecl FLIGHTS_DECL{
    "FLIGHTS.DAT",         "FLI",          "RECORD",    store::kMayCreate | store::kReuseDeleted,
    sizeof(FlightsRecord), kFlightsFields, kFlightsKeys};

FlightsRecord FLI;
store::DataFile FLIGHTS(FLIGHTS_DECL, &FLI);

}  // namespace wb::decl
