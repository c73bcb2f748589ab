// How a data file is declared: its record layout and keys, as constant tables. The same tables
// are written into the file's header and checked when the file is opened.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace wb::store {

// Field type codes as stored in the field table.
enum class FieldType : uint8_t { Long = 1, Short = 2, String = 3, Byte = 4, Real = 5, Group = 6 };

// File attribute bits.
inline constexpr uint16_t kMayCreate = 0x80;
inline constexpr uint16_t kReuseDeleted = 0x20;
inline constexpr uint16_t kMemo = 0x08;
inline constexpr uint16_t kOwned = 0x04;
inline constexpr uint16_t kEncrypted = 0x02;
// The bits that must agree between a file and its declaration (besides length and key count).
inline constexpr uint16_t kCheckedAttributes = kReuseDeleted | kMemo | kOwned | kEncrypted;

// Key type bits.
inline constexpr uint8_t kKeyIndex = 0x01;
inline constexpr uint8_t kKeyDuplicates = 0x10;
inline constexpr uint8_t kKeyNoCase = 0x20;
inline constexpr uint8_t kKeyIndexBlank = 0x40;

struct FieldDecl {
  FieldType type;
  std::string_view name;  // without the prefix; empty for an unnamed field
  uint16_t offset;
  uint16_t length;        // bytes in the record (all elements of an array)
  uint16_t elements = 0;  // array elements, 0 for a scalar
};

struct KeyDecl {
  std::string_view name;            // without the prefix
  uint8_t type;                     // key type bits
  std::span<const uint16_t> parts;  // field numbers from 1, in comparison order
};

struct FileDecl {
  std::string_view fileName;  // "FLIGHTS.DAT"
  std::string_view prefix;    // "FLI", or empty
  std::string_view recordName;
  uint16_t attributes;
  uint16_t recordLength;
  std::span<const FieldDecl> fields;
  std::span<const KeyDecl> keys;
};

// A key of a file, by its place in the file's key table.
struct Key {
  int index;
};

// Bytes in the key value of a key (the sum of its components' lengths).
int keyLength(const FileDecl& file, const KeyDecl& key);

// The key value of a record, built so that comparing values byte by byte orders them as the key
// does: strings upper-cased (when the key ignores case), LONGs and SHORTs as big-endian with the
// sign bit flipped. Writes keyLength bytes to out.
void buildKeyValue(const FileDecl& file, const KeyDecl& key, const uint8_t* record, uint8_t* out);

// True when the record belongs in the key: some component is not blank (strings of blanks, or of
// zero bytes) or not zero (numbers), or the key indexes blank values too.
bool recordInKey(const FileDecl& file, const KeyDecl& key, const uint8_t* record);

// The name of the file that holds a data file's keys ("FLIGHTS.KEY").
std::string keyFileName(const FileDecl& file);

// The field name as the header stores it: prefix, colon, name (or the bare name without prefix).
std::string storedName(const FileDecl& file, std::string_view name);

}  // namespace wb::store
