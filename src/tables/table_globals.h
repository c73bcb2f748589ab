// Settings and switches shared by every table.
#pragma once

#include <cstdint>

namespace wb::tables {

// 1: ask the record store to keep a quarter of a table's key in memory while the table runs.
// Our store keeps its key files mapped, so there is nothing to ask for; the switch is kept.
extern uint8_t CACHEKEYS;
// 0 until a table's locator field has been passed once: the locator then starts afresh.
extern uint8_t LOCATORON;

// Back to the values at program start (a new run in the same process: tests).
void resetTableGlobals();

}  // namespace wb::tables
