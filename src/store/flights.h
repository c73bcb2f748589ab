// FLIGHTS.DAT: the mileage log, one record per flight, car rental, hotel stay or other activity.
#pragma once

#include <cstddef>

#include "runtime/store/data_file.h"
#include "runtime/store/fields.h"

namespace wb::decl {

struct FlightsRecord {
  store::LongField FLIGHTDATE;  // day number, 0: no date
  char AIRPROGRAM[2];           // mileage program code
  char TYPE[1];                 // A, C, H or O
  char COMPANY[15];
  char FROM[3];
  char DESTINATION[3];
  store::LongField MILES;
  char POSTED[1];  // Y or N
  store::LongField BONUS;
};
static_assert(sizeof(FlightsRecord) == 37);
static_assert(offsetof(FlightsRecord, AIRPROGRAM) == 4 && offsetof(FlightsRecord, TYPE) == 6 &&
              offsetof(FlightsRecord, COMPANY) == 7 && offsetof(FlightsRecord, FROM) == 22 &&
              offsetof(FlightsRecord, DESTINATION) == 25 && offsetof(FlightsRecord, MILES) == 28 &&
              offsetof(FlightsRecord, POSTED) == 32 && offsetof(FlightsRecord, BONUS) == 33);

extern const store::FileDecl FLIGHTS_DECL;
inline constexpr store::Key FLI_FLIGHTLIST{0};
inline constexpr store::Key FLI_COMPANIES{1};

extern FlightsRecord FLI;
extern store::DataFile FLIGHTS;

}  // namespace wb::decl
