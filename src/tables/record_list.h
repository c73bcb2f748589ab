// A list of records kept through one update form (the company list, the city pairs): the bar's
// requests call the form with ACTION 1 (a cleared record, or a copy of the highlighted one), 2 or
// 3 (the highlighted record), and the page is built again from what the form did:
//   written add or change: around the record written, the count taken again after an add;
//   written delete: one record fewer, the page rebuilt from its first entry;
//   cancelled change: around the highlighted record; cancelled add or delete: as it was.
//
//   class AirlineList : public tables::RecordList {
//    public:
//     explicit AirlineList(frame::OPENSCREEN& w) : RecordList(kTable, w, ADDAIRLINE) {}
//   };
#pragma once

#include "frame/open_screen.h"
#include "runtime/store/data_file.h"
#include "tables/table_def.h"
#include "tables/table_procedure.h"

namespace wb::tables {

class RecordList : public TableProcedure {
 public:
  // form: the update form, run with ACTION set and the record in the file's buffer; ACTION 0
  // on return when it wrote.
  RecordList(const TableDef& def, frame::OPENSCREEN& window, void (*form)());

 protected:
  void barKey(int key) override;

 private:
  void callForm(mouse::Action action, uint32_t highlighted);
  void (*form_)();
};

// Adds, changes or deletes the file's record as ACTION says (1, 2, 3); with another ACTION it
// writes nothing and answers success.
store::Status writeByAction(store::DataFile& file);

}  // namespace wb::tables
