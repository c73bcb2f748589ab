// CITIES.DAT: miles between two airports for one airline program. TOO is stored before FROM,
// while CITYPAIR holds FROM first.
#pragma once

#include <cstddef>

#include "runtime/store/data_file.h"
#include "runtime/store/fields.h"

namespace wb::decl {

struct CitiesRecord {
  char CITYPAIR[6];  // FROM followed by TOO
  char AIRLINE[2];
  char TOO[3];
  char FROM[3];
  store::LongField MILEAGE;
};
static_assert(sizeof(CitiesRecord) == 18);
static_assert(offsetof(CitiesRecord, AIRLINE) == 6 && offsetof(CitiesRecord, TOO) == 8 &&
              offsetof(CitiesRecord, FROM) == 11 && offsetof(CitiesRecord, MILEAGE) == 14);

extern const store::FileDecl CITIES_DECL;
inline constexpr store::Key CIT_CITYINDX{0};

extern CitiesRecord CIT;
extern store::DataFile CITIES;

}  // namespace wb::decl
