// The accept step: edits a screen's fields from the selected one until a field completes.
#include <algorithm>
#include <cctype>

#include "runtime/pc/keys.h"
#include "runtime/pc/runtime.h"
#include "runtime/screen/help.h"
#include "runtime/screen/screen.h"
#include "runtime/screen/services.h"

namespace wb::screen {
namespace {

namespace key = pc::key;

// The help keys are the first key of the kF series and the first of the kShiftF series.
bool isHelpKey(int k) {
  return k == key::kF + 1 || k == key::kShiftF + 1;
}
// Codes 32 to 255 are characters a field can take; other codes are named keys or are ignored.
bool isCharacter(int k) {
  return k >= 32 && k <= 255;
}

// Trailing blanks always go, and leading blanks go too except for text pictures, so a text field
// keeps its leading blanks.
std::string_view trimmedFor(const Picture& p, std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (p.kind != Picture::Kind::kText) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  }
  return s;
}

}  // namespace

void Screen::accept() {
  key_ = 0;
  // With no open screen or no fields, field_ 0 reports that nothing was accepted.
  if (!open_ || fieldCount() == 0) {
    field_ = 0;
    return;
  }
  // Starts on the field that the last accept left in next_.
  int current = clampField(next_);
  // In immediate mode the current field is completed from its shown text without reading keys. The
  // accept then returns on it and moves next_ past it.
  if (immediate_) {
    if (completeAtOnce(current)) {
      field_ = current;
      next_ = clampField(current + 1);
      return;
    }
    // The field holds text its picture refuses: the user has to mend it, and may type it anew.
    immediate_ = false;
    refuseTyping(current);
  }
  // Leaving puts editing_ back to 0 on every way out, including an exception from a key read.
  struct Leaving {
    int& editing;
    ~Leaving() { editing = 0; }
  } leaving{editing_};
  for (;;) {
    editing_ = current;
    Step step = Step::kForward;
    switch (def(current).kind) {
      case FieldKind::kHidden:
        break;
      case FieldKind::kEntry:
        step = editEntry(current);
        break;
      case FieldKind::kPause:
      case FieldKind::kPrompt:
        step = editPause(current);
        break;
      case FieldKind::kMenu:
        step = editMenu(current);
        break;
      case FieldKind::kRepeat:
        step = editRepeat(current);
        break;
    }
    // Back moves to the previous field and edits it; Back from field 1 ends the accept on field 1.
    if (step == Step::kBack) {
      const int previous = previousField(current);
      if (previous != 0) {
        current = previous;
        continue;
      }
      step = Step::kEnd;  // nothing before the first field: the accept ends on it
    }
    field_ = current;
    // Forward points next_ at the following field; End leaves next_ on this field, so the next
    // accept starts on it again.
    next_ = step == Step::kForward ? clampField(current + 1) : current;
    return;
  }
}

int Screen::previousField(int field) const {
  return field > 1 ? field - 1 : 0;
}

// An entry under edit first takes its edit text as the shown text. If a bound variable refuses
// that text, the method returns false and leaves edit_ as it is.
bool Screen::completeAtOnce(int n) {
  const Field& f = def(n);
  if (f.kind == FieldKind::kEntry) {
    if (edit_.field == n) state(n).shown = fitted(edit_.text, pictureOf(n).width);
    if (f.var.bound() && !storeText(n, state(n).shown)) return false;
    edit_.field = 0;
    display(n);
  } else if (f.kind == FieldKind::kMenu) {
    update(n);
  }
  return true;
}

bool Screen::handleHelp(int n, int k) {
  if (!isHelpKey(k)) return false;
  showHelp(helpTopic(n));
  return true;
}

// A second call for the field already in edit keeps its text, cursor and fresh flag, so the edit
// resumes where it stopped.
void Screen::startEdit(int n) {
  if (edit_.field == n) return;
  edit_.field = n;
  edit_.text = std::string(trimmedFor(pictureOf(n), state(n).shown));
  edit_.original = edit_.text;
  edit_.shownBefore = state(n).shown;
  edit_.cursor = static_cast<int>(edit_.text.size());
  edit_.fresh = true;
  setInsertMode(false);
}

void Screen::drawEdit() {
  const int n = edit_.field;
  const Field& f = def(n);
  const int width = pictureOf(n).width;
  state(n).shown = fitted(edit_.text, width);
  writeAt(f.row, f.col, state(n).shown, f.editAttr.value_or(fieldAttr(f)));
  // The screen origin at_ plus the field's 1-based position gives the column, and the cursor stays
  // inside the field: width 5 with the cursor at 5 puts it on offset 4.
  cursorAt(at_.row + f.row - 1, at_.col + f.col - 1 + std::min(edit_.cursor, width - 1),
           insertMode() ? pc::CursorShape::kLine : pc::CursorShape::kBlock);
}

Screen::Step Screen::editEntry(int n) {
  auto& rt = pc::runtime();
  const Field& f = def(n);
  const Picture& p = pictureOf(n);
  startEdit(n);
  for (;;) {
    drawEdit();
    const int k = rt.ask();
    key_ = k;
    // An alerted key ends the accept before any other meaning, even help or Enter.
    if (rt.isAlerted(k)) return Step::kEnd;
    if (handleHelp(n, k)) continue;
    std::string& text = edit_.text;
    int& cursor = edit_.cursor;
    const int length = static_cast<int>(text.size());
    switch (k) {
      case key::kEnter:
      case key::kDown:
      case key::kUp:
        if (f.var.bound() && !storeText(n, text)) {
          // Refused: the next character typed starts the field afresh, as on arriving at it.
          refuseTyping(n);
          continue;
        }
        edit_.field = 0;
        display(n);
        return k == key::kUp ? Step::kBack : Step::kForward;
      case key::kEsc:
        // The first Esc undoes the changes made since arriving at the field. A second Esc, with
        // the text already at its original, restores the shown text and moves back.
        if (text != edit_.original) {
          text = edit_.original;
          cursor = static_cast<int>(text.size());
          edit_.fresh = true;
          continue;
        }
        state(n).shown = edit_.shownBefore;
        edit_.field = 0;
        drawField(n);
        return Step::kBack;
      case key::kLeft:
        cursor = std::max(cursor - 1, 0);
        break;
      case key::kRight:
        cursor = std::min(cursor + 1, length);
        break;
      case key::kHome:
        cursor = 0;
        break;
      case key::kEnd:
        cursor = length;
        break;
      case key::kBackspace:
        if (cursor > 0) text.erase(static_cast<size_t>(--cursor), 1);
        break;
      case key::kDel:
        if (cursor < length) text.erase(static_cast<size_t>(cursor), 1);
        break;
      case key::kIns:
        setInsertMode(!insertMode());
        break;
      default: {
        if (!isCharacter(k)) continue;  // a key with no meaning here
        const auto ch = acceptChar(p, static_cast<uint8_t>(k));
        if (!ch) {
          beep();
          continue;
        }
        // The first character after arriving or after an undo clears the old text, so typing
        // replaces the value.
        if (edit_.fresh) {
          text.clear();
          cursor = 0;
        }
        // Typing overwrites only when a character lies under the cursor; at the end of the text it
        // appends even in overwrite mode, which needs room, so width 8 holding 8 characters beeps.
        const bool overwrite = !insertMode() && cursor < static_cast<int>(text.size());
        if (!overwrite && static_cast<int>(text.size()) >= p.width) {
          beep();  // the field is full
          continue;
        }
        if (overwrite) {
          text[static_cast<size_t>(cursor)] = static_cast<char>(*ch);
        } else {
          text.insert(text.begin() + cursor, static_cast<char>(*ch));
        }
        ++cursor;
        break;
      }
    }
    // Any key that reaches here, even a cursor move, ends freshness. Ignored or refused keys
    // continue past it and keep it.
    edit_.fresh = false;
  }
}

// Any key that is neither alerted nor help moves forward.
Screen::Step Screen::editPause(int n) {
  auto& rt = pc::runtime();
  cursorOff();
  for (;;) {
    const int k = rt.ask();
    key_ = k;
    if (rt.isAlerted(k)) return Step::kEnd;
    if (handleHelp(n, k)) continue;
    return Step::kForward;
  }
}

Screen::Step Screen::editMenu(int n) {
  auto& rt = pc::runtime();
  const Field& f = def(n);
  FieldState& s = state(n);
  const int items = static_cast<int>(f.items.size());
  // A menu with no items waits like a pause field.
  if (items == 0) return editPause(n);
  cursorOff();
  for (;;) {
    // Brings a choice that is out of range back into 1..items before drawing.
    s.choice = std::clamp(s.choice, 1, items);
    drawMenu(n);
    const int k = rt.ask();
    key_ = k;
    if (rt.isAlerted(k)) return Step::kEnd;
    if (handleHelp(n, k)) continue;
    switch (k) {
      case key::kUp:
      case key::kLeft:
        s.choice = std::max(s.choice - 1, 1);
        break;
      case key::kDown:
      case key::kRight:
        s.choice = std::min(s.choice + 1, items);
        break;
      case key::kHome:
        s.choice = 1;
        break;
      case key::kEnd:
        s.choice = items;
        break;
      case key::kEnter:
        update(n);
        return Step::kForward;
      case key::kEsc:
        return Step::kBack;
      default: {
        if (!isCharacter(k)) break;
        // The next item (after the current one, round the list) that starts with the character.
        const int wanted = std::toupper(k);
        bool found = false;
        for (int step = 1; step <= items && !found; ++step) {
          // With 4 items and choice 3, steps 1 to 4 visit items 4, 1, 2 and 3, so the current item
          // is tried last.
          const int item = (s.choice - 1 + step) % items + 1;
          std::string_view text = f.items[static_cast<size_t>(item - 1)].text;
          while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
          if (!text.empty() && std::toupper(static_cast<unsigned char>(text.front())) == wanted) {
            s.choice = item;
            found = true;
          }
        }
        if (!found) beep();
        break;
      }
    }
  }
}

Screen::Step Screen::editRepeat(int n) {
  auto& rt = pc::runtime();
  FieldState& s = state(n);
  cursorOff();
  for (;;) {
    // With no filled rows, the bar still has row 1 to sit on.
    const int last = std::max(s.filled, 1);
    s.choice = std::clamp(s.choice, 1, last);
    paintBar(n);
    const int k = rt.ask();
    key_ = k;
    if (rt.isAlerted(k)) return Step::kEnd;
    if (handleHelp(n, k)) continue;
    switch (k) {
      case key::kDown:
        // Down past the last row or Up above the first leaves the field forward, and key_ holds
        // the key that did it.
        if (s.choice >= last) return Step::kForward;
        ++s.choice;
        break;
      case key::kUp:
        if (s.choice <= 1) return Step::kForward;
        --s.choice;
        break;
      case key::kHome:
        s.choice = 1;
        break;
      case key::kEnd:
        s.choice = last;
        break;
      case key::kEsc:
        return Step::kBack;
      // These editing keys leave the field forward, and so does any character below.
      case key::kPgUp:
      case key::kPgDn:
      case key::kIns:
      case key::kDel:
      case key::kCtrlPgUp:
      case key::kCtrlPgDn:
      case key::kEnter:
      case key::kBackspace:
        return Step::kForward;
      default:
        if (isCharacter(k)) return Step::kForward;
        // Other named keys are ignored and the bar stays where it is.
        break;
    }
  }
}

}  // namespace wb::screen
