// The shapes of FORMACTION and FORMMSG: the form's action and message line, handed to the kit by
// address.
#pragma once

#include <array>
#include <cstdint>

#include "mouse/fixed_text.h"

namespace wb::mouse {

#pragma pack(push, 1)
struct FormAction {
  int16_t ACTION = 0;      // 1 add, 2 change, 3 delete, 4 select
  int16_t FORMACTIVE = 0;  // 1 while a form-style screen runs
};
#pragma pack(pop)
static_assert(sizeof(FormAction) == 4);

using FormMsg = std::array<char, 30>;

}  // namespace wb::mouse
