// ACCEPT_TEST: one accept of the current screen, and what the frame makes of it.
//
// After it, LASTKEY holds the key that ended the accept (0 when it ended without one: an
// immediate completion), COMMANDWORD the waiting word (LASTKEY 12), and the screen's next field
// reflects clicks on field areas: a click on the current field or one above selects it; a click
// on a field further down, the next one included, walks there, completing the field being left
// and each field between in turn (the screen loop's checks run for each) until the clicked one
// is reached or a key is pressed. Ctrl-Enter completes the form's last field at once; the quit
// code ends the program through BAILOUT. Neither Ctrl-Enter nor a click leaves a field whose text
// its picture refuses: the accept starts again there, the reason on the form's message line.
#pragma once

#include <cstdint>

#include "mouse/mouse_state.h"

namespace wb::screen {
class Screen;
}

namespace wb::frame {

// Key codes with a meaning in the frame.
namespace code {
inline constexpr int kFieldClick = mouse::kFieldClickWord;
inline constexpr int kCancel = 4;
inline constexpr int kLookup = 5;
inline constexpr int kQuit = 6;
inline constexpr int kAdd = 9, kChange = 10, kDelete = 11;
inline constexpr int kWord = mouse::kNamedCommandWord;
inline constexpr int kReserved = 14;  // alerted, with no meaning of its own in the frame
}  // namespace code

// A range of key codes to alert (both ends included).
struct KeyRange {
  int first, last;
};

// jump: the screen's jump target (0: no walk under way). Returns 1 when the screen must be left
// now (Ctrl-Esc; cancel or Esc on field 1 or 2 unless NOESCAPE), else 0. Works on the screen
// opened last.
int ACCEPT_TEST(int16_t& jump);
int ACCEPT_TEST(screen::Screen& screen, int16_t& jump);

// COMMANDWORD's form of a clicked word: leading blanks moved to the end, a to z upper-cased.
void setCommandWord();

}  // namespace wb::frame
