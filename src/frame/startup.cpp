#include "frame/startup.h"

#include "frame/form_message.h"
#include "frame/globals.h"
#include "frame/open_files.h"
#include "frame/procedures.h"
#include "frame/toggles.h"
#include "mouse/aka_glyphs.h"
#include "mouse/mouse_idle.h"
#include "mouse/mouse_kit.h"
#include "runtime/pc/keys.h"
#include "runtime/pc/machine.h"
#include "runtime/pc/new_run.h"
#include "runtime/pc/runtime.h"
#include "runtime/screen/help.h"
#include "runtime/screen/screen.h"
#include "runtime/screen/services.h"

namespace wb::frame {
namespace {

using namespace mouse;
namespace key = pc::key;

// The glyph strings while the graphic glyphs are on: a blank and the two redefined codes.
constexpr std::array<char, 3> graphicGlyph(uint8_t left, uint8_t right) {
  return {' ', static_cast<char>(left), static_cast<char>(right)};
}

void useGraphicGlyphs() {
  MOUSESTATE.AKAON = 1;
  MOUSESTATE.radioOff = graphicGlyph(0xC6, 0xE7);
  MOUSESTATE.radioOn = graphicGlyph(0xD1, 0xE6);
  MOUSESTATE.boxOff = graphicGlyph(0xD3, 0xE5);
  MOUSESTATE.boxOn = graphicGlyph(0xD5, 0xE4);
}

// The hooks MOUSEIDLE needs from the screen runtime and the frame: FIELD and CHOICE of the
// screen opened last, LASTCHOICE and HILIGHTMENU.
void installIdleHooks() {
  setIdleHooks(IdleHooks{
      .field =
          [] {
            const screen::Screen* s = screen::currentScreen();
            return s ? s->editingField() : 0;
          },
      .choice =
          [] {
            const screen::Screen* s = screen::currentScreen();
            return s ? s->choice(s->editingField()) : 0;
          },
      .lastChoice = &LASTCHOICE,
      .hilightMenu = [] { HILIGHTMENU(); },
  });
}

// A new run: the screen runtime's services as before the frame set them up.
void startOver() {
  screen::setColor();
  screen::setStopQuit({});
  screen::setRefusalNotice({});
  screen::setHelpFile("");
}
[[maybe_unused]] const bool registered = pc::onNewRun(startOver);

}  // namespace

void BAILOUT() {}

void bailOut() {
  pc::runtime().restart(BAILOUT);
}

void startUp(StartUp what) {
  const bool program = what == StartUp::kProgram;
  pc::Runtime& m = pc::runtime();
  // The stop box ends the program the frame's way, so that the exit procedure runs.
  screen::setStopQuit(bailOut);
  screen::setRefusalNotice(showRefusal);

  if (program) {
    COLORSTARTUP = 1;
    call(procedures().SET_COLOR);
    COLORSTARTUP = 0;
  }
  m.setKey(key::kTab, key::kDown);
  m.setKey(key::kShiftTab, key::kUp);
  m.setExit(MOUSEEXIT);
  MOUSERESET(MOUSESTATE, HOTWORDS, FORMACTION, FORMMSG, MOUSEDISPLAY);
  if (program) {
    if (EXISTFILE("NOAKA") == 0 && AKAMOUSE_ON(AKAGLYPHS) != 0) useGraphicGlyphs();
    screen::setHelpFile("WINGHELP.HLP");
    G_OPENFILES();
  }
  m.setIdle(MOUSEIDLE);
  installIdleHooks();
}

void WINGBOOK() {
  startUp(StartUp::kProgram);
  call(procedures().MTMAIN);
}

int runWingbook(pc::Runtime& runtime) {
  return runtime.run(WINGBOOK);
}

}  // namespace wb::frame
