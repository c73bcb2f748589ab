/*
 * Declares DEFAULTS.DAT as one 325-byte record bound to DEF, with eighteen unnamed field entries
 * and no keys. Its flags are 0, so it has neither kMayCreate nor kReuseDeleted, unlike the other
 * declarations.
 */
#include "store/defaults.h"

namespace wb::decl {

namespace {

using store::FieldType;

// Six settings, then two groups of five names; no field has a name.
constexpr store::FieldDecl kDefaultsFields[] = {
    {FieldType::String, "", 0, 1},    {FieldType::String, "", 1, 12},
    {FieldType::String, "", 13, 1},   {FieldType::String, "", 14, 80},
    {FieldType::String, "", 94, 80},  {FieldType::String, "", 174, 1},
    {FieldType::Group, "", 175, 75},  {FieldType::String, "", 175, 15},
    {FieldType::String, "", 190, 15}, {FieldType::String, "", 205, 15},
    {FieldType::String, "", 220, 15}, {FieldType::String, "", 235, 15},
    {FieldType::Group, "", 250, 75},  {FieldType::String, "", 250, 15},
    {FieldType::String, "", 265, 15}, {FieldType::String, "", 280, 15},
    {FieldType::String, "", 295, 15}, {FieldType::String, "", 310, 15},
};

}  // namespace

// Each group spans its five 15-byte names. The second group starts at 175 + 5 × 15 = 250 and ends
// at 250 + 75 = 325, which is sizeof(DefaultsRecord).
const store::FileDecl DEFAULTS_DECL{"DEFAULTS.DAT",         "DEF",           "RECORD", 0,
                                    sizeof(DefaultsRecord), kDefaultsFields, {}};

DefaultsRecord DEF;
store::DataFile DEFAULTS(DEFAULTS_DECL, &DEF);

}  // namespace wb::decl
