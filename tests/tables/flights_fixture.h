// A log of flights written into a fresh temporary folder before a scenario runs there.
#pragma once

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/pc/dates.h"
#include "runtime/store/data_header.h"
#include "runtime/store/fields.h"
#include "store/flights.h"

namespace wb::testing {

struct Flight {
  int32_t date = 0;
  std::string company;
  std::string from = "BOS", to = "ORD";
  int32_t miles = 0, bonus = 0;
  char posted = 'N';
};

// Day n of 1992 (1 = 1 January), for short fixtures.
inline int32_t day(int n) {
  return pc::dateOf(1, n, 92);
}

class FlightsFolder {
 public:
  FlightsFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wblog-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~FlightsFolder() {
    decl::FLIGHTS.close();
    decl::FLIGHTS.setFolder("");
    std::filesystem::remove_all(path_);
  }
  FlightsFolder(const FlightsFolder&) = delete;
  FlightsFolder& operator=(const FlightsFolder&) = delete;

  const std::string& path() const { return path_; }

  // Writes FLIGHTS.DAT with these records, numbered 1, 2, ... in this order: the records
  // straight into a new file, then the keys built (an add each would wait for the disk).
  void write(const std::vector<Flight>& flights) {
    const store::FileDecl& d = decl::FLIGHTS_DECL;
    std::vector<uint8_t> bytes = store::encodeHeader(d);
    const size_t header = bytes.size();
    const size_t slot = d.recordLength + store::kSlotPrefix;
    bytes.resize(header + flights.size() * slot, 0);
    for (size_t i = 0; i < flights.size(); ++i) {
      set(flights[i]);
      std::memcpy(bytes.data() + header + i * slot + store::kSlotPrefix, &decl::FLI,
                  d.recordLength);
    }
    const auto n = static_cast<uint32_t>(flights.size());
    const auto counters = store::encodeCounters(bytes, store::Counters{n, n, 0, 1});
    std::memcpy(bytes.data() + store::kCountersOffset, counters.data(), counters.size());
    std::ofstream(path_ + "/FLIGHTS.DAT", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    decl::FLIGHTS.setFolder(path_);
    decl::FLIGHTS.build();
    decl::FLIGHTS.close();
    decl::FLIGHTS.setFolder("");
  }

  static void set(const Flight& f) {
    using decl::FLI;
    FLI.FLIGHTDATE = f.date;
    store::assign(FLI.AIRPROGRAM, "AA");
    store::assign(FLI.TYPE, "A");
    store::assign(FLI.COMPANY, f.company);
    store::assign(FLI.FROM, f.from);
    store::assign(FLI.DESTINATION, f.to);
    FLI.MILES = f.miles;
    store::assign(FLI.POSTED, std::string(1, f.posted));
    FLI.BONUS = f.bonus;
  }

  // n flights, one a day from 1 January 1992, companies "C0001", "C0002", ...
  static std::vector<Flight> daily(int n) {
    std::vector<Flight> out;
    for (int k = 1; k <= n; ++k) {
      char name[16];
      std::snprintf(name, sizeof name, "C%04d", k);
      out.push_back({.date = day(k), .company = name, .miles = 100 * k});
    }
    return out;
  }

 private:
  std::string path_;
};

}  // namespace wb::testing
