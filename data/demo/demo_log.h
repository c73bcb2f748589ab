// The demo log: a few years of a traveller's flights, car rentals and hotel stays in five
// mileage programs, written through the record store. The same every time (a fixed seed), so
// tests may count on its totals.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace wb::demo {

struct ProgramTotals {
  int64_t miles = 0;
  int64_t bonus = 0;
  int entries = 0;
};

// What the generator wrote.
struct DemoSummary {
  int entries = 0;
  int posted = 0;
  int flights = 0, carRentals = 0, hotelStays = 0;
  int airlines = 0;   // names in AIRLINES.DAT
  int cityPairs = 0;  // records in CITIES.DAT, each pair in both directions
  int32_t firstDate = 0, lastDate = 0;
  std::map<std::string, ProgramTotals> programs;  // by program code
};

struct DemoResult {
  bool ok = false;
  std::string error;  // the file and the store's message when not ok
  DemoSummary summary;
};

// Writes FLIGHTS.DAT, AIRLINES.DAT and CITIES.DAT (with their key files) into `folder`, which
// must not hold any of them yet.
DemoResult writeDemoLog(const std::string& folder);

}  // namespace wb::demo
