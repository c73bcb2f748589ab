/*
 * Drives an update form one pass at a time. Each pass runs the form's beforePass, centers the
 * message, prepares the window and accepts a field, then acts on the field just completed. The
 * start field sends a delete straight to its confirm field, which moves on only on Enter or
 * Ctrl-Enter. Reaching the write field rechecks the entry fields, asks for missing ones and then
 * writes. A successful write leaves ACTION at none, while leaving the form puts back the ACTION it
 * was entered with.
 */
#include "tables/record_form.h"

#include <string>

#include "frame/accept_step.h"
#include "frame/form_message.h"
#include "frame/globals.h"
#include "frame/screen_loop.h"
#include "frame/words.h"
#include "mouse/fixed_text.h"
#include "runtime/pc/keys.h"
#include "runtime/screen/services.h"

namespace wb::tables {
namespace {

using frame::FORMACTION;
using frame::MOUSESTATE;
namespace key = pc::key;

// Field 1 is the start field, so the entry fields run from here up to writeField minus 1.
constexpr int kFirstEntryField = 2;  // after the start field
// The name the message line and the not-written report use for the form's record.
constexpr std::string_view kRecord = "Record";

}  // namespace

void runRecordForm(frame::OPENSCREEN& window, const RecordForm& form) {
  screen::Screen& s = window.screen();
  int16_t jump = 0;
  // Kept so that a form left without writing hands back its entry ACTION, even if a pass changed
  // it; callers read ACTION none as a write.
  const mouse::Action entryAction = FORMACTION.ACTION;
  frame::FORMMESSAGE(kRecord);
  for (;;) {
    form.beforePass();
    frame::centerFormMessage();
    frame::preparePass(window);
    // An answer of 1 means the form is being left, so nothing is written.
    if (frame::ACCEPT_TEST(s, jump) == 1) {
      FORMACTION.ACTION = entryAction;
      return;
    }
    frame::FORMMESSAGE(kRecord);
    // A named command word is handled and the pass starts over, with no field check.
    if (MOUSESTATE.LASTKEY == frame::code::kWord) {
      frame::handleWord();
      continue;
    }
    const int field = s.field();
    if (field == 1) {
      if (FORMACTION.ACTION == mouse::Action::kDelete) s.select(form.confirmField);
      continue;
    }
    if (field == form.confirmField) {
      const int k = MOUSESTATE.LASTKEY;
      // Outside a delete, any key moves on to the write field. A delete needs Enter or Ctrl-Enter;
      // any other key beeps and stays on the confirm field.
      if (FORMACTION.ACTION != mouse::Action::kDelete || k == key::kEnter || k == key::kCtrlEnter) {
        s.select(form.writeField);
      } else {
        screen::beep();
        s.select(form.confirmField);
      }
      continue;
    }
    if (field == form.writeField) {
      // Ok completes the last field without passing the ones between: their checks run here.
      if (FORMACTION.ACTION != mouse::Action::kDelete) {
        bool refused = false;
        // Fields are checked in order and the loop stops at the first refusal, so the user lands
        // on the earliest bad field.
        for (int f = kFirstEntryField; f < form.writeField && !refused; ++f) {
          if (!form.check(f)) {
            screen::beep();
            s.select(f);
            refused = true;
          }
        }
        if (refused) continue;
        if (const RecordForm::Missing m = form.missing(); m.field != 0) {
          screen::beep();
          mouse::setText(frame::FORMMSG, m.message);
          s.select(m.field);
          continue;
        }
      }
      if (const store::Status st = form.write(); !st.ok()) {
        // Nothing was written: the form stays with what was typed, to be written again or
        // cancelled, and the list hears of no change.
        frame::reportNotWritten(kRecord, st.text());
        // A failed delete goes back to its confirmation; a failed add or change goes back to the
        // first entry field.
        s.select(FORMACTION.ACTION == mouse::Action::kDelete ? form.confirmField
                                                             : kFirstEntryField);
        continue;
      }
      // ACTION none is what tells the caller the record was written.
      FORMACTION.ACTION = mouse::Action::kNone;
      return;
    }
    // Esc and Up leave an entry field without its check, so the user can back out past a bad
    // value.
    if (field > 1 && field < form.writeField && MOUSESTATE.LASTKEY != key::kEsc &&
        MOUSESTATE.LASTKEY != key::kUp && !form.check(field)) {
      screen::beep();
      s.select(field);
    }
  }
}

}  // namespace wb::tables
