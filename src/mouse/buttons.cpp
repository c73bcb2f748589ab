/*
 * Works out where a click record's button lies on the screen and paints buttons cell by cell:
 * colours and hot letter, 3-D shadow, ghosting and the pressed look. It also reads a button's
 * label back from the screen. Everything operates on live display cells. The hot letter and label
 * come from characters already shown, so label text must be on screen before drawButtons runs, and
 * pressedRegion must save the cells before drawPressed changes them. buttonCells supplies the
 * geometry for every other function here.
 */
#include "mouse/buttons.h"

#include <algorithm>

#include "mouse/block_glyphs.h"
#include "mouse/fixed_text.h"

namespace wb::mouse {
namespace {

uint8_t blackOnOwnBackground(uint8_t attr) {
  // Keeps only bits 4–6, the background: a black foreground on the cell's own background, without
  // blink.
  return attr & 0x70;
}
uint8_t withBlackBackground(uint8_t attr) {
  // Keeps blink and foreground and clears the background bits, giving a black background.
  return attr & 0x8F;
}
bool isDigit(uint8_t c) {
  return c >= '0' && c <= '9';
}

}  // namespace

ButtonCells buttonCells(const ClickRecord& rec, int originRow, int originCol) {
  // Record coordinates are 1-based within the window: with origin (5, 10), a record at row 2,
  // column 3 lands on screen row 6, column 12.
  ButtonCells c{originRow + rec.row - 1, originCol + rec.col - 1, rec.width};
  if (rec.kind == kind::kFramedButton) {
    ++c.row;
    ++c.col;
    c.width -= 2;
  }
  // Height 0 disables the button. A framed width below 2 would go negative and is clamped to 0, so
  // every loop over the width does nothing.
  if (rec.height == 0) c.width = 0;
  c.width = std::max(c.width, 0);
  return c;
}

int hotLetterIndex(const pc::Display& display, const ButtonCells& cells) {
  for (int k = 0; k < cells.width; ++k) {
    const uint8_t ch = display.cell(cells.row, cells.col + k).ch;
    // The range covers punctuation, digits and capitals but not lower case, so "eXit" has its hot
    // letter at index 1.
    if (ch >= '!' && ch <= 'Z') return k;
  }
  return -1;
}

uint8_t hotLetter(const pc::Display& display, const ButtonCells& cells) {
  const int k = hotLetterIndex(display, cells);
  return k < 0 ? 0 : display.cell(cells.row, cells.col + k).ch;
}

void drawButtons(pc::Display& display, ClickGroup group, int originRow, int originCol,
                 const DisplaySet& set) {
  // Going from last to first means that where records overlap, the earlier record's drawing ends
  // on top.
  for (size_t i = group.size(); i-- > 0;) {
    const ClickRecord& rec = group[i];
    if (!isButton(rec)) continue;
    const ButtonCells cells = buttonCells(rec, originRow, originCol);
    if (cells.width == 0) continue;
    const bool framed = rec.kind == kind::kFramedButton;
    const uint8_t attr = framed ? set.framedAttr : set.buttonAttr;
    const uint8_t hotAttr = framed ? set.framedHotAttr : set.buttonHotAttr;
    for (int k = 0; k < cells.width; ++k) {
      pc::Cell c = display.cell(cells.row, cells.col + k);
      display.put(cells.row, cells.col + k, {c.ch, attr});
    }
    // The hot letter is looked up after recolouring; only attributes changed, so the characters
    // are the same.
    const int hot = hotLetterIndex(display, cells);
    if (hot >= 0) {
      int last = hot;
      // A hot 'F' takes up to two following digits with it, so "F10" is hot across three cells and
      // "F1x" across two.
      if (display.cell(cells.row, cells.col + hot).ch == 'F') {
        while (last - hot < 2 && last + 1 < cells.width &&
               isDigit(display.cell(cells.row, cells.col + last + 1).ch)) {
          ++last;
        }
      }
      for (int k = hot; k <= last; ++k) {
        display.put(cells.row, cells.col + k, {display.cell(cells.row, cells.col + k).ch, hotAttr});
      }
    }
    // A blank buttonShadowOn turns shadows off.
    if (rec.kind == kind::kShadowButton && set.buttonShadowOn != ' ') {
      for (int k = 0; k < cells.width; ++k) {
        const pc::Cell under = display.cell(cells.row + 1, cells.col + k);
        // A lower-half block under the button keeps its character and only loses its background.
        // Any other cell becomes underButtonChar in black on that cell's background.
        if (under.ch == kLowerHalf) {
          display.put(cells.row + 1, cells.col + k, {under.ch, withBlackBackground(under.attr)});
        } else {
          display.put(cells.row + 1, cells.col + k,
                      {set.underButtonChar, blackOnOwnBackground(under.attr)});
        }
      }
      // The right shadow cell is one past the highlight, on the button's own row only.
      const pc::Cell right = display.cell(cells.row, cells.col + cells.width);
      display.put(cells.row, cells.col + cells.width,
                  {set.rightOfButtonChar, blackOnOwnBackground(right.attr)});
    }
  }
}

void ghostButtons(pc::Display& display, ClickGroup group, int originRow, int originCol,
                  const DisplaySet& set) {
  const std::array<uint8_t, 4> buttonAttrs = {set.framedAttr, set.framedHotAttr, set.buttonAttr,
                                              set.buttonHotAttr};
  for (const ClickRecord& rec : group) {
    if (!isButton(rec)) continue;
    const ButtonCells cells = buttonCells(rec, originRow, originCol);
    for (int k = 0; k < cells.width; ++k) {
      const pc::Cell c = display.cell(cells.row, cells.col + k);
      // Only cells still in one of the four button attributes change, so cells coloured otherwise,
      // including ones already ghosted, keep their look.
      if (std::find(buttonAttrs.begin(), buttonAttrs.end(), c.attr) == buttonAttrs.end()) continue;
      uint8_t ghost = set.ghostAttr;
      // With no ghost attribute set, the foreground becomes the background's colour and the text
      // vanishes: 0x1F gives 0x11.
      if (ghost == 0) ghost = static_cast<uint8_t>((c.attr & 0xF0) | ((c.attr >> 4) & 0x07));
      display.put(cells.row, cells.col + k, {c.ch, ghost});
    }
  }
}

pc::Region pressedRegion(const pc::Display& display, const ButtonCells& cells) {
  // Two rows by width + 1 columns: the highlight with the shadow row below it and the shadow
  // column to its right.
  return display.save(cells.row, cells.col, 2, cells.width + 1);
}

void drawPressed(pc::Display& display, const ButtonCells& cells) {
  for (int k = 0; k < cells.width; ++k) {
    const pc::Cell c = display.cell(cells.row, cells.col + k);
    // Swaps the 3-bit foreground and background and drops blink and intensity: 0x2F gives 0x72.
    const uint8_t reversed = static_cast<uint8_t>(((c.attr & 0x07) << 4) | ((c.attr >> 4) & 0x07));
    display.put(cells.row, cells.col + k, {c.ch, reversed});
  }
}

std::array<char, 20> readLabel(const pc::Display& display, const ClickRecord& rec, int originRow,
                               int originCol, const DisplaySet& set, int glyphCells) {
  const ButtonCells cells = buttonCells(rec, originRow, originCol);
  constexpr int kMostCells = 20;
  int col = cells.col;
  int count = std::min(cells.width, kMostCells);
  std::string label;
  if (count > 0) {
    const uint8_t first = display.cell(cells.row, col).ch;
    const uint8_t second = display.cell(cells.row, col + 1).ch;
    // A leading '(' or a second cell in 0xB4–0xD2 marks an option glyph. glyphCells cells are
    // skipped, clamped to the cells available, and they count against the 20-cell limit.
    if (first == '(' || (second >= 0xB4 && second <= 0xD2)) {
      const int skip = std::clamp(glyphCells, 0, count);
      col += skip;
      count -= skip;
    }
    // Border cells are left out without counting against the label's cells: the reading goes on
    // past them, within the record's width.
    const int last = cells.col + cells.width - 1;
    // Border characters are skipped only when the set defines them, that is, when the first one is
    // not blank.
    const bool borders = set.borderChars[0] != ' ';
    for (int taken = 0; taken < count && col <= last; ++col) {
      const uint8_t ch = display.cell(cells.row, col).ch;
      if (borders && (ch == set.borderChars[0] || ch == set.borderChars[1])) continue;
      if (ch == '=' || ch == '-') break;
      label += static_cast<char>(ch);
      ++taken;
    }
  }
  return fixedText<20>(label);
}

}  // namespace wb::mouse
