/*
 * Encodes and checks the on-disk header of a data file: the fixed part, the field and key tables
 * derived from a FileDecl, and the journal slots. The tables follow the 64-byte fixed part, and
 * kJournalSlots journal slots follow the tables, so declaredHeaderLength is where record 1 begins.
 * encodeHeader builds a fresh header with zero counters, and encodeCounters re-encodes only the
 * counter range of an existing one. readHeader, tablesDifference and decodeJournal check bytes
 * read back. One CRC covers bytes 0..51, so changing the counters needs the whole fixed part.
 */
#include "runtime/store/data_header.h"

#include <cstring>

#include "runtime/store/little_endian.h"

namespace wb::store {

namespace {

constexpr uint8_t kSignature[4] = {'W', 'B', 'D', 0x1A};
constexpr uint8_t kLayoutVersion = 1;
// Type (1), name (16), then offset, length, decimals, elements and picture at 2 bytes each: 27
// bytes.
constexpr uint32_t kFieldEntryLength = 27;
// Bytes before the slot image in a journal slot: CRC 4, stamp 8, record number 4, three counters
// 12, zero 4.
constexpr uint32_t kJournalHead = 32;

// Blanks the whole width first, then copies at most width bytes: "AB" in width 3 becomes "AB ",
// and longer text is cut.
void putPadded(uint8_t* p, std::string_view text, size_t width) {
  std::memset(p, ' ', width);
  std::memcpy(p, text.data(), std::min(text.size(), width));
}

// Bytes of one key's entry in the key table.
uint32_t keyTableEntryLength(const KeyDecl& key) {
  // Component count, name, key type and key length take 19 bytes, then 6 per component, so a
  // two-part key takes 31.
  return 19 + 6 * static_cast<uint32_t>(key.parts.size());
}

uint32_t keyTableLength(const FileDecl& decl) {
  uint32_t length = 0;
  for (const KeyDecl& key : decl.keys) length += keyTableEntryLength(key);
  return length;
}

// The CRC is computed after the counters are stored, and it also covers the shape bytes before
// them.
void encodeCountersInto(uint8_t* header, const Counters& c) {
  put32(header + 32, c.slots);
  put32(header + 36, c.live);
  put32(header + 40, c.deletedHead);
  put64(header + 44, c.stamp);
  put32(header + 52, crc32(header, 52));
}

}  // namespace

uint32_t journalSlotLength(uint32_t slotLength) {
  return kJournalHead + slotLength;
}

// Example: 3 fields and one two-part key give 64 + 3*27 + 31 = 176.
uint32_t declaredJournalOffset(const FileDecl& decl) {
  return kFixedHeaderLength + kFieldEntryLength * static_cast<uint32_t>(decl.fields.size()) +
         keyTableLength(decl);
}

// Example: for that declaration with recordLength 100, slots are 105 bytes, journal slots 137, and
// the header 176 + 64*137 = 8944.
uint32_t declaredHeaderLength(const FileDecl& decl) {
  return declaredJournalOffset(decl) +
         kJournalSlots * journalSlotLength(decl.recordLength + kSlotPrefix);
}

std::vector<uint8_t> encodeHeader(const FileDecl& decl) {
  // Zero-filled, so the journal and the field-table bytes not set below (decimals, picture) start
  // as zeros; decodeJournal reads a slot with stamp 0 as empty.
  std::vector<uint8_t> out(declaredHeaderLength(decl), 0);
  uint8_t* h = out.data();
  std::memcpy(h, kSignature, 4);
  put16(h + 4, decl.attributes);
  put16(h + 6, static_cast<uint32_t>(decl.fields.size()));
  put16(h + 8, decl.recordLength + kSlotPrefix);
  put16(h + 10, static_cast<uint32_t>(decl.keys.size()));
  putPadded(h + 12, decl.recordName, 12);
  putPadded(h + 24, decl.prefix, 3);
  h[27] = kLayoutVersion;
  // The stored header length is the size just computed, so record 1 starts right after the
  // journal.
  put32(h + 28, static_cast<uint32_t>(out.size()));
  // Runs after every fixed-part byte it checksums has been set; the tables written below lie
  // outside the CRC.
  encodeCountersInto(h, Counters{});

  uint8_t* p = h + kFixedHeaderLength;
  for (const FieldDecl& field : decl.fields) {
    p[0] = static_cast<uint8_t>(field.type);
    putPadded(p + 1, storedName(decl, field.name), 16);
    put16(p + 17, field.offset);
    put16(p + 19, field.length);
    put16(p + 23, field.elements);
    p += kFieldEntryLength;
  }
  for (const KeyDecl& key : decl.keys) {
    p[0] = static_cast<uint8_t>(key.parts.size());
    putPadded(p + 1, storedName(decl, key.name), 16);
    p[17] = key.type;
    p[18] = static_cast<uint8_t>(keyLength(decl, key));
    p += 19;
    for (uint16_t part : key.parts) {
      // Parts are field numbers from 1, so part 1 is fields[0].
      const FieldDecl& field = decl.fields[part - 1];
      p[0] = static_cast<uint8_t>(field.type);
      put16(p + 1, part);
      put16(p + 3, field.offset);
      // Stored in one byte, like the key length above.
      p[5] = static_cast<uint8_t>(field.length);
      p += 6;
    }
  }
  return out;
}

// fixedHeader must hold at least kFixedHeaderLength bytes, because its shape bytes feed the CRC.
// Only the 24 bytes from kCountersOffset (slots through CRC) come back, ready to write in place.
std::vector<uint8_t> encodeCounters(std::span<const uint8_t> fixedHeader, const Counters& c) {
  std::vector<uint8_t> header(fixedHeader.begin(), fixedHeader.begin() + kFixedHeaderLength);
  encodeCountersInto(header.data(), c);
  return {header.begin() + kCountersOffset, header.begin() + kCountersOffset + kCountersLength};
}

HeaderCheck readHeader(std::span<const uint8_t> bytes, const FileDecl& decl, HeaderInfo& out) {
  // Checks run cheapest first; the CRC is read only once the signature and layout version are
  // right.
  if (bytes.size() < kFixedHeaderLength) return HeaderCheck::Garbage;
  const uint8_t* h = bytes.data();
  if (std::memcmp(h, kSignature, 4) != 0 || h[27] != kLayoutVersion) return HeaderCheck::Garbage;
  if (crc32(h, 52) != get32(h + 52)) return HeaderCheck::Garbage;
  out.attributes = static_cast<uint16_t>(get16(h + 4));
  out.fieldCount = static_cast<uint16_t>(get16(h + 6));
  out.slotLength = static_cast<uint16_t>(get16(h + 8));
  out.keyCount = static_cast<uint16_t>(get16(h + 10));
  out.headerLength = get32(h + 28);
  out.counters = {get32(h + 32), get32(h + 36), get32(h + 40), get64(h + 44)};
  // A sound header built for another declaration yields Mismatch before its counters are judged.
  // The bounds after that reject counts that cannot hold, such as more live records than slots.
  if (out.slotLength != decl.recordLength + kSlotPrefix || out.keyCount != decl.keys.size() ||
      (out.attributes & kCheckedAttributes) != (decl.attributes & kCheckedAttributes))
    return HeaderCheck::Mismatch;
  // The stored tables are the file's own; the journal sits right before the records.
  if (out.headerLength < kFixedHeaderLength + kJournalSlots * journalSlotLength(out.slotLength) ||
      out.counters.live > out.counters.slots || out.counters.deletedHead > out.counters.slots)
    return HeaderCheck::Garbage;
  return HeaderCheck::Ok;
}

// The field count is compared first, because with a different count every later entry would sit at
// another offset. Each entry is then compared with what encodeHeader writes, and the first that
// differs is named, e.g. "key FLI:BYDATE".
std::string tablesDifference(std::span<const uint8_t> bytes, const FileDecl& decl) {
  if (bytes.size() < kFixedHeaderLength || get16(bytes.data() + 6) != decl.fields.size())
    return "the number of fields";
  const std::vector<uint8_t> own = encodeHeader(decl);
  const uint32_t tablesEnd = declaredJournalOffset(decl);
  // Tables shorter than the declaration's are reported as such instead of being read past their
  // end.
  if (bytes.size() < tablesEnd) return "the field table";
  uint32_t at = kFixedHeaderLength;
  for (const FieldDecl& field : decl.fields) {
    if (std::memcmp(bytes.data() + at, own.data() + at, kFieldEntryLength) != 0)
      return "field " + storedName(decl, field.name);
    at += kFieldEntryLength;
  }
  for (const KeyDecl& key : decl.keys) {
    const uint32_t length = keyTableEntryLength(key);
    if (std::memcmp(bytes.data() + at, own.data() + at, length) != 0)
      return "key " + storedName(decl, key.name);
    at += length;
  }
  return {};
}

// The image is cut to slotLength or left zero-padded, and bytes 28..31 stay zero.
std::vector<uint8_t> encodeJournal(const JournalEntry& entry, uint32_t slotLength) {
  std::vector<uint8_t> out(journalSlotLength(slotLength), 0);
  uint8_t* p = out.data();
  put64(p + 4, entry.stamp);
  put32(p + 12, entry.recordNumber);
  put32(p + 16, entry.counters.slots);
  put32(p + 20, entry.counters.live);
  put32(p + 24, entry.counters.deletedHead);
  std::memcpy(p + kJournalHead, entry.image.data(),
              std::min<size_t>(slotLength, entry.image.size()));
  // Written last, because the CRC covers every byte after it, stamp and image included.
  put32(p, crc32(p + 4, out.size() - 4));
  return out;
}

std::optional<JournalEntry> decodeJournal(std::span<const uint8_t> bytes, uint32_t slotLength) {
  if (bytes.size() < journalSlotLength(slotLength)) return std::nullopt;
  const uint8_t* p = bytes.data();
  const uint32_t length = journalSlotLength(slotLength);
  // A stamp of 0 marks a slot never written, as encodeHeader leaves every slot. A torn write fails
  // the CRC.
  if (get64(p + 4) == 0 || crc32(p + 4, length - 4) != get32(p)) return std::nullopt;
  JournalEntry e;
  e.stamp = get64(p + 4);
  e.recordNumber = get32(p + 12);
  // The entry's stamp also serves as its counters' stamp.
  e.counters = {get32(p + 16), get32(p + 20), get32(p + 24), e.stamp};
  // Records are numbered from 1, so a record number of 0, or one past the slot count, cannot
  // belong to an entry.
  if (e.recordNumber == 0 || e.recordNumber > e.counters.slots ||
      e.counters.live > e.counters.slots || e.counters.deletedHead > e.counters.slots)
    return std::nullopt;
  e.image.assign(p + kJournalHead, p + length);
  return e;
}

}  // namespace wb::store
