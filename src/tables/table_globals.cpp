#include "tables/table_globals.h"

namespace wb::tables {

uint8_t CACHEKEYS = 1;
uint8_t LOCATORON = 0;

void resetTableGlobals() {
  CACHEKEYS = 1;
  LOCATORON = 0;
}

}  // namespace wb::tables
