/*
 * Runs a list's update form for each bar request and then rebuilds the table's page from the
 * outcome, which is read from ACTION after the form returns. writeByAction is the write step such
 * forms use, and it switches on the same ACTION.
 */
#include "tables/record_list.h"

#include "frame/globals.h"
#include "tables/record_values.h"

namespace wb::tables {
namespace {

using frame::FORMACTION;
using mouse::Action;

// Centers the page on record when that record can still be read; the read also loads it into the
// buffer. A zero or unreadable number falls back to rebuilding from the page's first entry.
void rebuildAround(Table& t, uint32_t record) {
  if (record != 0 && t.def().file->get(record).ok()) {
    t.target = record;
    t.pageFromRecord();
  } else {
    t.target = 0;
    t.rebuildFromFirstEntry();
  }
}

void pageAfterForm(Table& t, Action action, uint32_t highlighted) {
  // The form leaves ACTION at none only after a successful write.
  const bool written = FORMACTION.ACTION == Action::kNone;
  if (!written) {
    if (action == Action::kChange) rebuildAround(t, highlighted);
    return;
  }
  switch (action) {
    case Action::kAdd:
      // An add changes the record count. The file's record number after the write is taken as the
      // record to center on.
      t.takeCount();
      rebuildAround(t, t.def().file->recordNumber());
      break;
    case Action::kChange:
      rebuildAround(t, t.def().file->recordNumber());
      break;
    case Action::kDelete:
      // Kept from going below zero.
      if (t.recordCount > 0) --t.recordCount;
      t.target = 0;
      t.rebuildFromFirstEntry();
      break;
    default:
      break;
  }
}

}  // namespace

RecordList::RecordList(const TableDef& def, frame::OPENSCREEN& window, void (*form)())
    : TableProcedure(def, window), form_(form) {}

void RecordList::barKey(int k) {
  store::DataFile& file = *table().def().file;
  switch (requestOf(k)) {
    case Request::kAdd:
      // A new record starts blank: numbers 0, texts spaces.
      clearRecord(file.declaration(), table().def().buffer);
      callForm(Action::kAdd, 0);
      break;
    case Request::kCopy:
      // A copy reads the highlighted record into the buffer and opens it as an add, so the form
      // starts from its values. Nothing happens when no row is highlighted or the read fails.
      if (table().readHighlighted()) callForm(Action::kAdd, 0);
      break;
    case Request::kChange:
      // The highlighted number is passed along so that a cancelled change can rebuild around it.
      if (table().readHighlighted()) callForm(Action::kChange, file.recordNumber());
      break;
    case Request::kDelete:
      if (table().readHighlighted()) callForm(Action::kDelete, file.recordNumber());
      break;
    case Request::kNone:
      break;
  }
}

void RecordList::callForm(Action action, uint32_t highlighted) {
  FORMACTION.ACTION = action;
  // The form runs with ACTION already set; pageAfterForm then reads back what it left in ACTION.
  form_();
  pageAfterForm(table(), action, highlighted);
}

store::Status writeByAction(store::DataFile& file) {
  switch (FORMACTION.ACTION) {
    case Action::kAdd:
      return file.add();
    case Action::kChange:
      return file.put();
    case Action::kDelete:
      return file.remove();
    default:
      return {};
  }
}

}  // namespace wb::tables
