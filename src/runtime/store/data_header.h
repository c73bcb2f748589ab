// The layout of a data file. This is the one place that defines it; every reader goes through
// the functions below.
//
// A data file is a header followed by the records, record n at headerLength + (n-1) * slotLength.
// Integers are little-endian.
//
//   Offset Size  Header, fixed part
//   0      4     signature "WBD" 0x1A
//   4      2     attribute word
//   6      2     number of fields
//   8      2     on-disk record length (slotLength = record length + 5)
//   10     2     number of keys
//   12     12    record name, blank-padded
//   24     3     prefix, blank-padded
//   27     1     layout version (1)
//   28     4     header length: offset of record 1
//   32     4     record slots in the file (live and deleted records)
//   36     4     live records
//   40     4     head of the deleted chain (0: empty)
//   44     8     stamp: counts the changes; each key file names the stamp it is in step with
//   52     4     CRC-32 of bytes 0..51
//   56     8     zero
//   64           field table: 27 bytes per field: type, name (16, blank-padded), offset (2),
//                length (2), decimals (2), array elements (2), picture (2)
//   ...          key table: per key: component count (1), name (16), key type (1), key length
//                (1), then 6 bytes per component: field type (1), field number (2), offset (2),
//                length (1)
//   ...          the journal: kJournalSlots slots of journalSlotLength bytes (see below)
//   headerLength records
//
// A record slot: status byte (0x10: deleted), four bytes (in a deleted record the number of the
// next deleted record, else zero), then the record.
//
// The journal makes each add, put and delete atomic and durable with a single synchronous
// write. An operation writes its outcome (the new image of the one slot it changes and the new
// counters) into journal slot stamp % kJournalSlots with a synchronous write that flushes only
// that range (and the disk's cache); then it writes the slot and the counters in place,
// unflushed. Those become durable at the next checkpoint, a flush of the whole file: before the
// journal comes round to an entry that no checkpoint covers yet (every kJournalSlots - 1
// changes), before the first change after an open, before a build clears the journal, and at
// close. Until then the journal holds every change since the last checkpoint. Opening the file
// for writing replays the journal's run of consecutive changes, in order, over the records and
// counters, and flushes: a crash after the journal write is repaired, a crash before it loses
// only that operation. A reader, which cannot write, takes the slots of that run whose records
// in place differ from the journal instead, and the latest entry's counters.
//
//   Journal slot: CRC-32 of the rest (4), stamp after the operation (8), record number (4),
//   slots (4), live records (4), deleted-chain head (4), zero (4), slot image (slotLength).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "runtime/store/checksums.h"
#include "runtime/store/declaration.h"

namespace wb::store {

inline constexpr uint32_t kFixedHeaderLength = 64;
inline constexpr uint32_t kCountersOffset = 32;
inline constexpr uint32_t kCountersLength = 24;  // slots .. CRC
inline constexpr uint32_t kSlotPrefix = 5;
inline constexpr uint32_t kSlotStatus = 0;
inline constexpr uint32_t kSlotNextDeleted = 1;
inline constexpr uint8_t kDeletedStatus = 0x10;
inline bool slotDeleted(const uint8_t* slot) {
  return slot[kSlotStatus] & kDeletedStatus;
}
inline constexpr uint32_t kJournalSlots = 64;

// The counters of the fixed header: what changes as records come and go.
struct Counters {
  uint32_t slots = 0;
  uint32_t live = 0;
  uint32_t deletedHead = 0;
  uint64_t stamp = 0;
  bool operator==(const Counters&) const = default;
};

// What the fixed header says about the file's shape.
struct HeaderInfo {
  uint16_t attributes = 0;
  uint16_t fieldCount = 0;
  uint16_t slotLength = 0;
  uint16_t keyCount = 0;
  uint32_t headerLength = 0;
  Counters counters;
};

// Bytes of one journal slot for records of slotLength bytes.
uint32_t journalSlotLength(uint32_t slotLength);
// Header length and offset of the journal for a declaration.
uint32_t declaredJournalOffset(const FileDecl& decl);
uint32_t declaredHeaderLength(const FileDecl& decl);

// The complete header of a new, empty file.
std::vector<uint8_t> encodeHeader(const FileDecl& decl);
// The counters as written at kCountersOffset, with the CRC over the fixed header.
std::vector<uint8_t> encodeCounters(std::span<const uint8_t> fixedHeader, const Counters& c);

enum class HeaderCheck { Ok, Garbage, Mismatch };
// Reads the fixed header (at least kFixedHeaderLength bytes) and checks it against the
// declaration: Garbage for a wrong signature, checksum or impossible sizes; Mismatch when the
// record length, key count or checked attributes differ.
HeaderCheck readHeader(std::span<const uint8_t> bytes, const FileDecl& decl, HeaderInfo& out);

// Where the field and key tables that a header stores (bytes from kFixedHeaderLength on)
// differ from the declaration's, in words ("field FLI:MILES"); empty when they are the same.
// A file whose tables differ is not read by the declaration's offsets: one changed byte there
// would move a field.
std::string tablesDifference(std::span<const uint8_t> bytes, const FileDecl& decl);

struct JournalEntry {
  uint64_t stamp = 0;
  uint32_t recordNumber = 0;
  Counters counters;  // counters.stamp == stamp
  std::vector<uint8_t> image;
};
std::vector<uint8_t> encodeJournal(const JournalEntry& entry, uint32_t slotLength);
// A journal slot's entry, when its checksum holds and its numbers are possible.
std::optional<JournalEntry> decodeJournal(std::span<const uint8_t> bytes, uint32_t slotLength);

}  // namespace wb::store
