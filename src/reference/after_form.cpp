/*
 * Repositions a reference table's page after one of its forms returns, using FORMACTION.ACTION to
 * tell whether the form wrote. rebuildAround pages from a record while it can still be read, and
 * otherwise clears the target and rebuilds from the first entry.
 */
#include "reference/after_form.h"

#include "frame/globals.h"
#include "mouse/form_globals.h"

namespace wb::reference {

namespace {

void rebuildAround(tables::Table& t, uint32_t record) {
  // A record of 0, or one that can no longer be read, falls back to the first entry.
  if (record != 0 && t.def().file->get(record).ok()) {
    t.target = record;
    t.pageFromRecord();
  } else {
    t.target = 0;
    t.rebuildFromFirstEntry();
  }
}

}  // namespace

void pageAfterForm(tables::Table& t, int action, uint32_t highlighted) {
  const bool written = frame::FORMACTION.ACTION == 0;
  if (!written) {
    if (action == 2) rebuildAround(t, highlighted);
    return;
  }
  switch (action) {
    case 1:
      t.takeCount();
      rebuildAround(t, t.def().file->recordNumber());
      break;
    case 2:
      rebuildAround(t, t.def().file->recordNumber());
      break;
    case 3:
      // The guard keeps the count from going below zero.
      if (t.recordCount > 0) --t.recordCount;
      t.target = 0;
      t.rebuildFromFirstEntry();
      break;
    default:
      break;
  }
}

}  // namespace wb::reference
