/*
 * Defines LOCATORON and sets it back to 0 at the start of every new run.
 */
#include "tables/table_globals.h"

#include "runtime/pc/new_run.h"

namespace wb::tables {

uint8_t LOCATORON = 0;

namespace {
[[maybe_unused]] const bool registered = pc::onNewRun([] { LOCATORON = 0; });
}  // namespace

}  // namespace wb::tables
