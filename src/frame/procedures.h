// The procedures of higher layers that the frame calls: the main browse, the tools, the reports,
// the city pairs and the colour setup. The program fills the slots at start-up, before WINGBOOK
// runs; an empty slot does nothing (a word that names it still counts as handled).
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
};

Procedures& procedures();

// Calls a slot when it is filled.
void call(const std::function<void()>& slot);

}  // namespace wb::frame
