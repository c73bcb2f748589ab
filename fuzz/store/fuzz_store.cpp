// A FLIGHTS data file and its key file made from arbitrary bytes: a flags byte, four bytes that
// give the data file's length (little-endian), the data file, then the key file. They are opened
// for reading and walked through every key, then opened for writing, changed and rebuilt.
// Nothing may crash, and no read or write may stray outside the files.
//
// The flags ask for the checksums to be made right after the bytes were mutated (bit 0: the
// data file's header, bit 1: the key file's header, bit 2: the journal, bit 3: the key file's
// pages), so that mutations reach the code behind the checks.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "runtime/store/data_file.h"
#include "runtime/store/data_header.h"
#include "runtime/store/key_file.h"
#include "runtime/store/little_endian.h"
#include "store/flights.h"

namespace {

using namespace wb;

const std::string& folder() {
  static const std::string path = [] {
    // tmpfs when there is one: the store flushes every change.
    std::string pattern =
        access("/dev/shm", W_OK) == 0 ? "/dev/shm/wbfuzz-XXXXXX" : "/tmp/wbfuzz-XXXXXX";
    return std::string(mkdtemp(pattern.data()));
  }();
  return path;
}

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

using store::get32;
using store::put32;

void reseal(uint8_t flags, std::string& data, std::string& keys) {
  auto* d = reinterpret_cast<uint8_t*>(data.data());
  auto* k = reinterpret_cast<uint8_t*>(keys.data());
  if ((flags & 1) && data.size() >= 64) put32(d + 52, store::crc32(d, 52));
  if ((flags & 2) && keys.size() >= store::kKeyPageSize) {
    using namespace store::key_header;
    const uint32_t keyCount = std::min<uint32_t>(get32(k + kKeyCount), 200);
    put32(k + kChecksum,
          store::crc32(k + kKeyTable, kKeyEntryLength * keyCount, store::crc32(k, kChecksum)));
  }
  if (flags & 8) {
    for (size_t at = store::kKeyPageSize; at + store::kKeyPageSize <= keys.size();
         at += store::kKeyPageSize)
      put32(k + at + store::key_page::kChecksum, store::keyPageChecksum(k + at));
  }
  if ((flags & 4) && data.size() >= 64) {
    const uint32_t slot = decl::FLIGHTS_DECL.recordLength + store::kSlotPrefix;
    const uint32_t length = store::journalSlotLength(slot);
    const uint64_t end = get32(d + 28);
    if (end <= data.size() && end >= uint64_t(store::kJournalSlots) * length) {
      for (uint64_t at = end - uint64_t(store::kJournalSlots) * length; at < end; at += length)
        put32(d + at, store::crc32(d + at + 4, length - 4));
    }
  }
}

void walk(store::DataFile& file, decl::FlightsRecord& rec) {
  for (uint32_t n = 1; n <= 64; ++n) file.get(n);
  for (store::Key key : {decl::FLI_FLIGHTLIST, decl::FLI_COMPANIES}) {
    const uint32_t count = file.count(key);
    file.set(key);
    for (int i = 0; i < 300 && file.next(); ++i) file.position(key);
    for (int i = 0; i < 300 && file.previous(); ++i) {
    }
    for (uint32_t p : {1u, count / 2, count, count + 1}) file.getAtPosition(key, p);
    rec.FLIGHTDATE = 69500;
    file.setAt(key);
    file.next();
    file.previous();
    file.eof();
    file.bof();
    file.get(key);
  }
  file.set();
  for (int i = 0; i < 300 && file.next(); ++i) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  const uint8_t flags = data[0];
  size_t dataLength = get32(data + 1);
  data += 5;
  size -= 5;
  if (dataLength > size) dataLength = size;
  std::string dataFile(reinterpret_cast<const char*>(data), dataLength);
  std::string keyFile(reinterpret_cast<const char*>(data) + dataLength, size - dataLength);
  reseal(flags, dataFile, keyFile);
  decl::FlightsRecord rec{};
  store::DataFile file(decl::FLIGHTS_DECL, &rec);
  file.setFolder(folder());
  writeFile(file.path(), reinterpret_cast<const uint8_t*>(dataFile.data()), dataFile.size());
  writeFile(file.keyPath(), reinterpret_cast<const uint8_t*>(keyFile.data()), keyFile.size());

  store::Status s = file.openReadOnly();
  if (s || s.code() == store::kKeyFileMustBeRebuilt) walk(file, rec);
  file.close();

  s = file.open();
  if (s || s.code() == store::kKeyFileMustBeRebuilt) {
    rec = {};
    rec.FLIGHTDATE = 69035;
    store::assign(rec.COMPANY, "Delta");
    file.add();
    file.get(1);
    file.put();
    file.remove();
    if (file.build()) walk(file, rec);
  }
  file.close();
  return 0;
}
