// REQLOOKUP: a form field whose value must be found in a file.
#pragma once

#include <cstdint>

#include "mouse/form_globals.h"
#include "runtime/screen/var.h"
#include "runtime/store/data_file.h"

namespace wb::tables {

// Copies the value into the look-up field (the key component in the file's buffer) and reads the
// file by the key. Not found (or LASTKEY the look-up code 5, or the value blank): ACTION is saved
// in savedAction and becomes 4 (select), the current field is painted over with a blinking bar
// of full blocks, and the answer is 1: the caller lets the user pick a record. Found: 0, with the
// record in the file's buffer.
int32_t REQLOOKUP(screen::Var lookupField, screen::Var valueField, store::DataFile& file,
                  store::Key key, mouse::Action& savedAction);

}  // namespace wb::tables
