/*
 * Keeps the 80 x 25 screen's cells together with, for each cell, the attribute the runtime asked
 * for before colour mapping. The mapped writers write, paint, recolor and fill translate through
 * colorMap_ and record that attribute. put, putText and clear record none, so remapAll later
 * re-translates only mapped cells. Every cell write goes through set, which cuts off cells outside
 * the screen and bumps version_ only when a cell really changes.
 */
#include "runtime/pc/display.h"

#include <algorithm>

namespace wb::pc {

void ColorMap::setIdentity() {
  for (int k = 0; k < kSize; ++k) map_[k] = static_cast<uint8_t>(k);
}

void ColorMap::set(std::span<const uint8_t, kSize> entries) {
  std::copy(entries.begin(), entries.end(), map_.begin());
}

// Blink selects map entries 16-31 for the foreground, and the mapped entry's bit 0x10 becomes the
// blink bit again; the background uses entries 0-7. With the identity map, 0x9E gives f = 30 and b
// = 1 and comes back as 0x9E.
uint8_t ColorMap::translate(uint8_t attr) const {
  const int blink = attr & 0x80;
  const int f = (attr & 0x0F) + (blink ? 16 : 0);
  const int b = (attr >> 4) & 0x07;
  const int mappedF = map_[f] & 0x1F;
  const int mappedB = map_[b] & 0x07;
  return static_cast<uint8_t>(mappedB * 16 + (mappedF & 0x0F) + ((mappedF & 0x10) ? 0x80 : 0));
}

Cell Display::cell(int row, int col) const {
  if (!inside(row, col)) return Cell{};
  return cells_[indexOf(row, col)];
}

void Display::set(int row, int col, Cell c, Asked asked) {
  if (!inside(row, col)) return;
  const size_t i = indexOf(row, col);
  // Stored even when the cell is unchanged, so remapAll sees the latest request.
  asked_[i] = asked;
  if (cells_[i] != c) {
    cells_[i] = c;
    ++version_;
  }
}

void Display::put(int row, int col, Cell c) {
  set(row, col, c, Asked{});
}

void Display::putText(int row, int col, std::string_view text, uint8_t attr) {
  for (size_t i = 0; i < text.size(); ++i) {
    put(row, col + static_cast<int>(i), Cell{static_cast<uint8_t>(text[i]), attr});
  }
}

void Display::paint(int row, int col, std::string_view text, uint8_t attr) {
  const uint8_t mapped = colorMap_.translate(attr);
  for (size_t i = 0; i < text.size(); ++i) {
    set(row, col + static_cast<int>(i), Cell{static_cast<uint8_t>(text[i]), mapped},
        Asked{attr, true});
  }
}

void Display::recolor(int row, int col, int cols, uint8_t attr) {
  const uint8_t mapped = colorMap_.translate(attr);
  // A column off the screen reads as a blank here, but set then drops it.
  for (int k = col; k < col + cols; ++k) set(row, k, Cell{cell(row, k).ch, mapped}, {attr, true});
}

void Display::write(int row, int col, std::string_view text, uint8_t attr) {
  paint(row, col, text, attr);
  lastRow_ = row;
  lastCol_ = col;
  lastWidth_ = static_cast<int>(text.size());
}

void Display::fill(int row, int col, int rows, int cols, uint8_t ch, uint8_t attr) {
  const Cell c{ch, colorMap_.translate(attr)};
  for (int r = row; r < row + rows; ++r) {
    for (int k = col; k < col + cols; ++k) set(r, k, c, {attr, true});
  }
}

void Display::clear(Cell blank) {
  std::fill(cells_.begin(), cells_.end(), blank);
  asked_.fill(Asked{});
  ++version_;
}

void Display::remapAll() {
  for (size_t i = 0; i < cells_.size(); ++i) {
    if (!asked_[i].mapped) continue;
    const uint8_t mapped = colorMap_.translate(asked_[i].attr);
    if (cells_[i].attr == mapped) continue;
    cells_[i].attr = mapped;
    ++version_;
  }
}

void Display::setCursor(int row, int col) {
  cursorRow_ = std::clamp(row, 1, kRows);
  cursorCol_ = std::clamp(col, 1, kCols);
  ++version_;
}

Region Display::save(int row, int col, int rows, int cols) const {
  // Negative sizes give an empty region; cells off the screen are saved as blanks with no asked
  // attribute.
  Region region{row, col, std::max(rows, 0), std::max(cols, 0), {}, {}};
  region.cells.reserve(static_cast<size_t>(region.rows * region.cols));
  region.asked.reserve(region.cells.capacity());
  for (int r = 0; r < region.rows; ++r) {
    for (int k = 0; k < region.cols; ++k) {
      region.cells.push_back(cell(row + r, col + k));
      region.asked.push_back(inside(row + r, col + k) ? asked_[indexOf(row + r, col + k)]
                                                      : Asked{});
    }
  }
  return region;
}

void Display::restore(const Region& region) {
  for (size_t i = 0; i < region.cells.size(); ++i) {
    // cells holds rows * cols entries, so with cols = 0 it is empty and this division is never
    // reached.
    const int r = region.row + static_cast<int>(i) / region.cols;
    const int k = region.col + static_cast<int>(i) % region.cols;
    set(r, k, region.cells[i], i < region.asked.size() ? region.asked[i] : Asked{});
  }
}

}  // namespace wb::pc
