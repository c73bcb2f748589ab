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

// What a run prepares before its main procedure, in WINGBOOK's order. The frame alone (a screen
// procedure run without data files, as tests do) leaves out the stored colours, the graphic
// glyphs, the help file and the data files.
enum class StartUp { kProgram, kFrameOnly };
void startUp(StartUp what);

// Does nothing: restarting at it abandons every active procedure and ends the program.
void BAILOUT();
// Restarts the program at BAILOUT.
[[noreturn]] void bailOut();

// Runs WINGBOOK on the machine with the slots as they are; the status for the process.
int runWingbook(pc::Runtime& runtime);

}  // namespace wb::frame
