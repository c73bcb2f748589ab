// Settings and switches shared by every table.
#pragma once

#include <cstdint>

namespace wb::tables {

// 0 until a table's locator field has been passed once: the locator then starts afresh.
extern uint8_t LOCATORON;

// Back to the values at program start (a new run in the same process: tests).
void resetTableGlobals();

}  // namespace wb::tables
