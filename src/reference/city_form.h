// CITYFORM: the form that keeps one city pair, storing every new pair in both directions.
#pragma once

#include <cstdint>

#include "mouse/click_group.h"
#include "runtime/screen/screen_def.h"

namespace wb::reference {

// The form for one pair, with ACTION 1, 2 or 3 and CIT prepared; ACTION 0 once it wrote. An add
// stores the pair and its reverse.
void CITYFORM();

// The highest mileage the form takes.
inline constexpr int32_t kMaxMileage = 99'999;

const screen::ScreenDef& cityFormScreen();
mouse::ClickGroup cityFormGroup();

}  // namespace wb::reference
