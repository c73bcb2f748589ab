/*
 * Fills a record buffer field by field from its file declaration: blanks for a new record, or
 * every field's highest value for placing a key past all records.
 */
#include "tables/record_values.h"

#include <cstdint>
#include <cstring>

namespace wb::tables {

void clearRecord(const store::FileDecl& decl, void* buffer) {
  auto* bytes = static_cast<uint8_t*>(buffer);
  std::memset(bytes, 0, decl.recordLength);
  for (const store::FieldDecl& f : decl.fields) {
    // Only string fields become spaces; every other byte stays 0.
    if (f.type == store::FieldType::String) std::memset(bytes + f.offset, ' ', f.length);
  }
}

void highestValues(const store::FileDecl& decl, void* buffer) {
  auto* bytes = static_cast<uint8_t*>(buffer);
  std::memset(bytes, 0xFF, decl.recordLength);
  for (const store::FieldDecl& f : decl.fields) {
    // Signed little-endian numbers: all ones but the sign bit of the last byte.
    const bool isSigned = f.type == store::FieldType::Long || f.type == store::FieldType::Short;
    // Example: a 4-byte Long becomes FF FF FF 7F, the largest positive value. Text and other
    // fields keep all 0xFF bytes.
    if (isSigned && f.length > 0) bytes[f.offset + f.length - 1] = 0x7F;
  }
}

}  // namespace wb::tables
