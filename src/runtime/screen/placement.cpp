/*
 * Computes a window's 1-based top-left corner from its size, an optional fixed position and the
 * last text written, settling each axis separately with placeRow and placeCol.
 */
#include "runtime/screen/placement.h"

#include <algorithm>

namespace wb::screen {
namespace {

int placeRow(int rows, int r, int screenRows) {
  if (screenRows - r >= rows) return r + 1;
  if (r - rows >= 1) return r - rows;
  return std::max((screenRows - rows) / 2 + 1, 1);
}

int placeCol(int cols, int c, int w, int screenCols) {
  // For a window 20 wide after text at column 70 of width 5, 75 + 19 overruns 80 columns, so the
  // window ends at column 70 and starts at 51.
  if (c + w >= 1 && c + w + cols - 1 <= screenCols) return c + w;
  if (c >= cols && c <= screenCols) return c - cols + 1;
  return std::max((screenCols - cols) / 2 + 1, 1);
}

}  // namespace

Position placeWindow(int rows, int cols, std::optional<Position> fixed, Anchor last, int screenRows,
                     int screenCols) {
  if (!fixed) {
    return {placeRow(rows, last.row, screenRows), placeCol(cols, last.col, last.width, screenCols)};
  }
  Position p = *fixed;
  p.row = std::max(p.row, 1);
  p.col = std::max(p.col, 1);
  if (p.row + rows - 1 > screenRows) p.row = placeRow(rows, p.row, screenRows);
  if (p.col + cols - 1 > screenCols) p.col = placeCol(cols, p.col, 0, screenCols);
  return p;
}

}  // namespace wb::screen
