/*
 * Shows miles computed from FLI's two airports in a small window when CITIES holds no pair for
 * them, then acts on the key pressed. The three text lines are filled before the window opens and
 * are drawn by its Show entries. Both CITIES helpers copy CIT first and put it back, so the
 * caller's CIT is as it was afterwards.
 */
#include "log/computed_mileage.h"

#include <array>
#include <cstring>
#include <string>

#include "frame/airports.h"
#include "frame/globals.h"
#include "frame/open_screen.h"
#include "frame/procedures.h"
#include "frame/screen_names.h"
#include "mouse/window_style.h"
#include "runtime/pc/keys.h"
#include "runtime/screen/picture.h"
#include "runtime/screen/screen.h"
#include "runtime/store/fields.h"
#include "store/cities.h"
#include "store/flights.h"

namespace wb::log {
namespace {

using decl::CIT;
using decl::CITIES;
using decl::FLI;
using namespace screen_names;

constexpr int kWidth = 34;
// What the window shows: the pair, its cities, the miles.
std::array<char, 30> pairLine{}, citiesLine{}, milesLine{};

constexpr Text kTexts[] = {
    {6, 3, "Enter  place into Miles"},
    {7, 3, "S      place, store the pair"},
    {8, 3, "T      the city-pair table"},
    {9, 3, "Esc    leave Miles as it is"},
};
constexpr screen::Box kBoxes[] = {
    {.row = 1, .col = 1, .rows = 10, .cols = kWidth, .frame = screen::kDoubleFrame}};
const screen::Show kShows[] = {
    {2, 3, "@s30", pairLine}, {3, 3, "@s30", citiesLine}, {4, 3, "@s30", milesLine}};
constexpr screen::Field kFields[] = {screen::pause(9, 31)};
// One row and column more than the box, for the shadow.
const screen::ScreenDef kOffer{.rows = 11,
                               .cols = kWidth + 1,
                               .at = screen::Position{7, 24},
                               .attr = kWhiteOnBlue,
                               .boxes = kBoxes,
                               .texts = kTexts,
                               .shows = kShows,
                               .fields = kFields};

void setLine(std::array<char, 30>& line, std::string_view text) {
  line.fill(' ');
  // The whole line is blanked first, so a shorter text leaves nothing of the previous one; a
  // longer text is cut at 30.
  std::memcpy(line.data(), text.data(), std::min(text.size(), line.size()));
}

// Whether CITIES holds the pair for any program; the buffer is left as it was.
bool pairStored(std::string_view pair) {
  const decl::CitiesRecord kept = CIT;
  store::assign(CIT.CITYPAIR, pair);
  // AIRLINE is blanked so that no program is asked for. The pair is found only when the record
  // that next reads after setAt has exactly this CITYPAIR.
  std::memset(CIT.AIRLINE, ' ', sizeof CIT.AIRLINE);
  bool found = CITIES.setAt(decl::CIT_CITYINDX).ok() && CITIES.next().ok() &&
               std::string_view(CIT.CITYPAIR, sizeof CIT.CITYPAIR) == pair;
  CIT = kept;
  return found;
}

// The pair for FLI's program, and its reverse, as the city-pair form stores a new pair.
void storePair(std::string_view from, std::string_view to, int32_t miles) {
  const decl::CitiesRecord kept = CIT;
  for (const auto& [a, b] : {std::pair{from, to}, std::pair{to, from}}) {
    store::assign(CIT.FROM, a);
    store::assign(CIT.TOO, b);
    store::assign(CIT.CITYPAIR, std::string(a) + std::string(b));
    std::memcpy(CIT.AIRLINE, FLI.AIRPROGRAM, sizeof CIT.AIRLINE);
    CIT.MILEAGE = miles;
    // When the first add fails, the reverse pair is not tried.
    if (!CITIES.add().ok()) break;
  }
  CIT = kept;
}

}  // namespace

bool offerComputedMileage() {
  const std::string_view from(FLI.FROM, sizeof FLI.FROM),
      to(FLI.DESTINATION, sizeof FLI.DESTINATION);
  const auto miles = frame::computedMiles(from, to);
  const std::string pair = std::string(from) + std::string(to);
  // No window when the airports give no miles or the pair is already stored; false lets the caller
  // open the city-pair table as before.
  if (!miles || pairStored(pair)) return false;

  static const screen::Picture kMiles = *screen::Picture::parse("@n9,");
  setLine(pairLine, std::string(from) + "-" + std::string(to) + " is no stored pair");
  setLine(citiesLine, frame::pairMessage(from, to));
  setLine(milesLine, "Computed: " + screen::formatNumber(kMiles, *miles) + " miles");
  int key = 0;
  {
    // The window is scoped so that it closes before FLI is changed or the city-pair table opens.
    frame::OPENSCREEN window(kOffer, mouse::style::kShadowed, mouse::ClickGroup{});
    screen::Screen& s = window.screen();
    s.display();
    s.select(1);
    s.accept();
    key = s.keyCode();
  }
  // Enter and S both place the miles; only S also stores the pair. Any other key, Esc included,
  // changes nothing but still answers true.
  if (key == pc::key::kEnter || key == 'S' || key == 's') {
    FLI.MILES = *miles;
    if (key != pc::key::kEnter) storePair(from, to, *miles);
  } else if (key == 'T' || key == 't') {
    frame::call(frame::procedures().ADDCITIES);
  }
  return true;
}

}  // namespace wb::log
