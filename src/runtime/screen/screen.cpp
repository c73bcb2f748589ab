/*
 * Runs one window described by a ScreenDef. open places it with placeWindow, checks every field
 * and show picture, saves the cells beneath and the cursor, registers the screen with pushScreen
 * and paints it; close, also called by the destructor, undoes this once. Fields are numbered from
 * 1 and reached through def(n) and state(n). display copies the program's variables into a field's
 * shown text or menu choice and draws it, and update goes the other way, parsing shown text back
 * into the variable and beeping on refusal. Repeat fields show rows the program writes, and their
 * chosen row is marked only by recolouring cells.
 */
#include "runtime/screen/screen.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/pc/machine.h"
#include "runtime/screen/placement.h"
#include "runtime/screen/services.h"

namespace wb::screen {
namespace {

// Foreground and background swapped (without intensity or blink): the bar of a menu or table
// that has no colour of its own.
uint8_t inverse(uint8_t attr) {
  // Swaps the low three bits of each nibble and drops the high bits: 0x1E becomes 0x61.
  return static_cast<uint8_t>(((attr & 0x07) << 4) | ((attr >> 4) & 0x07));
}

// Whether two texts of a field say the same: trailing blanks never count, and leading ones
// only in text fields.
bool sameText(const Picture& p, std::string_view a, std::string_view b) {
  // In a number field " 12" and "12 " count as the same text; in a text field they don't.
  auto trim = [&](std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    if (p.kind != Picture::Kind::kText) {
      while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    }
    return s;
  };
  return trim(a) == trim(b);
}

}  // namespace

Screen::Screen(const ScreenDef& def) : def_(&def) {
  open(def.at);
}

Screen::Screen(const ScreenDef& def, Position at) : def_(&def) {
  open(at);
}

Screen::~Screen() {
  close();
}

// Every picture is parsed before any screen cell is saved, so a malformed one throws logic_error
// without touching the display. pictures_ stays parallel to def_->fields, and non-entry fields get
// the empty picture. open_ is set before paint and display because display returns early on a
// closed screen.
void Screen::open(std::optional<Position> at) {
  auto& d = pc::machine().display();
  at_ = placeWindow(def_->rows, def_->cols, at, {d.lastRow(), d.lastCol(), d.lastWidth()});
  pictures_.reserve(def_->fields.size());
  for (const Field& f : def_->fields) {
    auto p = Picture::parse(f.kind == FieldKind::kEntry ? f.picture : std::string_view{});
    if (!p) throw std::logic_error("malformed picture: " + std::string(f.picture));
    pictures_.push_back(*p);
  }
  for (const Show& s : def_->shows) {
    if (!Picture::parse(s.picture))
      throw std::logic_error("malformed picture: " + std::string(s.picture));
  }
  fields_.resize(def_->fields.size());
  beneath_ = d.save(at_.row, at_.col, def_->rows, def_->cols);
  savedCursorRow_ = d.cursorRow();
  savedCursorCol_ = d.cursorCol();
  savedCursorOn_ = d.cursorVisible();
  open_ = true;
  detail::pushScreen(this);
  paint();
  display();
}

// open_ is cleared first, so a second close, or the destructor after close, does nothing. Without
// a machine, the screen is only taken off the stack and the display is left alone.
void Screen::close() {
  if (!open_) return;
  open_ = false;
  detail::popScreen(this);
  if (!pc::hasMachine()) return;
  auto& d = pc::machine().display();
  d.restore(beneath_);
  d.setCursor(savedCursorRow_, savedCursorCol_);
  d.showCursor(savedCursorOn_);
}

// The background fill goes first, then each box's fill and frame, then the texts, so later items
// overwrite earlier ones. Definition coordinates are 1-based from the window's corner.
void Screen::paint() {
  auto& d = pc::machine().display();
  if (def_->paint) d.fill(at_.row, at_.col, def_->rows, def_->cols, ' ', def_->attr);
  for (const Box& b : def_->boxes) {
    const int top = at_.row + b.row - 1, left = at_.col + b.col - 1;
    if (b.fill) d.fill(top, left, b.rows, b.cols, ' ', *b.fill);
    // A frame needs at least 2 by 2 cells for its corners; a smaller box only gets its fill.
    if (!b.frame || b.rows < 2 || b.cols < 2) continue;
    const FrameChars& f = *b.frame;
    const uint8_t attr = b.attr.value_or(def_->attr);
    const auto inner = static_cast<size_t>(b.cols - 2);
    putMapped(top, left,
              std::string(1, static_cast<char>(f.topLeft)) +
                  std::string(inner, static_cast<char>(f.top)) +
                  std::string(1, static_cast<char>(f.topRight)),
              attr);
    putMapped(top + b.rows - 1, left,
              std::string(1, static_cast<char>(f.bottomLeft)) +
                  std::string(inner, static_cast<char>(f.bottom)) +
                  std::string(1, static_cast<char>(f.bottomRight)),
              attr);
    for (int r = top + 1; r < top + b.rows - 1; ++r) {
      putMapped(r, left, std::string(1, static_cast<char>(f.left)), attr);
      putMapped(r, left + b.cols - 1, std::string(1, static_cast<char>(f.right)), attr);
    }
  }
  for (const Text& t : def_->texts) {
    std::string text;
    // The text is repeated t.times times, so a line of one character can be defined once; a count
    // of 0 or less writes an empty string.
    for (int k = 0; k < t.times; ++k) text += t.text;
    putMapped(at_.row + t.row - 1, at_.col + t.col - 1, text, t.attr.value_or(def_->attr));
  }
}

uint8_t Screen::barAttr(const Field& f) const {
  // A field's own bar colour wins; otherwise the bar uses the inverse of the field's colour.
  return f.barAttr.value_or(inverse(fieldAttr(f)));
}

uint8_t Screen::textAttr() const {
  // A colour override, when set, wins over the screen's colour for show and blank.
  return colorOverride().value_or(def_->attr);
}

void Screen::writeAt(int row, int col, std::string_view text, uint8_t attr) {
  pc::machine().display().write(at_.row + row - 1, at_.col + col - 1, text, attr);
}

// Field numbers are clamped into 1..fieldCount, so 0 becomes 1 and 99 becomes the last field. With
// no fields the result is 0, which callers rule out before using it.
int Screen::clampField(int field) const {
  if (fieldCount() == 0) return 0;
  return std::clamp(field, 1, fieldCount());
}

void Screen::display() {
  if (!open_) return;
  displayShows();
  display(1, fieldCount());
}

void Screen::displayShows() {
  if (!open_) return;
  for (const Show& s : def_->shows) {
    const Picture p = *Picture::parse(s.picture);
    const Value v{s.var.text(), s.var.number()};
    writeAt(s.row, s.col, format(p, v), s.attr.value_or(def_->attr));
  }
}

void Screen::display(int field) {
  display(field, field);
}

// After clamping, a first number above the last draws nothing.
void Screen::display(int first, int last) {
  if (!open_ || fieldCount() == 0) return;
  first = clampField(first);
  last = clampField(last);
  for (int n = first; n <= last; ++n) {
    const Field& f = def(n);
    FieldState& s = state(n);
    if (edit_.field == n) edit_.field = 0;  // the program's value replaces what was typed
    switch (f.kind) {
      case FieldKind::kEntry:
        s.shown = format(pictureOf(n), Value{f.var.text(), f.var.number()});
        break;
      // The choice moves to the first item whose text, without leading blanks, begins with the
      // variable's trimmed value, so "Ye" picks " Yes". An unbound variable, a blank value or no
      // match keeps the current choice.
      case FieldKind::kMenu: {
        if (!f.var.bound()) break;
        const std::string text = f.var.text();
        std::string_view value = text;
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
        if (value.empty()) break;
        for (size_t k = 0; k < f.items.size(); ++k) {
          std::string_view item = f.items[k].text;
          while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
          if (item.substr(0, value.size()) == value) {
            s.choice = static_cast<int>(k) + 1;
            break;
          }
        }
        break;
      }
      case FieldKind::kPrompt:
        s.shown = std::string(f.text);
        break;
      default:
        break;
    }
    drawField(n);
  }
}

void Screen::drawField(int n) {
  const Field& f = def(n);
  FieldState& s = state(n);
  switch (f.kind) {
    case FieldKind::kEntry:
    case FieldKind::kPrompt:
      writeAt(f.row, f.col, s.shown, fieldAttr(f));
      break;
    case FieldKind::kMenu:
      drawMenu(n);
      break;
    // A repeat field's drawing is only its bar; its rows are written by showRow.
    case FieldKind::kRepeat:
      paintBar(n);
      break;
    default:
      break;
  }
}

void Screen::drawMenu(int n) {
  const Field& f = def(n);
  const FieldState& s = state(n);
  for (size_t k = 0; k < f.items.size(); ++k) {
    const MenuItem& item = f.items[k];
    const bool current = static_cast<int>(k) + 1 == s.choice;
    writeAt(item.row, item.col, item.text, current ? barAttr(f) : fieldAttr(f));
  }
  // The echo shows the chosen item, clamped into range so a choice of 0 echoes item 1, padded or
  // cut to the echo's width.
  if (f.echo && !f.items.empty()) {
    const int item = std::clamp(s.choice, 1, static_cast<int>(f.items.size()));
    std::string text(f.items[static_cast<size_t>(item - 1)].text);
    text.resize(static_cast<size_t>(std::max(f.echo->width, 0)), ' ');
    writeAt(f.echo->row, f.echo->col, text, f.echo->attr);
  }
}

// Only attributes are changed, never characters. The old bar row goes back to the field colour
// unless the bar stays on it, and barRow 0 means no bar is painted. Choice 0 is clamped to row 1
// and stored back, so the field always has a chosen row.
void Screen::paintBar(int n) {
  const Field& f = def(n);
  FieldState& s = state(n);
  auto& d = pc::machine().display();
  auto recolour = [&](int row, uint8_t attr) {
    d.recolor(at_.row + f.row + row - 2, at_.col + f.col - 1, f.width, attr);
  };
  if (s.barRow != 0 && s.barRow != s.choice) recolour(s.barRow, fieldAttr(f));
  s.choice = std::clamp(s.choice, 1, f.rows);
  recolour(s.choice, barAttr(f));
  s.barRow = s.choice;
}

bool Screen::storeText(int n, std::string_view text) {
  const Field& f = def(n);
  const Picture& p = pictureOf(n);
  // Text that shows the variable's value as it is stores nothing: a date of 1950 shown as
  // "../../50" must not come back as 2050, nor a rounded number lose its decimals.
  if (sameText(p, text, format(p, Value{f.var.text(), f.var.number()}))) return true;
  const auto value = parse(p, text);
  if (!value) return false;
  // When parse refuses, the variable is left unchanged and false is returned; otherwise the
  // setter's own result is returned.
  return p.kind == Picture::Kind::kText ? f.var.setText(value->text)
                                        : f.var.setNumber(value->number);
}

void Screen::update() {
  update(1, fieldCount());
}

void Screen::update(int field) {
  update(field, field);
}

// Menu fields write the chosen item's text into their variable. Entry fields store their shown
// text, and a refused one beeps and is redrawn from the variable, so the field again shows the
// value the variable holds.
void Screen::update(int first, int last) {
  if (!open_ || fieldCount() == 0) return;
  first = clampField(first);
  last = clampField(last);
  for (int n = first; n <= last; ++n) {
    const Field& f = def(n);
    FieldState& s = state(n);
    if (f.kind == FieldKind::kMenu) {
      if (f.var.bound() && !f.items.empty()) {
        f.var.setText(f.items[static_cast<size_t>(
                                  std::clamp(s.choice, 1, static_cast<int>(f.items.size())) - 1)]
                          .text);
      }
      continue;
    }
    if (f.kind != FieldKind::kEntry || !f.var.bound()) continue;
    if (!storeText(n, s.shown)) {
      beep();
      display(n);
    }
  }
}

std::string Screen::refusal(int n) const {
  if (n < 1 || n > fieldCount()) return {};
  const Field& f = def(n);
  if (f.kind != FieldKind::kEntry || !f.var.bound()) return {};
  const Picture& p = pictureOf(n);
  // The text being typed is judged while field n is in edit, otherwise its shown text. Text that
  // matches the formatted variable is never refused, for the same reason as in storeText.
  const std::string text = edit_.field == n ? edit_.text : state(n).shown;
  if (sameText(p, text, format(p, Value{f.var.text(), f.var.number()}))) return {};
  return screen::refusal(p, text);
}

void Screen::refuse(int n) {
  select(n);
  refuseTyping(n);
}

void Screen::refuseTyping(int n) {
  beep();
  if (edit_.field == n) edit_.fresh = true;
  noticeRefusal(*this, refusal(n));
}

void Screen::select(int field, Completion completion) {
  // Numbers at or below kRelative / 2 are read as offsets from the current field, giving field_ +
  // (field - kRelative). The target only goes into next_, clamped, and is not entered here.
  if (field <= kRelative / 2) field = field_ - kRelative + field;
  next_ = clampField(field);
  immediate_ = completion == Completion::kImmediate;
}

void Screen::select() {
  // Reselects the current field, or the pending one when no field is current (field_ 0).
  select(field_ == 0 ? next_ : field_);
}

int Screen::choice() const {
  return choice(field_ == 0 ? next_ : field_);
}

int Screen::choice(int field) const {
  if (field < 1 || field > fieldCount()) return 0;
  const FieldKind k = def(field).kind;
  return k == FieldKind::kMenu || k == FieldKind::kRepeat ? state(field).choice : 0;
}

void Screen::setChoice(int field, int item) {
  if (field < 1 || field > fieldCount()) return;
  const Field& f = def(field);
  if (f.kind == FieldKind::kMenu) {
    // Menu choices clamp to 1..item count, with 1 as the top when there are no items; repeat
    // choices clamp to 1..rows. Either way the change is drawn at once.
    state(field).choice = std::clamp(item, 1, std::max(static_cast<int>(f.items.size()), 1));
    drawMenu(field);
  } else if (f.kind == FieldKind::kRepeat) {
    state(field).choice = std::clamp(item, 1, f.rows);
    paintBar(field);
  }
}

std::string Screen::contents(int field) const {
  if (field < 1 || field > fieldCount()) return {};
  const Field& f = def(field);
  if (f.kind == FieldKind::kMenu) {
    if (f.items.empty()) return {};
    // A menu's contents are the chosen item's text as written, with the choice clamped into range.
    return std::string(
        f.items[static_cast<size_t>(
                    std::clamp(state(field).choice, 1, static_cast<int>(f.items.size())) - 1)]
            .text);
  }
  return contentsOf(pictureOf(field), state(field).shown);
}

void Screen::setRowCount(int field, int filled) {
  if (field < 1 || field > fieldCount() || def(field).kind != FieldKind::kRepeat) return;
  // The filled count is kept within 0..rows of the field.
  state(field).filled = std::clamp(filled, 0, def(field).rows);
}

int Screen::rowCount(int field) const {
  if (field < 1 || field > fieldCount() || def(field).kind != FieldKind::kRepeat) return 0;
  return state(field).filled;
}

void Screen::showRow(int field, int row, std::string_view text) {
  if (field < 1 || field > fieldCount() || def(field).kind != FieldKind::kRepeat) return;
  const Field& f = def(field);
  if (row < 1 || row > f.rows) return;
  FieldState& s = state(field);
  // Text is padded or cut to the field's width and keeps the bar colour when written on the bar
  // row.
  writeAt(f.row + row - 1, f.col, fitted(text, f.width),
          row == s.barRow ? barAttr(f) : fieldAttr(f));
}

void Screen::clearRows(int field) {
  if (field < 1 || field > fieldCount() || def(field).kind != FieldKind::kRepeat) return;
  const Field& f = def(field);
  for (int r = 1; r <= f.rows; ++r) showRow(field, r, {});
}

void Screen::scrollRows(int field, int count) {
  if (field < 1 || field > fieldCount() || def(field).kind != FieldKind::kRepeat || count == 0)
    return;
  const Field& f = def(field);
  FieldState& s = state(field);
  auto& d = pc::machine().display();
  // The field's characters are read back off the display, and row r is then repainted with old row
  // r + count; rows taken from outside the field come in blank. With 5 rows and count 2, rows 3 to
  // 5 move to 1 to 3 and rows 4 and 5 go blank; a negative count moves text down. Every row is
  // repainted in field colour, so barRow is reset to 0 and paintBar marks only the current choice.
  const int top = at_.row + f.row - 1, left = at_.col + f.col - 1;
  std::vector<std::string> rows(static_cast<size_t>(f.rows));
  for (int r = 0; r < f.rows; ++r) {
    for (int k = 0; k < f.width; ++k)
      rows[static_cast<size_t>(r)] += static_cast<char>(d.cell(top + r, left + k).ch);
  }
  for (int r = 0; r < f.rows; ++r) {
    const int from = r + count;
    const std::string text = from >= 0 && from < f.rows
                                 ? rows[static_cast<size_t>(from)]
                                 : std::string(static_cast<size_t>(f.width), ' ');
    d.paint(top + r, left, text, fieldAttr(f));
  }
  s.barRow = 0;
  paintBar(field);
}

void Screen::show(int row, int col, std::string_view text) {
  // Coordinates are relative to the window, and the colour comes from textAttr, so a colour
  // override applies.
  writeAt(row, col, text, textAttr());
}

void Screen::blank(int row, int col, int rows, int cols) {
  pc::machine().display().fill(at_.row + row - 1, at_.col + col - 1, rows, cols, ' ', textAttr());
}

Position Screen::place(int field) const {
  // Gives a field's screen position; an out-of-range field gives the window's corner.
  if (field < 1 || field > fieldCount()) return at_;
  return {at_.row + def(field).row - 1, at_.col + def(field).col - 1};
}

std::string_view Screen::helpTopic(int field) const {
  // A field's own help topic wins. Fields without one, and out-of-range numbers, fall back to the
  // screen's topic.
  if (field >= 1 && field <= fieldCount() && !def(field).help.empty()) return def(field).help;
  return def_->help;
}

}  // namespace wb::screen
