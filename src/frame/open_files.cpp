#include "frame/open_files.h"

#include <algorithm>
#include <array>
#include <string>

#include "frame/globals.h"
#include "frame/startup.h"
#include "runtime/pc/new_run.h"
#include "runtime/screen/screen.h"
#include "runtime/screen/services.h"
#include "runtime/store/data_file.h"
#include "runtime/store/errors.h"
#include "store/airlines.h"
#include "store/cities.h"
#include "store/defaults.h"
#include "store/flights.h"

namespace wb::frame {
namespace {

using namespace screen;

constexpr uint8_t kWindowAttr = 0x9F;  // white on blue, blinking

// The name shown in the windows (OPEN1FILE's own variable).
std::array<char, 12> shownName;

constexpr Text kOpeningTexts[] = {{1, 31, "OPENING:"}};
const Show kOpeningShows[] = {{1, 40, "@s12", shownName}};
const ScreenDef kOpening{.rows = 1,
                         .cols = 80,
                         .at = Position{25, 1},
                         .attr = kWindowAttr,
                         .texts = kOpeningTexts,
                         .shows = kOpeningShows};

constexpr Text kRebuildingTexts[] = {{1, 22, "REBUILDING KEY  FILES FOR:"}};
const Show kRebuildingShows[] = {{1, 49, "@s12", shownName}};
const ScreenDef kRebuilding{.rows = 1,
                            .cols = 80,
                            .at = Position{25, 1},
                            .attr = kWindowAttr,
                            .texts = kRebuildingTexts,
                            .shows = kRebuildingShows};

std::function<void()>& probe() {
  static std::function<void()> p;
  return p;
}
[[maybe_unused]] const bool registered = pc::onNewRun([] { probe() = {}; });

void showing() {
  if (probe()) probe()();
}

// Opens a file that may have been missing: create it, then open it as any
// other.
store::Status createAndOpen(store::DataFile& file) {
  if (store::Status s = file.create(); !s) return s;
  return file.open();
}

}  // namespace

const ScreenDef& openingWindow() {
  return kOpening;
}
const ScreenDef& rebuildingWindow() {
  return kRebuilding;
}
void setOpenWindowProbe(std::function<void()> p) {
  probe() = std::move(p);
}

void OPEN1FILE(store::DataFile& file, std::string_view name) {
  file.close();
  shownName.fill(' ');
  std::copy_n(name.begin(), std::min(name.size(), shownName.size()), shownName.begin());
  Screen opening(kOpening);
  showing();

  store::Status status = file.open();
  if (status.code() == store::kKeyFileMustBeRebuilt) {
    Screen rebuilding(kRebuilding);
    showing();
    status = file.build();
  } else if (status.code() == store::kFileNotFound && CREATEOK == 1) {
    status = createAndOpen(file);
  }
  if (!status) {
    stopFatal("Can't use " + std::string(name) + ":" + std::string(status.text()));
  }
  CREATEOK = 0;
}

void G_OPENFILES() {
  if (MOUSESTATE.quitKey != 0) return;
  CREATEOK = 1;
  OPEN1FILE(decl::CITIES, "CITIES");
  CREATEOK = 1;
  OPEN1FILE(decl::FLIGHTS, "FLIGHTS");
  CREATEOK = 1;
  OPEN1FILE(decl::AIRLINES, "AIRLINES");
  OPEN1FILE(decl::DEFAULTS, "DEFAULTS");
}

}  // namespace wb::frame
