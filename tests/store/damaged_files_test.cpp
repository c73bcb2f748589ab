// FLIGHTS files damaged beyond what the journal mends, as a user's disk may leave them: each is
// reported at once (never a crash), and the repair keeps every whole record, rebuilds the rest
// and keeps the damaged original, byte for byte, under a new name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "runtime/store/data_header.h"
#include "runtime/store/file_bytes.h"
#include "runtime/store/key_file.h"
#include "runtime/store/temp_folder.h"
#include "store/flights.h"
#include "store/flights_model.h"

namespace wb::decl {
namespace {

using namespace testing;
using Bytes = std::vector<uint8_t>;
using store::testing::readAll;
using store::testing::writeAll;

constexpr uint32_t kFlights = 85;
constexpr uint32_t kSlot = sizeof(FlightsRecord) + store::kSlotPrefix;

// A log of 85 flights, records 7, 30 and 60 deleted, the journal cleared by a build so that it
// mends nothing.
class DamagedFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file.setFolder(folder.path());
    ASSERT_TRUE(file.create());
    ASSERT_TRUE(file.open());
    std::mt19937 random(85);
    for (uint32_t serial = 1; serial <= kFlights; ++serial) {
      rec = randomFlight(random, serial);
      ASSERT_TRUE(file.add());
    }
    for (uint32_t gone : {7u, 30u, 60u}) {
      ASSERT_TRUE(file.get(gone));
      ASSERT_TRUE(file.remove());
    }
    ASSERT_TRUE(file.build());
    records = liveRecords(file, rec);
    ASSERT_TRUE(file.close());
    header = store::declaredHeaderLength(FLIGHTS_DECL);
  }
  // The records up to a number, as they were.
  std::map<uint32_t, Record> recordsUpTo(uint32_t last) const {
    std::map<uint32_t, Record> out;
    for (const auto& [number, bytes] : records)
      if (number <= last) out[number] = bytes;
    return out;
  }
  // Repairs, and checks what any repair must leave: the original kept as it was, the records
  // expected, the keys in agreement, the file open without complaint and taking changes.
  store::RepairReport repairAndCheck(const std::map<uint32_t, Record>& expected) {
    const Bytes damaged = readAll(file.path());
    store::RepairReport report;
    EXPECT_TRUE(file.repair(report)) << file.errorText();
    EXPECT_EQ(readAll(report.originalKeptAs), damaged) << "the original, untouched";
    EXPECT_EQ(file.open().code(), store::kOk);
    const std::map<uint32_t, Record> found = liveRecords(file, rec);
    EXPECT_EQ(found, expected);
    std::mt19937 random(1);
    expectKeysConsistent(file, found, random);
    rec = randomFlight(random, 1000);
    EXPECT_TRUE(file.add());
    EXPECT_EQ(file.records(), expected.size() + 1);
    file.close();
    return report;
  }

  store::testing::TempFolder folder{/*inMemory=*/true};
  FlightsRecord rec{};
  store::DataFile file{FLIGHTS_DECL, &rec};
  std::map<uint32_t, Record> records;
  size_t header = 0;
};

TEST_F(DamagedFilesTest, AFileCutInTheMiddleOfARecordKeepsTheRecordsBeforeIt) {
  Bytes bytes = readAll(file.path());
  bytes.resize(header + 20 * kSlot + 17);  // record 21 of 85 cut short
  writeAll(file.path(), bytes);
  EXPECT_EQ(file.open().code(), store::kDamagedFile);
  EXPECT_EQ(file.errorText(), "DATA FILE IS DAMAGED");
  const store::RepairReport report = repairAndCheck(recordsUpTo(20));
  EXPECT_EQ(report.records, 19u);
  EXPECT_EQ(report.deleted, 1u);
  EXPECT_EQ(report.bytesDropped, 17u);
  EXPECT_FALSE(report.headerRebuilt);
  EXPECT_EQ(report.originalKeptAs, file.path() + ".DAMAGED");
}

TEST_F(DamagedFilesTest, AFlippedByteInTheHeaderLosesNoRecord) {
  const Bytes good = readAll(file.path());
  for (size_t at = 0; at < 52; ++at) {
    SCOPED_TRACE("byte " + std::to_string(at));
    Bytes bytes = good;
    bytes[at] ^= 0xFF;
    writeAll(file.path(), bytes);
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      if (entry.path().string().find(".DAMAGED") != std::string::npos)
        std::filesystem::remove(entry.path());
    EXPECT_EQ(file.open().code(), store::kDamagedFile);
    const store::RepairReport report = repairAndCheck(records);
    EXPECT_TRUE(report.headerRebuilt);
    EXPECT_EQ(report.records, kFlights - 3);
    EXPECT_EQ(report.deleted, 3u);
  }
}

TEST_F(DamagedFilesTest, ARepairNeverReplacesAnEarlierOriginal) {
  Bytes bytes = readAll(file.path());
  bytes.resize(bytes.size() - 5);
  writeAll(file.path(), bytes);
  writeAll(file.path() + ".DAMAGED", {'e', 'a', 'r', 'l', 'i', 'e', 'r'});
  const store::RepairReport report = repairAndCheck(recordsUpTo(kFlights - 1));
  EXPECT_EQ(report.originalKeptAs, file.path() + ".DAMAGED2");
  EXPECT_EQ(readAll(file.path() + ".DAMAGED"), (Bytes{'e', 'a', 'r', 'l', 'i', 'e', 'r'}));
}

TEST_F(DamagedFilesTest, AChangedByteInAKeyPageMakesTheKeysRebuilt) {
  // The date key's first leaf: page 1 of the key file, an entry's byte.
  Bytes keys = readAll(file.keyPath());
  keys[store::kKeyPageSize + store::key_page::kEntries + 3] ^= 0x01;
  writeAll(file.keyPath(), keys);
  ASSERT_TRUE(file.open()) << "the header is sound; the page is checked when it is read";
  file.set(FLI_FLIGHTLIST);
  EXPECT_EQ(file.next().code(), store::kKeyFileMustBeRebuilt);
  ASSERT_TRUE(file.build());
  std::mt19937 random(2);
  expectKeysConsistent(file, records, random);
}

TEST_F(DamagedFilesTest, AFileCutShortUnderTheRunningProgramIsDamageNotACrash) {
  const Bytes log = readAll(file.path());
  for (bool keyFile : {false, true}) {
    SCOPED_TRACE(keyFile ? "key file" : "data file");
    ASSERT_TRUE(file.open());
    file.set(FLI_FLIGHTLIST);
    ASSERT_TRUE(file.next());
    // Another program cuts the file short.
    ASSERT_EQ(truncate((keyFile ? file.keyPath() : file.path()).c_str(),
                       keyFile ? store::kKeyPageSize : 100),
              0);
    store::Status s;
    for (uint32_t i = 0; i < kFlights && s.ok(); ++i) s = file.next();
    if (s.ok()) s = file.getAtPosition(FLI_COMPANIES, 70);
    EXPECT_EQ(s.code(), store::kDamagedFile);
    EXPECT_EQ(file.errorText(), "DATA FILE IS DAMAGED");
    if (keyFile) {
      EXPECT_TRUE(file.get(2)) << "the records are still there";
      EXPECT_EQ(file.set(FLI_FLIGHTLIST).code(), store::kKeyFileMustBeRebuilt);
    }
    file.close();
    if (keyFile) {
      EXPECT_EQ(file.open().code(), store::kKeyFileMustBeRebuilt);
      ASSERT_TRUE(file.build());
      file.close();
    } else {
      EXPECT_EQ(std::filesystem::file_size(file.path()), 100u) << "nothing written back";
      writeAll(file.path(), log);  // the log back, for the key file's turn
    }
  }
}

}  // namespace
}  // namespace wb::decl
