// LOCATOR: type-ahead over the first component of a table's key. Letters typed at the bar
// (within a quarter of a second of each other, on the runtime's clock) build a string that
// positions the table at the first record whose key value starts with it.
#pragma once

#include <cstdint>

#include "runtime/screen/var.h"
#include "runtime/store/data_file.h"

namespace wb::tables {

// typedCount: characters typed so far; displayField: the screen field that shows the string;
// maxLength: set to the key field's length on the first call; barField: the table's bar;
// keyField: the key component in the record buffer. Answers 1 when the file has been positioned
// at a new record, whose number is then in recordNumber (the caller empties its page and fills
// from the position: the record comes a few rows below the top); else 0.
int32_t LOCATOR(int& typedCount, int displayField, int& maxLength, int barField,
                store::DataFile& file, store::Key key, uint32_t& recordNumber,
                screen::Var keyField);

}  // namespace wb::tables
