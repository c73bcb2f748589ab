// Many records added in one run, for staged copies.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "runtime/store/data_file.h"
#include "runtime/store/data_file_state.h"

namespace wb::store {

namespace {
constexpr uint64_t kBlockBytes = 1 << 20;  // appended records are written a block at a time
}

Status DataFile::addBatch(const void* records, uint32_t count) {
  if (mode_ == Mode::Closed) return finish(Status(kFileNotOpen));
  if (mode_ != Mode::Exclusive) return finish(Status(kAccessDenied));
  for (const KeyDecl& key : decl_.keys) {
    if (!(key.type & kKeyDuplicates)) return finish(Status(kInvalidKey));
  }
  State& st = *state_;
  st.wrote = true;
  current_ = 0;
  const uint32_t slotLength = st.slotLength();
  const auto* from = static_cast<const uint8_t*>(records);
  auto recordAt = [&](uint32_t i) { return from + uint64_t(i) * decl_.recordLength; };

  // The journal's entries are older than the counters this run writes: cleared first, as a
  // build clears them, so that no replay takes them for changes still to be made; the changes
  // they hold made durable in place before.
  if (st.checkpoint != st.info.counters.stamp) {
    if (Status s = checkpoint(); !s) return finish(s);
  }
  const std::vector<uint8_t> zeros(kJournalSlots * journalSlotLength(slotLength), 0);
  if (Status s = st.data.write(zeros.data(), zeros.size(), st.journalStart()); !s) return finish(s);

  Counters next = st.info.counters;
  std::vector<uint8_t> image(slotLength, 0);
  uint32_t i = 0;
  // Deleted records are taken first, as add() takes them.
  for (; i < count && (decl_.attributes & kReuseDeleted) && next.deletedHead != 0; ++i) {
    const uint32_t number = next.deletedHead;
    const uint8_t* p = slot(number);
    const uint32_t following = get32(p + kSlotNextDeleted);
    if (!slotDeleted(p) || following > next.slots || following == number)
      return finish(Status(kDamagedFile));
    next.deletedHead = following;
    std::memcpy(image.data() + kSlotPrefix, recordAt(i), decl_.recordLength);
    if (Status s = st.data.write(image.data(), slotLength, st.slotOffset(number)); !s)
      return finish(s);
  }
  const uint32_t perBlock = static_cast<uint32_t>(std::max<uint64_t>(1, kBlockBytes / slotLength));
  std::vector<uint8_t> block;
  while (i < count) {
    const uint32_t n = std::min(perBlock, count - i);
    block.assign(uint64_t(n) * slotLength, 0);
    for (uint32_t k = 0; k < n; ++k) {
      std::memcpy(block.data() + uint64_t(k) * slotLength + kSlotPrefix, recordAt(i + k),
                  decl_.recordLength);
    }
    if (Status s = st.data.write(block.data(), block.size(), st.slotOffset(next.slots + 1)); !s)
      return finish(s);
    next.slots += n;
    i += n;
  }
  next.live += count;
  next.stamp += 1;
  const auto bytes = encodeCounters(st.fixedHeader, next);
  if (Status s = st.data.write(bytes.data(), bytes.size(), kCountersOffset); !s) return finish(s);
  st.info.counters = next;
  if (Status s = st.data.flush(); !s) return finish(s);
  if (files_->flushFolder(folder_) != 0) return finish(Status::fromErrno(errno));
  return finish(rebuildKeys());
}

}  // namespace wb::store
