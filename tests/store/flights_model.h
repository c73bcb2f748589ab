// What the FLIGHTS file must hold, worked out without the store's keys: shared by the tests
// that change FLIGHTS at random and check what the store made of it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "runtime/store/data_header.h"
#include "store/flights.h"

namespace wb::decl::testing {

using Record = std::vector<uint8_t>;

inline Record bytesOf(const FlightsRecord& r) {
  const auto* p = reinterpret_cast<const uint8_t*>(&r);
  return Record(p, p + sizeof r);
}

// A flight with few distinct values, so that keys hold many duplicates. Some dates are 0 and
// some program/company/date triples are blank, so that records drop out of one key or both.
// serial makes every record written different.
inline FlightsRecord randomFlight(std::mt19937& random, uint32_t serial, int32_t days = 400) {
  static const char* const kCompanies[] = {"American", "united", "Delta", "ALASKA", "Jet", ""};
  static const char* const kPrograms[] = {"AA", "UA", "dl", "AS", ""};
  FlightsRecord r{};
  r.FLIGHTDATE = random() % 8 == 0 ? 0 : static_cast<int32_t>(69000 + random() % days);
  store::assign(r.AIRPROGRAM, kPrograms[random() % 5]);
  store::assign(r.TYPE, "A");
  store::assign(r.COMPANY, kCompanies[random() % 6]);
  store::assign(r.FROM, "BOS");
  store::assign(r.DESTINATION, "ORD");
  r.MILES = static_cast<int32_t>(serial);
  store::assign(r.POSTED, random() % 2 ? "Y" : "N");
  r.BONUS = static_cast<int32_t>(random() % 1000);
  return r;
}

// A new FLIGHTS.DAT holding the records as records 1, 2, ..., and no key file.
inline void writeFlightsFile(const std::string& folder, const std::vector<FlightsRecord>& flights) {
  const store::FileDecl& d = FLIGHTS_DECL;
  std::vector<uint8_t> bytes = store::encodeHeader(d);
  const size_t header = bytes.size();
  const uint32_t slot = d.recordLength + store::kSlotPrefix;
  const uint32_t n = static_cast<uint32_t>(flights.size());
  bytes.resize(header + size_t(n) * slot, 0);
  for (uint32_t i = 0; i < n; ++i)
    std::memcpy(bytes.data() + header + size_t(i) * slot + store::kSlotPrefix, &flights[i],
                d.recordLength);
  const auto counters = store::encodeCounters(bytes, store::Counters{n, n, 0, 1});
  std::memcpy(bytes.data() + store::kCountersOffset, counters.data(), counters.size());
  std::ofstream out(folder + "/" + std::string(d.fileName), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A change the random workloads make, and what it does to the records.
struct Change {
  char op;  // 'A' add, 'P' put, 'R' remove
  uint32_t number;
  FlightsRecord record;
};

inline void applyChange(std::map<uint32_t, Record>& records, const Change& c) {
  if (c.op == 'R')
    records.erase(c.number);
  else
    records[c.number] = bytesOf(c.record);
}

// Every live record by number, read in record-number order.
inline std::map<uint32_t, Record> liveRecords(store::DataFile& file, FlightsRecord& buffer) {
  std::map<uint32_t, Record> out;
  file.set();
  while (file.next()) out[file.recordNumber()] = bytesOf(buffer);
  return out;
}

// The key's entries as they must be: every live record that belongs in it, in key order, equal
// values in record-number order.
inline std::vector<uint32_t> expectedOrder(store::Key key, const std::map<uint32_t, Record>& live) {
  const store::KeyDecl& k = FLIGHTS_DECL.keys[key.index];
  const size_t length = store::keyLength(FLIGHTS_DECL, k);
  // Key values held as strings: GCC 12 at -O3 warns falsely on sorting byte vectors.
  std::vector<std::pair<std::string, uint32_t>> entries;
  for (const auto& [number, bytes] : live) {
    if (!store::recordInKey(FLIGHTS_DECL, k, bytes.data())) continue;
    std::string value(length, '\0');
    store::buildKeyValue(FLIGHTS_DECL, k, bytes.data(), reinterpret_cast<uint8_t*>(value.data()));
    entries.emplace_back(std::move(value), number);
  }
  std::sort(entries.begin(), entries.end());
  std::vector<uint32_t> out;
  for (const auto& e : entries) out.push_back(e.second);
  return out;
}

// Both keys hold exactly the records that belong in them, in order, and answer positions both
// ways at a few random places.
inline void expectKeysConsistent(store::DataFile& file, const std::map<uint32_t, Record>& live,
                                 std::mt19937& random) {
  for (store::Key key : {FLI_FLIGHTLIST, FLI_COMPANIES}) {
    const std::vector<uint32_t> expected = expectedOrder(key, live);
    std::vector<uint32_t> seen;
    file.set(key);
    while (file.next()) seen.push_back(file.recordNumber());
    ASSERT_EQ(seen, expected) << "key " << key.index;
    ASSERT_EQ(file.count(key), expected.size());
    for (int probe = 0; probe < 5 && !expected.empty(); ++probe) {
      const uint32_t at = static_cast<uint32_t>(random() % expected.size());
      ASSERT_TRUE(file.getAtPosition(key, at + 1));
      ASSERT_EQ(file.recordNumber(), expected[at]);
      ASSERT_EQ(file.position(key), at + 1);
    }
  }
}

}  // namespace wb::decl::testing
