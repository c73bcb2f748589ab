/*
 * Upper-cases both codes and looks them up in the airport table, reports every unknown code before
 * failing, and otherwise prints both airports and the miles between them.
 */
#include "app/core/distance_command.h"

#include <algorithm>
#include <cctype>

namespace wb::app {
namespace {

std::string capitals(std::string code) {
  // The lambda takes unsigned char because std::toupper on a negative char value is undefined.
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return code;
}

}  // namespace

int runDistance(const std::string& from, const std::string& to, const geo::AirportTable& table,
                std::ostream& out, std::ostream& err) {
  if (!table.problem().empty()) {
    err << "wingbook: no airports known: " << table.problem() << "\n";
    return 1;
  }
  const std::optional<geo::Airport> ends[] = {table.find(capitals(from)), table.find(capitals(to))};
  const std::string* given[] = {&from, &to};
  bool known = true;
  // Both codes are checked before returning, so err gets a line for each unknown code, not just
  // the first.
  for (int k = 0; k < 2; ++k) {
    if (ends[k]) continue;
    err << "wingbook: " << *given[k] << ": not a known airport code\n";
    known = false;
  }
  if (!known) return 1;
  for (const auto& a : ends) {
    out << a->code << "  " << a->name << ", " << a->city << ", " << a->country << "\n";
  }
  out << geo::flightMiles(*ends[0], *ends[1]) << " miles\n";
  return 0;
}

}  // namespace wb::app
