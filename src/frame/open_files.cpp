#include "frame/open_files.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "frame/globals.h"
#include "frame/startup.h"
#include "runtime/pc/machine.h"
#include "runtime/pc/new_run.h"
#include "runtime/screen/screen.h"
#include "runtime/screen/services.h"
#include "runtime/store/data_file.h"
#include "runtime/store/errors.h"
#include "runtime/store/staged_files.h"
#include "store/airlines.h"
#include "store/cities.h"
#include "store/defaults.h"
#include "store/flights.h"
#include "store/staged_names.h"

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
[[maybe_unused]] const bool openFilesRegistered = pc::onNewRun([] { probe() = {}; });

void showing() {
  if (probe()) probe()();
}

// Opens a file that may have been missing: create it, then open it as any
// other.
store::Status createAndOpen(store::DataFile& file) {
  if (store::Status s = file.create(); !s) return s;
  return file.open();
}

// Where the rebuilding window counts the work done, after the file's name.
constexpr int kProgressCol = 62;

// Runs a rebuild (or a repair, which ends with one) in the rebuilding window, which counts it
// out in per cent; the terminal is served meanwhile (keys typed are kept, the screen follows a
// resize), so that a long rebuild never looks like a hang.
store::Status withProgress(store::DataFile& file, Screen& window,
                           const std::function<store::Status()>& work) {
  int shown = -1;
  file.setBuildProgress([&](uint64_t done, uint64_t total) {
    if (total == 0) return;
    const int percent = static_cast<int>(std::min<uint64_t>(done, total) * 100 / total);
    if (percent == shown) return;
    shown = percent;
    char text[8];
    std::snprintf(text, sizeof text, "%3d%%", percent);
    window.show(1, kProgressCol, text);
    showing();
    pc::machine().pump();
  });
  const store::Status status = work();
  file.setBuildProgress({});
  return status;
}

std::string fileName(const store::DataFile& file) {
  return std::filesystem::path(file.path()).filename().string();
}

void showName(std::string_view name) {
  shownName.fill(' ');
  std::copy_n(name.begin(), std::min(name.size(), shownName.size()), shownName.begin());
}

// The keys made anew from the records, in the rebuilding window.
store::Status rebuildKeys(store::DataFile& file) {
  Screen rebuilding(kRebuilding);
  showing();
  return withProgress(file, rebuilding, [&] { return file.build(); });
}

// What a repair did, for the stop box.
std::string repairedText(const store::DataFile& file, const store::RepairReport& r) {
  std::string text = fileName(file) + " repaired: " + std::to_string(r.records) + " records kept";
  if (r.bytesDropped > 0)
    text += ", " + std::to_string(r.bytesDropped) + " bytes of a record cut short left out";
  if (r.headerRebuilt) text += ", its header made anew";
  text += ", keys rebuilt. The damaged file is kept as " +
          std::filesystem::path(r.originalKeptAs).filename().string() + ".";
  return text;
}

// A file damaged beyond what its journal mends: with the user's leave (Esc ends the program
// and changes nothing), repaired, and the stop box says what was done and where the original
// is.
store::Status offerRepair(store::DataFile& file) {
  stop(fileName(file) +
       " is damaged. Enter repairs it, keeping every whole record; the damaged file is kept "
       "as it is, under a new name.");
  Screen rebuilding(kRebuilding);
  showing();
  store::RepairReport report;
  store::Status status = withProgress(file, rebuilding, [&] { return file.repair(report); });
  rebuilding.close();
  if (!status) return status;
  stop(repairedText(file, report));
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
  showName(name);
  Screen opening(kOpening);
  showing();
  // Keys found damaged later, at the first read of a bad page, are rebuilt the same way, and
  // the operation that found them goes on.
  file.setKeyRebuild([&file, shown = std::string(name)] {
    showName(shown);
    return rebuildKeys(file);
  });

  store::Status status = file.open();
  if (status.code() == store::kKeyFileMustBeRebuilt) {
    status = rebuildKeys(file);
  } else if (status.code() == store::kFileNotFound && CREATEOK == 1) {
    status = createAndOpen(file);
  }
  // Damage the open found, or the rebuild (records past the header's count, which only a
  // repair keeps).
  if (status.code() == store::kDamagedFile) {
    file.close();
    status = offerRepair(file);
  }
  if (!status) {
    std::string why = status.describe(std::filesystem::path(file.errorPath()).filename().string());
    if (!file.mismatch().empty())
      why += ": " + fileName(file) + " was written for other records: its " + file.mismatch() +
             " differs";
    stopFatal("Can't use " + std::string(name) + ":" + why);
  }
  CREATEOK = 0;
}

void G_OPENFILES() {
  if (MOUSESTATE.quitKey != 0) return;
  // An import that a crash cut short is finished, or thrown away, before any file is opened.
  const std::string folder = std::filesystem::path(decl::FLIGHTS.path()).parent_path().string();
  const store::Settled settled = store::settleStaged(folder, decl::stagedFileNames());
  if (!settled.status) {
    stopFatal("Can't use " + std::string(store::kStagingFolder) + ":" +
              settled.status.describe(store::kStagingFolder));
  }
  if (const std::string notice = store::settledNotice(settled); !notice.empty()) stop(notice);
  CREATEOK = 1;
  OPEN1FILE(decl::CITIES, "CITIES");
  CREATEOK = 1;
  OPEN1FILE(decl::FLIGHTS, "FLIGHTS");
  CREATEOK = 1;
  OPEN1FILE(decl::AIRLINES, "AIRLINES");
  OPEN1FILE(decl::DEFAULTS, "DEFAULTS");
}

std::string G_CLOSEFILES() {
  std::string failed;
  for (store::DataFile* file : {&decl::CITIES, &decl::FLIGHTS, &decl::AIRLINES, &decl::DEFAULTS}) {
    if (!file->isOpen()) continue;
    if (const store::Status status = file->close(); !status) {
      if (!failed.empty()) failed += "; ";
      failed += status.describe(fileName(*file));
    }
  }
  return failed;
}

}  // namespace wb::frame
