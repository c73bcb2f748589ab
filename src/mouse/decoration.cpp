/*
 * Draws window decorations onto the display cell by cell: the frame, the OK box, drop shadows,
 * option glyphs and the scroll bar. When a window has shadow style bits, framed() removes the
 * shadow column and row first, and the frame and OK box are placed inside what remains. Colours
 * come from cells already on screen. drawFrame draws only when the corner holds a '*' marker or,
 * with the right style bit, a blank, so the window's text must be painted before the decoration.
 * drawOptionGlyphs likewise compares option text with the head field's text as shown.
 */
#include "mouse/decoration.h"

#include <algorithm>

#include "mouse/block_glyphs.h"

namespace wb::mouse {
namespace {

// The window without its shadow column and row.
Window framed(const Window& w, int styleBits) {
  Window f = w;
  // The shadow column is the window's last column and the shadow row its last row.
  if (styleBits & style::kShadowColumn) --f.cols;
  if (styleBits & style::kShadowRow) --f.rows;
  return f;
}

void putChar(pc::Display& display, int row, int col, uint8_t ch, uint8_t attr) {
  display.put(row, col, {ch, attr});
}

// A shadow cell: the set's character with the set's attribute (or the cell's background with a
// black foreground); with no character, the cell keeps its own on a black background.
void shadowCell(pc::Display& display, int row, int col, uint8_t ch, const DisplaySet& set) {
  const pc::Cell c = display.cell(row, col);
  if (ch == 0) {
    // With no shadow character, the cell keeps its character and foreground and gets a black
    // background.
    display.put(row, col, {c.ch, static_cast<uint8_t>(c.attr & 0x8F)});
    return;
  }
  // With no shadowAttr, the cell keeps only its background bits, giving a black foreground.
  const uint8_t attr = set.shadowAttr != 0 ? set.shadowAttr : static_cast<uint8_t>(c.attr & 0x70);
  display.put(row, col, {ch, attr});
}

}  // namespace

void drawFrame(pc::Display& display, const Window& w, int styleBits, const MouseState& state,
               const DisplaySet& set) {
  const Window f = framed(w, styleBits);
  // Nothing is drawn when the shadows leave no room for a frame.
  if (f.rows < 1 || f.cols < 1) return;
  const pc::Cell corner = display.cell(w.row, w.col);
  const pc::Cell below = display.cell(w.row + 1, w.col);
  uint8_t attr = 0;
  // The colour comes from a '*' in the top-left corner, or from one just below it when the frame
  // has more than one row. Failing both, a blank corner with the frame-on-blank style gives the
  // corner's background with frameFore: corner 0x17 and frameFore 0x0E give 0x1E. In every other
  // case no frame is drawn.
  if (corner.ch == '*') {
    attr = corner.attr;
  } else if (f.rows > 1 && below.ch == '*') {
    attr = below.attr;
  } else if ((styleBits & style::kFrameOnBlank) && corner.ch == ' ') {
    attr = static_cast<uint8_t>((corner.attr & 0xF0) | (set.frameFore & 0x0F));
  } else {
    return;
  }
  // frameChars run clockwise from the top-left corner: 0 top-left, 1 top, 2 top-right, 3 right, 4
  // bottom-right, 5 bottom, 6 bottom-left, 7 left. The edges are drawn first and the corners last,
  // so the top-left corner overwrites the '*' marker.
  const auto& fc = state.frameChars;
  const int top = f.row, bottom = f.row + f.rows - 1;
  const int left = f.col, right = f.col + f.cols - 1;
  for (int c = left + 1; c < right; ++c) {
    putChar(display, top, c, fc[1], attr);
    putChar(display, bottom, c, fc[5], attr);
  }
  for (int r = top + 1; r < bottom; ++r) {
    putChar(display, r, right, fc[3], attr);
    putChar(display, r, left, fc[7], attr);
  }
  putChar(display, bottom, right, fc[4], attr);
  putChar(display, bottom, left, fc[6], attr);
  putChar(display, top, right, fc[2], attr);
  putChar(display, top, left, fc[0], attr);
}

std::optional<CellPos> drawOkBox(pc::Display& display, const Window& w, int styleBits,
                                 const DisplaySet& set) {
  const Window f = framed(w, styleBits);
  // The box is three rows high and ends one row above the window's last row, or two rows above it
  // with a shadow row. For a window at row 5 with 10 rows it covers rows 11–13.
  const int top = w.row + w.rows - 4 - ((styleBits & style::kShadowRow) ? 1 : 0);
  // Ten columns wide, centred on the frame: column 1 with 40 framed columns gives columns 16–25.
  const int left = w.col + f.cols / 2 - 5;
  // A box that would leave the screen is not drawn at all.
  if (top < 1 || left < 1 || top + 2 > pc::Display::kRows || left + 9 > pc::Display::kCols) {
    return std::nullopt;
  }
  const pc::Cell corner = display.cell(top, left);
  // A non-blank corner cell means something is already there, and the box is skipped.
  if (corner.ch != ' ') return std::nullopt;
  // The corner cell's attribute is masked with framedAttr and then combined with okFrameAttr.
  const uint8_t attr = static_cast<uint8_t>((corner.attr & set.framedAttr) | set.okFrameAttr);
  putChar(display, top, left, 0xDA, attr);
  putChar(display, top, left + 9, 0xBF, attr);
  putChar(display, top + 1, left, 0xB3, attr);
  putChar(display, top + 1, left + 9, 0xBA, attr);
  putChar(display, top + 2, left, 0xC0, attr);
  putChar(display, top + 2, left + 9, 0xBC, attr);
  for (int k = 1; k <= 8; ++k) {
    putChar(display, top, left + k, 0xC4, attr);
    putChar(display, top + 1, left + k, ' ', 0x70);
    putChar(display, top + 2, left + k, 0xCD, attr);
  }
  // 'O' is drawn in the hot attribute, which makes it the box's hot letter.
  putChar(display, top + 1, left + 4, 'O', set.framedHotAttr);
  putChar(display, top + 1, left + 5, 'k', set.framedAttr);
  return CellPos{top, left};
}

void drawDropShadows(pc::Display& display, const Window& w, int styleBits, const DisplaySet& set) {
  if (w.rows < 1 || w.cols < 1) return;
  const int lastRow = w.row + w.rows - 1;
  const int lastCol = w.col + w.cols - 1;
  if (styleBits & style::kShadowColumn) {
    const pc::Cell top = display.cell(w.row, lastCol);
    // The first cell of the shadow column becomes a blank in its own attribute, so the shadow
    // starts one row down. The shadow row does the same at its first column.
    display.put(w.row, lastCol, {' ', top.attr});
    for (int r = w.row + 1; r <= lastRow; ++r)
      shadowCell(display, r, lastCol, set.shadowColChar, set);
  }
  if (styleBits & style::kShadowRow) {
    const pc::Cell first = display.cell(lastRow, w.col);
    display.put(lastRow, w.col, {' ', first.attr});
    for (int c = w.col + 1; c <= lastCol; ++c) {
      const pc::Cell cell = display.cell(lastRow, c);
      // With an upper-half shadow character, a full or lower-half block beneath becomes a
      // lower-half block with a black background, keeping its foreground.
      if (set.shadowRowChar == kUpperHalf && (cell.ch == kFullBlock || cell.ch == kLowerHalf)) {
        display.put(lastRow, c, {kLowerHalf, static_cast<uint8_t>(cell.attr & 0x8F)});
      } else {
        shadowCell(display, lastRow, c, set.shadowRowChar, set);
      }
    }
  }
}

void drawOptionGlyphs(pc::Display& display, ClickGroup group, int originRow, int originCol,
                      const MouseState& state) {
  // bulletsOn 0 turns all option glyphs off.
  if (state.bulletsOn == 0) return;
  const int middle = state.glyphMiddleCell;
  const int glyphCells = std::max<int>(state.glyphCells, 0);
  for (size_t h = 0; h < group.size(); ++h) {
    const ClickRecord& head = group[h];
    // A head is a field record with code '`'. Its options are the records after it for the same
    // field, up to the next head of that field. Buttons, double-click areas and codes outside 1–50
    // are skipped.
    if (isButton(head) || head.code != code::kGroupHead) continue;
    const int headRow = originRow + head.row - 1, headCol = originCol + head.col - 1;
    for (size_t i = h + 1; i < group.size(); ++i) {
      const ClickRecord& opt = group[i];
      if (opt.kind > kind::kShadowButton || opt.code == code::kDoubleClick) continue;
      if (opt.kind == head.kind && opt.code == code::kGroupHead) break;
      if (opt.kind != head.kind || opt.code < 1 || opt.code > code::kLastOption) continue;
      const int row = originRow + opt.row - 1, col = originCol + opt.col - 1;
      std::array<char, 3> glyph;
      // A toggle field shows the box glyph chosen by its toggle mark. Otherwise the radio glyph is
      // on when the option's text after the glyph cells matches the head's shown text over the
      // head's width; an empty comparison counts as off.
      if (state.toggleOn(opt.kind) != 0) {
        glyph = state.toggleMark(opt.kind) != ' ' ? state.boxOn : state.boxOff;
      } else {
        const int n = std::min<int>(head.width, opt.width - glyphCells);
        bool same = n > 0;
        for (int k = 0; k < n && same; ++k) {
          same =
              display.cell(row, col + glyphCells + k).ch == display.cell(headRow, headCol + k).ch;
        }
        glyph = same ? state.radioOn : state.radioOff;
      }
      for (int k = 0; k < 3; ++k) {
        // The three glyph cells are centred on glyphMiddleCell within the option. Cells outside
        // the option's width are skipped, and each cell keeps its attribute.
        const int at = middle - 1 + k;
        if (at < 0 || at >= opt.width) continue;
        const pc::Cell c = display.cell(row, col + at);
        display.put(row, col + at, {static_cast<uint8_t>(glyph[k]), c.attr});
      }
    }
  }
}

void drawScrollBar(pc::Display& display, const ScrollBarDef& bar, const MouseState& state) {
  // Column 0 or a bottom above the top means no bar.
  if (bar.col == 0 || bar.bottom < bar.top) return;
  const int col = bar.col + 1;
  for (int r = bar.top; r <= bar.bottom; ++r) {
    uint8_t ch = state.trackChar;
    // The end cells are checked before the thumb, so a thumb on the top or bottom row is hidden by
    // 0x18 or 0x19.
    if (r == bar.top) {
      ch = 0x18;
    } else if (r == bar.bottom) {
      ch = 0x19;
    } else if (r == bar.thumb) {
      ch = state.thumbChar;
    }
    // Every cell is drawn one row lower and one column right of the bar's stored coordinates.
    display.put(r + 1, col, {ch, bar.attr});
  }
}

}  // namespace wb::mouse
