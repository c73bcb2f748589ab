// Writes a small flight log into the current folder for the end-to-end run of the reports:
// two entries of AA, one of UA; all programs 4,321 + 900 = 5,221.
#include <cstdio>

#include "runtime/pc/dates.h"
#include "runtime/store/data_file.h"
#include "runtime/store/fields.h"
#include "store/flights.h"

namespace {

struct Entry {
  int m, d, y;
  const char *program, *company, *from, *to;
  int32_t miles, bonus;
};
constexpr Entry kEntries[] = {
    {1, 5, 2026, "AA", "American", "JFK", "LAX", 2475, 500},
    {2, 10, 2026, "AA", "American", "LAX", "ORD", 1000, 0},
    {3, 1, 2026, "UA", "United", "ORD", "BOS", 846, 400},
};

}  // namespace

int main() {
  using namespace wb;
  decl::FlightsRecord fli{};
  store::DataFile flights(decl::FLIGHTS_DECL, &fli);
  if (!flights.create() || !flights.open()) {
    std::fprintf(stderr, "make_log: FLIGHTS.DAT: %s\n", std::string(flights.errorText()).c_str());
    return 1;
  }
  for (const Entry& e : kEntries) {
    fli = {};
    fli.FLIGHTDATE = pc::dateOf(e.m, e.d, e.y);
    store::assign(fli.AIRPROGRAM, e.program);
    store::assign(fli.TYPE, "A");
    store::assign(fli.COMPANY, e.company);
    store::assign(fli.FROM, e.from);
    store::assign(fli.DESTINATION, e.to);
    fli.MILES = e.miles;
    fli.BONUS = e.bonus;
    store::assign(fli.POSTED, "N");
    if (!flights.add()) return 1;
  }
  return flights.close() ? 0 : 1;
}
