// Build: the data file checked and repaired, every key rebuilt from it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "runtime/store/data_file.h"
#include "runtime/store/data_file_state.h"

namespace wb::store {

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
  state_->data.mapAhead();  // both passes read every record
  Status s = rebuildRecords();
  if (s) s = rebuildKeys();
  if (lockedHere) state_->data.unlock();
  return finish(s);
}

// Makes the record area whole again: length, status bytes, deleted chain, counters.
Status DataFile::rebuildRecords() {
  State& st = *state_;
  // Records past the count are never cut away: only a repair, which keeps them, mends that.
  if (st.recordsBeyondCount()) return Status(kDamagedFile);
  const uint32_t slotLength = st.slotLength();
  // The journal is cleared, flushed with the new counters below. (Should the counters reach the
  // disk first, the entries left are older than them, and stale.) The changes it holds are made
  // durable in place first: a build may come in the middle of a session.
  if (st.checkpoint != st.info.counters.stamp) {
    if (Status s = checkpoint(); !s) return s;
  }
  std::vector<uint8_t> zeros(kJournalSlots * journalSlotLength(slotLength), 0);
  if (Status s = st.data.write(zeros.data(), zeros.size(), st.journalStart()); !s) return s;

  Counters c = st.info.counters;
  const uint64_t room = (st.data.size() - st.info.headerLength) / slotLength;
  c.slots = static_cast<uint32_t>(std::min<uint64_t>(c.slots, room));
  std::vector<uint32_t> deleted;
  std::vector<uint8_t> isDeleted(size_t(c.slots) + 1, 0);
  for (uint32_t n = 1; n <= c.slots; ++n) {
    if (slotDeleted(slot(n))) {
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
      at = get32(slot(at) + kSlotNextDeleted);
    }
    sound = sound && steps == deleted.size();
  }
  if (!sound) {
    for (size_t i = 0; i < deleted.size(); ++i) {
      uint8_t link[4];
      put32(link, i + 1 < deleted.size() ? deleted[i + 1] : 0);
      if (Status s = st.data.write(link, 4, st.slotOffset(deleted[i]) + kSlotNextDeleted); !s)
        return s;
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
  // One unit per record read and per entry written, the entries counted as if every record
  // were in every key until the sort knows better.
  const uint32_t slots = st.info.counters.slots;
  const uint64_t readUnits = slots;
  uint64_t total = readUnits * (1 + decl_.keys.size());
  BuildProgress reading, writing;
  if (buildProgress_) {
    reading = [&](uint64_t done, uint64_t) { buildProgress_(done, total); };
    writing = [&](uint64_t done, uint64_t entries) {
      total = readUnits + entries;
      buildProgress_(readUnits + done, total);
    };
  }
  const std::vector<SortedKey> sorted =
      sortKeys(decl_, st.data.data() + st.slotOffset(1), slots, reading);
  if (Status s = KeyFile::build(*files_, keyPath(), decl_, st.info.counters.stamp, sorted, writing);
      !s)
    return s;
  Status s = st.keys.open(keyPath(), decl_, true, st.info.counters.stamp);
  st.keysOk = s.ok();
  st.foundVersion = ~uint64_t(0);
  return s;
}

}  // namespace wb::store
