// The runtime's screen services that belong to no one screen: the colour override, the current
// screen, the cursor, BEEP, CENTER and the stop box.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/pc/display.h"

namespace wb::screen {

class Screen;

// SETCOLOR(attr): SHOW, CENTER'd text and blanking use this colour until SETCOLOR() without
// arguments brings back the screens' own colours. Fields keep their own colours.
void setColor(uint8_t attr);
void setColor();
std::optional<uint8_t> colorOverride();

// The screen opened last and not yet closed; nullptr when none is open.
Screen* currentScreen();

// The cursor, in display coordinates; the block shape shows that typing overwrites.
void cursorAt(int row, int col, pc::CursorShape shape = pc::CursorShape::kLine);
void cursorOff();

// BEEP.
void beep();

// CENTER: the text without surrounding blanks, centred in width columns (an odd remainder puts
// the extra blank on the left), cut to width.
std::string center(std::string_view text, int width);

// Typing in an entry field overwrites until Ins switches to inserting; each field's editing
// starts overwriting again.
bool insertMode();
void setInsertMode(bool on);

// STOP: shows the message in single quotes and "Press Esc to quit program, Enter to continue".
// Esc, Ctrl-Esc and Ctrl-Q answer kQuit; Enter and Ctrl-Enter kGoOn; other keys beep.
enum class StopAnswer : uint8_t { kQuit, kGoOn };
StopAnswer stopBox(std::string_view message);
// The same, and on kQuit the program ends through the quit procedure (which must not return),
// with pc::kFailureStatus.
void stop(std::string_view message);
// STOP for a condition the program cannot go on from: whatever the answer, it ends so.
[[noreturn]] void stopFatal(std::string_view message);
// The way STOP ends the program. By default a restart at an empty base procedure: every active
// procedure is abandoned (their windows close), the exit procedure runs and the program ends.
// The application installs its own way out here (a restart at a base procedure of its own).
void setStopQuit(std::function<void()> quit);

// How the program tells why an entry field refuses the text typed into it (the field beeps in
// any case): the screen, and the reason in words. Nothing more by default.
void setRefusalNotice(std::function<void(Screen&, std::string_view why)> notice);
void noticeRefusal(Screen& screen, std::string_view why);

// Writes text at a display position through the colour map, without moving the place of the
// last text written (for the runtime's own boxes: help, stop).
void putMapped(int row, int col, std::string_view text, uint8_t attr);

namespace detail {
void pushScreen(Screen* screen);
void popScreen(Screen* screen);
}  // namespace detail

}  // namespace wb::screen
