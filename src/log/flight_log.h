// MTMAIN: the flight log, the program's main screen. A full-screen table of FLIGHTS in date
// order under a menu bar: add, copy, change, delete and post entries, singly or for all tagged
// ones, and reach the other screens through the menu words.
#pragma once

#include <cstdint>
#include <string>

#include "mouse/click_group.h"
#include "runtime/screen/screen_def.h"
#include "store/flights.h"
#include "tables/table_def.h"

namespace wb::log {

// Shows the splash, then the log until the user leaves it (the program then ends).
void MTMAIN();

const screen::ScreenDef& flightLogScreen();
mouse::ClickGroup flightLogGroup();
const tables::TableDef& flightLogTable();

// One row of the log (77 columns from screen column 2): date, company, from, to, miles, bonus,
// their total and the tag mark.
std::string flightRow(const decl::FlightsRecord& record, bool tagged);

}  // namespace wb::log
