#include "runtime/store/data_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <optional>

#include "runtime/store/data_header.h"
#include "runtime/store/key_file.h"
#include "runtime/store/os_file.h"

namespace wb::store {

namespace {

void putBigEndian(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}
uint32_t getBigEndian(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint32_t getLittleEndian(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void putLittleEndian(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

std::string joinPath(const std::string& folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  return (std::filesystem::path(folder) / std::string(name)).string();
}

}  // namespace

// Where the sequence stands in a key: before the first entry, after the last, just before an
// entry value (which need not exist), or at an entry.
enum class Anchor { Start, End, Before, At };

struct DataFile::State {
  OsFile data;
  KeyFile keys;
  HeaderInfo info;
  std::vector<uint8_t> fixedHeader;  // the file's first 64 bytes, for re-sealing the counters
  bool keysOk = false;
  bool wrote = false;  // since open: close flushes only then
  // The stamp up to which the in-place writes are known to be on disk; none at open, since a
  // killed writer may have left some in the page cache only.
  std::optional<uint64_t> checkpoint;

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
  uint64_t journalOffset(uint64_t stamp) const {
    return journalStart() + (stamp % kJournalSlots) * journalSlotLength(info.slotLength);
  }
};

DataFile::DataFile(const FileDecl& declaration, void* recordBuffer)
    : decl_(declaration), buffer_(static_cast<uint8_t*>(recordBuffer)) {}

DataFile::~DataFile() {
  if (mode_ != Mode::Closed) close();
}

void DataFile::setFolder(std::string folder) {
  folder_ = std::move(folder);
}

std::string DataFile::path() const {
  return joinPath(folder_, decl_.fileName);
}

std::string DataFile::keyPath() const {
  std::string name(decl_.fileName);
  if (auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  return joinPath(folder_, name + ".KEY");
}

bool DataFile::isOpen() const {
  return mode_ != Mode::Closed;
}

void DataFile::setStepProbe(std::function<void()> probe) {
  probe_ = std::move(probe);
}

void DataFile::probe() {
  if (probe_) probe_();
}

Status DataFile::finish(Status s) {
  error_ = s;
  setLastError(s.code());
  return s;
}

bool DataFile::keysUsable() const {
  return state_ && state_->keysOk;
}

// --- opening ---------------------------------------------------------------------------------

Status DataFile::open() {
  return finish(openAs(Mode::Exclusive));
}
Status DataFile::share() {
  return finish(openAs(Mode::Shared));
}
Status DataFile::openReadOnly() {
  return finish(openAs(Mode::ReadOnly));
}

Status DataFile::openAs(Mode mode) {
  if (mode_ != Mode::Closed) return Status(kFileAlreadyOpen);
  lastMode_ = mode;
  auto st = std::make_unique<State>();
  const bool writable = mode != Mode::ReadOnly;
  Status s = st->data.open(path(), writable ? OsFile::Mode::ReadWrite : OsFile::Mode::ReadOnly);
  if (!s) return s;
  if (mode == Mode::Exclusive) {
    if (s = st->data.lockExclusive(); !s) return s;
  }
  const uint64_t size = st->data.size();
  switch (readHeader({st->data.data(), size}, decl_, st->info)) {
    case HeaderCheck::Garbage:
      return Status(kDamagedFile);
    case HeaderCheck::Mismatch:
      return Status(kDeclarationMismatch);
    case HeaderCheck::Ok:
      break;
  }
  if (st->info.headerLength > size) return Status(kDamagedFile);
  st->fixedHeader.assign(st->data.data(), st->data.data() + kFixedHeaderLength);
  state_ = std::move(st);
  mode_ = mode;
  current_ = 0;

  s = Status();
  if (writable) {
    const bool tookLock = mode == Mode::Shared && state_->data.lockExclusive().ok();
    if (mode == Mode::Exclusive || tookLock) s = replayJournal();
    if (tookLock) state_->data.unlock();
  }
  if (s && !repairing_ &&
      state_->info.headerLength + uint64_t(state_->info.counters.slots) * state_->slotLength() >
          state_->data.size())
    s = Status(kDamagedFile);
  if (!s) {
    state_.reset();
    mode_ = Mode::Closed;
    return s;
  }
  if (decl_.keys.empty()) {
    state_->keysOk = true;
    return Status();
  }
  s = state_->keys.open(keyPath(), decl_, writable, state_->info.counters.stamp);
  state_->keysOk = s.ok();
  return s;
}

Status DataFile::replayJournal() {
  State& st = *state_;
  const uint32_t length = journalSlotLength(st.slotLength());
  std::vector<JournalEntry> entries;
  for (uint32_t i = 0; i < kJournalSlots; ++i) {
    auto e =
        decodeJournal({st.data.data() + st.journalStart() + i * length, length}, st.slotLength());
    if (e && e->stamp % kJournalSlots == i) entries.push_back(std::move(*e));
  }
  std::sort(entries.begin(), entries.end(),
            [](const JournalEntry& a, const JournalEntry& b) { return a.stamp < b.stamp; });
  // Only the run of consecutive changes that ends with the latest counts; a journal older than
  // the counters (left before a build) is stale.
  size_t first = entries.size();
  while (first > 0 &&
         (first == entries.size() || entries[first - 1].stamp + 1 == entries[first].stamp))
    --first;
  if (entries.empty() || entries.back().stamp < st.info.counters.stamp) return Status();
  bool wrote = false;
  for (size_t i = first; i < entries.size(); ++i) {
    const JournalEntry& e = entries[i];
    const uint64_t at = st.slotOffset(e.recordNumber);
    const bool slotSame = at + st.slotLength() <= st.data.size() &&
                          std::memcmp(st.data.data() + at, e.image.data(), st.slotLength()) == 0;
    if (!slotSame) {
      if (Status s = st.data.write(e.image.data(), st.slotLength(), at); !s) return s;
      wrote = true;
    }
  }
  const Counters& latest = entries.back().counters;
  if (!(st.info.counters == latest)) {
    auto bytes = encodeCounters(st.fixedHeader, latest);
    if (Status s = st.data.write(bytes.data(), bytes.size(), kCountersOffset); !s) return s;
    st.info.counters = latest;
    wrote = true;
  }
  if (wrote) return st.data.flush();
  return Status();
}

Status DataFile::ensureOpen() {
  if (mode_ != Mode::Closed) return Status();
  Status s = openAs(lastMode_);
  // Missing keys do not stop a record operation; key operations report them.
  return s.code() == kKeyFileMustBeRebuilt ? Status() : s;
}

Status DataFile::close() {
  if (mode_ == Mode::Closed) return finish(Status(kFileNotOpen));
  Status s;
  if (mode_ != Mode::ReadOnly) {
    if (state_->keys.isOpen()) s = state_->keys.close();
    if (state_->wrote) {
      if (Status d = state_->data.flush(); !d && s) s = d;
    }
  }
  state_.reset();
  mode_ = Mode::Closed;
  return finish(s);
}

Status writeEmptyFile(const FileDecl& declaration, const std::string& folder) {
  const std::string path = joinPath(folder, declaration.fileName);
  const std::string temporary = path + ".new";
  std::vector<uint8_t> header = encodeHeader(declaration);
  OsFile out;
  Status s = out.open(temporary, OsFile::Mode::CreateNew);
  if (s) s = out.write(header.data(), header.size(), 0);
  if (s) s = out.flush();
  out.close();
  if (s && std::rename(temporary.c_str(), path.c_str()) != 0) s = Status(errorFromErrno(errno));
  if (!s) {
    std::remove(temporary.c_str());
    return s;
  }
  flushFolder(folder);
  return Status();
}

Status DataFile::create() {
  if (mode_ != Mode::Closed) return finish(Status(kFileAlreadyOpen));
  if (!(decl_.attributes & kMayCreate)) return finish(Status(kAccessDenied));
  // Refuse to replace a file that another opener holds.
  {
    OsFile existing;
    if (existing.open(path(), OsFile::Mode::ReadWrite) && !existing.lockExclusive())
      return finish(Status(kAccessDenied));
  }
  Status s = writeEmptyFile(decl_, folder_);
  if (s && !decl_.keys.empty()) {
    std::vector<SortedEntries> empty(decl_.keys.size());
    for (size_t k = 0; k < empty.size(); ++k)
      empty[k].entryLength = static_cast<uint32_t>(keyLength(decl_, decl_.keys[k])) + 4;
    s = KeyFile::build(keyPath(), decl_, 0, empty);
  }
  return finish(s);
}

// --- records ---------------------------------------------------------------------------------

const uint8_t* DataFile::slot(uint32_t recordNumber) const {
  return state_->data.data() + state_->slotOffset(recordNumber);
}

Status DataFile::readRecord(uint32_t recordNumber) {
  const State& st = *state_;
  if (recordNumber == 0 || recordNumber > st.info.counters.slots) return Status(kRecordNotFound);
  const uint8_t* p = slot(recordNumber);
  if (p[0] & kDeletedStatus) return Status(kRecordNotFound);
  std::memcpy(buffer_, p + kSlotPrefix, decl_.recordLength);
  current_ = recordNumber;
  return Status();
}

void DataFile::entryOf(int key, const uint8_t* record, uint32_t recordNumber, uint8_t* out) const {
  const KeyDecl& k = decl_.keys[key];
  buildKeyValue(decl_, k, record, out);
  putBigEndian(out + keyLength(decl_, k), recordNumber);
}

Status DataFile::get(uint32_t recordNumber) {
  if (Status s = ensureOpen(); !s) return finish(s);
  return finish(readRecord(recordNumber));
}

Status DataFile::get(Key key) {
  if (Status s = ensureOpen(); !s) return finish(s);
  if (key.index < 0 || size_t(key.index) >= decl_.keys.size()) return finish(Status(kInvalidKey));
  if (!keysUsable()) return finish(Status(kKeyFileMustBeRebuilt));
  const KeyDecl& k = decl_.keys[key.index];
  if (!recordInKey(decl_, k, buffer_)) return finish(Status(kRecordNotFound));
  const uint32_t length = state_->keys.entryLength(key.index);
  std::vector<uint8_t> probeEntry(length);
  entryOf(key.index, buffer_, 0, probeEntry.data());
  uint32_t rank = 0;
  KeyFile::Found found;
  if (Status s = state_->keys.rankOf(key.index, probeEntry.data(), rank); !s) return finish(s);
  Status s = state_->keys.select(key.index, rank, found);
  if (s.code() == kRecordNotFound ||
      (s && std::memcmp(found.entry, probeEntry.data(), length - 4) != 0))
    return finish(Status(kRecordNotFound));
  if (!s) return finish(s);
  s = readRecord(getBigEndian(found.entry + length - 4));
  return finish(s.code() == kRecordNotFound ? Status(kKeyFileMustBeRebuilt) : s);
}

// --- changes ---------------------------------------------------------------------------------

Status DataFile::beginWrite() {
  if (Status s = ensureOpen(); !s) return s;
  if (mode_ == Mode::ReadOnly) return Status(kAccessDenied);
  State& st = *state_;
  if (mode_ == Mode::Shared) {
    if (Status s = st.data.lockExclusive(); !s) return s;
    // Another sharer may have written since: take the header as it stands now.
    HeaderInfo info;
    if (readHeader({st.data.data(), std::min<uint64_t>(st.data.size(), kFixedHeaderLength)}, decl_,
                   info) != HeaderCheck::Ok) {
      st.data.unlock();
      return Status(kDamagedFile);
    }
    st.info.counters = info.counters;
  }
  if (!decl_.keys.empty() && !st.keysOk) {
    endWrite();
    return Status(kKeyFileMustBeRebuilt);
  }
  if (!decl_.keys.empty()) {
    if (Status s = st.keys.beginChange(); !s) {
      endWrite();
      return s;
    }
  }
  return Status();
}

void DataFile::endWrite() {
  if (mode_ == Mode::Shared) state_->data.unlock();
}

// Checkpoint when due, the journal entry on disk, then the slot and the counters in place
// (see data_header.h).
Status DataFile::writeChange(uint32_t recordNumber, const std::vector<uint8_t>& image,
                             const Counters& counters) {
  State& st = *state_;
  st.wrote = true;
  if (!st.checkpoint || counters.stamp - *st.checkpoint >= kJournalSlots) {
    if (Status s = st.data.flush(); !s) return s;
    st.checkpoint = st.info.counters.stamp;
  }
  JournalEntry entry{counters.stamp, recordNumber, counters, image};
  std::vector<uint8_t> journal = encodeJournal(entry, st.slotLength());
  probe();
  if (Status s =
          st.data.writeDurable(journal.data(), journal.size(), st.journalOffset(counters.stamp));
      !s)
    return s;
  probe();
  if (Status s = st.data.write(image.data(), image.size(), st.slotOffset(recordNumber)); !s)
    return s;
  probe();
  auto bytes = encodeCounters(st.fixedHeader, counters);
  if (Status s = st.data.write(bytes.data(), bytes.size(), kCountersOffset); !s) return s;
  st.info.counters = counters;
  probe();
  return Status();
}

Status DataFile::add() {
  if (Status s = beginWrite(); !s) return finish(s);
  State& st = *state_;
  Counters next = st.info.counters;
  uint32_t number = 0;
  auto fail = [&](Status s) {
    endWrite();
    return finish(s);
  };
  // Keys that refuse duplicates are checked before anything is written.
  for (size_t k = 0; k < decl_.keys.size(); ++k) {
    const KeyDecl& key = decl_.keys[k];
    if ((key.type & kKeyDuplicates) || !recordInKey(decl_, key, buffer_)) continue;
    const uint32_t length = st.keys.entryLength(int(k));
    std::vector<uint8_t> e(length);
    entryOf(int(k), buffer_, 0, e.data());
    uint32_t rank = 0;
    KeyFile::Found f;
    if (Status s = st.keys.rankOf(int(k), e.data(), rank); !s) return fail(s);
    if (st.keys.select(int(k), rank, f) && std::memcmp(f.entry, e.data(), length - 4) == 0)
      return fail(Status(kDuplicateKey));
  }
  if ((decl_.attributes & kReuseDeleted) && next.deletedHead != 0) {
    number = next.deletedHead;
    const uint8_t* p = slot(number);
    const uint32_t following = getLittleEndian(p + 1);
    if (!(p[0] & kDeletedStatus) || following > next.slots || following == number)
      return fail(Status(kDamagedFile));
    next.deletedHead = following;
  } else {
    number = next.slots + 1;
    next.slots = number;
    // Room first, so that a full disk stops the add before anything is written. The file grows
    // by a stretch at a time: the flush of each add then has no file size to record.
    const uint64_t needed = st.slotOffset(number) + st.slotLength();
    if (needed > st.data.size()) {
      const uint64_t stretch = std::max<uint64_t>(64 * 1024, st.data.size() / 16);
      Status s = st.data.allocate(needed + stretch);
      if (!s) s = st.data.allocate(needed);
      if (!s) return fail(s);
    }
  }
  next.live += 1;
  next.stamp += 1;
  std::vector<uint8_t> image(st.slotLength(), 0);
  std::memcpy(image.data() + kSlotPrefix, buffer_, decl_.recordLength);
  if (Status s = writeChange(number, image, next); !s) return fail(s);
  current_ = number;
  Status result;
  for (size_t k = 0; k < decl_.keys.size() && result; ++k) {
    if (!recordInKey(decl_, decl_.keys[k], buffer_)) continue;
    std::vector<uint8_t> e(st.keys.entryLength(int(k)));
    entryOf(int(k), buffer_, number, e.data());
    result = st.keys.insert(int(k), e.data());
    probe();
  }
  if (result && !decl_.keys.empty()) st.keys.endChange(next.stamp);
  if (!result) st.keysOk = false;
  endWrite();
  return finish(result);
}

Status DataFile::put() {
  if (Status s = beginWrite(); !s) return finish(s);
  State& st = *state_;
  auto fail = [&](Status s) {
    endWrite();
    return finish(s);
  };
  const uint32_t number = current_;
  if (number == 0 || number > st.info.counters.slots || (slot(number)[0] & kDeletedStatus))
    return fail(Status(kRecordNotFound));
  const std::vector<uint8_t> old(slot(number) + kSlotPrefix,
                                 slot(number) + kSlotPrefix + decl_.recordLength);
  struct Change {
    std::vector<uint8_t> before, after;
  };
  std::vector<Change> changes(decl_.keys.size());
  for (size_t k = 0; k < decl_.keys.size(); ++k) {
    const KeyDecl& key = decl_.keys[k];
    const uint32_t length = st.keys.entryLength(int(k));
    if (recordInKey(decl_, key, old.data())) {
      changes[k].before.resize(length);
      entryOf(int(k), old.data(), number, changes[k].before.data());
    }
    if (recordInKey(decl_, key, buffer_)) {
      changes[k].after.resize(length);
      entryOf(int(k), buffer_, number, changes[k].after.data());
    }
    if (changes[k].before == changes[k].after) {
      changes[k] = {};
      continue;
    }
    if ((key.type & kKeyDuplicates) || changes[k].after.empty()) continue;
    uint32_t rank = 0;
    KeyFile::Found f;
    std::vector<uint8_t> probeEntry = changes[k].after;
    putBigEndian(probeEntry.data() + length - 4, 0);
    if (Status s = st.keys.rankOf(int(k), probeEntry.data(), rank); !s) return fail(s);
    for (; st.keys.select(int(k), rank, f).ok(); ++rank) {
      if (std::memcmp(f.entry, probeEntry.data(), length - 4) != 0) break;
      if (getBigEndian(f.entry + length - 4) != number) return fail(Status(kDuplicateKey));
    }
  }
  Counters next = st.info.counters;
  next.stamp += 1;
  std::vector<uint8_t> image(st.slotLength(), 0);
  std::memcpy(image.data() + kSlotPrefix, buffer_, decl_.recordLength);
  if (Status s = writeChange(number, image, next); !s) return fail(s);
  Status result;
  for (size_t k = 0; k < changes.size() && result; ++k) {
    if (!changes[k].before.empty()) result = st.keys.remove(int(k), changes[k].before.data());
    probe();
    if (result && !changes[k].after.empty())
      result = st.keys.insert(int(k), changes[k].after.data());
    probe();
  }
  if (result && !decl_.keys.empty()) st.keys.endChange(next.stamp);
  if (!result) st.keysOk = false;
  endWrite();
  return finish(result);
}

Status DataFile::remove() {
  if (Status s = beginWrite(); !s) return finish(s);
  State& st = *state_;
  const uint32_t number = current_;
  if (number == 0 || number > st.info.counters.slots || (slot(number)[0] & kDeletedStatus)) {
    endWrite();
    return finish(Status(kRecordNotFound));
  }
  std::vector<uint8_t> image(slot(number), slot(number) + st.slotLength());
  Counters next = st.info.counters;
  image[0] = kDeletedStatus;
  putLittleEndian(image.data() + 1, next.deletedHead);
  next.deletedHead = number;
  next.live -= 1;
  next.stamp += 1;
  if (Status s = writeChange(number, image, next); !s) {
    endWrite();
    return finish(s);
  }
  const uint8_t* record = image.data() + kSlotPrefix;
  Status result;
  for (size_t k = 0; k < decl_.keys.size() && result; ++k) {
    if (!recordInKey(decl_, decl_.keys[k], record)) continue;
    std::vector<uint8_t> e(st.keys.entryLength(int(k)));
    entryOf(int(k), record, number, e.data());
    result = st.keys.remove(int(k), e.data());
    probe();
  }
  if (result && !decl_.keys.empty()) st.keys.endChange(next.stamp);
  if (!result) st.keysOk = false;
  current_ = 0;
  endWrite();
  return finish(result);
}

// --- sequence --------------------------------------------------------------------------------

Status DataFile::set() {
  if (Status s = ensureOpen(); !s) return finish(s);
  state_->seqKey = -1;
  state_->anchor = Anchor::Start;
  state_->anchorRecord = 0;
  return finish(Status());
}

Status DataFile::set(Key key) {
  if (Status s = ensureOpen(); !s) return finish(s);
  if (key.index < 0 || size_t(key.index) >= decl_.keys.size()) return finish(Status(kInvalidKey));
  if (!keysUsable()) return finish(Status(kKeyFileMustBeRebuilt));
  state_->seqKey = key.index;
  state_->anchor = Anchor::Start;
  return finish(Status());
}

Status DataFile::setAt(Key key) {
  return setAt(key, 0);
}

Status DataFile::setAt(Key key, uint32_t recordNumber) {
  if (Status s = set(key); !s) return s;
  State& st = *state_;
  st.anchorEntry.assign(st.keys.entryLength(key.index), 0);
  entryOf(key.index, buffer_, recordNumber, st.anchorEntry.data());
  st.anchor = Anchor::Before;
  return finish(Status());
}

// The rank of the entry that next() (delta +1) or previous() (delta -1) would read.
Status DataFile::firstRankAfter(int delta, uint32_t& rank) {
  State& st = *state_;
  const int key = st.seqKey;
  const uint32_t n = st.keys.count(key);
  auto none = [&] {
    rank = ~uint32_t(0);
    return Status();
  };
  switch (st.anchor) {
    case Anchor::Start:
      if (delta < 0 || n == 0) return none();
      rank = 0;
      return Status();
    case Anchor::End:
      if (delta > 0 || n == 0) return none();
      rank = n - 1;
      return Status();
    case Anchor::Before:
    case Anchor::At: {
      uint32_t r = 0;
      if (st.anchor == Anchor::At && st.foundVersion == st.keys.version()) {
        r = st.foundRank;
      } else if (Status s = st.keys.rankOf(key, st.anchorEntry.data(), r); !s) {
        return s;
      }
      // r entries lie before the anchor; at an entry that still exists, r is its own rank.
      if (delta > 0) {
        uint32_t first = r;
        if (st.anchor == Anchor::At) {
          KeyFile::Found f;
          if (st.keys.select(key, r, f) &&
              std::memcmp(f.entry, st.anchorEntry.data(), st.anchorEntry.size()) == 0)
            first = r + 1;
        }
        if (first >= n) return none();
        rank = first;
      } else {
        if (r == 0) return none();
        rank = r - 1;
      }
      return Status();
    }
  }
  return none();
}

Status DataFile::moveBy(int delta) {
  State& st = *state_;
  if (st.seqKey < 0) {
    // Record-number order.
    int64_t n = st.anchor == Anchor::Start ? 0
                : st.anchor == Anchor::End ? int64_t(st.info.counters.slots) + 1
                                           : int64_t(st.anchorRecord);
    for (n += delta; n >= 1 && n <= int64_t(st.info.counters.slots); n += delta) {
      if (slot(uint32_t(n))[0] & kDeletedStatus) continue;
      st.anchor = Anchor::At;
      st.anchorRecord = uint32_t(n);
      return readRecord(uint32_t(n));
    }
    st.anchor = delta > 0 ? Anchor::End : Anchor::Start;
    return Status(kRecordNotFound);
  }
  if (!keysUsable()) return Status(kKeyFileMustBeRebuilt);
  const int key = st.seqKey;
  const uint32_t length = st.keys.entryLength(key);
  KeyFile::Found f = st.found;
  uint32_t rank = 0;
  if (st.anchor == Anchor::At && st.foundVersion == st.keys.version() &&
      st.keys.stepInLeaf(key, f, delta)) {
    rank = st.foundRank + delta;
  } else {
    if (Status s = firstRankAfter(delta, rank); !s) return s;
    if (rank == ~uint32_t(0)) {
      st.anchor = delta > 0 ? Anchor::End : Anchor::Start;
      return Status(kRecordNotFound);
    }
    if (Status s = st.keys.select(key, rank, f); !s)
      return s.code() == kRecordNotFound ? Status(kKeyFileMustBeRebuilt) : s;
  }
  st.anchor = Anchor::At;
  st.anchorEntry.assign(f.entry, f.entry + length);
  st.found = f;
  st.foundRank = rank;
  st.foundVersion = st.keys.version();
  Status s = readRecord(getBigEndian(f.entry + length - 4));
  return s.code() == kRecordNotFound ? Status(kKeyFileMustBeRebuilt) : s;
}

Status DataFile::next() {
  if (Status s = ensureOpen(); !s) return finish(s);
  return finish(moveBy(+1));
}

Status DataFile::previous() {
  if (Status s = ensureOpen(); !s) return finish(s);
  return finish(moveBy(-1));
}

bool DataFile::eof() {
  if (!state_) return true;
  State& st = *state_;
  if (st.seqKey < 0) {
    if (st.anchor == Anchor::End) return true;
    const uint32_t from = st.anchor == Anchor::Start ? 1 : st.anchorRecord + 1;
    for (uint32_t n = from; n <= st.info.counters.slots; ++n)
      if (!(slot(n)[0] & kDeletedStatus)) return false;
    return true;
  }
  if (!keysUsable()) return true;
  if (st.anchor == Anchor::At && st.foundVersion == st.keys.version())
    return st.foundRank + 1 >= st.keys.count(st.seqKey);
  uint32_t rank = 0;
  return !firstRankAfter(+1, rank) || rank == ~uint32_t(0);
}

bool DataFile::bof() {
  if (!state_) return true;
  State& st = *state_;
  if (st.seqKey < 0) {
    if (st.anchor == Anchor::Start) return true;
    const uint32_t from = st.anchor == Anchor::End ? st.info.counters.slots : st.anchorRecord - 1;
    for (uint32_t n = from; n >= 1; --n)
      if (!(slot(n)[0] & kDeletedStatus)) return false;
    return true;
  }
  if (!keysUsable()) return true;
  if (st.anchor == Anchor::At && st.foundVersion == st.keys.version()) return st.foundRank == 0;
  uint32_t rank = 0;
  return !firstRankAfter(-1, rank) || rank == ~uint32_t(0);
}

uint32_t DataFile::records() {
  if (Status s = ensureOpen(); !s) return finish(s), 0;
  finish(Status());
  return state_->info.counters.live;
}

uint32_t DataFile::count(Key key) {
  if (Status s = ensureOpen(); !s) return finish(s), 0;
  if (key.index < 0 || size_t(key.index) >= decl_.keys.size())
    return finish(Status(kInvalidKey)), 0;
  if (!keysUsable()) return finish(Status(kKeyFileMustBeRebuilt)), 0;
  finish(Status());
  return state_->keys.count(key.index);
}

uint32_t DataFile::position(Key key) {
  if (Status s = ensureOpen(); !s) return finish(s), 0;
  if (key.index < 0 || size_t(key.index) >= decl_.keys.size())
    return finish(Status(kInvalidKey)), 0;
  if (!keysUsable()) return finish(Status(kKeyFileMustBeRebuilt)), 0;
  State& st = *state_;
  const uint32_t number = current_;
  if (number == 0 || number > st.info.counters.slots || (slot(number)[0] & kDeletedStatus))
    return finish(Status(kRecordNotFound)), 0;
  const uint8_t* record = slot(number) + kSlotPrefix;
  if (!recordInKey(decl_, decl_.keys[key.index], record)) return finish(Status()), 0;
  std::vector<uint8_t> e(st.keys.entryLength(key.index));
  entryOf(key.index, record, number, e.data());
  uint32_t rank = 0;
  if (Status s = st.keys.rankOf(key.index, e.data(), rank); !s) return finish(s), 0;
  finish(Status());
  return rank + 1;
}

Status DataFile::getAtPosition(Key key, uint32_t position) {
  if (Status s = ensureOpen(); !s) return finish(s);
  if (key.index < 0 || size_t(key.index) >= decl_.keys.size()) return finish(Status(kInvalidKey));
  if (!keysUsable()) return finish(Status(kKeyFileMustBeRebuilt));
  if (position == 0) return finish(Status(kRecordNotFound));
  State& st = *state_;
  st.seqKey = key.index;
  st.anchor = Anchor::At;
  st.foundVersion = ~uint64_t(0);
  KeyFile::Found f;
  if (Status s = st.keys.select(key.index, position - 1, f); !s) {
    st.anchor = Anchor::End;
    return finish(s);
  }
  const uint32_t length = st.keys.entryLength(key.index);
  st.anchorEntry.assign(f.entry, f.entry + length);
  st.found = f;
  st.foundRank = position - 1;
  st.foundVersion = st.keys.version();
  Status s = readRecord(getBigEndian(f.entry + length - 4));
  return finish(s.code() == kRecordNotFound ? Status(kKeyFileMustBeRebuilt) : s);
}

// --- build -----------------------------------------------------------------------------------

Status DataFile::build() {
  bool lockedHere = false;
  if (mode_ == Mode::Closed) {
    repairing_ = true;
    Status s = openAs(Mode::Exclusive);
    repairing_ = false;
    if (!s && s.code() != kKeyFileMustBeRebuilt) return finish(s);
  }
  if (mode_ == Mode::ReadOnly) return finish(Status(kAccessDenied));
  if (mode_ == Mode::Shared) {
    if (Status s = state_->data.lockExclusive(); !s) return finish(s);
    lockedHere = true;
  }
  Status s = rebuildRecords();
  if (s) s = rebuildKeys();
  if (lockedHere) state_->data.unlock();
  return finish(s);
}

// Makes the record area whole again: length, status bytes, deleted chain, counters.
Status DataFile::rebuildRecords() {
  State& st = *state_;
  const uint32_t slotLength = st.slotLength();
  // The journal has been replayed at open; clear it before the counters move on.
  std::vector<uint8_t> zeros(kJournalSlots * journalSlotLength(slotLength), 0);
  if (Status s = st.data.write(zeros.data(), zeros.size(), st.journalStart()); !s) return s;
  if (Status s = st.data.flush(); !s) return s;

  Counters c = st.info.counters;
  const uint64_t room = (st.data.size() - st.info.headerLength) / slotLength;
  c.slots = static_cast<uint32_t>(std::min<uint64_t>(c.slots, room));
  std::vector<uint32_t> deleted;
  std::vector<uint8_t> isDeleted(size_t(c.slots) + 1, 0);
  for (uint32_t n = 1; n <= c.slots; ++n) {
    if (slot(n)[0] & kDeletedStatus) {
      deleted.push_back(n);
      isDeleted[n] = 1;
    }
  }
  c.live = c.slots - static_cast<uint32_t>(deleted.size());
  // Keep the chain when it is sound: it visits every deleted record once and ends.
  bool sound = true;
  {
    std::vector<uint8_t> seen(size_t(c.slots) + 1, 0);
    uint32_t at = c.deletedHead;
    size_t steps = 0;
    while (at != 0 && sound) {
      if (at > c.slots || !isDeleted[at] || seen[at]) {
        sound = false;
        break;
      }
      seen[at] = 1;
      ++steps;
      at = getLittleEndian(slot(at) + 1);
    }
    sound = sound && steps == deleted.size();
  }
  if (!sound) {
    for (size_t i = 0; i < deleted.size(); ++i) {
      uint8_t link[4];
      putLittleEndian(link, i + 1 < deleted.size() ? deleted[i + 1] : 0);
      if (Status s = st.data.write(link, 4, st.slotOffset(deleted[i]) + 1); !s) return s;
    }
    c.deletedHead = deleted.empty() ? 0 : deleted[0];
  }
  c.stamp += 1;
  const uint64_t end = st.info.headerLength + uint64_t(c.slots) * slotLength;
  if (st.data.size() > end) {
    if (Status s = st.data.truncate(end); !s) return s;
  }
  auto bytes = encodeCounters(st.fixedHeader, c);
  if (Status s = st.data.write(bytes.data(), bytes.size(), kCountersOffset); !s) return s;
  st.info.counters = c;
  return st.data.flush();
}

Status DataFile::rebuildKeys() {
  State& st = *state_;
  if (decl_.keys.empty()) {
    st.keysOk = true;
    return Status();
  }
  st.keys.close();
  st.keysOk = false;
  const uint32_t slots = st.info.counters.slots;
  std::vector<SortedEntries> sorted(decl_.keys.size());
  for (size_t k = 0; k < decl_.keys.size(); ++k) {
    const KeyDecl& key = decl_.keys[k];
    const uint32_t length = static_cast<uint32_t>(keyLength(decl_, key)) + 4;
    std::vector<uint8_t> raw;
    raw.reserve(size_t(st.info.counters.live) * length);
    for (uint32_t n = 1; n <= slots; ++n) {
      const uint8_t* p = slot(n);
      if ((p[0] & kDeletedStatus) || !recordInKey(decl_, key, p + kSlotPrefix)) continue;
      raw.resize(raw.size() + length);
      entryOf(int(k), p + kSlotPrefix, n, raw.data() + raw.size() - length);
    }
    const uint32_t count = static_cast<uint32_t>(raw.size() / length);
    std::vector<uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    const uint8_t* base = raw.data();
    // Records are often added in key order; only sort what is out of order.
    auto less = [&](uint32_t a, uint32_t b) {
      return std::memcmp(base + size_t(a) * length, base + size_t(b) * length, length) < 0;
    };
    if (!std::is_sorted(order.begin(), order.end(), less))
      std::sort(order.begin(), order.end(), less);
    sorted[k].entryLength = length;
    sorted[k].bytes.resize(raw.size());
    for (uint32_t i = 0; i < count; ++i)
      std::memcpy(sorted[k].bytes.data() + size_t(i) * length, base + size_t(order[i]) * length,
                  length);
  }
  if (Status s = KeyFile::build(keyPath(), decl_, st.info.counters.stamp, sorted); !s) return s;
  Status s = st.keys.open(keyPath(), decl_, true, st.info.counters.stamp);
  st.keysOk = s.ok();
  st.foundVersion = ~uint64_t(0);
  return s;
}

}  // namespace wb::store
