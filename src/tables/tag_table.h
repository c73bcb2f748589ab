// Record tagging: TAGTABLE, the in-memory list of tagged records, and the procedures that tag,
// untag, check and hand the tagged records to a run.
//
// Between runs TAGTABLE is in record-number order, so that whether a record is tagged is a
// binary search; for a run it is put in tagging order.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/store/data_file.h"
#include "runtime/store/memory_table.h"

namespace wb::tables {

struct TagRow {
  int32_t RECNO = 0;  // record number of the tagged record
  int32_t ORDER = 0;  // when it was tagged: 0 for the first tag
};

extern store::MemoryTable<TagRow> TAGTABLE;

// The tag mark of a row: the check mark (character 251).
inline constexpr char kTagMark = static_cast<char>(0xFB);

// Whether a record is tagged (TAGTABLE in record-number order).
bool isTagged(uint32_t recordNumber);
// Tags an untagged record, untags a tagged one.
void toggleTag(uint32_t recordNumber);
// Empties TAGTABLE.
void untagAll();
void sortByRecordNumber();
void sortByTaggingOrder();

// MTAGGED: the mark when the file's current record is tagged, else "".
std::string MTAGGED(store::DataFile& file);

// MTAGKEY: the tagging words (LASTKEY 12): CTRL_T toggles the current record's tag and queues a
// Down, CTRL_F4 toggles it, CTRL_U untags all; each sets handled to 1. CTRL_A sets handled and
// answers 1: every record is to be tagged. Anything else answers 0 and leaves handled alone.
int32_t MTAGKEY(store::DataFile& file, int32_t& handled);

// MTAGCHECK: ensures there is work for a run. With nothing tagged the file's current record
// becomes the only tag and automatic is 1; otherwise automatic is 0 and TAGTABLE is put in
// tagging order.
void MTAGCHECK(int32_t& automatic, store::DataFile& file);

// MTAGBUTTON: a click in the tag column (column .. column + width - 1 of rows firstRow ..
// firstRow + rows - 1; column 0: no tag column), or any click with a Shift key held, queues a
// Ctrl-F4 so that the next accept toggles the clicked row's tag.
void MTAGBUTTON(int column, int width, int firstRow, int rows, store::DataFile& file);

// Tag all: every record of the key, in key order, with the "One Moment Please" window and its
// running counter. A key pressed meanwhile is read and stops it, leaving nothing tagged. True
// when every record was tagged.
bool tagAll(store::DataFile& file, store::Key key);

}  // namespace wb::tables
