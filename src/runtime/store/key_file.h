// The key file of a data file: one B+-tree per key in a file of 4096-byte pages, beside the data
// file. An entry is the record's key value followed by its record number (big-endian), so equal
// values are ordered by record number and every entry is unique. Inner entries carry the number
// of entries below them, which gives the rank of an entry and the entry at a rank in O(log n).
//
//   Page 0, the header (integers little-endian):
//   0   4   signature "WBK" 0x1A        4   4   layout version (1)
//   8   4   page size (4096)            12  4   number of keys
//   16  4   pages in use                20  4   head of the free-page list (0: none)
//   24  8   stamp of the data file this file is in step with
//   32  4   state: 0 closed cleanly, 1 open for writing
//   36  40  boot id of the machine while open for writing
//   76  4   CRC-32 of bytes 0..75 and of the key entries
//   128     16 bytes per key: root page (4), entries (4), height (2, 0 when the root is a leaf),
//           entry length (2), zero (4)
//
//   Other pages: kind (1: leaf, 2: inner, 0: free), zero, entry count (2), next free page (4),
//   then the entries from offset 8. Leaf entry: key value and record number. Inner entry: child
//   page (4), entries under it (4), the smallest entry the child may hold (ignored for the first).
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
#include <vector>

#include "runtime/store/declaration.h"
#include "runtime/store/errors.h"
#include "runtime/store/os_file.h"

namespace wb::store {

inline constexpr uint32_t kKeyPageSize = 4096;

// Sorted entries of one key, ready for a bulk build.
struct SortedEntries {
  uint32_t entryLength = 0;
  std::vector<uint8_t> bytes;  // entries back to back, in order
  uint32_t count() const { return entryLength ? uint32_t(bytes.size() / entryLength) : 0; }
};

class KeyFile {
 public:
  // Opens an existing key file; kKeyFileMustBeRebuilt when it is missing, damaged or out of step
  // with the data file whose stamp is dataStamp.
  Status open(const std::string& path, const FileDecl& decl, bool writable, uint64_t dataStamp);
  // Flushes and marks the file closed cleanly when this process wrote it.
  Status close();
  bool isOpen() const { return file_.isOpen(); }

  // Writes a complete key file from sorted entries under a temporary name and renames it over
  // path, so that a crash leaves either the old file or the new one.
  static Status build(const std::string& path, const FileDecl& decl, uint64_t dataStamp,
                      std::span<const SortedEntries> keys);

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
  enum class Removal { NotFound, Removed, Emptied };

  uint8_t* page(uint32_t number, int kind) const;
  uint8_t* keyHeader(int key) const;
  uint32_t leafCapacity(int key) const;
  uint32_t innerCapacity(int key) const;
  uint32_t childIndex(int key, const uint8_t* inner, const uint8_t* entry) const;
  uint32_t allocatePage();
  void freePage(uint32_t number);
  bool insertInto(int key, uint32_t page, int height, const uint8_t* entry, Split& split);
  Removal removeFrom(int key, uint32_t page, int height, const uint8_t* entry);
  void sealHeader();

  OsFile file_;
  std::string path_;
  bool writable_ = false;
  bool markedOpen_ = false;
  uint32_t keyCount_ = 0;
  std::vector<uint32_t> entryLength_;
  uint64_t version_ = 0;
};

}  // namespace wb::store
