// Walking a key or the file: set, next, previous, counts and positions.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "runtime/store/data_file.h"
#include "runtime/store/data_file_state.h"

namespace wb::store {

// --- sequence --------------------------------------------------------------------------------

Status DataFile::set() {
  if (Status s = ensureOpen(); !s) return finish(s);
  // Record-number order is marked by seqKey -1; anchorRecord 0 with the Start anchor makes the
  // next move read record 1 first.
  state_->seqKey = -1;
  state_->anchor = Anchor::Start;
  state_->anchorRecord = 0;
  return finish(Status());
}

Status DataFile::set(Key key) {
  if (Status s = ensureOpen(); !s) return finish(s);
  // Key indexes run from 0 to one less than the declared key count; anything else is refused
  // before any sequence state changes.
  if (key.index < 0 || size_t(key.index) >= decl_.keys.size()) return finish(Status(kInvalidKey));
  if (!keysReady()) return finish(Status(kKeyFileMustBeRebuilt));
  state_->seqKey = key.index;
  // Only the anchor is reset: with Start, firstRankAfter ignores the cached found entry, so next()
  // reads rank 0 and previous() finds nothing.
  state_->anchor = Anchor::Start;
  return finish(Status());
}

Status DataFile::setAt(Key key) {
  return setAt(key, 0);
}

Status DataFile::setAt(Key key, uint32_t recordNumber) {
  // set(key) has already called finish() on its own outcome, so a failure is passed back as it
  // stands.
  if (Status s = set(key); !s) return s;
  State& st = *state_;
  st.anchorEntry.assign(st.keys.entryLength(key.index), 0);
  // The probe entry holds the value in buffer_ and the given record number; with 0 it ranks ahead
  // of every entry of that value, the same way getByKey probes, so next() reads the first entry of
  // that value or the first one after it.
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
    // All ones marks "nothing to read" while still returning success; callers test the rank, not
    // the status.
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
      // While the key file's version is unchanged, the rank cached by the last read is reused and
      // rankOf is skipped.
      if (st.anchor == Anchor::At && st.foundVersion == st.keys.version()) {
        r = st.foundRank;
      } else if (Status s = st.keys.rankOf(key, st.anchorEntry.data(), r); !s) {
        return s;
      }
      // r entries lie before the anchor; at an entry that still exists, r is its own rank.
      if (delta > 0) {
        // Example with n = 5 and r = 2: from Before, next() reads rank 2 and previous() reads rank
        // 1; from At, when rank 2 still holds the anchor entry, next() reads rank 3.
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
    // Deleted slots are skipped: from record 3 stepping back with record 2 deleted, record 1 is
    // read.
    for (n += delta; n >= 1 && n <= int64_t(st.info.counters.slots); n += delta) {
      if (slotDeleted(slot(uint32_t(n)))) continue;
      st.anchor = Anchor::At;
      st.anchorRecord = uint32_t(n);
      return readRecord(uint32_t(n));
    }
    // Running off either end parks the anchor there, so a later move in the other direction starts
    // from that end.
    st.anchor = delta > 0 ? Anchor::End : Anchor::Start;
    return Status(kRecordNotFound);
  }
  if (!keysReady()) return Status(kKeyFileMustBeRebuilt);
  const int key = st.seqKey;
  const uint32_t length = st.keys.entryLength(key);
  KeyFile::Found f = st.found;
  uint32_t rank = 0;
  // The fast path steps within the current leaf of the key file only while the cached entry is
  // still current; otherwise the rank is found anew and selected.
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
  // An entry naming a deleted or absent record is reported as a key file that must be rebuilt, not
  // as a missing record.
  Status s = readRecord(entryRecordNumber(f.entry, length));
  return s.code() == kRecordNotFound ? Status(kKeyFileMustBeRebuilt) : s;
}

Status DataFile::next() {
  if (Status s = ensureOpen(); !s) return finish(s);
  // withSoundKeys runs the move again once if the keys were rebuilt after a failure.
  return withSoundKeys([&] { return finish(moveBy(+1)); });
}

Status DataFile::scan(const std::function<bool(const uint8_t*, uint32_t)>& visit) {
  if (Status s = ensureOpen(); !s) return finish(s);
  // Every page is read: mapped in one go rather than a fault at a time (40 ms against 26 for a
  // pass over a 42 MB file and a million reads of it after).
  state_->data.mapAhead();
  // The slot count is read once; visit gets each live record's bytes and its number, and returning
  // false stops the walk.
  const uint32_t slots = state_->info.counters.slots;
  for (uint32_t n = 1; n <= slots; ++n) {
    const uint8_t* p = slot(n);
    if (slotDeleted(p)) continue;
    if (!visit(p + kSlotPrefix, n)) break;
  }
  // A file cut short under the mapping meanwhile is told of here, as next() tells of it.
  return finish(Status());
}

Status DataFile::previous() {
  if (Status s = ensureOpen(); !s) return finish(s);
  return withSoundKeys([&] { return finish(moveBy(-1)); });
}

bool DataFile::eof() {
  if (!state_) return true;
  State& st = *state_;
  if (st.seqKey < 0) {
    if (st.anchor == Anchor::End) return true;
    // In record-number order the answer comes from scanning ahead for any live slot; the position
    // does not move.
    const uint32_t from = st.anchor == Anchor::Start ? 1 : st.anchorRecord + 1;
    for (uint32_t n = from; n <= st.info.counters.slots; ++n)
      if (!slotDeleted(slot(n))) return false;
    return true;
  }
  if (!keysReady()) return true;
  if (st.anchor == Anchor::At && st.foundVersion == st.keys.version())
    return st.foundRank + 1 >= st.keys.count(st.seqKey);
  uint32_t rank = 0;
  Status s = firstRankAfter(+1, rank);
  if (rebuiltKeys(s)) s = firstRankAfter(+1, rank);
  // A failure that a rebuild does not cure counts as the end.
  return !s || rank == ~uint32_t(0);
}

bool DataFile::bof() {
  if (!state_) return true;
  State& st = *state_;
  if (st.seqKey < 0) {
    if (st.anchor == Anchor::Start) return true;
    // From End the scan begins at the last slot; otherwise it begins just before the anchor
    // record.
    const uint32_t from = st.anchor == Anchor::End ? st.info.counters.slots : st.anchorRecord - 1;
    for (uint32_t n = from; n >= 1; --n)
      if (!slotDeleted(slot(n))) return false;
    return true;
  }
  if (!keysReady()) return true;
  if (st.anchor == Anchor::At && st.foundVersion == st.keys.version()) return st.foundRank == 0;
  uint32_t rank = 0;
  Status s = firstRankAfter(-1, rank);
  if (rebuiltKeys(s)) s = firstRankAfter(-1, rank);
  return !s || rank == ~uint32_t(0);
}

uint32_t DataFile::records() {
  if (Status s = ensureOpen(); !s) return finish(s), 0;
  finish(Status());
  // The live count in the counters, read without a scan; it is 0 after a failure.
  return state_->info.counters.live;
}

uint32_t DataFile::count(Key key) {
  if (Status s = ensureOpen(); !s) return finish(s), 0;
  if (key.index < 0 || size_t(key.index) >= decl_.keys.size())
    return finish(Status(kInvalidKey)), 0;
  if (!keysReady()) return finish(Status(kKeyFileMustBeRebuilt)), 0;
  finish(Status());
  // Only records that fall in the key have entries, so this may be lower than records().
  return state_->keys.count(key.index);
}

uint32_t DataFile::position(Key key) {
  uint32_t position = 0;
  // The position stays 0 on any failure, when there is no current record, or when the current
  // record is not in the key.
  withSoundKeys([&] { return positionOf(key, position); });
  return position;
}

Status DataFile::positionOf(Key key, uint32_t& position) {
  position = 0;
  if (Status s = ensureOpen(); !s) return finish(s);
  if (key.index < 0 || size_t(key.index) >= decl_.keys.size()) return finish(Status(kInvalidKey));
  if (!keysReady()) return finish(Status(kKeyFileMustBeRebuilt));
  State& st = *state_;
  const uint32_t number = current_;
  if (number == 0 || number > st.info.counters.slots || slotDeleted(slot(number)))
    return finish(Status(kRecordNotFound));
  const uint8_t* record = slot(number) + kSlotPrefix;
  if (!recordInKey(decl_, decl_.keys[key.index], record)) return finish(Status());
  std::vector<uint8_t> e(st.keys.entryLength(key.index));
  entryOf(key.index, record, number, e.data());
  uint32_t rank = 0;
  if (Status s = st.keys.rankOf(key.index, e.data(), rank); !s) return finish(s);
  // rankOf gives the number of entries before the record's own entry, so the first entry is
  // position 1.
  position = rank + 1;
  return finish(Status());
}

Status DataFile::getAtPosition(Key key, uint32_t position) {
  return withSoundKeys([&] { return getAtPositionOnce(key, position); });
}

Status DataFile::getAtPositionOnce(Key key, uint32_t position) {
  if (Status s = ensureOpen(); !s) return finish(s);
  if (key.index < 0 || size_t(key.index) >= decl_.keys.size()) return finish(Status(kInvalidKey));
  if (!keysReady()) return finish(Status(kKeyFileMustBeRebuilt));
  if (position == 0) return finish(Status(kRecordNotFound));
  State& st = *state_;
  st.seqKey = key.index;
  st.anchor = Anchor::At;
  // The cache is marked stale before the select, so a failed select leaves no cached entry in use.
  st.foundVersion = ~uint64_t(0);
  KeyFile::Found f;
  // Positions are 1-based: position 1 selects rank 0, and a position past the count leaves the
  // sequence at End.
  if (Status s = st.keys.select(key.index, position - 1, f); !s) {
    st.anchor = Anchor::End;
    return finish(s);
  }
  const uint32_t length = st.keys.entryLength(key.index);
  st.anchorEntry.assign(f.entry, f.entry + length);
  st.found = f;
  st.foundRank = position - 1;
  st.foundVersion = st.keys.version();
  Status s = readRecord(entryRecordNumber(f.entry, length));
  return finish(s.code() == kRecordNotFound ? Status(kKeyFileMustBeRebuilt) : s);
}

}  // namespace wb::store
