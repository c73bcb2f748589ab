// AIRLIST and ADDAIRLINE: the list of company names that a log entry's company is picked from,
// and the small form that adds, changes or deletes one name.
#pragma once

#include "mouse/click_group.h"
#include "runtime/screen/screen_def.h"
#include "tables/table_def.h"

namespace wb::reference {

// The list. Opened with ACTION 4 (the entry form's look-up) it is in select mode: Enter picks
// the highlighted name (ACTION 0, the record in AIR); leaving otherwise keeps ACTION 4.
void AIRLIST();
// The form for one name, with ACTION 1, 2 or 3 and AIR prepared; ACTION 0 once it wrote.
void ADDAIRLINE();

const screen::ScreenDef& airlineListScreen();
mouse::ClickGroup airlineListGroup();
const tables::TableDef& airlineListTable();
const screen::ScreenDef& airlineFormScreen();
mouse::ClickGroup airlineFormGroup();

}  // namespace wb::reference
