/*
 * Declares AIRLINES.DAT with kMayCreate and kReuseDeleted, one 15-byte string field and no other,
 * and binds the record AIR to the DataFile AIRLINES.
 */
#include "store/airlines.h"

namespace wb::decl {

namespace {

constexpr store::FieldDecl kFields[] = {{store::FieldType::String, "AIRLINE", 0, 15}};
// Key fields count from 1, so 1 is AIRLINE.
constexpr uint16_t kAirlines[] = {1};
constexpr store::KeyDecl kKeys[] = {
    {"AIRLINES", store::kKeyDuplicates | store::kKeyNoCase, kAirlines},
};

}  // namespace

const store::FileDecl AIRLINES_DECL{
    "AIRLINES.DAT",         "AIR",   "RECORD", store::kMayCreate | store::kReuseDeleted,
    sizeof(AirlinesRecord), kFields, kKeys};

AirlinesRecord AIR;
store::DataFile AIRLINES(AIRLINES_DECL, &AIR);

}  // namespace wb::decl
