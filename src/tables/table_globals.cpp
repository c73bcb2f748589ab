#include "tables/table_globals.h"

namespace wb::tables {

uint8_t LOCATORON = 0;

void resetTableGlobals() {
  LOCATORON = 0;
}

}  // namespace wb::tables
