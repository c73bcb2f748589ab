/*
 * Derives key values and key membership from a FileDecl's field and key tables, plus the names
 * that the header and the key file use. buildKeyValue and keyLength walk the same key parts, so
 * the bytes written always number keyLength. Field numbers in parts count from 1.
 */
#include "runtime/store/declaration.h"

#include <array>
#include <cstring>

#include "runtime/pc/cp437.h"

namespace wb::store {

namespace {

// Precondition: fieldNumber is between 1 and the field count.
const FieldDecl& partField(const FileDecl& file, uint16_t fieldNumber) {
  return file.fields[fieldNumber - 1];
}

// Every byte upper-cased, looked up: a key value is built for every record a report or a
// rebuild reads.
const std::array<uint8_t, 256>& upperBytes() {
  // Built on first use, once per process.
  static const std::array<uint8_t, 256> table = [] {
    std::array<uint8_t, 256> t{};
    for (size_t b = 0; b < t.size(); ++b) t[b] = pc::cp437Upper(static_cast<uint8_t>(b));
    return t;
  }();
  return table;
}

// A string counts as blank when every byte is a blank or NUL; other types count only when every
// byte is zero.
bool isBlankOrZero(const FieldDecl& field, const uint8_t* record) {
  const uint8_t* p = record + field.offset;
  if (field.type == FieldType::String) {
    for (int i = 0; i < field.length; ++i)
      if (p[i] != ' ' && p[i] != 0) return false;
    return true;
  }
  for (int i = 0; i < field.length; ++i)
    if (p[i] != 0) return false;
  return true;
}

}  // namespace

int keyLength(const FileDecl& file, const KeyDecl& key) {
  int length = 0;
  for (uint16_t part : key.parts) length += partField(file, part).length;
  return length;
}

void buildKeyValue(const FileDecl& file, const KeyDecl& key, const uint8_t* record, uint8_t* out) {
  const std::array<uint8_t, 256>& upper = upperBytes();
  for (uint16_t part : key.parts) {
    const FieldDecl& field = partField(file, part);
    const uint8_t* p = record + field.offset;
    switch (field.type) {
      case FieldType::String:
        // With kKeyNoCase, strings go through the upper-case table; otherwise they are copied as
        // they are.
        if (key.type & kKeyNoCase) {
          for (int i = 0; i < field.length; ++i) *out++ = upper[p[i]];
        } else {
          std::memcpy(out, p, field.length);
          out += field.length;
        }
        break;
      // Example for a 2-byte SHORT: -2, stored FE FF, becomes 7F FE, and 1, stored 01 00, becomes
      // 80 01, so -2 sorts first byte by byte.
      case FieldType::Long:
      case FieldType::Short:
        // Little-endian two's complement to big-endian offset binary.
        for (int i = field.length - 1; i >= 0; --i)
          *out++ = static_cast<uint8_t>(i == field.length - 1 ? p[i] ^ 0x80 : p[i]);
        break;
      // Byte, Real and Group bytes are copied unchanged.
      default:
        std::memcpy(out, p, field.length);
        out += field.length;
        break;
    }
  }
}

bool recordInKey(const FileDecl& file, const KeyDecl& key, const uint8_t* record) {
  // A key that indexes blanks takes every record; otherwise a record whose components are all
  // blank or zero is left out.
  if (key.type & kKeyIndexBlank) return true;
  for (uint16_t part : key.parts)
    if (!isBlankOrZero(partField(file, part), record)) return true;
  return false;
}

std::string storedName(const FileDecl& file, std::string_view name) {
  // "FLI" and "MILES" give "FLI:MILES"; an unnamed field, or a file without a prefix, keeps the
  // bare name.
  if (name.empty() || file.prefix.empty()) return std::string(name);
  std::string out(file.prefix);
  out += ':';
  out += name;
  return out;
}

std::string keyFileName(const FileDecl& file) {
  std::string name(file.fileName);
  // Only the last extension is dropped: "FLIGHTS.DAT" gives "FLIGHTS.KEY", and a name without a
  // dot just gains ".KEY".
  if (auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  return name + ".KEY";
}

}  // namespace wb::store
