/*
 * Runs the application's idle loop. MOUSEIDLE first raises an alert for the space key when the
 * current field is a check box, then re-bullets and re-highlights the menu when the choice has
 * changed. It then shows the pointer and polls until a key waits: once per elapsed second it calls
 * EACHSECOND, sometimes EACHMINUTE, and CHECKBUTTON on every pass. The hooks and the remembered
 * time live in function-local statics shared by all calls.
 */
#include "mouse/mouse_idle.h"

#include <cstdlib>

#include "mouse/kit.h"
#include "mouse/mouse_kit.h"
#include "runtime/pc/runtime.h"

namespace wb::mouse {
namespace {

constexpr int kSpace = 32;

IdleHooks& hooks() {
  static IdleHooks h;
  return h;
}

// MOUSEIDLE's remembered time: hundredths of a second, 0 before the first call.
int32_t& rememberedTime() {
  static int32_t t = 0;
  return t;
}

}  // namespace

void setIdleHooks(IdleHooks h) {
  hooks() = std::move(h);
}
void resetIdleClock() {
  rememberedTime() = 0;
}

void MOUSEIDLE() {
  pc::Runtime& rt = pc::runtime();
  const IdleHooks& h = hooks();
  const int field = h.field ? h.field() : 0;
  if (kit().state().toggleOn(field) != 0 && !rt.isAlerted(kSpace)) rt.alert(kSpace, kSpace);
  if (h.choice && h.lastChoice) {
    const int choice = h.choice();
    if (choice != *h.lastChoice) {
      *h.lastChoice = static_cast<int16_t>(choice);
      REBULLET();
      if (h.hilightMenu) h.hilightMenu();
    }
  }
  MOUSESHOW();
  int32_t& remembered = rememberedTime();
  while (!rt.keyWaiting()) {
    const int32_t now = rt.machine().clock().clock();
    // abs makes a backward jump of the clock count as well. With remembered at 0, the first pass
    // always fires.
    if (std::abs(now - remembered) > 100) {
      EACHSECOND();
      // Example: now 6000 gives 60 % 60 == 0, so EACHMINUTE runs when a check lands in the first
      // second of a minute, and also on the first call.
      if ((now / 100) % 60 == 0 || remembered == 0) EACHMINUTE();
      remembered = now;
    }
    CHECKBUTTON();
    // The loop waits a tick only when the kit has nothing queued, so pending work runs without
    // delay.
    if (!rt.keyWaiting() && !kit().hasWork()) rt.waitTick();
  }
  MOUSEHIDE();
}

void MOUSEEXIT() {
  MOUSEEXIT2();
  MTEXIT();
  AKAMOUSE_OFF();
  kit().reloadDisplaySet();
}

}  // namespace wb::mouse
