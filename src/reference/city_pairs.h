// ADDCITIES, CITYFORM and PLACEMILES: the table of city pairs with the miles a program credits
// for them, the form that keeps one pair (storing every new pair in both directions), and the
// Place action that copies a pair's mileage into the flight being entered.
#pragma once

#include "mouse/click_group.h"
#include "runtime/screen/screen_def.h"
#include "tables/table_def.h"

namespace wb::reference {

// The table, with its "Jump to" locator and the Place action. ACTION is the caller's again on
// return.
void ADDCITIES();
// The form for one pair, with ACTION 1, 2 or 3 and CIT prepared; ACTION 0 once it wrote. An add
// stores the pair and its reverse.
void CITYFORM();
// FLI.MILES = CIT.MILEAGE; nothing is written.
void PLACEMILES();

// The highest mileage the form takes.
inline constexpr int32_t kMaxMileage = 99'999;

const screen::ScreenDef& cityTableScreen();
mouse::ClickGroup cityTableGroup();
const tables::TableDef& cityTable();
const screen::ScreenDef& cityFormScreen();
mouse::ClickGroup cityFormGroup();

}  // namespace wb::reference
