#include "runtime/pc/display.h"

#include <algorithm>

namespace wb::pc {

void ColorMap::setIdentity() {
  for (int k = 0; k < kSize; ++k) map_[k] = static_cast<uint8_t>(k);
}

void ColorMap::set(std::span<const uint8_t, kSize> entries) {
  std::copy(entries.begin(), entries.end(), map_.begin());
}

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
  return cells_[(row - 1) * kCols + (col - 1)];
}

void Display::put(int row, int col, Cell c) {
  if (!inside(row, col)) return;
  Cell& slot = cells_[(row - 1) * kCols + (col - 1)];
  if (slot != c) {
    slot = c;
    ++version_;
  }
}

void Display::putText(int row, int col, std::string_view text, uint8_t attr) {
  for (size_t i = 0; i < text.size(); ++i) {
    put(row, col + static_cast<int>(i), Cell{static_cast<uint8_t>(text[i]), attr});
  }
}

void Display::write(int row, int col, std::string_view text, uint8_t attr) {
  putText(row, col, text, colorMap_.translate(attr));
  lastRow_ = row;
  lastCol_ = col;
  lastWidth_ = static_cast<int>(text.size());
}

void Display::fill(int row, int col, int rows, int cols, uint8_t ch, uint8_t attr) {
  const Cell c{ch, colorMap_.translate(attr)};
  for (int r = row; r < row + rows; ++r) {
    for (int k = col; k < col + cols; ++k) put(r, k, c);
  }
}

void Display::clear(Cell blank) {
  std::fill(cells_.begin(), cells_.end(), blank);
  ++version_;
}

void Display::setCursor(int row, int col) {
  cursorRow_ = std::clamp(row, 1, kRows);
  cursorCol_ = std::clamp(col, 1, kCols);
  ++version_;
}

Region Display::save(int row, int col, int rows, int cols) const {
  Region region{row, col, std::max(rows, 0), std::max(cols, 0), {}};
  region.cells.reserve(static_cast<size_t>(region.rows * region.cols));
  for (int r = 0; r < region.rows; ++r) {
    for (int k = 0; k < region.cols; ++k) region.cells.push_back(cell(row + r, col + k));
  }
  return region;
}

void Display::restore(const Region& region) {
  size_t i = 0;
  for (int r = 0; r < region.rows; ++r) {
    for (int k = 0; k < region.cols; ++k) put(region.row + r, region.col + k, region.cells[i++]);
  }
}

}  // namespace wb::pc
