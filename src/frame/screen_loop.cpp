/*
 * Carries out the steps each screen loop takes before ACCEPT_TEST, and the walking test that lets
 * a pass skip the refresh while a click walks the form forward.
 */
#include "frame/screen_loop.h"

#include "frame/globals.h"
#include "frame/toggles.h"
#include "mouse/mouse_kit.h"
#include "runtime/pc/machine.h"
#include "runtime/pc/runtime.h"

namespace wb::frame {

bool walking(const screen::Screen& s) {
  // keyCode 0 means no key finished the field, and field numbers start at 1.
  return s.field() >= 1 && s.keyCode() == 0 && s.nextField() > s.field();
}

void preparePass(OPENSCREEN& window, const PassSetup& setup) {
  pc::Runtime& m = pc::runtime();
  screen::Screen& s = window.screen();
  m.clearAlerts();
  s.display();
  mouse::SETCLMGROUP(window.map(), s.row(), s.col());
  for (const KeyRange& r : setup.alerts) m.alert(r.first, r.last);
  mouse::clearEventPart(MOUSESTATE);
  if (setup.noEscape) MOUSESTATE.NOESCAPE = 1;
  using Refresh = PassSetup::Refresh;
  if (setup.refresh == Refresh::kNever) return;
  if (setup.refresh == Refresh::kUnlessWalking && walking(s)) return;
  INITTOGGLE(window.map());
  HILIGHTMENU();
  // Only kUnlessWalking calls update; kAlways stops after HILIGHTMENU.
  if (setup.refresh == Refresh::kUnlessWalking) s.update();
}

}  // namespace wb::frame
