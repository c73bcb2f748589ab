#include "tables/record_list.h"

#include "frame/globals.h"
#include "tables/record_values.h"

namespace wb::tables {
namespace {

using frame::FORMACTION;

void rebuildAround(Table& t, uint32_t record) {
  if (record != 0 && t.def().file->get(record).ok()) {
    t.target = record;
    t.pageFromRecord();
  } else {
    t.target = 0;
    t.rebuildFromFirstEntry();
  }
}

void pageAfterForm(Table& t, int action, uint32_t highlighted) {
  const bool written = FORMACTION.ACTION == 0;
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
      clearRecord(file.declaration(), table().def().buffer);
      callForm(1, 0);
      break;
    case Request::kCopy:
      if (table().readHighlighted()) callForm(1, 0);
      break;
    case Request::kChange:
      if (table().readHighlighted()) callForm(2, file.recordNumber());
      break;
    case Request::kDelete:
      if (table().readHighlighted()) callForm(3, file.recordNumber());
      break;
    case Request::kNone:
      break;
  }
}

void RecordList::callForm(int16_t action, uint32_t highlighted) {
  FORMACTION.ACTION = action;
  form_();
  pageAfterForm(table(), action, highlighted);
}

store::Status writeByAction(store::DataFile& file) {
  switch (FORMACTION.ACTION) {
    case 1:
      return file.add();
    case 2:
      return file.put();
    case 3:
      return file.remove();
    default:
      return {};
  }
}

}  // namespace wb::tables
