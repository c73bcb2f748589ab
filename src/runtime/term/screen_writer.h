// Brings a terminal's screen up to date with display memory: only the cells that changed since
// the last flush are written, the rendition only when it changes, code page 437 as UTF-8.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "runtime/pc/display.h"
#include "runtime/term/cursor_shape.h"
#include "runtime/term/sgr.h"

namespace wb::term {

class ScreenWriter {
 public:
  explicit ScreenWriter(ColorMode mode, CursorStyle cursorStyle = CursorStyle::kNone)
      : mode_(mode), cursorStyle_(cursorStyle) {}

  // Appends to `out` what turns the last flushed screen into `display` (cells, then the cursor
  // with its shape).
  void render(const pc::Display& display, std::string& out);
  // The terminal's screen is no longer what was flushed (start, a child program, a resize): the
  // next render clears it and writes every cell.
  void invalidate();
  ColorMode colorMode() const { return mode_; }
  // Glyphs shown in place of the code page's for some codes (a 0 entry keeps the code page's);
  // the table is read at every render, and a change to it repaints the whole screen.
  using GlyphOverride = std::array<char32_t, 256>;
  void setGlyphOverride(const GlyphOverride* table) { override_ = table; }

 private:
  static constexpr int kRows = pc::Display::kRows, kCols = pc::Display::kCols;
  void moveTo(int row, int col, std::string& out);
  void writeCell(const pc::Cell& cell, std::string& out);

  ColorMode mode_;
  CursorStyle cursorStyle_;
  const GlyphOverride* override_ = nullptr;
  GlyphOverride overrideShown_{};
  std::array<pc::Cell, kRows * kCols> shown_{};
  bool valid_ = false;
  int row_ = -1, col_ = -1;  // where the terminal's cursor is (0-based), -1 when unknown
  int attr_ = -1;            // the terminal's rendition, -1 when unknown
  int cursorShown_ = -1;     // 1 shown, 0 hidden, -1 unknown
  int shapeShown_ = -1;      // the pc::CursorShape the terminal shows, -1 unknown
};

}  // namespace wb::term
