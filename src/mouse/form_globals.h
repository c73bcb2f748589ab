// The shapes of FORMACTION and FORMMSG: the form's action and message line, handed to the kit by
// address.
#pragma once

#include <array>
#include <cstdint>

#include "mouse/fixed_text.h"

namespace wb::mouse {

// ACTION: what a form or a table is asked to do. A form that has written its record sets
// kNone.
enum class Action : int16_t { kNone = 0, kAdd = 1, kChange = 2, kDelete = 3, kSelect = 4 };

#pragma pack(push, 1)
struct FormAction {
  Action ACTION = Action::kNone;
  int16_t FORMACTIVE = 0;  // 1 while a form-style screen runs
};
#pragma pack(pop)
static_assert(sizeof(FormAction) == 4);

using FormMsg = std::array<char, 30>;

}  // namespace wb::mouse
