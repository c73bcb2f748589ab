// The key file of a data file: one B+-tree per key in a file of 4096-byte pages, beside the data
// file. An entry is the record's key value followed by its record number (big-endian), so equal
// values are ordered by record number and every entry is unique. Inner entries carry the number
// of entries below them, which gives the rank of an entry and the entry at a rank in O(log n).
// This is the one place that defines the layout; integers are little-endian.
//
//   Offset Size  Page 0, the header
//   0      4     signature "WBK" 0x1A
//   4      4     layout version
//   8      4     page size (4096)
//   12     4     number of keys
//   16     4     pages in use
//   20     4     head of the free-page list (0: none)
//   24     8     stamp of the data file this file is in step with
//   32     4     state: 0 closed cleanly, 1 open for writing
//   36     40    boot id of the machine while open for writing
//   76     4     CRC-32 of bytes 0..75 and of the key table
//   128          key table, 16 bytes per key: root page (4), entries (4), height (2, 0 when the
//                root is a leaf), entry length (2), zero (4)
//
//   Offset Size  Other pages
//   0      1     kind: 1 leaf, 2 inner, 0 free
//   1      1     zero
//   2      2     entry count
//   4      4     CRC-32C of the page's other bytes: a page that fails it makes the keys unusable
//                until they are rebuilt
//   8            the entries. Leaf entry: key value and record number. Inner entry: child page
//                (4), entries under it (4), the smallest entry the child may hold (ignored for
//                the first). A free page holds the next free page (4) here instead.
//
// The file is changed in place through a shared mapping and flushed only when it is closed:
// keys can always be rebuilt from the data file. While it is open for writing its header says
// so, with the boot id; after a crash it is trusted only when its stamp still matches the data
// file and the machine has not restarted since (the killed process's writes are then all in the
// page cache). Anything else makes the keys unusable until they are rebuilt.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "runtime/store/declaration.h"
#include "runtime/store/errors.h"
#include "runtime/store/key_sort.h"
#include "runtime/store/os_file.h"

namespace wb::store {

inline constexpr uint32_t kKeyPageSize = 4096;

// The pages of a key file made in memory.
using KeyImage = SortedKey::Array<uint8_t>;

// Offsets in page 0 (see the table above).
namespace key_header {
inline constexpr uint32_t kSignature = 0;
inline constexpr uint32_t kVersion = 4;
inline constexpr uint32_t kPageSize = 8;
inline constexpr uint32_t kKeyCount = 12;
inline constexpr uint32_t kPagesInUse = 16;
inline constexpr uint32_t kFreeHead = 20;
inline constexpr uint32_t kStamp = 24;
inline constexpr uint32_t kState = 32;
inline constexpr uint32_t kBootId = 36;
inline constexpr uint32_t kBootIdLength = 40;
inline constexpr uint32_t kChecksum = 76;  // covers the bytes before it and the key table
inline constexpr uint32_t kKeyTable = 128;
inline constexpr uint32_t kKeyEntryLength = 16;
// Offsets in a key table entry.
inline constexpr uint32_t kRoot = 0;
inline constexpr uint32_t kEntries = 4;
inline constexpr uint32_t kHeight = 8;
inline constexpr uint32_t kEntryLength = 10;
// Values of kState.
inline constexpr uint32_t kClosedCleanly = 0;
inline constexpr uint32_t kOpenForWriting = 1;
}  // namespace key_header

// Offsets in the other pages.
namespace key_page {
inline constexpr uint32_t kKind = 0;
inline constexpr uint32_t kCount = 2;
inline constexpr uint32_t kChecksum = 4;
inline constexpr uint32_t kEntries = 8;
inline constexpr uint32_t kNextFree = 8;
// Values of kKind.
inline constexpr uint8_t kFree = 0;
inline constexpr uint8_t kLeaf = 1;
inline constexpr uint8_t kInner = 2;
// An inner entry: child page, entries under it, then the child's smallest entry.
inline constexpr uint32_t kChild = 0;
inline constexpr uint32_t kBelow = 4;
inline constexpr uint32_t kInnerHead = 8;
}  // namespace key_page

// The checksum of a page other than page 0, as its kChecksum field holds it.
uint32_t keyPageChecksum(const uint8_t* page);

// The record number that ends every entry: big-endian, so that entries with equal key values
// order by record number when compared byte by byte.
inline constexpr uint32_t kRecordNumberLength = 4;
// Bytes in an entry of a key, and in its key value.
inline uint32_t keyEntryLength(const FileDecl& decl, const KeyDecl& key) {
  return static_cast<uint32_t>(keyLength(decl, key)) + kRecordNumberLength;
}
inline uint32_t valueLength(uint32_t entryLength) {
  return entryLength - kRecordNumberLength;
}
inline uint32_t entryRecordNumber(const uint8_t* entry, uint32_t entryLength) {
  const uint8_t* p = entry + valueLength(entryLength);
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
inline void setEntryRecordNumber(uint8_t* entry, uint32_t entryLength, uint32_t number) {
  uint8_t* p = entry + valueLength(entryLength);
  p[0] = uint8_t(number >> 24);
  p[1] = uint8_t(number >> 16);
  p[2] = uint8_t(number >> 8);
  p[3] = uint8_t(number);
}

class KeyFile {
 public:
  explicit KeyFile(FileSystem& files = systemFiles()) : file_(files) {}
  ~KeyFile();
  KeyFile(const KeyFile&) = delete;
  KeyFile& operator=(const KeyFile&) = delete;

  // Opens an existing key file; kKeyFileMustBeRebuilt when it is missing, damaged or out of step
  // with the data file whose stamp is dataStamp.
  Status open(const std::string& path, const FileDecl& decl, bool writable, uint64_t dataStamp);
  // Flushes and marks the file closed cleanly when this process wrote it. Waits for the
  // background flushes of a build first: their failure is answered here if nothing has yet.
  Status close();
  bool isOpen() const { return file_.isOpen() || image_.size() != 0; }
  // True once the file was found cut short under its mapping.
  bool lost() const { return file_.isOpen() && file_.lost(); }

  // Writes a complete key file from sorted entries, each page once, under a temporary name and
  // renames it over path, so that a crash leaves either the old file or the new one. progress,
  // when set, hears of the entries written.
  static Status build(FileSystem& files, const std::string& path, const FileDecl& decl,
                      uint64_t dataStamp, std::span<const SortedKey> keys,
                      const BuildProgress& progress = {});
  // The same, opened for writing at once: the entries are read from the pages made in memory
  // while a thread of its own writes them under the temporary name, flushes that file, renames
  // it over path and flushes the folder, in that order (see settle()).
  Status buildAndOpen(const std::string& path, const FileDecl& decl, uint64_t dataStamp,
                      std::span<const SortedKey> keys, const BuildProgress& progress = {});
  // Waits for the background work of buildAndOpen and answers its outcome once, then reads the
  // file in place of the pages in memory. A change waits for it first (beginChange), and so does
  // close: nothing is written to a key file before it is durable under its name. After a
  // failure the entries are still read from memory (they are right); a change then asks for the
  // keys to be rebuilt.
  Status settle();

  uint32_t entryLength(int key) const { return entryLength_[key]; }
  uint32_t count(int key) const;
  // Changes whenever an entry is added or removed.
  uint64_t version() const { return version_; }

  // A change: beginChange makes room for one entry to be added and removed in every key and
  // marks the file as being written; endChange records the data file's new stamp.
  Status beginChange();
  Status insert(int key, const uint8_t* entry);
  Status remove(int key, const uint8_t* entry);
  void endChange(uint64_t dataStamp);

  // The number of entries smaller than probe (an entry-length byte string).
  Status rankOf(int key, const uint8_t* probe, uint32_t& rank) const;
  // The entry at rank (from 0), with the leaf that holds it.
  struct Found {
    const uint8_t* entry = nullptr;
    uint32_t leaf = 0;
    uint32_t index = 0;
    uint32_t leafCount = 0;
  };
  Status select(int key, uint32_t rank, Found& out) const;
  // The neighbour of a found entry within its leaf, when there is one (no tree walk).
  bool stepInLeaf(int key, Found& found, int delta) const;

 private:
  struct Damaged {};
  struct Split;
  struct Sealer;
  enum class Removal { NotFound, Removed, Emptied };

  // A page of a kind, checked against its checksum the first time it is read in this open.
  uint8_t* page(uint32_t number, int kind) const;
  // The same page, to be changed: resealed by sealChanged().
  uint8_t* change(uint32_t number, int kind);
  void markChanged(uint32_t number);
  void sealChanged();
  uint8_t* keyHeader(int key) const;
  uint32_t leafCapacity(int key) const;
  uint32_t innerCapacity(int key) const;
  uint32_t childIndex(int key, const uint8_t* inner, const uint8_t* entry) const;
  uint32_t allocatePage();
  void freePage(uint32_t number);
  bool insertInto(int key, uint32_t page, int height, const uint8_t* entry, Split& split);
  Removal removeFrom(int key, uint32_t page, int height, const uint8_t* entry);
  void sealHeader();
  std::string bootIdField() const;

  // Where the pages are read: the file, or the pages made in memory until settle().
  const uint8_t* bytes() const { return image_.size() != 0 ? image_.begin() : file_.data(); }

  OsFile file_;
  KeyImage image_;
  std::string path_;
  // The background work of the last buildAndOpen, and what it answered.
  std::thread settling_;
  bool unsettled_ = false;
  Status settled_;
  bool mustRebuild_ = false;  // those flushes failed
  bool writable_ = false;
  bool markedOpen_ = false;
  uint32_t keyCount_ = 0;
  std::vector<uint32_t> entryLength_;
  uint64_t version_ = 0;
  mutable std::vector<uint8_t> checked_;  // pages whose checksum held (or that we changed)
  std::vector<uint32_t> changed_;         // pages to reseal
};

}  // namespace wb::store
