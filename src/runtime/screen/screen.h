// An open screen: a window over the display with its fields, and the accept step that edits them.
//
// Opening a Screen saves the display beneath its window and draws it; closing it, or the end of
// the owning procedure's scope (a restart unwinds through it too), restores what lay beneath.
//
//   Screen form(kForm);                // placed next to the last text written, or kForm.at
//   form.select(2);
//   for (;;) {
//     form.display();
//     form.accept();                   // edits from field 2 until a field completes
//     if (form.keyCode() == pc::key::kEsc && form.field() < 3) break;
//     if (form.field() == 11) { ...write the record...; break; }
//   }
//
// The accept (accept()):
// - starts at the selected field (nextField()); a field without a variable completes at once;
// - entry fields: typed characters go through the field's picture (refused ones beep); the first
//   character typed on arriving at a field replaces its text; Left, Right, Home, End, Backspace
//   and Del edit; typing overwrites (a block cursor) until Ins switches to inserting (a line
//   cursor), and every field starts overwriting; Enter and Down complete the field and end the
//   accept; Up stores the field and moves back a field; Esc first undoes the typing in the field
//   and, with nothing typed, moves back a field. Text the picture refuses is not stored: the
//   accept beeps and stays on the field, and the next character typed replaces the text;
// - pause and prompt fields complete with any key (Esc and Up included);
// - menu fields: Up/Left and Down/Right move among the items, Home and End to the first and last,
//   a character to the next item starting with it; Enter completes, Esc moves back;
// - the repeat field (a table's bar): Up and Down move the bar within the filled rows, Home and
//   End to the first and last; Up on the first row and Down on the last end the field with that
//   key, and so do PgUp, PgDn, Ins, Del, Ctrl-PgUp, Ctrl-PgDn, Enter, Backspace and characters;
//   Esc moves back a field;
// - moving back onto a field without a variable completes that field at once (the key stays Esc
//   or Up), which ends the accept;
// - an alerted key (pc::Machine::alert) ends the accept at once on the current field without
//   completing it; F1 and Shift-F1, when not alerted, show the field's help topic (or the
//   screen's) and the accept goes on;
// - a field selected with Completion::kImmediate ends the accept as if Enter had been pressed on
//   it, without reading a key (keyCode() 0); the mark stays in force for the following accepts
//   until a select() without it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/pc/display.h"
#include "runtime/screen/picture.h"
#include "runtime/screen/screen_def.h"

namespace wb::screen {

enum class Completion : uint8_t { kNormal, kImmediate };

class Screen {
 public:
  // SELECT(-16384 + d) selects the current field + d.
  static constexpr int kRelative = -16384;

  explicit Screen(const ScreenDef& def);
  // Opens at `at` (moved to fit, see placement.h) instead of the declared position.
  Screen(const ScreenDef& def, Position at);
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // CLOSE_SCREEN: restores the display beneath; the screen can no longer be used.
  void close();
  bool isOpen() const { return open_; }

  const ScreenDef& def() const { return *def_; }
  // ROW and COL of the window's top-left corner on the display; its size.
  int row() const { return at_.row; }
  int col() const { return at_.col; }
  int rows() const { return def_->rows; }
  int cols() const { return def_->cols; }

  // DISPLAY: show the variables (all fields and display-only variables, one field, a range).
  void display();
  void display(int field);
  void display(int first, int last);
  // DISPLAY of the display-only variables alone: the fields keep what they show, typed text too.
  void displayShows();
  // UPDATE: store the fields' shown text into their variables. Text the picture refuses is not
  // stored (the field shows its variable again, with a beep).
  void update();
  void update(int field);
  void update(int first, int last);

  // Why the text an entry field shows (or is being typed into it) cannot be stored, in words
  // that quote it; empty when it can, and for other fields.
  std::string refusal(int field) const;
  // Refuses to leave such a field, as Enter does: a beep and the refusal notice (services.h), and
  // the next accept goes on editing it with the typed text kept (the next character typed
  // replaces it).
  void refuse(int field);

  // SELECT: the field the next accept starts on. Numbers past the last field mean the last;
  // kRelative + d means the current field + d.
  void select(int field, Completion completion = Completion::kNormal);
  // The current field again.
  void select();
  bool immediate() const { return immediate_; }

  // ACCEPT.
  void accept();

  // FIELD: the field on which the last accept ended (0 before the first accept).
  int field() const { return field_; }
  // The field the next accept starts on.
  int nextField() const { return next_; }
  // FIELD as the idle procedure sees it: while an accept waits for a key, the field it is on;
  // otherwise field().
  int editingField() const { return editing_ != 0 ? editing_ : field_; }
  int fieldCount() const { return static_cast<int>(def_->fields.size()); }
  // The key that ended the last accept; 0 when it ended without reading a key.
  int keyCode() const { return key_; }

  // CHOICE: the current item of a menu field or the bar row of a repeat field; 0 for others.
  // Without a number: of the field the last accept ended on (or, before any, the selected one).
  int choice() const;
  int choice(int field) const;
  void setChoice(int field, int item);

  // CONTENTS: the text a field shows (a date field's digits without separators, see picture.h).
  std::string contents(int field) const;

  // The repeat field's rows, which the table supplies. Rows count from 1 within the area.
  void setRowCount(int field, int filled);  // the rows holding entries; the bar stays within
  int rowCount(int field) const;
  void showRow(int field, int row, std::string_view text);
  void clearRows(int field);
  // Scrolls the area's text by count rows (positive: the rows move up); the freed rows blank.
  void scrollRows(int field, int count);

  // SHOW: text at a window position in the screen's colour (or the SETCOLOR override).
  void show(int row, int col, std::string_view text);
  // Blanks a window rectangle in the screen's colour (or the override).
  void blank(int row, int col, int rows, int cols);

  // Where a field lies on the display (a menu: its first item; a repeat: its first row).
  Position place(int field) const;

  // The help topic in force on a field (its own, else the screen's).
  std::string_view helpTopic(int field) const;

 private:
  struct FieldState {
    std::string shown;  // what the field shows now
    int choice = 1;     // menu item, repeat bar row
    int filled = 0;     // repeat: rows holding entries
    int barRow = 0;     // repeat: the row the bar is painted on (0: none)
  };
  struct Edit {
    int field = 0;  // 0: no edit session
    std::string text, original, shownBefore;
    int cursor = 0;
    bool fresh = true;
  };
  enum class Step : uint8_t { kStay, kForward, kBack, kEnd };

  void open(std::optional<Position> at);
  void paint();
  const Field& def(int field) const { return def_->fields[static_cast<size_t>(field - 1)]; }
  FieldState& state(int field) { return fields_[static_cast<size_t>(field - 1)]; }
  const FieldState& state(int field) const { return fields_[static_cast<size_t>(field - 1)]; }
  int clampField(int field) const;
  uint8_t fieldAttr(const Field& f) const { return f.attr.value_or(def_->attr); }
  uint8_t barAttr(const Field& f) const;
  uint8_t textAttr() const;
  void writeAt(int row, int col, std::string_view text, uint8_t attr);
  void drawField(int field);
  void drawMenu(int field);
  void paintBar(int field);
  void drawEdit();
  bool storeText(int field, std::string_view text);
  const Picture& pictureOf(int field) const { return pictures_[static_cast<size_t>(field - 1)]; }

  // The accept's parts (accept.cpp).
  bool completeAtOnce(int field);
  Step editEntry(int field);
  Step editPause(int field);
  Step editMenu(int field);
  Step editRepeat(int field);
  bool handleHelp(int field, int key);
  void startEdit(int field);
  // The field keeps the text typed into it, which it cannot store: beep, say why, and let the
  // next character typed start it afresh.
  void refuseTyping(int field);
  int previousField(int field) const;

  const ScreenDef* def_;
  Position at_;
  bool open_ = false;
  pc::Region beneath_;
  int savedCursorRow_ = 1, savedCursorCol_ = 1;
  bool savedCursorOn_ = true;
  std::vector<Picture> pictures_;
  std::vector<FieldState> fields_;
  int field_ = 0;
  int next_ = 1;
  int key_ = 0;
  int editing_ = 0;  // the field the running accept is on; 0 outside an accept
  bool immediate_ = false;
  Edit edit_;
};

}  // namespace wb::screen
