// What an open data file keeps: shared by the files that implement DataFile, and by nothing
// else.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/store/data_file.h"
#include "runtime/store/data_header.h"
#include "runtime/store/key_file.h"
#include "runtime/store/little_endian.h"
#include "runtime/store/os_file.h"

namespace wb::store {

inline std::string joinPath(const std::string& folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  return (std::filesystem::path(folder) / std::string(name)).string();
}

// Where the sequence stands in a key: before the first entry, after the last, just before an
// entry value (which need not exist), or at an entry.
enum class Anchor { Start, End, Before, At };

struct DataFile::State {
  explicit State(FileSystem& files) : data(files), keys(files) {}
  OsFile data;
  KeyFile keys;
  HeaderInfo info;
  std::vector<uint8_t> fixedHeader;  // the file's first 64 bytes, for re-sealing the counters
  bool keysOk = false;
  bool wrote = false;  // since open: close flushes only then
  // The stamp of the last checkpoint, up to which the writes in place are known to be on disk;
  // none at open, since a killed writer may have left some in the page cache only.
  std::optional<uint64_t> checkpoint;
  // A reader cannot replay the journal: the slots whose changes it holds and the records in
  // place do not show yet, by record number, are read from here instead.
  std::map<uint32_t, std::vector<uint8_t>> journalOverlay;

  int seqKey = -1;  // -1: record-number order
  Anchor anchor = Anchor::Start;
  std::vector<uint8_t> anchorEntry;
  uint32_t anchorRecord = 0;  // record-number order
  // The entry last read through a key, valid while the key file's version is unchanged.
  KeyFile::Found found;
  uint64_t foundVersion = ~uint64_t(0);
  uint32_t foundRank = 0;

  uint32_t slotLength() const { return info.slotLength; }
  uint64_t slotOffset(uint32_t n) const {
    return info.headerLength + uint64_t(n - 1) * info.slotLength;
  }
  uint64_t journalStart() const {
    return info.headerLength - uint64_t(kJournalSlots) * journalSlotLength(info.slotLength);
  }
  // Whether a whole slot past the header's count holds anything: the room a file grows by is
  // zeros, so such bytes are records the count leaves out (a damaged or tampered header).
  bool recordsBeyondCount() const {
    const uint64_t from = slotOffset(info.counters.slots + 1);
    if (data.size() <= from) return false;
    const uint64_t end = from + (data.size() - from) / slotLength() * slotLength();
    return std::any_of(data.data() + from, data.data() + end, [](uint8_t b) { return b != 0; });
  }
  uint64_t journalOffset(uint64_t stamp) const {
    return journalStart() + (stamp % kJournalSlots) * journalSlotLength(info.slotLength);
  }
};

template <class Op>
Status DataFile::withSoundKeys(Op op) {
  Status s = op();
  if (rebuiltKeys(s)) s = op();
  return s;
}

template <class Op>
Status DataFile::changeWithSoundKeys(Op op) {
  const uint64_t before = changesWritten_;
  Status s = op();
  if (changesWritten_ == before && rebuiltKeys(s)) s = op();
  return s;
}

}  // namespace wb::store
