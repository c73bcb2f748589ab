// The steps every screen loop takes before ACCEPT_TEST:
//
//   OPENSCREEN window(kForm, 0, kFormMap);
//   int16_t jump = 0;                            // the procedure keeps it between calls
//   for (;;) {
//     preparePass(window, {.alerts = kFormKeys});
//     if (ACCEPT_TEST(jump) == 1) return;
//     if (MOUSESTATE.LASTKEY == code::kWord) { handleWord(MTMAINHOT); continue; }
//     switch (window->field()) { ... }            // act on the field just completed
//   }
#pragma once

#include <span>

#include "frame/accept_step.h"
#include "frame/globals.h"
#include "frame/open_screen.h"
#include "runtime/screen/screen.h"

namespace wb::frame {

struct PassSetup {
  enum class Refresh : uint8_t {
    kUnlessWalking,  // INITTOGGLE, HILIGHTMENU and UPDATE, except while a click walks the form
    kAlways,         // INITTOGGLE and HILIGHTMENU on every pass (no UPDATE)
    kNever,
  };
  std::span<const KeyRange> alerts{};  // the screen's own alerted keys
  bool noEscape = false;               // cancel and Esc do not leave the screen
  Refresh refresh = Refresh::kUnlessWalking;
};

// Clears the alerted keys, displays all fields, registers the item map at the window's corner
// (SETCLMGROUP), sets the screen's alerted keys, clears the event part of MOUSESTATE (and sets
// NOESCAPE when asked), then refreshes as the setup says.
void preparePass(OPENSCREEN& window, const PassSetup& setup = {});

// Whether the form is walking forward after a click further down: the last accept completed a
// field without a key and the next field lies beyond it.
bool walking(const screen::Screen& s);

}  // namespace wb::frame
