/*
 * Opens, closes and creates a DataFile, and passes every result through finish(), which records it
 * as the file's error and the process-wide last error. openAs checks the data file's header and
 * tables against the declaration. It then replays the journal into the file (for writers that hold
 * the lock) or lays it over the records in memory (read-only), checks the record area's length,
 * and opens the key file. journalRun picks out which journal entries count. reopenAfterFailure and
 * ensureOpen open the file again the way it was last opened.
 */
#include "runtime/store/data_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <numeric>

#include "runtime/store/data_file_state.h"

namespace wb::store {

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
  return joinPath(folder_, keyFileName(decl_));
}

bool DataFile::isOpen() const {
  return mode_ != Mode::Closed;
}

void DataFile::setBuildProgress(BuildProgress progress) {
  buildProgress_ = std::move(progress);
}

void DataFile::setStepProbe(std::function<void()> probe) {
  probe_ = std::move(probe);
}

void DataFile::probe() {
  if (probe_) probe_();
}

Status DataFile::finish(Status s) {
  // A file cut short under its mapping by another program (mapping_guard.h): the data can no
  // longer be trusted; the keys can be rebuilt.
  if (state_ && state_->keys.lost()) {
    state_->keys.close();
    state_->keysOk = false;
    s = Status(kDamagedFile);
  }
  // Lost data outranks any status the operation returned; lost keys also close the key file, so
  // later key operations see keysOk false.
  if (state_ && state_->data.lost()) s = Status(kDamagedFile);
  error_ = s;
  // keyFileFailed_ marks only the operation now finishing: it is cleared here, so errorInKeys_
  // never carries over to a later result.
  errorInKeys_ = !s.ok() && keyFileFailed_;
  keyFileFailed_ = false;
  setLastError(s.code());
  return s;
}

bool DataFile::keysUsable() const {
  return state_ && state_->keysOk;
}

bool DataFile::rebuiltKeys(Status s) {
  // rebuildingKeys_ stops a rebuild from starting another when its own steps meet damaged keys;
  // read-only and closed files are never rebuilt.
  if (s.code() != kKeyFileMustBeRebuilt || !keyRebuild_ || rebuildingKeys_ ||
      mode_ == Mode::Closed || mode_ == Mode::ReadOnly)
    return false;
  rebuildingKeys_ = true;
  const Status rebuilt = keyRebuild_();
  rebuildingKeys_ = false;
  return rebuilt.ok() && keysUsable();
}

bool DataFile::keysReady() {
  // Passing kKeyFileMustBeRebuilt forces the rebuild path when the keys are not usable.
  return keysUsable() || rebuiltKeys(Status(kKeyFileMustBeRebuilt));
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
  // The mode is kept even when the open fails, so ensureOpen tries the same mode again.
  lastMode_ = mode;
  // The new state stays local until the header and tables pass. An early return drops it and
  // leaves mode_ Closed.
  auto st = std::make_unique<State>(*files_);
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
  mismatch_ = tablesDifference({st->data.data(), size}, decl_);
  if (!mismatch_.empty()) return Status(kDeclarationMismatch);
  // The fixed header is kept so that later counter writes can be encoded against it.
  st->fixedHeader.assign(st->data.data(), st->data.data() + kFixedHeaderLength);
  state_ = std::move(st);
  mode_ = mode;
  current_ = 0;

  s = Status();
  if (writable) {
    // A sharer replays only when it gets the exclusive lock at this moment; otherwise the journal
    // is left for a holder of the lock.
    const bool tookLock = mode == Mode::Shared && state_->data.lockExclusive().ok();
    if (mode == Mode::Exclusive || tookLock) s = replayJournal();
    if (tookLock) state_->data.unlock();
  } else {
    overlayJournal();
  }
  // The records the counters claim must fit in the file. For example, with headerLength 512, 10
  // slots and slotLength 100, the file needs at least 1512 bytes. repairing_ skips this check so
  // that build can open a file that was cut short.
  if (s && !repairing_ &&
      (state_->info.headerLength + uint64_t(state_->info.counters.slots) * state_->slotLength() >
           state_->data.size() ||
       (writable && state_->recordsBeyondCount())))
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
  // If the key file fails with anything other than kKeyFileMustBeRebuilt, the whole open fails.
  s = state_->keys.open(keyPath(), decl_, writable, state_->info.counters.stamp);
  state_->keysOk = s.ok();
  // Keys to be rebuilt leave the file open; a key file that cannot be opened at all does not.
  if (!s && s.code() != kKeyFileMustBeRebuilt) {
    state_.reset();
    mode_ = Mode::Closed;
  }
  return s;
}

std::vector<JournalEntry> DataFile::journalRun() const {
  const State& st = *state_;
  const uint32_t length = journalSlotLength(st.slotLength());
  std::vector<JournalEntry> entries;
  for (uint32_t i = 0; i < kJournalSlots; ++i) {
    auto e =
        decodeJournal({st.data.data() + st.journalStart() + i * length, length}, st.slotLength());
    // An entry counts only in its own slot: stamp modulo kJournalSlots must equal the slot index.
    // With 4 slots, for example, stamp 10 belongs in slot 2.
    if (e && e->stamp % kJournalSlots == i) entries.push_back(std::move(*e));
  }
  std::sort(entries.begin(), entries.end(),
            [](const JournalEntry& a, const JournalEntry& b) { return a.stamp < b.stamp; });
  // Only the run of consecutive changes that ends with the latest counts; a journal older than
  // the counters (left before a build) is stale.
  if (entries.empty() || entries.back().stamp < st.info.counters.stamp) return {};
  // Walks back from the latest entry while stamps are consecutive. Stamps 3, 5, 6, 7 give a run of
  // 5, 6, 7.
  size_t first = entries.size() - 1;
  while (first > 0 && entries[first - 1].stamp + 1 == entries[first].stamp) --first;
  // Each change adds at most one record, at the end of the file: an entry that claims more is
  // not a change this store wrote, and neither is anything after it.
  std::vector<JournalEntry> run;
  uint32_t slots = st.info.counters.slots;
  for (size_t i = first; i < entries.size(); ++i) {
    JournalEntry& e = entries[i];
    // Starting from 10 slots, an entry claiming 11 is accepted and raises the limit, so the next
    // may claim 12. An entry claiming 13 ends the run.
    if (e.counters.slots > slots + 1 || st.slotOffset(e.recordNumber) > st.data.size()) break;
    slots = std::max(slots, e.counters.slots);
    run.push_back(std::move(e));
  }
  return run;
}

Status DataFile::replayJournal() {
  State& st = *state_;
  const std::vector<JournalEntry> run = journalRun();
  // Each slot as the latest change left it: a slot changed twice is written once.
  std::map<uint32_t, const std::vector<uint8_t>*> latest;
  for (const JournalEntry& e : run) latest[e.recordNumber] = &e.image;
  bool wrote = false;
  for (const auto& [number, image] : latest) {
    const uint64_t at = st.slotOffset(number);
    // After a failed write the mapped bytes may not match the disk, so every image is written
    // again rather than compared.
    const bool slotSame = !failedWrite_ && at + st.slotLength() <= st.data.size() &&
                          std::memcmp(st.data.data() + at, image->data(), st.slotLength()) == 0;
    if (!slotSame) {
      if (Status s = st.data.write(image->data(), st.slotLength(), at); !s) return s;
      wrote = true;
    }
  }
  if (!run.empty() && (failedWrite_ || !(st.info.counters == run.back().counters))) {
    auto bytes = encodeCounters(st.fixedHeader, run.back().counters);
    if (Status s = st.data.write(bytes.data(), bytes.size(), kCountersOffset); !s) return s;
    st.info.counters = run.back().counters;
    wrote = true;
  }
  // The checkpoint makes the replayed changes durable. After a failed write it runs even when
  // nothing differed, and only once it succeeds is failedWrite_ cleared.
  if (wrote || failedWrite_) {
    if (Status s = checkpoint(); !s) return s;
  }
  failedWrite_ = false;
  return Status();
}

void DataFile::overlayJournal() {
  State& st = *state_;
  std::vector<JournalEntry> run = journalRun();
  for (JournalEntry& e : run) st.journalOverlay[e.recordNumber] = std::move(e.image);
  // Readers keep only the images that differ from the bytes in place; the counters come from the
  // latest entry.
  std::erase_if(st.journalOverlay, [&](const auto& slot) {
    const uint64_t at = st.slotOffset(slot.first);
    return at + st.slotLength() <= st.data.size() &&
           std::memcmp(st.data.data() + at, slot.second.data(), st.slotLength()) == 0;
  });
  if (!run.empty()) st.info.counters = run.back().counters;
}

Status DataFile::reopenAfterFailure() {
  const Mode mode = mode_;
  const uint32_t current = current_;
  // The old state is closed before reopening. On success, the current record and the sequence
  // position are carried over from it.
  std::unique_ptr<State> before = std::move(state_);
  before->keys.close();
  before->data.close();
  mode_ = Mode::Closed;
  Status s = openAs(mode);
  if (s.code() == kKeyFileMustBeRebuilt) s = Status();  // the change that follows says so
  if (!s) return s;
  // Where the program stood, as it stood.
  current_ = current;
  state_->seqKey = before->seqKey;
  state_->anchor = before->anchor;
  state_->anchorEntry = before->anchorEntry;
  state_->anchorRecord = before->anchorRecord;
  return Status();
}

Status DataFile::ensureOpen() {
  if (mode_ != Mode::Closed) return Status();
  // A file that was never opened reopens as Shared, the initial value of lastMode_.
  Status s = openAs(lastMode_);
  // Missing keys do not stop a record operation; key operations report them.
  return s.code() == kKeyFileMustBeRebuilt ? Status() : s;
}

Status DataFile::close() {
  if (mode_ == Mode::Closed) return finish(Status(kFileNotOpen));
  Status s;
  if (mode_ != Mode::ReadOnly) {
    if (state_->keys.isOpen()) s = state_->keys.close();
    // The flush and trim run only when this session wrote something and the mapping was not lost.
    if (state_->wrote && !state_->data.lost()) {
      // The owner gives back the stretch the file grew by beyond its last record.
      State& st = *state_;
      // end is the offset just past the last counted record; only an exclusive opener trims the
      // file back to it.
      const uint64_t end = st.slotOffset(st.info.counters.slots + 1);
      if (mode_ == Mode::Exclusive && st.data.size() > end) st.data.truncate(end);
      if (Status d = st.data.flush(); !d) {
        failedWrite_ = true;
        // When closing the key file already failed, that error is the one reported.
        if (s) s = d;
      }
    }
  }
  // The state is dropped and the file marked closed even when closing the keys or flushing failed.
  state_.reset();
  mode_ = Mode::Closed;
  return finish(s);
}

Status writeEmptyFile(const FileDecl& declaration, const std::string& folder, FileSystem& files) {
  const std::string path = joinPath(folder, declaration.fileName);
  const std::vector<uint8_t> header = encodeHeader(declaration);
  return replaceFile(files, path, header.data(), header.size());
}

Status DataFile::create() {
  if (mode_ != Mode::Closed) return finish(Status(kFileAlreadyOpen));
  if (!(decl_.attributes & kMayCreate)) return finish(Status(kAccessDenied));
  // Refuse to replace a file that another opener holds.
  {
    // If the file opens but cannot be locked, it is in use. A file that cannot be opened, such as
    // one not yet there, does not stop creation. The probe handle closes at the end of this block,
    // before the file is replaced.
    OsFile existing(*files_);
    if (existing.open(path(), OsFile::Mode::ReadWrite) && !existing.lockExclusive())
      return finish(Status(kFileInUse));
  }
  Status s = writeEmptyFile(decl_, folder_, *files_);
  if (s && !decl_.keys.empty()) {
    // The key file is built with zero records, matching the empty data file.
    s = KeyFile::build(*files_, keyPath(), decl_, 0, sortKeys(decl_, nullptr, 0));
  }
  return finish(s);
}

}  // namespace wb::store
