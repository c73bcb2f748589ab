// A FLIGHTS data file and its key file made from arbitrary bytes: the first four bytes give the
// data file's length (little-endian), the data file follows, the rest is the key file. They are
// opened for reading and walked through every key, then opened for writing, changed and rebuilt.
// Nothing may crash, and no read or write may stray outside the files.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "runtime/store/data_file.h"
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
  if (size < 4) return 0;
  size_t dataLength = data[0] | data[1] << 8 | data[2] << 16 | size_t(data[3]) << 24;
  data += 4;
  size -= 4;
  if (dataLength > size) dataLength = size;
  decl::FlightsRecord rec{};
  store::DataFile file(decl::FLIGHTS_DECL, &rec);
  file.setFolder(folder());
  writeFile(file.path(), data, dataLength);
  writeFile(file.keyPath(), data + dataLength, size - dataLength);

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
