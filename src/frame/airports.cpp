/*
 * Loads the airport table at most once per run and keeps it in a function-local static. The file
 * is the one set by useAirportFile, or else the one found where the help files are, or else the
 * bare file name. computedMiles and pairMessage both read through knownAirports. A load problem is
 * told only once, until useAirportFile resets the state.
 */
#include "frame/airports.h"

#include <memory>

#include "runtime/pc/cp437.h"
#include "runtime/screen/help.h"

namespace wb::frame {
namespace {

struct Loaded {
  std::filesystem::path file;  // empty: found where the help files are
  std::unique_ptr<geo::AirportTable> table;
  bool problemTold = false;
};

Loaded& loaded() {
  static Loaded state;
  return state;
}

// Drops trailing blanks: "JFK " gives "JFK", and an all-blank field gives an empty view.
std::string_view codeOf(std::string_view field) {
  const size_t last = field.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : field.substr(0, last + 1);
}

}  // namespace

const geo::AirportTable& knownAirports() {
  Loaded& state = loaded();
  if (!state.table) {
    std::filesystem::path file = state.file;
    if (file.empty()) {
      const auto found = screen::locateHelpFile(geo::kAirportFileName);
      file = found ? *found : std::filesystem::path(geo::kAirportFileName);
    }
    state.table = std::make_unique<geo::AirportTable>(geo::AirportTable::read(file));
  }
  return *state.table;
}

void useAirportFile(const std::filesystem::path& file) {
  // The table is dropped and problemTold cleared, so the next knownAirports rereads the file and
  // may report its problem again.
  loaded() = Loaded{file, nullptr, false};
}

std::optional<int32_t> computedMiles(std::string_view from, std::string_view to) {
  return knownAirports().miles(from, to);
}

std::string pairMessage(std::string_view from, std::string_view to) {
  if (codeOf(from).empty() || codeOf(to).empty()) return {};
  const geo::AirportTable& table = knownAirports();
  if (!table.problem().empty()) {
    if (loaded().problemTold) return {};
    loaded().problemTold = true;
    return "Airport file missing or bad";
  }
  const auto a = table.find(from);
  const auto b = table.find(to);
  if (!a || !b) return {};
  // City names are converted from UTF-8 to code page 437 for the screen.
  return pc::utf8ToCp437(std::string(a->city) + " - " + std::string(b->city));
}

}  // namespace wb::frame
