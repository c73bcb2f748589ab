// Files that do not match their declaration, damaged files, missing or stale key files, and the
// rules of opening: each gives its error, never a crash; build repairs what can be repaired.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/store/data_file.h"
#include "runtime/store/data_header.h"
#include "runtime/store/errors.h"
#include "runtime/store/file_bytes.h"
#include "runtime/store/key_file.h"
#include "runtime/store/little_endian.h"
#include "runtime/store/people.h"
#include "runtime/store/temp_folder.h"

namespace wb::store::testing {
namespace {

void put32At(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  store::put32(b.data() + at, v);
}
uint32_t get32(const std::vector<uint8_t>& b, size_t at) {
  return store::get32(b.data() + at);
}
// Rewrites the checksum of the fixed header after a change, as a program that writes a
// different declaration would.
void reseal(std::vector<uint8_t>& b) {
  put32At(b, 52, crc32(b.data(), 52));
}

constexpr size_t kSlotsAt = 32, kLiveAt = 36, kHeadAt = 40;
// The field table (27 bytes a field), then the key table: per key 19 bytes, then 6 a component.
constexpr size_t kFieldTable = 64, kField = 27, kKeyTable = kFieldTable + 4 * kField;

// Four people, the second and third deleted (the third heads the chain).
class DamageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file.setFolder(folder.path());
    ASSERT_TRUE(file.create());
    ASSERT_TRUE(file.open());
    for (const char* name : {"ann", "bob", "cy", "dee"}) {
      rec = person(name, 1);
      ASSERT_TRUE(file.add());
    }
    file.get(2);
    file.remove();
    file.get(3);
    file.remove();
    // A build clears the journal, which would otherwise repair the damage done below.
    ASSERT_TRUE(file.build());
    ASSERT_TRUE(file.close());
    header = declaredHeaderLength(kPeople);
    slotLength = kPeople.recordLength + 5;
  }
  std::string dataPath() const { return file.path(); }
  std::string keyPath() const { return file.keyPath(); }
  void patch(const std::function<void(std::vector<uint8_t>&)>& change, bool keyFile = false) {
    auto bytes = readAll(keyFile ? keyPath() : dataPath());
    change(bytes);
    writeAll(keyFile ? keyPath() : dataPath(), bytes);
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    file.set();
    while (file.next()) out.emplace_back(text(rec.NAME));
    return out;
  }

  // A change, an add and a delete, then the file as a power cut may leave it: only their
  // journal entries reached the disk, the records and counters are as before. Returns the bytes
  // laid.
  std::vector<uint8_t> layChangesWithOnlyTheirJournal() {
    const auto before = readAll(dataPath());
    EXPECT_TRUE(file.open());
    EXPECT_TRUE(file.get(4));
    assign(rec.NAME, "dora");
    EXPECT_TRUE(file.put());
    rec = person("eve", 2);
    EXPECT_TRUE(file.add());  // reuses record 3
    EXPECT_TRUE(file.get(1));
    EXPECT_TRUE(file.remove());
    file.close();
    const auto after = readAll(dataPath());
    auto lost = before;
    const size_t journal = header - kJournalSlots * journalSlotLength(slotLength);
    std::copy(after.begin() + journal, after.begin() + header, lost.begin() + journal);
    writeAll(dataPath(), lost);
    return lost;
  }

  TempFolder folder;
  Person rec{};
  DataFile file{kPeople, &rec};
  size_t header = 0, slotLength = 0;
};

void patchFile(const std::string& path, const std::function<void(std::vector<uint8_t>&)>& change) {
  auto bytes = readAll(path);
  change(bytes);
  writeAll(path, bytes);
}
void resealKeys(std::vector<uint8_t>& b) {
  using namespace key_header;
  const uint32_t c = crc32(b.data(), kChecksum);
  put32At(b, kChecksum, crc32(b.data() + kKeyTable, kKeyEntryLength * 3, c));
}

struct Case {
  const char* what;
  bool keyFile;  // the damage is done to the key file
  std::function<void(std::vector<uint8_t>&)> damage;
  int openCode;
};

TEST_F(DamageTest, EachDamageGivesItsErrorAtOpen) {
  const Case cases[] = {
      {"key file of garbage", true, [](auto& b) { std::memset(b.data(), 0x5A, 200); },
       kKeyFileMustBeRebuilt},
      {"key file cut short", true, [](auto& b) { b.resize(b.size() - 100); },
       kKeyFileMustBeRebuilt},
      {"key file empty", true, [](auto& b) { b.clear(); }, kKeyFileMustBeRebuilt},
      {"key file of another stamp", true,
       [](auto& b) { b[key_header::kStamp] ^= 1, resealKeys(b); }, kKeyFileMustBeRebuilt},
      {"key file with a root beyond its pages", true,
       [](auto& b) { put32At(b, key_header::kKeyTable + key_header::kRoot, 5000), resealKeys(b); },
       kKeyFileMustBeRebuilt},
      {"record length differs", false, [](auto& b) { b[8] += 1, reseal(b); }, kDeclarationMismatch},
      {"key count differs", false, [](auto& b) { b[10] = 2, reseal(b); }, kDeclarationMismatch},
      {"memo bit set", false, [](auto& b) { b[4] |= 0x08, reseal(b); }, kDeclarationMismatch},
      {"owned bit set", false, [](auto& b) { b[4] |= 0x04, reseal(b); }, kDeclarationMismatch},
      {"encrypted bit set", false, [](auto& b) { b[4] |= 0x02, reseal(b); }, kDeclarationMismatch},
      {"reuse bit clear", false, [](auto& b) { b[4] &= ~0x20, reseal(b); }, kDeclarationMismatch},
      {"number of fields differs", false, [](auto& b) { b[6] = 3, reseal(b); },
       kDeclarationMismatch},
      {"a field's offset differs", false, [](auto& b) { b[kFieldTable + kField + 17] ^= 1; },
       kDeclarationMismatch},
      {"a field's name differs", false, [](auto& b) { b[kFieldTable + kField + 5] = 'X'; },
       kDeclarationMismatch},
      {"a field's type differs", false, [](auto& b) { b[kFieldTable + 3 * kField] = 3; },
       kDeclarationMismatch},
      {"a key's field differs", false, [](auto& b) { b[kKeyTable + 20] = 2; },
       kDeclarationMismatch},
      {"signature wrong", false, [](auto& b) { b[0] = 'X'; }, kDamagedFile},
      {"counters garbled", false, [](auto& b) { b[kSlotsAt + 1] ^= 0x40; }, kDamagedFile},
      {"empty file", false, [](auto& b) { b.clear(); }, kDamagedFile},
      {"header cut short", false, [](auto& b) { b.resize(40); }, kDamagedFile},
      {"more live records than slots", false, [](auto& b) { put32At(b, kLiveAt, 9), reseal(b); },
       kDamagedFile},
      {"header length beyond the file", false, [](auto& b) { put32At(b, 28, 1 << 30), reseal(b); },
       kDamagedFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder copy;
    std::filesystem::copy(folder.path(), copy.path(), std::filesystem::copy_options::recursive);
    Person r{};
    DataFile f(kPeople, &r);
    f.setFolder(copy.path());
    patchFile(c.keyFile ? f.keyPath() : f.path(), c.damage);
    EXPECT_EQ(f.open().code(), c.openCode);
    EXPECT_EQ(f.errorText(), errorText(c.openCode));
    if (c.openCode == kKeyFileMustBeRebuilt) {
      // The data can still be read by number; build makes the keys right.
      EXPECT_TRUE(f.get(4));
      EXPECT_EQ(f.set(kByNameKey).code(), kKeyFileMustBeRebuilt);
      ASSERT_TRUE(f.build());
      EXPECT_EQ(f.count(kByNameKey), 2u);
      f.close();
      EXPECT_TRUE(f.open());
    }
  }
}

TEST_F(DamageTest, AFieldTableThatDiffersNamesTheField) {
  patch([](auto& b) { b[kFieldTable + 3 * kField + 17] ^= 1; });  // BADGE's offset
  EXPECT_EQ(file.open().code(), kDeclarationMismatch);
  EXPECT_EQ(file.mismatch(), "field PEO:BADGE");
}

// A key page whose checksum fails is found when it is first read, long after the open: with a
// rebuild set, the keys are made anew then, once, and every operation goes on as over sound keys.
TEST(KeyPageDamageTest, TheFirstReadOfABadPageRebuildsTheKeysAndGoesOn) {
  TempFolder folder(/*inMemory=*/true);
  Person rec{};
  DataFile file(kPeople, &rec);
  file.setFolder(folder.path());
  ASSERT_TRUE(file.create());
  ASSERT_TRUE(file.open());
  const uint32_t people = 3000;
  for (uint32_t i = 0; i < people; ++i) {
    rec = person("p" + std::to_string(i * 7919 % 3001), int32_t(i % 90), "", int32_t(i + 1));
    ASSERT_TRUE(file.add());
  }
  ASSERT_TRUE(file.close());
  auto keys = readAll(file.keyPath());
  const size_t pages = keys.size() / kKeyPageSize;
  keys[pages / 2 * kKeyPageSize + key_page::kEntries + 5] ^= 0x01;
  writeAll(file.keyPath(), keys);

  int rebuilds = 0;
  file.setKeyRebuild([&] {
    ++rebuilds;
    return file.build();
  });
  ASSERT_TRUE(file.open()) << "the page is checked when it is read";
  for (const Key key : {kByNameKey, kByAgeKey, kByBadgeKey}) {
    uint32_t walked = 0;
    ASSERT_TRUE(file.set(key));
    while (file.next()) ++walked;
    EXPECT_EQ(file.errorCode(), kRecordNotFound) << "the walk ends at the end, not at the page";
    EXPECT_EQ(walked, people);
  }
  EXPECT_EQ(rebuilds, 1);
  rec = person("new", 1, "", 5000);
  EXPECT_TRUE(file.add());
  EXPECT_EQ(file.count(kByBadgeKey), people + 1);
  EXPECT_EQ(rebuilds, 1);
}

// A damaged data file that is a link to a file elsewhere: the repair would put a plain file in
// the link's place, so it is refused with the cause; nothing changes.
TEST_F(DamageTest, ADataFileThatIsALinkIsNotRepaired) {
  TempFolder elsewhere;
  patch([](auto& b) { b.resize(b.size() - 3); });
  std::filesystem::rename(dataPath(), elsewhere.file("PEOPLE.DAT"));
  std::filesystem::create_symlink(elsewhere.file("PEOPLE.DAT"), dataPath());
  const auto damaged = readAll(elsewhere.file("PEOPLE.DAT"));
  EXPECT_EQ(file.open().code(), kDamagedFile) << "opened through the link";
  RepairReport report;
  const Status s = file.repair(report);
  EXPECT_EQ(s.code(), kAccessDenied);
  EXPECT_EQ(s.describe("PEOPLE.DAT").find("ACCESS DENIED: PEOPLE.DAT: is a symbolic link"), 0u);
  EXPECT_TRUE(std::filesystem::is_symlink(dataPath()));
  EXPECT_EQ(readAll(elsewhere.file("PEOPLE.DAT")), damaged);
}

// A key file that is a link to a file elsewhere, and must be rebuilt: the rebuild would put a
// plain file in the link's place (leaving the file it points to stale), so it is refused with
// the cause and the key file's name; the link and the file it points to stay as they were.
TEST_F(DamageTest, AKeyFileThatIsALinkIsNotReplacedByARebuild) {
  TempFolder elsewhere;
  const std::string target = elsewhere.file("PEOPLE.KEY");
  patch([](auto& b) { std::memset(b.data(), 0x5A, 200); }, /*keyFile=*/true);
  std::filesystem::rename(keyPath(), target);
  std::filesystem::create_symlink(target, keyPath());
  const auto before = readAll(target);
  EXPECT_EQ(file.open().code(), kKeyFileMustBeRebuilt) << "opened through the link";
  const Status s = file.build();
  EXPECT_EQ(s.code(), kAccessDenied);
  EXPECT_EQ(std::filesystem::path(file.errorPath()).filename(), "PEOPLE.KEY");
  EXPECT_EQ(s.describe("PEOPLE.KEY").find("ACCESS DENIED: PEOPLE.KEY: is a symbolic link"), 0u);
  EXPECT_TRUE(std::filesystem::is_symlink(keyPath()));
  EXPECT_EQ(readAll(target), before);
  EXPECT_FALSE(std::filesystem::exists(keyPath() + ".new"));
  // The records are still there to read by number.
  EXPECT_TRUE(file.get(1));
  EXPECT_EQ(text(rec.NAME), "ann");
}

// A failed system call is told with its cause in words and the file's name.
TEST_F(DamageTest, AFileSystemErrorSaysItsCause) {
  std::filesystem::remove(dataPath());
  std::filesystem::create_directory(dataPath());
  const Status s = file.open();
  EXPECT_EQ(s.code(), kFileSystemError);
  EXPECT_EQ(s.describe("PEOPLE.DAT"), "FILE SYSTEM ERROR: PEOPLE.DAT: is a folder");
}

TEST_F(DamageTest, MissingFiles) {
  std::filesystem::remove(keyPath());
  EXPECT_EQ(file.open().code(), kKeyFileMustBeRebuilt);
  ASSERT_TRUE(file.build());
  EXPECT_EQ(file.count(kByNameKey), 2u);
  file.close();
  std::filesystem::remove(dataPath());
  EXPECT_EQ(file.open().code(), kFileNotFound);
  EXPECT_EQ(file.errorText(), "FILE NOT FOUND");
}

TEST_F(DamageTest, ARecordCountBeyondTheFileIsDamageThatBuildRepairs) {
  patch([&](auto& b) { b.resize(header + 3 * slotLength + 7); });  // the last record half gone
  EXPECT_EQ(file.open().code(), kDamagedFile);
  ASSERT_TRUE(file.build());
  EXPECT_EQ(names(), (std::vector<std::string>{"ann"}));
  EXPECT_EQ(file.records(), 1u);
  rec = person("eve", 2);
  ASSERT_TRUE(file.add());
  EXPECT_EQ(file.recordNumber(), 3u);
}

TEST_F(DamageTest, BytesBeyondTheLastRecordAreIgnoredAndBuildCutsThemOff) {
  patch([&](auto& b) { b.insert(b.end(), slotLength - 1, 0xEE); });  // less than a record
  ASSERT_TRUE(file.open());
  EXPECT_EQ(names(), (std::vector<std::string>{"ann", "dee"}));
  ASSERT_TRUE(file.build());
  file.close();
  EXPECT_EQ(std::filesystem::file_size(dataPath()), header + 4 * slotLength);
}

// A header whose count leaves the last records out (changed by hand, or damaged): they are never
// cut away. Open and build call the file damaged; the repair keeps every record and the
// original.
TEST_F(DamageTest, RecordsPastTheHeadersCountAreNeverCutAway) {
  ASSERT_TRUE(file.open());
  for (const char* name : {"eve", "fay", "gus", "hal", "ida"}) {
    rec = person(name, 3);
    ASSERT_TRUE(file.add());
  }
  ASSERT_TRUE(file.build());  // the journal cleared: it would mend the count
  ASSERT_TRUE(file.close());
  const std::vector<std::string> all = {"ann", "fay", "eve", "dee", "gus", "hal", "ida"};
  patch([&](auto& b) {
    put32At(b, kSlotsAt, get32(b, kSlotsAt) - 3);
    put32At(b, kLiveAt, get32(b, kLiveAt) - 3);
    reseal(b);
  });
  std::filesystem::remove(keyPath());
  const auto damaged = readAll(dataPath());

  EXPECT_EQ(file.open().code(), kDamagedFile);
  file.close();
  EXPECT_EQ(file.build().code(), kDamagedFile);
  file.close();
  EXPECT_EQ(readAll(dataPath()), damaged) << "nothing cut away";

  RepairReport report;
  ASSERT_TRUE(file.repair(report));
  EXPECT_EQ(report.records, all.size());
  EXPECT_EQ(readAll(report.originalKeptAs), damaged);
  ASSERT_TRUE(file.open());
  EXPECT_EQ(names(), all);
}

// However many earlier repairs left their originals, a repair keeps its own under a free name
// and leaves theirs as they are.
TEST_F(DamageTest, ARepairFindsAFreeNamePastEveryEarlierOriginal) {
  for (int n = 1; n <= 120; ++n)
    writeAll(dataPath() + ".DAMAGED" + (n > 1 ? std::to_string(n) : ""), {uint8_t(n)});
  patch([&](auto& b) { b.resize(b.size() - 3); });
  const auto damaged = readAll(dataPath());
  RepairReport report;
  ASSERT_TRUE(file.repair(report));
  EXPECT_EQ(report.originalKeptAs, dataPath() + ".DAMAGED121");
  EXPECT_EQ(readAll(report.originalKeptAs), damaged);
  for (int n = 1; n <= 120; ++n)
    ASSERT_EQ(readAll(dataPath() + ".DAMAGED" + (n > 1 ? std::to_string(n) : "")),
              std::vector<uint8_t>{uint8_t(n)});
}

TEST_F(DamageTest, ALoopingDeletedChainStopsAnAddAndBuildRelinksIt) {
  // Record 2 points back at 3, which heads the chain and points at 2.
  patch([&](auto& b) { put32At(b, header + slotLength + 1, 3); });
  ASSERT_TRUE(file.open());
  rec = person("eve", 2);
  ASSERT_TRUE(file.add());  // takes 3
  ASSERT_TRUE(file.add());  // takes 2, whose link leads back to 3
  EXPECT_EQ(file.add().code(), kDamagedFile);
  EXPECT_EQ(file.records(), 4u) << "nothing was written by the refused add";
  ASSERT_TRUE(file.build());
  ASSERT_TRUE(file.add());
  EXPECT_EQ(file.recordNumber(), 5u);
}

TEST_F(DamageTest, AChainLinkBeyondTheFileIsRefused) {
  patch([&](auto& b) { put32At(b, header + 2 * slotLength + 1, 999); });
  ASSERT_TRUE(file.open());
  rec = person("eve", 2);
  EXPECT_EQ(file.add().code(), kDamagedFile);
  ASSERT_TRUE(file.build());
  ASSERT_TRUE(file.add());
  ASSERT_TRUE(file.add());
  EXPECT_EQ(get32(readAll(dataPath()), kHeadAt), 0u);
}

TEST_F(DamageTest, AChangeWhoseInPlaceWritesWereLostIsReplayedFromTheJournal) {
  layChangesWithOnlyTheirJournal();
  ASSERT_EQ(file.open().code(), kOk) << "the key file was flushed at close and is in step";
  EXPECT_EQ(names(), (std::vector<std::string>{"eve", "dora"}));
  EXPECT_EQ(file.records(), 2u);
}

TEST_F(DamageTest, AReaderSeesChangesWhoseInPlaceWritesWereLost) {
  const auto laid = layChangesWithOnlyTheirJournal();
  // The reader writes nothing, so it finds the journal and the old records as they are.
  ASSERT_TRUE(file.openReadOnly());
  EXPECT_EQ(names(), (std::vector<std::string>{"eve", "dora"}));
  EXPECT_EQ(file.records(), 2u);
  file.close();
  EXPECT_EQ(readAll(dataPath()), laid);
}

TEST_F(DamageTest, AJournalEntryFarBeyondTheFileIsNotReplayed) {
  auto bytes = readAll(dataPath());
  const uint64_t stamp = bytes[44] | uint64_t(bytes[45]) << 8;
  JournalEntry e{stamp + 1, 1000000, {1000000, 3, 0, stamp + 1}, std::vector<uint8_t>(slotLength)};
  const auto entry = encodeJournal(e, static_cast<uint32_t>(slotLength));
  const size_t journal = header - kJournalSlots * journalSlotLength(slotLength);
  std::copy(entry.begin(), entry.end(),
            bytes.begin() + journal + (stamp + 1) % kJournalSlots * entry.size());
  writeAll(dataPath(), bytes);
  EXPECT_EQ(file.open().code(), kOk);
  EXPECT_EQ(file.records(), 2u);
  file.close();
  EXPECT_EQ(std::filesystem::file_size(dataPath()), bytes.size()) << "nothing written beyond";
}

TEST_F(DamageTest, AKeyFileFromAnEarlierStateIsOutOfStep) {
  const auto oldKeys = readAll(keyPath());
  ASSERT_TRUE(file.open());
  rec = person("eve", 2);
  ASSERT_TRUE(file.add());
  file.close();
  writeAll(keyPath(), oldKeys);
  EXPECT_EQ(file.open().code(), kKeyFileMustBeRebuilt);
}

TEST_F(DamageTest, KeysLeftOpenByAProcessOnAnotherBootAreNotTrusted) {
  ASSERT_TRUE(file.open());
  rec = person("eve", 2);
  ASSERT_TRUE(file.add());
  // The process dies here: the key file still says it is open for writing.
  const auto keys = readAll(keyPath());
  const auto data = readAll(dataPath());
  file.close();
  writeAll(keyPath(), keys);
  writeAll(dataPath(), data);
  EXPECT_EQ(readAll(keyPath())[key_header::kState], key_header::kOpenForWriting);
  EXPECT_EQ(file.open().code(), kOk) << "same boot: every write is in the page cache";
  file.close();
  auto other = keys;
  other[key_header::kBootId] ^= 1;  // another boot id; checksum made right
  resealKeys(other);
  writeAll(keyPath(), other);
  writeAll(dataPath(), data);
  EXPECT_EQ(file.open().code(), kKeyFileMustBeRebuilt);
}

// The file size limit stands in for a full disk: the add that finds no room is refused with
// DISK FULL before anything is written. Run in a child process, whose limit ends with it.
TEST_F(DamageTest, AnAddThatFindsNoRoomChangesNothing) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    Person r{};
    DataFile f(kPeople, &r);
    f.setFolder(folder.path());
    if (!f.open()) _exit(10);
    const rlimit limit{std::filesystem::file_size(dataPath()),
                       std::filesystem::file_size(dataPath())};
    setrlimit(RLIMIT_FSIZE, &limit);
    int code = kOk;
    for (int i = 0; i < 100000 && code == kOk; ++i) {
      r = person("x" + std::to_string(i), i);
      code = f.add().code();
    }
    if (code != kDiskFull) _exit(11);
    const uint32_t records = f.records();
    f.close();
    if (!f.open() || f.records() != records || f.count(kByNameKey) != records) _exit(12);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(DamageTest, OpeningRules) {
  ASSERT_TRUE(file.open());
  EXPECT_EQ(file.open().code(), kFileAlreadyOpen);
  EXPECT_EQ(file.errorText(), "FILE ALREADY OPEN");

  Person r{};
  DataFile second(kPeople, &r);
  second.setFolder(folder.path());
  EXPECT_EQ(second.open().code(), kFileInUse) << "one exclusive opener at a time";
  EXPECT_EQ(second.errorText(), "FILE IN USE BY ANOTHER PROGRAM");
  EXPECT_EQ(second.create().code(), kFileInUse) << "no replacing a file in use";

  // A reader (the report writer) reads what the owner wrote, while the owner keeps its lock.
  rec = person("eve", 5);
  ASSERT_TRUE(file.add());
  ASSERT_TRUE(second.openReadOnly());
  rec = person("eve", 0);
  r = rec;
  ASSERT_TRUE(second.get(kByNameKey));
  EXPECT_EQ(int32_t(r.AGE), 5);
  EXPECT_EQ(second.add().code(), kAccessDenied);
  EXPECT_EQ(second.remove().code(), kAccessDenied);
  second.close();

  // A sharer may read, but not write while the exclusive owner holds the file.
  ASSERT_TRUE(second.share());
  EXPECT_TRUE(second.get(1));
  EXPECT_EQ(second.put().code(), kFileInUse);
  second.close();
  file.close();
  ASSERT_TRUE(second.share());
  EXPECT_TRUE(second.get(1));
  EXPECT_TRUE(second.put());
  EXPECT_EQ(file.close().code(), kFileNotOpen);
}

TEST_F(DamageTest, AClosedFileOpensItselfForARecordOperation) {
  rec = person("ann", 0);
  ASSERT_TRUE(file.get(1));
  EXPECT_TRUE(file.isOpen());
  EXPECT_EQ(text(rec.NAME), "ann");
}

TEST_F(DamageTest, OnlyFilesDeclaredCreatableAreCreated) {
  FileDecl fixed = kPeople;
  fixed.attributes = kReuseDeleted;
  Person r{};
  DataFile f(fixed, &r);
  f.setFolder(folder.path());
  EXPECT_EQ(f.create().code(), kAccessDenied);
  EXPECT_EQ(lastErrorText(), "ACCESS DENIED");
}

}  // namespace
}  // namespace wb::store::testing
