// AIRLINES.DAT: the company names offered when an entry's company is chosen.
#pragma once

#include "runtime/store/data_file.h"
#include "runtime/store/fields.h"

namespace wb::decl {

struct AirlinesRecord {
  char AIRLINE[15];  // mixed case as typed
};
static_assert(sizeof(AirlinesRecord) == 15);

extern const store::FileDecl AIRLINES_DECL;
inline constexpr store::Key AIR_AIRLINES{0};

extern AirlinesRecord AIR;
extern store::DataFile AIRLINES;

}  // namespace wb::decl
