// The cycle shared by the update forms of record lists (record_list.h): a start field, the entry
// fields, an empty field after them where the record is written, and a pause field that confirms a
// delete.
#pragma once

#include <functional>
#include <string_view>

#include "frame/open_screen.h"
#include "runtime/store/errors.h"

namespace wb::tables {

struct RecordForm {
  int writeField;    // the empty field after the entries: reaching it writes
  int confirmField;  // the pause field of a delete
  // Before every pass (the form's computed displays).
  std::function<void()> beforePass = [] {};
  // After a field completed: false refuses it (the form beeps and stays on the field).
  std::function<bool(int field)> check = [](int) { return true; };
  // Adds, changes or deletes the record by ACTION (writeByAction, or more).
  std::function<store::Status()> write;
  // Before an add or change is written: a field the record cannot do without that is still
  // blank, and what the message line says about it (field 0: nothing is missing). The form
  // beeps, says so and goes to the field; nothing is written.
  struct Missing {
    int field = 0;
    std::string_view message{};
  };
  std::function<Missing()> missing = [] { return Missing{}; };
};

// Runs the form in its open window until it is left or has written. ACTION is 0 after a write,
// unchanged otherwise. A write that fails is shown in the stop box; the form then stays open with
// what was typed and its message line says the record was not saved (or deleted).
void runRecordForm(frame::OPENSCREEN& window, const RecordForm& form);

}  // namespace wb::tables
