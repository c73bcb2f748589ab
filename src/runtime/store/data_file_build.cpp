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
  const uint32_t slots = st.info.counters.slots;
  std::vector<SortedEntries> sorted(decl_.keys.size());
  for (size_t k = 0; k < decl_.keys.size(); ++k) {
    const KeyDecl& key = decl_.keys[k];
    const uint32_t length = keyEntryLength(decl_, key);
    std::vector<uint8_t> raw;
    raw.reserve(size_t(st.info.counters.live) * length);
    for (uint32_t n = 1; n <= slots; ++n) {
      const uint8_t* p = slot(n);
      if (slotDeleted(p) || !recordInKey(decl_, key, p + kSlotPrefix)) continue;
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
