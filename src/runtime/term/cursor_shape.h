// The text cursor's shape on a terminal: DECSCUSR where the terminal has it, the Linux console's
// own sequence there, nothing where neither is known.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/pc/display.h"

namespace wb::term {

enum class CursorStyle : uint8_t {
  kNone,          // the shape is left as the terminal has it
  kDecscusr,      // CSI n SP q (xterm and most terminals since)
  kLinuxConsole,  // CSI ? n c
};

// From TERM: the Linux console has its own sequence; a dumb or unnamed terminal none.
CursorStyle cursorStyleFor(const char* term);

// The bytes that give the cursor the PC shape, and those that put back the terminal's own.
std::string_view cursorShapeSequence(CursorStyle style, pc::CursorShape shape);
std::string_view cursorResetSequence(CursorStyle style);

}  // namespace wb::term
