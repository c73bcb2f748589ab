// Repair: a new file made from the whole records of a damaged one, which is kept aside.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/store/data_file.h"
#include "runtime/store/data_file_state.h"

namespace wb::store {

namespace {

// The bytes of a slot that holds no record: the room a file grows by is all zeros.
bool emptySlot(const uint8_t* slot, uint32_t slotLength) {
  for (uint32_t i = 0; i < slotLength; ++i)
    if (slot[i] != 0) return false;
  return true;
}

// Gives the original a second name, NAME.DAMAGED (or the first free of .DAMAGED2, .DAMAGED3,
// ... however many earlier repairs left), without touching its bytes: a hard link where the
// file system has them, else a copy.
Status setAside(FileSystem& files, const std::string& path, const OsFile& original,
                std::string& aside) {
  for (uint64_t n = 1;; ++n) {
    aside = path + ".DAMAGED" + (n > 1 ? std::to_string(n) : "");
    if (access(aside.c_str(), F_OK) == 0) continue;
    if (files.link(path, aside) == 0) break;
    if (errno == EEXIST) continue;
    OsFile copy(files);
    Status s = copy.open(aside, OsFile::Mode::CreateNew);
    if (s) s = copy.write(original.data(), original.size(), 0);
    if (s) s = copy.flush();
    if (!s) return s;
    break;
  }
  if (files.flushFolder(folderOf(path)) != 0) return Status::fromErrno(errno);
  return Status();
}

}  // namespace

Status DataFile::repair(RepairReport& report) {
  if (mode_ != Mode::Closed) return finish(Status(kFileAlreadyOpen));
  report = {};
  // The repaired file takes the damaged one's name: not that of a symbolic link.
  if (Status s = refuseLink(path()); !s) return finish(s);
  OsFile original(*files_);
  if (Status s = original.open(path(), OsFile::Mode::ReadWrite); !s) return finish(s);
  if (Status s = original.lockExclusive(); !s) return finish(s);
  const uint8_t* bytes = original.data();
  const uint64_t size = original.size();

  // The records start where the header says, or, when it cannot be read, where a header of
  // this declaration ends. (The journal was replayed by the open that found the damage, when
  // the header could be read.)
  HeaderInfo info;
  const HeaderCheck check = readHeader({bytes, size}, decl_, info);
  if (check == HeaderCheck::Mismatch) return finish(Status(kDeclarationMismatch));
  report.headerRebuilt = check != HeaderCheck::Ok;
  const uint64_t start = report.headerRebuilt ? declaredHeaderLength(decl_) : info.headerLength;
  const uint32_t slotLength = decl_.recordLength + kSlotPrefix;
  uint64_t slots = size > start ? (size - start) / slotLength : 0;
  const uint64_t rest = size > start ? (size - start) % slotLength : 0;
  // Every whole record is kept, past the header's count too; the room the file grew by is told
  // from the records by its zeros (up to the count, where the header can be read, every slot is
  // one).
  const uint64_t counted =
      report.headerRebuilt ? 0 : std::min<uint64_t>(info.counters.slots, slots);
  while (slots > counted && emptySlot(bytes + start + (slots - 1) * slotLength, slotLength))
    --slots;
  const uint8_t* cut = bytes + size - rest;
  if (rest > 0 && !emptySlot(cut, static_cast<uint32_t>(rest))) report.bytesDropped = rest;

  std::vector<uint8_t> image = encodeHeader(decl_);
  const size_t header = image.size();
  image.resize(header + slots * slotLength, 0);
  Counters counters;
  counters.slots = static_cast<uint32_t>(slots);
  counters.stamp = (report.headerRebuilt ? 0 : info.counters.stamp) + 1;
  uint8_t* previousDeleted = nullptr;
  for (uint32_t n = 1; n <= slots; ++n) {
    const uint8_t* from = bytes + start + uint64_t(n - 1) * slotLength;
    uint8_t* to = image.data() + header + uint64_t(n - 1) * slotLength;
    std::memcpy(to + kSlotPrefix, from + kSlotPrefix, decl_.recordLength);
    if (!slotDeleted(from)) {
      ++report.records;
      continue;
    }
    // Deleted records are chained anew, in record-number order.
    ++report.deleted;
    to[kSlotStatus] = kDeletedStatus;
    if (previousDeleted)
      put32(previousDeleted + kSlotNextDeleted, n);
    else
      counters.deletedHead = n;
    previousDeleted = to;
  }
  counters.live = report.records;
  const std::vector<uint8_t> sealed = encodeCounters(image, counters);
  std::memcpy(image.data() + kCountersOffset, sealed.data(), sealed.size());

  Status s = setAside(*files_, path(), original, report.originalKeptAs);
  original.close();
  if (s) s = replaceFile(*files_, path(), image.data(), image.size());
  if (s) s = build();
  if (mode_ != Mode::Closed) close();
  return finish(s);
}

}  // namespace wb::store
