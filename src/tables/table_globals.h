// Settings and switches shared by every table.
#pragma once

#include <cstdint>

namespace wb::tables {

// 0 until a table's locator field has been passed once: the locator then starts afresh.
extern uint8_t LOCATORON;

}  // namespace wb::tables
