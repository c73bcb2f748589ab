/*
 * Builds a demo log in a folder: an airlines file, a cities file and a flights file, written in
 * that order. Each file must not exist yet and is created new. A seeded generator plans 120 trips
 * before any flight is written. Each trip adds an outbound flight, an optional car rental, an
 * optional hotel stay and a return flight. A Writer carries the folder and the first error, and
 * each writer fills a DemoSummary as records are added.
 */
#include "data/demo/demo_log.h"

#include <filesystem>
#include <string_view>
#include <vector>

#include "runtime/pc/dates.h"
#include "runtime/store/data_file.h"
#include "runtime/store/fields.h"
#include "store/airlines.h"
#include "store/cities.h"
#include "store/flights.h"

namespace wb::demo {
namespace {

// A mileage program: its code, the airlines that earn in it and its car and hotel partners.
struct ProgramDef {
  std::string_view code;
  std::string_view airlines[2];
  std::string_view carRental;
  std::string_view hotel;
  int weight;  // how often the traveller flies it, out of kWeights
};
// pickProgram walks this table in order, adding up weights, so reordering it changes which program
// each roll gives.
constexpr ProgramDef kPrograms[] = {
    {"AA", {"American", "American Eagle"}, "Hertz", "Hilton", 9},
    {"UA", {"United", "Lufthansa"}, "Avis", "Marriott", 7},
    {"DL", {"Delta", "Air France"}, "National", "Sheraton", 6},
    {"NW", {"Northwest", "KLM"}, "Budget", "Radisson", 4},
    {"AS", {"Alaska", "Horizon Air"}, "Alamo", "Westin", 3},
};
// Must equal the sum of the weights above. If it were larger, high rolls would fall through to
// kPrograms[0].
constexpr int kWeights = 9 + 7 + 6 + 4 + 3;

// Routes flown in each program, with their miles; the city table holds both directions.
struct Route {
  std::string_view program, from, to;
  int32_t miles;
};
// Each program code in kPrograms needs at least one route here, because pickRoute chooses among
// that program's routes only.
constexpr Route kRoutes[] = {
    {"AA", "JFK", "LAX", 2475}, {"AA", "ORD", "DFW", 802},  {"AA", "DFW", "LAX", 1235},
    {"AA", "MIA", "JFK", 1089}, {"AA", "BOS", "ORD", 867},  {"AA", "DFW", "PHX", 868},
    {"UA", "SFO", "ORD", 1846}, {"UA", "DEN", "SFO", 967},  {"UA", "ORD", "FRA", 4339},
    {"UA", "EWR", "SFO", 2565}, {"UA", "IAD", "DEN", 1452}, {"DL", "ATL", "JFK", 760},
    {"DL", "ATL", "LAX", 1946}, {"DL", "ATL", "CDG", 4397}, {"DL", "SLC", "SEA", 689},
    {"DL", "BOS", "ATL", 946},  {"NW", "MSP", "DTW", 528},  {"NW", "DTW", "AMS", 3939},
    {"NW", "MSP", "SEA", 1399}, {"NW", "MEM", "MSP", 700},  {"AS", "SEA", "ANC", 1448},
    {"AS", "SEA", "SFO", 679},  {"AS", "PDX", "SEA", 129},  {"AS", "SEA", "LAS", 867},
};

constexpr int32_t kCarRentalMiles = 500;
constexpr int32_t kHotelStayMiles = 1000;
constexpr int kTrips = 120;
constexpr uint32_t kSeed = 1987;
// The log runs from the first trip to the last; entries of its last months are not posted yet.
constexpr int kFirstYear = 2022;
constexpr int kDaysBetweenTrips = 11;  // on average
constexpr int kUnpostedDays = 120;

// A linear congruential generator written out, so that the log is the same with every
// standard library (the distributions of <random> are not).
class Dice {
 public:
  explicit Dice(uint32_t seed) : state_(seed) {}
  int below(int n) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    // Each call advances the 64-bit state and keeps its top 31 bits, reduced modulo n. n must be
    // positive.
    return static_cast<int>((state_ >> 33) % static_cast<uint64_t>(n));
  }

 private:
  uint64_t state_;
};

struct Writer {
  std::string folder;
  std::string error;
  bool fail(const store::DataFile& file) {
    error = file.path() + ": " + std::string(file.errorText());
    return false;
  }
  // An existing file stops the writer rather than being overwritten; otherwise the file is created
  // and then opened.
  bool start(store::DataFile& file) {
    file.setFolder(folder);
    if (std::filesystem::exists(file.path())) {
      error = file.path() + ": already there";
      return false;
    }
    return (file.create() && file.open()) || fail(file);
  }
};

bool writeAirlines(Writer& w, DemoSummary& summary) {
  decl::AirlinesRecord air{};
  store::DataFile airlines(decl::AIRLINES_DECL, &air);
  if (!w.start(airlines)) return false;
  for (const ProgramDef& p : kPrograms) {
    // Four names per program: two airlines, the car partner and the hotel, 20 records in all.
    for (std::string_view name : {p.airlines[0], p.airlines[1], p.carRental, p.hotel}) {
      store::assign(air.AIRLINE, name);
      if (!airlines.add()) return w.fail(airlines);
      ++summary.airlines;
    }
  }
  return airlines.close() || w.fail(airlines);
}

bool writeCities(Writer& w, DemoSummary& summary) {
  decl::CitiesRecord cit{};
  store::DataFile cities(decl::CITIES_DECL, &cit);
  if (!w.start(cities)) return false;
  for (const Route& r : kRoutes) {
    // Each route is added in both directions, so 24 routes give 48 pairs. The pair key joins the
    // two codes, as in "JFKLAX" and "LAXJFK".
    for (const auto& [from, to] : {std::pair{r.from, r.to}, std::pair{r.to, r.from}}) {
      cit = {};
      store::assign(cit.CITYPAIR, std::string(from) + std::string(to));
      store::assign(cit.AIRLINE, r.program);
      store::assign(cit.FROM, from);
      store::assign(cit.TOO, to);
      cit.MILEAGE = r.miles;
      if (!cities.add()) return w.fail(cities);
      ++summary.cityPairs;
    }
  }
  return cities.close() || w.fail(cities);
}

const ProgramDef& pickProgram(Dice& dice) {
  // Rolls 0 to 28 against cumulative weights. For example, a roll of 20 passes AA (leaving 11) and
  // UA (leaving 4), then 4 is below 6, so DL is chosen.
  int n = dice.below(kWeights);
  for (const ProgramDef& p : kPrograms) {
    if (n < p.weight) return p;
    n -= p.weight;
  }
  return kPrograms[0];
}

const Route& pickRoute(Dice& dice, std::string_view program) {
  std::vector<const Route*> routes;
  for (const Route& r : kRoutes)
    if (r.program == program) routes.push_back(&r);
  return *routes[static_cast<size_t>(dice.below(static_cast<int>(routes.size())))];
}

// One trip: out and back on a route of the program, often a car, sometimes a hotel.
struct Trip {
  int32_t day;
  const ProgramDef* program;
  const Route* route;
  bool reversed, car, hotel, bonus;
  int nights;
};

bool writeFlights(Writer& w, DemoSummary& summary) {
  decl::FlightsRecord fli{};
  store::DataFile flights(decl::FLIGHTS_DECL, &fli);
  if (!w.start(flights)) return false;
  Dice dice(kSeed);
  std::vector<Trip> trips;
  int32_t day = pc::dateOf(3, 7, kFirstYear);
  for (int i = 0; i < kTrips; ++i) {
    Trip t{};
    t.day = day;
    t.program = &pickProgram(dice);
    t.route = &pickRoute(dice, t.program->code);
    // The draws happen in a fixed order. Adding or moving one changes every later trip. Odds:
    // reversed 1 in 4, car 2 in 3, hotel 1 in 2, bonus 1 in 5, and 1 to 5 nights.
    t.reversed = dice.below(4) == 0;
    t.car = dice.below(3) != 0;
    t.hotel = dice.below(2) == 0;
    t.bonus = dice.below(5) == 0;
    t.nights = 1 + dice.below(5);
    trips.push_back(t);
    // below(19) gives 0 to 18, so the gap is 2 to 20 days (mean 11) plus the trip's nights.
    day += 2 + dice.below(2 * kDaysBetweenTrips - 3) + t.nights;
  }
  // Depends on the last trip's day, which is why every trip is planned before any entry is
  // written.
  const int32_t postedUntil = trips.back().day - kUnpostedDays;
  summary.firstDate = trips.front().day;

  // Returns false through w.fail when the add fails. Totals are keyed by program code. Type "A"
  // counts as a flight, "C" as a car rental and anything else as a hotel stay.
  auto add = [&](int32_t date, const ProgramDef& p, std::string_view type, std::string_view company,
                 std::string_view from, std::string_view to, int32_t miles, int32_t bonus) {
    fli = {};
    fli.FLIGHTDATE = date;
    store::assign(fli.AIRPROGRAM, p.code);
    store::assign(fli.TYPE, type);
    store::assign(fli.COMPANY, company);
    store::assign(fli.FROM, from);
    store::assign(fli.DESTINATION, to);
    fli.MILES = miles;
    fli.BONUS = bonus;
    const bool posted = date <= postedUntil;
    store::assign(fli.POSTED, posted ? "Y" : "N");
    if (!flights.add()) return w.fail(flights);
    ProgramTotals& totals = summary.programs[std::string(p.code)];
    totals.miles += miles;
    totals.bonus += bonus;
    ++totals.entries;
    ++summary.entries;
    summary.posted += posted;
    (type == "A" ? summary.flights : type == "C" ? summary.carRentals : summary.hotelStays)++;
    summary.lastDate = std::max(summary.lastDate, date);
    return true;
  };

  for (const Trip& t : trips) {
    const ProgramDef& p = *t.program;
    const std::string_view from = t.reversed ? t.route->to : t.route->from;
    const std::string_view to = t.reversed ? t.route->from : t.route->to;
    // The long routes are flown on the partner airline; a bonus is half the miles, rounded.
    const std::string_view airline = t.route->miles > 3000 ? p.airlines[1] : p.airlines[0];
    // For example, JFK to LAX: 2475 / 2 = 1237, plus 49 gives 1286, which becomes 1200 after
    // dividing and multiplying by 100.
    const int32_t bonus = t.bonus ? (t.route->miles / 2 + 49) / 100 * 100 : 0;
    // The car is dated the outbound day, while the hotel and the return flight are dated the day
    // back. The return never carries a bonus, so each trip yields 2 to 4 entries.
    const int32_t back = t.day + t.nights;
    bool ok = add(t.day, p, "A", airline, from, to, t.route->miles, bonus);
    if (ok && t.car) ok = add(t.day, p, "C", p.carRental, "", "", kCarRentalMiles, 0);
    if (ok && t.hotel) ok = add(back, p, "H", p.hotel, "", "", kHotelStayMiles, 0);
    if (ok) ok = add(back, p, "A", airline, to, from, t.route->miles, 0);
    if (!ok) return false;
  }
  return flights.close() || w.fail(flights);
}

}  // namespace

DemoResult writeDemoLog(const std::string& folder) {
  DemoResult result;
  Writer w{folder, {}};
  // The && chain stops at the first writer that fails, and the files after it are not written.
  result.ok = writeAirlines(w, result.summary) && writeCities(w, result.summary) &&
              writeFlights(w, result.summary);
  result.error = w.error;
  return result;
}

}  // namespace wb::demo
