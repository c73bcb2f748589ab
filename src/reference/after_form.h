// What a reference table does with its page once one of its forms has returned.
#pragma once

#include <cstdint>

#include "tables/table.h"

namespace wb::reference {

// action: what the form was asked to do (1 add, 2 change, 3 delete); ACTION is 0 when it wrote.
// highlighted: the record the bar was on when the form was called.
//   written add: the page rebuilt around the current record, with the record count taken again;
//   written change: rebuilt around the current record;
//   written delete: one record fewer, the page rebuilt from its first entry, the bar on its row;
//   cancelled change: rebuilt around the highlighted record; cancelled add or delete: nothing.
void pageAfterForm(tables::Table& table, int action, uint32_t highlighted);

}  // namespace wb::reference
