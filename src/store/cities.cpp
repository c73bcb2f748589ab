/*
 * Declares CITIES.DAT with kMayCreate and kReuseDeleted as five fields laid over CitiesRecord, and
 * binds CIT to CITIES.
 */
#include "store/cities.h"

namespace wb::decl {

namespace {

using store::FieldType;

constexpr store::FieldDecl kCitiesFields[] = {
    {FieldType::String, "CITYPAIR", 0, 6}, {FieldType::String, "AIRLINE", 6, 2},
    {FieldType::String, "TOO", 8, 3},      {FieldType::String, "FROM", 11, 3},
    {FieldType::Long, "MILEAGE", 14, 4},
};
// Fields 1 and 2, counted from 1, are CITYPAIR then AIRLINE, keyed with kKeyDuplicates and
// kKeyNoCase.
constexpr uint16_t kCityIndex[] = {1, 2};
constexpr store::KeyDecl kCitiesKeys[] = {
    {"CITYINDX", store::kKeyDuplicates | store::kKeyNoCase, kCityIndex},
};

}  // namespace

const store::FileDecl CITIES_DECL{
    "CITIES.DAT",         "CIT",         "RECORD",   store::kMayCreate | store::kReuseDeleted,
    sizeof(CitiesRecord), kCitiesFields, kCitiesKeys};

CitiesRecord CIT;
store::DataFile CITIES(CITIES_DECL, &CIT);

}  // namespace wb::decl
