/*
 * Picks where a table starts when its start field is entered. In select mode with no redraw
 * pending it starts at a record and fills recordNumber; otherwise the pending redraw chooses the
 * last page or the first.
 */
#include "tables/build_table.h"

#include "frame/globals.h"

namespace wb::tables {

int32_t BUILDTABLE(uint32_t& recordNumber, store::DataFile& file, store::Key key, bool& started) {
  started = true;
  if (frame::FORMACTION.ACTION == mouse::Action::kSelect && frame::MOUSESTATE.TABLEREDRAW == 0) {
    recordNumber = file.recordNumber();
    // Zero means no record was read into the buffer. The file is positioned by the buffer's key
    // value, and the next record is taken if there is one.
    if (recordNumber == 0) {
      file.setAt(key);
      if (file.next()) recordNumber = file.recordNumber();
    }
    return kStartAtRecord;
  }
  return frame::MOUSESTATE.TABLEREDRAW == 3 ? kStartAtLastPage : kStartAtFirstPage;
}

}  // namespace wb::tables
