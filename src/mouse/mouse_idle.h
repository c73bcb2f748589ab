// The application's idle procedure MOUSEIDLE and exit procedure MOUSEEXIT. MOUSEIDLE needs the
// screen runtime's current field and choice and the frame's LASTCHOICE and HILIGHTMENU; the
// frame hands them over once with setIdleHooks.
#pragma once

#include <cstdint>
#include <functional>

namespace wb::mouse {

struct IdleHooks {
  std::function<int()> field;         // FIELD: number of the current field, 0 when none
  std::function<int()> choice;        // CHOICE: current pointer or menu item
  int16_t* lastChoice = nullptr;      // the global LASTCHOICE
  std::function<void()> hilightMenu;  // HILIGHTMENU with an empty string
};

void setIdleHooks(IdleHooks hooks);

// Runs while the runtime waits for a key; returns when a key is waiting. Waits a tick at a time
// when there is nothing to do, so that idling costs no CPU.
void MOUSEIDLE();
// At program end: shuts the kits down and reloads the display set.
void MOUSEEXIT();

// Forgets the remembered time (a new run; tests).
void resetIdleClock();

}  // namespace wb::mouse
