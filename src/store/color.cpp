#include "store/color.h"

namespace wb::decl {

namespace {

using store::FieldType;

// The group, then the three unnamed arrays laid over its bytes.
constexpr store::FieldDecl kColorFields[] = {
    {FieldType::Group, "COLOR_PALT", 0, 32},
    {FieldType::Byte, "", 0, 8, 8},
    {FieldType::Byte, "", 8, 8, 8},
    {FieldType::Byte, "", 16, 16, 16},
};

}  // namespace

const store::FileDecl COLOR_DECL{"COLOR.DAT",         "",           "COLOR_REC", store::kMayCreate,
                                 sizeof(ColorRecord), kColorFields, {}};

ColorRecord COLOR_REC;
store::DataFile COLOR(COLOR_DECL, &COLOR_REC);

}  // namespace wb::decl
