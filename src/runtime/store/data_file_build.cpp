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
  // Records past the count are never cut away: only a repair, which keeps them, mends that.
  Status s = state_->recordsBeyondCount() ? Status(kDamagedFile) : rebuildKeys(true);
  if (lockedHere) {
    // Another sharer may rebuild once the lock is given back: the new key file must have its
    // name by then.
    if (s) s = state_->keys.settle();
    state_->data.unlock();
  }
  return finish(s);
}

// Makes the record area whole again: length, deleted chain, counters. deleted lists the deleted
// records among the first slots. A file that needs none of it is left as it is.
Status DataFile::rebuildRecords(uint32_t slots, const std::vector<uint32_t>& deleted) {
  State& st = *state_;
  Counters c = st.info.counters;
  c.slots = slots;
  c.live = slots - static_cast<uint32_t>(deleted.size());
  // Keep the chain when it is sound: it visits every deleted record once and ends.
  bool sound = true;
  {
    enum : uint8_t { kLive, kDeleted, kVisited };
    std::vector<uint8_t> mark(size_t(slots) + 1, kLive);
    for (uint32_t n : deleted) mark[n] = kDeleted;
    uint32_t at = c.deletedHead;
    size_t steps = 0;
    while (at != 0) {
      if (at > slots || mark[at] != kDeleted) {
        sound = false;
        break;
      }
      mark[at] = kVisited;
      ++steps;
      at = get32(slot(at) + kSlotNextDeleted);
    }
    sound = sound && steps == deleted.size();
  }
  if (!sound) c.deletedHead = deleted.empty() ? 0 : deleted[0];
  const uint64_t end = st.info.headerLength + uint64_t(c.slots) * st.slotLength();
  if (sound && st.data.size() <= end && c == st.info.counters) return Status();

  // The journal is cleared, flushed with the new counters below. (Should the counters reach the
  // disk first, the entries left are older than them, and stale.) The changes it holds are made
  // durable in place first: a build may come in the middle of a session.
  if (st.checkpoint != st.info.counters.stamp) {
    if (Status s = checkpoint(); !s) return s;
  }
  std::vector<uint8_t> zeros(kJournalSlots * journalSlotLength(st.slotLength()), 0);
  if (Status s = st.data.write(zeros.data(), zeros.size(), st.journalStart()); !s) return s;
  if (!sound) {
    for (size_t i = 0; i < deleted.size(); ++i) {
      uint8_t link[4];
      put32(link, i + 1 < deleted.size() ? deleted[i + 1] : 0);
      if (Status s = st.data.write(link, 4, st.slotOffset(deleted[i]) + kSlotNextDeleted); !s)
        return s;
    }
  }
  c.stamp += 1;
  if (st.data.size() > end) {
    if (Status s = st.data.truncate(end); !s) return s;
  }
  auto bytes = encodeCounters(st.fixedHeader, c);
  if (Status s = st.data.write(bytes.data(), bytes.size(), kCountersOffset); !s) return s;
  st.info.counters = c;
  return st.data.flush();
}

Status DataFile::rebuildKeys(bool mendRecords) {
  State& st = *state_;
  if (decl_.keys.empty() && !mendRecords) {
    st.keysOk = true;
    return Status();
  }
  st.keys.close();
  st.keysOk = false;
  // A file cut short holds fewer records than its count: those it holds.
  uint32_t slots = st.info.counters.slots;
  if (mendRecords) {
    const uint64_t room = (st.data.size() - st.info.headerLength) / st.slotLength();
    slots = static_cast<uint32_t>(std::min<uint64_t>(slots, room));
  }
  // One unit per record read and per entry written, the entries counted as if every record
  // were in every key until the sort knows better.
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
  // Every record is read once, from the mapping filled in one go: for the keys and, when the
  // records are mended too, for the deleted ones.
  st.data.mapAhead();
  std::vector<uint32_t> deleted;
  const std::vector<SortedKey> sorted = sortKeys(decl_, st.data.data() + st.slotOffset(1), slots,
                                                 reading, mendRecords ? &deleted : nullptr);
  if (mendRecords) {
    if (Status s = rebuildRecords(slots, deleted); !s) return s;
  }
  if (decl_.keys.empty()) {
    st.keysOk = true;
    return Status();
  }
  // The splash need not wait for the new key file's flushes: a change waits for them instead.
  Status s = st.keys.buildAndOpen(keyPath(), decl_, st.info.counters.stamp, sorted, writing);
  if (!s && s.code() != kKeyFileMustBeRebuilt) keyFileFailed_ = true;
  st.keysOk = s.ok();
  st.foundVersion = ~uint64_t(0);
  return s;
}

}  // namespace wb::store
