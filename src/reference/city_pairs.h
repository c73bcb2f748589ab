// ADDCITIES and PLACEMILES: the table of city pairs with the miles a program credits for them,
// and the Place action that copies a pair's mileage into the flight being entered. The form that
// keeps one pair is city_form.h.
#pragma once

#include "mouse/click_group.h"
#include "runtime/screen/screen_def.h"
#include "tables/table_def.h"

namespace wb::reference {

// The table, with its "Jump to" locator and the Place action. ACTION is the caller's again on
// return.
void ADDCITIES();
// FLI.MILES = CIT.MILEAGE; nothing is written.
void PLACEMILES();

const screen::ScreenDef& cityTableScreen();
mouse::ClickGroup cityTableGroup();
const tables::TableDef& cityTable();

}  // namespace wb::reference
