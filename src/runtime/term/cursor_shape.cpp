/*
 * Picks a cursor-control style from the TERM value and maps each style to fixed escape sequences,
 * one for the PC's block or other cursor shape and one to restore the terminal's default. A null,
 * empty or dumb TERM gives kNone, whose sequences are empty, and any unrecognised name is assumed
 * to support DECSCUSR.
 */
#include "runtime/term/cursor_shape.h"

#include <cstring>

namespace wb::term {

CursorStyle cursorStyleFor(const char* term) {
  if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) return CursorStyle::kNone;
  if (std::strcmp(term, "linux") == 0) return CursorStyle::kLinuxConsole;
  return CursorStyle::kDecscusr;
}

std::string_view cursorShapeSequence(CursorStyle style, pc::CursorShape shape) {
  // Any shape other than kBlock gets the second sequence of each pair.
  const bool block = shape == pc::CursorShape::kBlock;
  switch (style) {
    case CursorStyle::kNone:
      return {};
    case CursorStyle::kDecscusr:
      return block ? "\x1b[1 q" : "\x1b[3 q";  // blinking, as the PC's cursor blinks
    case CursorStyle::kLinuxConsole:
      return block ? "\x1b[?6c" : "\x1b[?2c";
  }
  // Reached only for a value outside the enumerators, which gets no bytes.
  return {};
}

std::string_view cursorResetSequence(CursorStyle style) {
  switch (style) {
    case CursorStyle::kNone:
      return {};
    case CursorStyle::kDecscusr:
      return "\x1b[0 q";
    case CursorStyle::kLinuxConsole:
      return "\x1b[?0c";
  }
  return {};
}

}  // namespace wb::term
