// AIRLIST: the list of company names that a log entry's company is picked from (its form is
// airline_form.h).
#pragma once

#include "mouse/click_group.h"
#include "runtime/screen/screen_def.h"
#include "tables/table_def.h"

namespace wb::reference {

// The list. Opened with ACTION 4 (the entry form's look-up) it is in select mode: Enter picks
// the highlighted name (ACTION 0, the record in AIR); leaving otherwise keeps ACTION 4.
void AIRLIST();

const screen::ScreenDef& airlineListScreen();
mouse::ClickGroup airlineListGroup();
const tables::TableDef& airlineListTable();

}  // namespace wb::reference
