// The procedures of higher layers that lower ones call: the main browse, the tools, the reports,
// the city pairs, the colour setup, the entry form and the company list. The program fills the
// slots at start-up, before WINGBOOK runs; an empty slot does nothing, and a word that names it
// is refused like a word that nothing knows. A new run empties them.
#pragma once

#include <functional>

namespace wb::frame {

struct Procedures {
  std::function<void()> MTMAIN;      // the flight log; it shows the splash OPENSCR first
  std::function<void()> SET_COLOR;   // colours: loads them at start-up, else the setup screen
  std::function<void()> MTCALC;      // the calculator
  std::function<void()> MTCAL;       // the calendar
  std::function<void()> PRINTRPTS;   // report selection
  std::function<void()> ADDCITIES;   // the city-pair table
  std::function<void()> PLACEMILES;  // the city-pair table's Place action
  // The entry form (the flight log calls it through ADDDATA_); empty, a request changes nothing,
  // as if the form had been cancelled.
  std::function<void()> ADDDATA;
  // The company list in select mode, for the entry form's look-up: opened with ACTION 4, it
  // leaves ACTION 0 and the picked name in AIR, or 4 when nothing was picked. Empty: nothing is
  // ever picked.
  std::function<void()> AIRLIST;
};

Procedures& procedures();

// Calls a slot when it is filled; false when it is empty.
bool call(const std::function<void()>& slot);

}  // namespace wb::frame
