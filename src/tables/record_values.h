// Filling a record buffer with the lowest or highest values of its fields, as a table does
// before it positions a key at either end, and clearing it.
#pragma once

#include "runtime/store/declaration.h"

namespace wb::tables {

// Numbers 0, texts blank.
void clearRecord(const store::FileDecl& decl, void* buffer);
// Every field at its highest value: numbers at their maximum, texts of 0xFF bytes.
void highestValues(const store::FileDecl& decl, void* buffer);

}  // namespace wb::tables
