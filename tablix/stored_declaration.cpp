/*
 * Reads a data file's header and rebuilds from it the field and key declaration the store works
 * with, checking each table entry against the header's bounds. `read` loads the fixed header,
 * takes the full header length from it, reads the rest and passes the bytes to `decode`. `decode`
 * walks the field table and then the key table, filling the object's vectors of stored names, bare
 * names, fields, keys and key parts, and builds a `store::FileDecl` from them. That declaration
 * then has to pass the store's own header check. A file whose prefix Wingbook declares must also
 * match that declaration's shape and tables, and on any failure the result is null with `error`
 * set.
 */
#include "tablix/stored_declaration.h"

#include <algorithm>
#include <fstream>

#include "runtime/store/data_header.h"
#include "runtime/store/little_endian.h"
#include "tablix/cause.h"
#include "tablix/declared_files.h"
#include "tablix/items.h"

namespace wb::tablix {

namespace {

using store::get16;
using store::get32;

// Offsets in the header, as data_header.h lays them out.
constexpr size_t kAttributesAt = 4, kFieldCountAt = 6, kSlotLengthAt = 8, kKeyCountAt = 10;
constexpr size_t kRecordNameAt = 12, kPrefixAt = 24, kHeaderLengthAt = 28;
constexpr size_t kFieldEntry = 27;  // type, name (16), offset (2), length (2), decimals, elements
constexpr size_t kKeyHead = 19;     // components, name (16), key type, key length
constexpr size_t kKeyPart = 6;      // field type, field number (2), offset (2), length
constexpr size_t kNameLength = 16;
constexpr uint32_t kLargestHeader = 1u << 24;

// Only trailing blanks and NULs are dropped, so "DATE" followed by padding gives "DATE"; leading
// blanks stay.
std::string padded(const uint8_t* p, size_t width) {
  std::string s(reinterpret_cast<const char*>(p), width);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

// Returns false rather than reading past either buffer when at..at+length runs beyond the header
// or the encoded expectation, so a short header counts as a difference.
bool sameBytes(std::span<const uint8_t> header, const std::vector<uint8_t>& expected, size_t at,
               size_t length) {
  return at + length <= header.size() && at + length <= expected.size() &&
         std::equal(expected.begin() + static_cast<std::ptrdiff_t>(at),
                    expected.begin() + static_cast<std::ptrdiff_t>(at + length),
                    header.begin() + static_cast<std::ptrdiff_t>(at));
}

// Empty when the header's shape and its field and key tables are the declaration's, else what
// differs first, for a message. The tables are compared by the store, as it does at its own open.
std::string differenceFrom(const store::FileDecl& declared, std::span<const uint8_t> header) {
  const std::vector<uint8_t> expected = store::encodeHeader(declared);
  // Only these two-byte counts are compared here, in this order, so the message names the first of
  // them that differs; the other fixed-header bytes are not compared.
  const std::pair<size_t, const char*> shape[] = {{kFieldCountAt, "the number of fields"},
                                                  {kSlotLengthAt, "the record length"},
                                                  {kKeyCountAt, "the number of keys"}};
  for (const auto& [at, what] : shape)
    if (!sameBytes(header, expected, at, 2)) return what;
  return store::tablesDifference(header, declared);
}

// Case is ignored only because `decode` upper-cases every stored name; -1 when absent.
int indexOf(const std::vector<std::string>& names, std::string_view name) {
  const std::string wanted = upper(name);
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == wanted) return static_cast<int>(i);
  return -1;
}

}  // namespace

// Looks up the full stored name, prefix included, as `fieldNames_` keeps it.
int StoredDeclaration::fieldIndex(std::string_view storedName) const {
  return indexOf(fieldNames_, storedName);
}

int StoredDeclaration::keyIndex(std::string_view storedName) const {
  return indexOf(keyNames_, storedName);
}

std::unique_ptr<StoredDeclaration> StoredDeclaration::decode(std::span<const uint8_t> header,
                                                             std::string fileName,
                                                             std::string& error) {
  // Set first so that every early null return carries it; it is cleared only on success.
  error = "is not a data file of this system (its header is damaged or of another kind)";
  if (header.size() < store::kFixedHeaderLength) return nullptr;
  const uint8_t* h = header.data();
  const uint32_t fieldCount = get16(h + kFieldCountAt);
  const uint32_t keyCount = get16(h + kKeyCountAt);
  const uint32_t slotLength = get16(h + kSlotLengthAt);
  // A slot shorter than its prefix would make `recordLength` wrap around; a file without fields is
  // refused too.
  if (slotLength < store::kSlotPrefix || fieldCount == 0) return nullptr;
  const uint32_t recordLength = slotLength - store::kSlotPrefix;

  std::unique_ptr<StoredDeclaration> d(new StoredDeclaration());
  d->fileName_ = std::move(fileName);
  d->recordName_ = padded(h + kRecordNameAt, 12);
  d->prefix_ = upper(padded(h + kPrefixAt, 3));
  // With prefix "ABC" this is "ABC:", so a stored field "ABC:MILES" gets the bare name "MILES"
  // while `fieldNames_` keeps "ABC:MILES".
  const std::string namePrefix = d->prefix_.empty() ? "" : d->prefix_ + ":";

  size_t at = store::kFixedHeaderLength;
  for (uint32_t i = 0; i < fieldCount; ++i, at += kFieldEntry) {
    if (at + kFieldEntry > header.size()) return nullptr;
    const uint8_t* p = h + at;
    const uint8_t type = p[0];
    const uint32_t offset = get16(p + 17), length = get16(p + 19);
    // Both values are 16-bit, so the sum cannot overflow; with a record length of 100, offset 90
    // and length 10 pass but length 11 does not.
    if (type < 1 || type > 6 || length == 0 || offset + length > recordLength) return nullptr;
    std::string stored = upper(padded(p + 1, kNameLength));
    std::string_view bare = stored;
    if (!namePrefix.empty() && bare.starts_with(namePrefix)) bare.remove_prefix(namePrefix.size());
    d->names_.emplace_back(bare);
    d->fieldNames_.push_back(std::move(stored));
    d->fields_.push_back({static_cast<store::FieldType>(type), d->names_.back(),
                          static_cast<uint16_t>(offset), static_cast<uint16_t>(length),
                          static_cast<uint16_t>(get16(p + 23))});
  }
  // Key entries follow the field table directly and vary in length: 19 bytes of head plus 6 per
  // component, which is how far `at` moves after each one.
  for (uint32_t k = 0; k < keyCount; ++k) {
    if (at + kKeyHead > header.size()) return nullptr;
    const uint8_t* p = h + at;
    const uint32_t components = p[0];
    if (components == 0 || at + kKeyHead + components * kKeyPart > header.size()) return nullptr;
    std::string stored = upper(padded(p + 1, kNameLength));
    std::string_view bare = stored;
    if (!namePrefix.empty() && bare.starts_with(namePrefix)) bare.remove_prefix(namePrefix.size());
    d->names_.emplace_back(bare);
    d->keyNames_.push_back(std::move(stored));
    const uint8_t keyType = p[17];
    std::vector<uint16_t>& parts = d->parts_.emplace_back();
    for (uint32_t c = 0; c < components; ++c) {
      // The field number sits one byte into each part, after the field type, and counts from 1.
      const uint32_t field = get16(p + kKeyHead + c * kKeyPart + 1);
      if (field < 1 || field > fieldCount) return nullptr;
      parts.push_back(static_cast<uint16_t>(field));
    }
    d->keys_.push_back({d->names_.back(), keyType, parts});
    at += kKeyHead + components * kKeyPart;
  }
  d->decl_ = store::FileDecl{d->fileName_,
                             d->prefix_,
                             d->recordName_,
                             static_cast<uint16_t>(get16(h + kAttributesAt)),
                             static_cast<uint16_t>(recordLength),
                             d->fields_,
                             d->keys_};
  // The store's own check of the fixed header (signature, checksum, sizes) against what it says.
  store::HeaderInfo info;
  // The header must also claim at least as many bytes as the tables just walked.
  if (store::readHeader(header, d->decl_, info) != store::HeaderCheck::Ok || info.headerLength < at)
    return nullptr;
  // Only prefixes that `declaredFile` knows are compared; any other file passes on the store's
  // check alone.
  if (const store::FileDecl* declared = declaredFile(d->prefix_)) {
    const std::string difference = differenceFrom(*declared, header);
    if (!difference.empty()) {
      error = "does not hold the fields that Wingbook declares for it (" + difference +
              " differs): the file is damaged or was made by another program";
      return nullptr;
    }
  }
  error.clear();
  return d;
}

std::unique_ptr<StoredDeclaration> StoredDeclaration::read(const std::string& path,
                                                           std::string& error) {
  if (const int e = cannotRead(path)) {
    error = "cannot be opened: " + causeOf(e);
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> header(store::kFixedHeaderLength);
  in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
  // If the fixed part could not be read whole, the length counts as 0 and nothing more is read.
  const uint32_t length = in ? get32(header.data() + kHeaderLengthAt) : 0;
  // A length at or below the fixed part, or of 16 MiB (1 << 24) or more, is not read further;
  // after a short read the header falls back to its fixed part, so `decode` finds its tables
  // missing.
  if (length > store::kFixedHeaderLength && length < kLargestHeader) {
    header.resize(length);
    in.read(reinterpret_cast<char*>(header.data() + store::kFixedHeaderLength),
            static_cast<std::streamsize>(length - store::kFixedHeaderLength));
    if (!in) header.resize(store::kFixedHeaderLength);
  }
  // Only the part after the last '/' goes into the declaration as the file's name.
  const size_t slash = path.find_last_of('/');
  return decode(header, slash == std::string::npos ? path : path.substr(slash + 1), error);
}

}  // namespace wb::tablix
