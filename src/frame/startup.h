// The main procedure and the ways the program ends.
//
// WINGBOOK prepares the run in this order: the stored colours (SET_COLOR at start-up), Tab and
// Shift-Tab as Down and Up, the exit procedure MOUSEEXIT, the mouse kits (the graphic glyphs
// unless a file NOAKA exists), the help file WINGHELP.HLP, the data files (G_OPENFILES), the
// idle procedure MOUSEIDLE; then it calls MTMAIN. The program ends when MTMAIN returns, or at
// once through a restart at BAILOUT (the word Quit, a data file that cannot be used, Esc in the
// stop box); either way the exit procedure runs once.
//
// The program fills the procedure slots (procedures.h) before WINGBOOK runs, and runs WINGBOOK
// as the machine's main procedure.
#pragma once

namespace wb::pc {
class Runtime;
}

namespace wb::frame {

void WINGBOOK();
// Does nothing: restarting at it abandons every active procedure and ends the program.
void BAILOUT();
// Restarts the program at BAILOUT.
[[noreturn]] void bailOut();

// Runs WINGBOOK on the machine with the slots as they are; the status for the process.
int runWingbook(pc::Runtime& runtime);

// The hooks MOUSEIDLE needs from the screen runtime and the frame: FIELD and CHOICE of the
// screen opened last, LASTCHOICE and HILIGHTMENU. WINGBOOK installs them.
void installIdleHooks();

}  // namespace wb::frame
