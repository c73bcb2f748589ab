#include "tools/color_setup.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "frame/accept_step.h"
#include "frame/globals.h"
#include "frame/open_screen.h"
#include "frame/screen_loop.h"
#include "frame/words.h"
#include "mouse/window_style.h"
#include "runtime/pc/keys.h"
#include "runtime/pc/machine.h"
#include "runtime/pc/new_run.h"
#include "runtime/screen/services.h"
#include "store/color.h"
#include "tools/color_picker.h"
#include "tools/color_restart.h"
#include "tools/color_screen.h"
#include "tools/color_startup.h"

namespace wb::tools {
namespace {

using decl::COLOR;
using decl::COLOR_REC;
using frame::MOUSESTATE;
using Map = std::array<uint8_t, 32>;
namespace key = pc::key;

// Esc ends the accept wherever the user is: it stores the colours.
constexpr frame::KeyRange kSetupKeys[] = {{key::kEsc, key::kEsc}};

Map workingMap{};
int16_t colorSetupJump = 0;
[[maybe_unused]] const bool colorSetupRegistered = pc::onNewRun([] {
  workingMap = {};
  colorSetupJump = 0;
});

Map recordBuffer() {
  Map map;
  std::copy_n(COLOR_REC.COLOR_PALT, map.size(), map.begin());
  return map;
}

// The map in force, and everything on the display shown through it: no window is left half in
// the old colours.
void putInForce(const Map& map) {
  pc::Display& display = pc::machine().display();
  display.colorMap().set(map);
  display.remapAll();
}

// PUT of record 1; true when it is stored. A failure shows the stop box naming the file and
// the store's text: the colours stay in force for this run only.
bool store(const Map& map) {
  std::copy(map.begin(), map.end(), COLOR_REC.COLOR_PALT);
  const store::Status status = COLOR.put();
  if (!status) {
    screen::stop("Your color changes were not saved: " +
                 std::filesystem::path(COLOR.path()).filename().string() + ": " +
                 std::string(status.text()) + ". They stay in force until the program ends.");
  }
  return status.ok();
}

// The setup screen, open while the optional holds it; opened again to show new colours.
class SetupWindow {
 public:
  void open() {
    window_.reset();
    // It covers the whole display: the words of the screen below are not ghosted onto it.
    window_.emplace(colorSetupScreen(), mouse::style::kNoGhost, colorSetupMap());
  }
  void close() { window_.reset(); }
  frame::OPENSCREEN& operator*() { return *window_; }
  screen::Screen& screen() { return window_->screen(); }

 private:
  std::optional<frame::OPENSCREEN> window_;
};

// The code a menu choice gives: the clicked row's, or the code of the item chosen with the
// keyboard (ACCEPT_TEST leaves that item's number in HITCODE, which is not the code of Restore
// Defaults, so a click is told by its field area).
int chosenCode(const screen::Screen& s) {
  if (MOUSESTATE.HITKIND == kSetupMenuField) return MOUSESTATE.HITCODE;
  return colorCodeOfItem(s.choice(kSetupMenuField));
}

void runSetup() {
  // A failed read leaves the record buffer as it was: the map of the start, or the last stored.
  COLOR.get(1);
  Map stored = recordBuffer();
  workingMap = stored;
  putInForce(workingMap);

  SetupWindow window;
  window.open();
  for (;;) {
    frame::preparePass(*window,
                       {.alerts = kSetupKeys, .refresh = frame::PassSetup::Refresh::kNever});
    screen::Screen& s = window.screen();
    // Cancel: nothing stored, the new colours stay in force until the program ends.
    if (frame::ACCEPT_TEST(s, colorSetupJump) == 1) {
      window.close();
      putInForce(workingMap);
      return;
    }
    if (MOUSESTATE.LASTKEY == frame::code::kWord) {
      frame::handleWord();
      continue;
    }
    if (s.keyCode() == key::kEsc) {
      const bool saved = store(workingMap);
      window.close();
      putInForce(workingMap);
      COLOR.close();
      // Unsaved colours are the ones to go on with: a restart would lose them.
      if (!saved) return;
      stored = workingMap;
      RESTARTCOLOR();
      // The user stays: back to the screen below with the colours COLOR.DAT holds.
      putInForce(stored);
      return;
    }
    switch (s.field()) {
      case kSetupSecondField:
        s.select(kSetupMenuField);
        break;
      case kSetupMenuField: {
        const std::optional<ColorUse> use = colorUseOfCode(chosenCode(s));
        if (!use) break;
        if (!use->position) {
          workingMap = defaultColorRecord();
          putInForce(workingMap);
          window.open();
          if (store(workingMap)) stored = workingMap;
          break;
        }
        const auto entry = static_cast<size_t>(*use->position - 1);
        PICKEDCOLOR = workingMap[entry];
        const int picked = PICK_COLOR(*use->position);
        if (picked == 1) workingMap[entry] = PICKEDCOLOR;
        // The picker showed the swatches under the identity map.
        putInForce(workingMap);
        if (picked == 1) window.open();
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace

Map defaultColorRecord() {
  Map map{};
  for (size_t k = 0; k < map.size(); ++k) map[k] = static_cast<uint8_t>(k);
  return map;
}

void SET_COLOR() {
  if (frame::COLORSTARTUP == 1) {
    loadColorsAtStartup();
  } else {
    runSetup();
  }
}

}  // namespace wb::tools
