// BUILDTABLE: how a table starts, decided when its start field is entered.
#pragma once

#include <cstdint>

#include "runtime/store/data_file.h"

namespace wb::tables {

enum StartKind : int32_t { kStartAtRecord = 1, kStartAtLastPage = 2, kStartAtFirstPage = 3 };

// Sets started. A table opened to select a record (ACTION 4, no redraw pending) starts at the
// record in the file's buffer (recordNumber), or, when none was read, at the first record at or
// after the key value held in the buffer. TABLEREDRAW 3 asks for the last page; anything else
// gives the first page.
int32_t BUILDTABLE(uint32_t& recordNumber, store::DataFile& file, store::Key key, bool& started);

}  // namespace wb::tables
