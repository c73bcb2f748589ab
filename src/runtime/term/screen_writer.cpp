#include "runtime/term/screen_writer.h"

#include <algorithm>
#include <cstring>

#include "runtime/pc/cp437.h"

namespace wb::term {
namespace {

// Unchanged cells between two changes are written again when there are this few of them and
// they share the rendition: cheaper than a cursor movement (at least 3 bytes).
constexpr int kMaxRewrittenGap = 3;

struct Glyph {
  char bytes[4];
  uint8_t length;
};

struct GlyphTable {
  std::array<Glyph, 256> glyphs{};
  GlyphTable() {
    for (int b = 0; b < 256; ++b) {
      std::string s;
      pc::appendUtf8(s, pc::cp437ToUnicode(static_cast<uint8_t>(b)));
      Glyph& g = glyphs[b];
      g.length = static_cast<uint8_t>(std::min<size_t>(s.size(), 4));
      std::memcpy(g.bytes, s.data(), g.length);
    }
  }
};

const GlyphTable& glyphTable() {
  static const GlyphTable table;
  return table;
}

}  // namespace

void ScreenWriter::invalidate() {
  valid_ = false;
  row_ = col_ = -1;
  attr_ = -1;
  cursorShown_ = -1;
  shapeShown_ = -1;
}

void ScreenWriter::moveTo(int row, int col, std::string& out) {
  if (row == row_ && col == col_) return;
  auto number = [](std::string& s, int n) { s += std::to_string(n); };
  // Absolute position: always right.
  std::string best = "\x1b[";
  if (row != 0 || col != 0) number(best, row + 1);
  if (col != 0) {
    best += ';';
    number(best, col + 1);
  }
  best += 'H';
  // Relative moves are shorter for the next change on the same or a nearby row: line feeds go
  // down in the same column (no output processing in raw mode), CR to the first column.
  const int down = row - row_;
  if (row_ >= 0 && down >= 0 && down <= 3) {
    auto right = [&](std::string& s, int n) {
      if (n <= 0) return;
      s += "\x1b[";
      if (n > 1) number(s, n);
      s += 'C';
    };
    std::string fromStart(1, '\r');
    fromStart.append(static_cast<size_t>(down), '\n');
    right(fromStart, col);
    if (fromStart.size() < best.size()) best = fromStart;
    if (col_ >= 0) {
      std::string relative(static_cast<size_t>(down), '\n');
      if (col > col_) {
        right(relative, col - col_);
      } else if (col < col_) {
        relative += "\x1b[";
        if (col_ - col > 1) number(relative, col_ - col);
        relative += 'D';
      }
      if (relative.size() < best.size()) best = relative;
    }
  }
  out += best;
  row_ = row;
  col_ = col;
}

void ScreenWriter::writeCell(const pc::Cell& cell, std::string& out) {
  appendSgr(out, attr_, cell.attr, mode_);
  attr_ = cell.attr;
  if (const char32_t c = overrideShown_[cell.ch]) {
    pc::appendUtf8(out, c);
  } else {
    const Glyph& g = glyphTable().glyphs[cell.ch];
    out.append(g.bytes, g.length);
  }
  // Auto-wrap is off, but terminals disagree on where the cursor stands after the last column.
  col_ = col_ + 1 < kCols ? col_ + 1 : -1;
}

void ScreenWriter::render(const pc::Display& display, std::string& out) {
  const auto& cells = display.cells();
  if (override_ && *override_ != overrideShown_) {
    overrideShown_ = *override_;
    valid_ = false;
  }
  const bool full = !valid_;
  if (full) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    row_ = col_ = 0;
    attr_ = -1;
  }
  for (int r = 0; r < kRows; ++r) {
    const pc::Cell* now = &cells[r * kCols];
    pc::Cell* was = &shown_[r * kCols];
    if (!full && std::memcmp(now, was, kCols * sizeof(pc::Cell)) == 0) continue;
    auto changed = [&](int c) { return full || !(now[c] == was[c]); };
    int c = 0;
    while (c < kCols) {
      if (!changed(c)) {
        ++c;
        continue;
      }
      // One run: from this change to the last change reachable over short gaps of cells that
      // share the rendition of the change before them.
      int end = c;
      for (int j = c + 1; j < kCols; ++j) {
        if (changed(j)) {
          end = j;
          continue;
        }
        int next = j;
        while (next < kCols && !changed(next) && now[next].attr == now[end].attr) ++next;
        if (next < kCols && changed(next) && next - j <= kMaxRewrittenGap) {
          end = next;
          j = next;
          continue;
        }
        break;
      }
      moveTo(r, c, out);
      for (int k = c; k <= end; ++k) writeCell(now[k], out);
      c = end + 1;
    }
    std::memcpy(was, now, kCols * sizeof(pc::Cell));
  }
  valid_ = true;

  if (display.cursorVisible()) {
    moveTo(std::clamp(display.cursorRow(), 1, kRows) - 1,
           std::clamp(display.cursorCol(), 1, kCols) - 1, out);
    const auto shape = display.cursorShape();
    if (shapeShown_ != static_cast<int>(shape)) {
      out += cursorShapeSequence(cursorStyle_, shape);
      shapeShown_ = static_cast<int>(shape);
    }
    if (cursorShown_ != 1) out += "\x1b[?25h";
    cursorShown_ = 1;
  } else if (cursorShown_ != 0) {
    out += "\x1b[?25l";
    cursorShown_ = 0;
  }
}

}  // namespace wb::term
