// Display memory of the PC's 80 x 25 text screen, with the colour map that the runtime's own
// output passes through.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace wb::pc {

// One character cell: a code page 437 byte and a PC attribute (bits 0-3 foreground, 4-6
// background, 7 blink).
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The 32-entry colour map: every attribute that the runtime writes is translated through it.
class ColorMap {
 public:
  static constexpr int kSize = 32;
  ColorMap() { setIdentity(); }
  void setIdentity();
  void set(std::span<const uint8_t, kSize> entries);
  const std::array<uint8_t, kSize>& entries() const { return map_; }
  uint8_t translate(uint8_t attr) const;

 private:
  std::array<uint8_t, kSize> map_{};
};

// The text cursor's two shapes on the PC: the usual line under the character, and the block that
// covers it (editors show it while typing overwrites).
enum class CursorShape : uint8_t { kLine, kBlock };

// The attribute the runtime's own output asked for in a cell, before the colour map; mapped is
// false where the cell was written straight (no map applies to it).
struct Asked {
  uint8_t attr = 0;
  bool mapped = false;
};

// A saved rectangle of the display, for windows that restore what lay beneath them.
struct Region {
  int row = 1, col = 1, rows = 0, cols = 0;
  std::vector<Cell> cells;
  std::vector<Asked> asked;
};

// Rows and columns are 1-based, as the runtime counts them. Writes outside the screen are cut off.
class Display {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  Cell cell(int row, int col) const;
  // Straight into display memory: the colour map is not applied (the mouse kit writes this way).
  void put(int row, int col, Cell c);
  void putText(int row, int col, std::string_view text, uint8_t attr);
  // The runtime's own output: every attribute passes through the colour map. Remembers the
  // place of the text for the placement of windows without a fixed position.
  void write(int row, int col, std::string_view text, uint8_t attr);
  // Mapped as write() is, without moving the place of the last text.
  void paint(int row, int col, std::string_view text, uint8_t attr);
  // Gives `cols` cells from (row, col) the mapped attribute; their characters stay.
  void recolor(int row, int col, int cols, uint8_t attr);
  void fill(int row, int col, int rows, int cols, uint8_t ch, uint8_t attr);  // mapped
  void clear(Cell blank);                                                     // direct

  ColorMap& colorMap() { return colorMap_; }
  const ColorMap& colorMap() const { return colorMap_; }
  // Shows every cell of the runtime's own output again through the map now in force, as if it
  // had all been drawn anew (after the map changed under windows that are still open).
  void remapAll();

  void setCursor(int row, int col);
  int cursorRow() const { return cursorRow_; }
  int cursorCol() const { return cursorCol_; }
  void showCursor(bool on) {
    if (cursorOn_ != on) ++version_;
    cursorOn_ = on;
  }
  bool cursorVisible() const { return cursorOn_; }
  void setCursorShape(CursorShape shape) {
    if (cursorShape_ != shape) ++version_;
    cursorShape_ = shape;
  }
  CursorShape cursorShape() const { return cursorShape_; }

  Region save(int row, int col, int rows, int cols) const;
  void restore(const Region& region);

  // Where the runtime last wrote text (row, column, width); at start row 1, column 1, width 0.
  int lastRow() const { return lastRow_; }
  int lastCol() const { return lastCol_; }
  int lastWidth() const { return lastWidth_; }

  const std::array<Cell, kRows * kCols>& cells() const { return cells_; }
  // Counts every change, so that a terminal can skip work when nothing changed.
  uint64_t version() const { return version_; }

 private:
  static bool inside(int row, int col) {
    return row >= 1 && row <= kRows && col >= 1 && col <= kCols;
  }
  static size_t indexOf(int row, int col) {
    return static_cast<size_t>((row - 1) * kCols + col - 1);
  }
  void set(int row, int col, Cell c, Asked asked);
  std::array<Cell, kRows * kCols> cells_{};
  std::array<Asked, kRows * kCols> asked_{};
  ColorMap colorMap_;
  int cursorRow_ = 1, cursorCol_ = 1;
  bool cursorOn_ = true;
  CursorShape cursorShape_ = CursorShape::kLine;
  int lastRow_ = 1, lastCol_ = 1, lastWidth_ = 0;
  uint64_t version_ = 0;
};

}  // namespace wb::pc
