/*
 * Defines the frame's globals. At static initialisation it registers startOver to run at each new
 * run, which puts every global back to the value it starts with. It also hands the mouse kit the
 * addresses of its five areas.
 */
#include "frame/globals.h"

#include "mouse/kit.h"
#include "runtime/pc/new_run.h"

namespace wb::frame {

uint8_t COLORSTARTUP = 0;
uint8_t CREATEOK = 0;
int16_t LASTCHOICE = 0;
std::array<char, 16> WORKMODE = mouse::blanks<16>();
int16_t MENUJUMP = 0;

mouse::MouseState MOUSESTATE;
mouse::HotWords HOTWORDS = mouse::initialHotWords();
mouse::FormAction FORMACTION;
mouse::FormMsg FORMMSG = mouse::blanks<30>();
mouse::MouseDisplay MOUSEDISPLAY = mouse::initialMouseDisplay();

namespace {

void startOver() {
  COLORSTARTUP = 0;
  CREATEOK = 0;
  LASTCHOICE = 0;
  WORKMODE.fill(' ');
  MENUJUMP = 0;
  MOUSESTATE = mouse::MouseState{};
  HOTWORDS = mouse::initialHotWords();
  FORMACTION = mouse::FormAction{};
  FORMMSG = mouse::blanks<30>();
  MOUSEDISPLAY = mouse::initialMouseDisplay();
}
// These flags exist only so that the registration and hand-over run during static initialisation.
[[maybe_unused]] const bool registered = pc::onNewRun(startOver);
[[maybe_unused]] const bool handed =
    mouse::handAreas({&MOUSESTATE, &HOTWORDS, &FORMACTION, &FORMMSG, &MOUSEDISPLAY});

}  // namespace

}  // namespace wb::frame
