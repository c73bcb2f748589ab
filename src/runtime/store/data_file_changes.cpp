// Reading records by number or key, and adding, rewriting and deleting them.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "runtime/store/data_file.h"
#include "runtime/store/data_file_state.h"

namespace wb::store {

// --- records ---------------------------------------------------------------------------------

const uint8_t* DataFile::slot(uint32_t recordNumber) const {
  const State& st = *state_;
  if (!st.journalOverlay.empty()) {
    if (auto at = st.journalOverlay.find(recordNumber); at != st.journalOverlay.end())
      return at->second.data();
  }
  return st.data.data() + st.slotOffset(recordNumber);
}

Status DataFile::readRecord(uint32_t recordNumber) {
  const State& st = *state_;
  if (recordNumber == 0 || recordNumber > st.info.counters.slots) return Status(kRecordNotFound);
  const uint8_t* p = slot(recordNumber);
  if (slotDeleted(p)) return Status(kRecordNotFound);
  std::memcpy(buffer_, p + kSlotPrefix, decl_.recordLength);
  current_ = recordNumber;
  return Status();
}

void DataFile::entryOf(int key, const uint8_t* record, uint32_t recordNumber, uint8_t* out) const {
  const KeyDecl& k = decl_.keys[key];
  buildKeyValue(decl_, k, record, out);
  setEntryRecordNumber(out, keyEntryLength(decl_, k), recordNumber);
}

Status DataFile::copyRecord(uint32_t recordNumber, uint8_t* out) const {
  if (mode_ == Mode::Closed) return Status(kFileNotOpen);
  const State& st = *state_;
  if (recordNumber == 0 || recordNumber > st.info.counters.slots) return Status(kRecordNotFound);
  const uint8_t* p = slot(recordNumber);
  if (slotDeleted(p)) return Status(kRecordNotFound);
  std::memcpy(out, p + kSlotPrefix, decl_.recordLength);
  // A file cut short under the mapping reads as zeros there: those bytes are no record.
  if (st.data.lost()) return Status(kDamagedFile);
  return Status();
}

void DataFile::prefetch(uint32_t recordNumber) const {
  if (mode_ == Mode::Closed || recordNumber == 0 || recordNumber > state_->info.counters.slots)
    return;
  // A slot may straddle two cache lines. A prefetch never faults, whatever the mapping holds.
  const uint8_t* p = slot(recordNumber);
  __builtin_prefetch(p);
  __builtin_prefetch(p + state_->slotLength() - 1);
}

Status DataFile::get(uint32_t recordNumber) {
  if (Status s = ensureOpen(); !s) return finish(s);
  return finish(readRecord(recordNumber));
}

Status DataFile::get(Key key) {
  return withSoundKeys([&] { return getByKey(key); });
}

Status DataFile::getByKey(Key key) {
  if (Status s = ensureOpen(); !s) return finish(s);
  if (key.index < 0 || size_t(key.index) >= decl_.keys.size()) return finish(Status(kInvalidKey));
  if (!keysReady()) return finish(Status(kKeyFileMustBeRebuilt));
  const KeyDecl& k = decl_.keys[key.index];
  // A value that is not there leaves no current record: the one read before must not stand in
  // for it (a later put would rewrite it; a table would open on it).
  auto notFound = [this] {
    current_ = 0;
    return finish(Status(kRecordNotFound));
  };
  if (!recordInKey(decl_, k, buffer_)) return notFound();
  const uint32_t length = state_->keys.entryLength(key.index);
  std::vector<uint8_t> probeEntry(length);
  entryOf(key.index, buffer_, 0, probeEntry.data());
  uint32_t rank = 0;
  KeyFile::Found found;
  if (Status s = state_->keys.rankOf(key.index, probeEntry.data(), rank); !s) return finish(s);
  Status s = state_->keys.select(key.index, rank, found);
  if (s.code() == kRecordNotFound ||
      (s && std::memcmp(found.entry, probeEntry.data(), valueLength(length)) != 0))
    return notFound();
  if (!s) return finish(s);
  s = readRecord(entryRecordNumber(found.entry, length));
  return finish(s.code() == kRecordNotFound ? Status(kKeyFileMustBeRebuilt) : s);
}

// --- changes ---------------------------------------------------------------------------------

Status DataFile::beginWrite() {
  if (Status s = ensureOpen(); !s) return s;
  if (mode_ == Mode::ReadOnly) return Status(kAccessDenied);
  if (failedWrite_) {
    if (Status s = reopenAfterFailure(); !s) return s;
  }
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
    return Status(kKeyFileMustBeRebuilt);  // rebuilt, and the change tried again, by the caller
  }
  if (!decl_.keys.empty()) {
    if (Status s = st.keys.beginChange(); !s) {
      // The key file's own write or flush failed (or that of its build, answered now).
      keyFileFailed_ = s.code() != kKeyFileMustBeRebuilt;
      endWrite();
      return s;
    }
  }
  return Status();
}

void DataFile::endWrite() {
  if (mode_ == Mode::Shared) state_->data.unlock();
}

// The journal entry on disk, then the slot and the counters in place (see data_header.h).
Status DataFile::writeChange(uint32_t recordNumber, const std::vector<uint8_t>& image,
                             const Counters& counters) {
  Status s = writeChangeSteps(recordNumber, image, counters);
  if (!s) failedWrite_ = true;
  return s;
}

Status DataFile::writeChangeSteps(uint32_t recordNumber, const std::vector<uint8_t>& image,
                                  const Counters& counters) {
  State& st = *state_;
  st.wrote = true;
  ++changesWritten_;
  // An entry must stay in the journal until the writes in place of its change are durable: the
  // whole file is flushed before the journal comes round to an entry that no checkpoint covers
  // yet, and before the first change after open (a killed writer may have left its writes in
  // the page cache only). In between, a change costs its one synchronous write.
  if (!st.checkpoint || counters.stamp - *st.checkpoint >= kJournalSlots) {
    if (Status s = checkpoint(); !s) return s;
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

Status DataFile::checkpoint() {
  State& st = *state_;
  if (Status s = st.data.flush(); !s) {
    failedWrite_ = true;
    return s;
  }
  st.checkpoint = st.info.counters.stamp;
  return Status();
}

Status DataFile::add() {
  return changeWithSoundKeys([&] { return addOnce(); });
}

Status DataFile::addOnce() {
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
    if (st.keys.select(int(k), rank, f) && std::memcmp(f.entry, e.data(), valueLength(length)) == 0)
      return fail(Status(kDuplicateKey));
  }
  if ((decl_.attributes & kReuseDeleted) && next.deletedHead != 0) {
    number = next.deletedHead;
    const uint8_t* p = slot(number);
    const uint32_t following = get32(p + kSlotNextDeleted);
    if (!slotDeleted(p) || following > next.slots || following == number)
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
      // The new stretch durable before any journal entry counts on it: later changes there
      // are then overwrites in place, like every other.
      if (s) s = st.data.flush();
      if (s && files_->flushFolder(folder_) != 0) s = Status::fromErrno(errno);
      if (!s) {
        failedWrite_ = true;
        return fail(s);
      }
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
  // The change is in the records: keys found damaged on the way are made anew from them.
  if (rebuiltKeys(result)) result = Status();
  return finish(result);
}

Status DataFile::put() {
  return changeWithSoundKeys([&] { return putOnce(); });
}

Status DataFile::putOnce() {
  if (Status s = beginWrite(); !s) return finish(s);
  State& st = *state_;
  auto fail = [&](Status s) {
    endWrite();
    return finish(s);
  };
  const uint32_t number = current_;
  if (number == 0 || number > st.info.counters.slots || slotDeleted(slot(number)))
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
    setEntryRecordNumber(probeEntry.data(), length, 0);
    if (Status s = st.keys.rankOf(int(k), probeEntry.data(), rank); !s) return fail(s);
    for (; st.keys.select(int(k), rank, f).ok(); ++rank) {
      if (std::memcmp(f.entry, probeEntry.data(), valueLength(length)) != 0) break;
      if (entryRecordNumber(f.entry, length) != number) return fail(Status(kDuplicateKey));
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
  // The change is in the records: keys found damaged on the way are made anew from them.
  if (rebuiltKeys(result)) result = Status();
  return finish(result);
}

Status DataFile::remove() {
  return changeWithSoundKeys([&] { return removeOnce(); });
}

Status DataFile::removeOnce() {
  if (Status s = beginWrite(); !s) return finish(s);
  State& st = *state_;
  const uint32_t number = current_;
  if (number == 0 || number > st.info.counters.slots || slotDeleted(slot(number))) {
    endWrite();
    return finish(Status(kRecordNotFound));
  }
  std::vector<uint8_t> image(slot(number), slot(number) + st.slotLength());
  Counters next = st.info.counters;
  image[kSlotStatus] = kDeletedStatus;
  put32(image.data() + kSlotNextDeleted, next.deletedHead);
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
  if (rebuiltKeys(result)) result = Status();
  return finish(result);
}

}  // namespace wb::store
