// The record store's operations on a small declaration: records, sequence, positions.
#include "runtime/store/data_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "runtime/store/data_header.h"
#include "runtime/store/errors.h"
#include "runtime/store/people.h"
#include "runtime/store/temp_folder.h"

namespace wb::store::testing {
namespace {

// Each test gets a new people file in its own temporary folder. The file is bound to rec at
// construction, so every add, put and get moves data through that one buffer.
class DataFileTest : public ::testing::Test {
 protected:
  // Both steps must succeed before any test body runs. A failed ASSERT here stops the test instead
  // of letting it run against a file that is not open.
  void SetUp() override {
    file.setFolder(folder.path());
    ASSERT_EQ(file.create().code(), kOk);
    ASSERT_EQ(file.open().code(), kOk);
  }
  // The record number is read after add() and is the number the store just gave the new record. A
  // badge of 0 leaves the record out of the badge key, as AKeyWithoutDuplicatesRefusesASecondValue
  // shows.
  uint32_t add(std::string_view name, int32_t age, std::string_view city = "", int32_t badge = 0) {
    rec = person(name, age, city, badge);
    EXPECT_EQ(file.add().code(), kOk) << name;
    return file.recordNumber();
  }
  // Names read by next() from the current position to the end.
  std::vector<std::string> rest() {
    std::vector<std::string> names;
    while (file.next()) names.emplace_back(text(rec.NAME));
    return names;
  }

  TempFolder folder;
  Person rec{};
  DataFile file{kPeople, &rec};
};

// Deleted numbers go onto a chain that later adds take from, newest deletion first.
TEST_F(DataFileTest, RecordNumbersStartAtOneAndDeletedNumbersAreReusedHeadFirst) {
  EXPECT_EQ(add("ann", 30), 1u);
  EXPECT_EQ(add("bob", 40), 2u);
  EXPECT_EQ(add("cy", 50), 3u);
  ASSERT_TRUE(file.get(1));
  ASSERT_TRUE(file.remove());
  ASSERT_TRUE(file.get(3));
  ASSERT_TRUE(file.remove());
  // Three records were added and two were removed, which leaves one live record.
  EXPECT_EQ(file.records(), 1u);
  EXPECT_EQ(file.get(3).code(), kRecordNotFound);
  EXPECT_EQ(add("dee", 20), 3u);  // the last deleted is the head of the chain
  EXPECT_EQ(add("eve", 21), 1u);
  // The chain held 3 and then 1 and is now empty, so numbering goes on past the highest number in
  // use, giving 4.
  EXPECT_EQ(add("fay", 22), 4u);
  ASSERT_TRUE(file.get(2));
  EXPECT_EQ(text(rec.NAME), "bob");
  EXPECT_EQ(file.records(), 4u);
}

TEST_F(DataFileTest, PutRewritesTheCurrentRecordAndMovesItsKeys) {
  add("ann", 30);
  add("bob", 40);
  ASSERT_TRUE(file.get(1));
  assign(rec.NAME, "zed");
  ASSERT_TRUE(file.put());
  // Setting the key positions before its first entry, so rest() walks the whole key. "zed" now
  // sorts after "bob", so the old "ann" entry was replaced.
  file.set(kByNameKey);
  EXPECT_EQ(rest(), (std::vector<std::string>{"bob", "zed"}));
  // remove() acts on the current record. The put() that follows therefore finds no record to
  // rewrite.
  ASSERT_TRUE(file.remove());
  EXPECT_EQ(file.put().code(), kRecordNotFound) << "a deleted record cannot be rewritten";
}

TEST_F(DataFileTest, NextAndPreviousWalkAKeyFromEitherEnd) {
  for (auto [name, age] :
       std::vector<std::pair<const char*, int>>{{"cy", 5}, {"ann", 7}, {"bob", -3}, {"Ann", 1}})
    add(name, age);
  file.set(kByNameKey);
  EXPECT_FALSE(file.bof() && file.eof());
  // The name key ignores case and orders equal values by record number. "ann" is record 2 and
  // "Ann" is record 4, so "ann" comes first.
  EXPECT_EQ(rest(), (std::vector<std::string>{"ann", "Ann", "bob", "cy"}));
  EXPECT_TRUE(file.eof());
  // At the end, next() fails instead of wrapping around to the start.
  EXPECT_EQ(file.next().code(), kRecordNotFound);
  std::vector<std::string> back;
  while (file.previous()) back.emplace_back(text(rec.NAME));
  EXPECT_EQ(back, (std::vector<std::string>{"cy", "bob", "Ann", "ann"}));
  // Negative LONGs order before positive ones.
  file.set(kByAgeKey);
  // The age key puts bob's -3 first, ahead of the positive ages 1, 5 and 7.
  ASSERT_TRUE(file.next());
  EXPECT_EQ(text(rec.NAME), "bob");
}

TEST_F(DataFileTest, SetAtAValuePositionsBeforeItInBothDirections) {
  add("ann", 1);
  add("bob", 2);
  add("bob", 3);
  add("dan", 4);
  rec = person("BOB", 0);
  // setAt positions just before the first entry equal to rec's value. "BOB" matches "bob"
  // regardless of case, so next() lands on record 2.
  file.setAt(kByNameKey);
  ASSERT_TRUE(file.next());
  EXPECT_EQ(file.recordNumber(), 2u);
  rec = person("bob", 0);
  file.setAt(kByNameKey);
  // From that same place, previous() returns the entry before the first "bob", which is "ann".
  ASSERT_TRUE(file.previous());
  EXPECT_EQ(text(rec.NAME), "ann");
  rec = person("bob", 0);
  // Passing record number 3 positions before the entry ("bob", 3), so record 2 is skipped.
  file.setAt(kByNameKey, 3);
  EXPECT_EQ(rest(), (std::vector<std::string>{"bob", "dan"}));
  rec = person("carl", 0);
  // "carl" has no entry, so the position falls before the next larger value, "dan".
  file.setAt(kByNameKey);
  EXPECT_EQ(rest(), (std::vector<std::string>{"dan"}));
}

TEST_F(DataFileTest, GetByKeyFindsTheFirstEqualValueIgnoringCase) {
  add("Zoe", 1);
  add("MARY", 2);
  add("mary", 3);
  rec = person("mArY", 0);
  ASSERT_TRUE(file.get(kByNameKey));
  // "MARY" is record 2 and "mary" is record 3. The first equal entry wins, so the lookup returns
  // record 2.
  EXPECT_EQ(file.recordNumber(), 2u);
  rec = person("marx", 0);
  EXPECT_EQ(file.get(kByNameKey).code(), kRecordNotFound);
  // A failure is also recorded as a last error, apart from the code that the call returns.
  EXPECT_EQ(lastErrorCode(), kRecordNotFound);
  EXPECT_EQ(lastErrorText(), "RECORD NOT FOUND");
}

TEST_F(DataFileTest, AKeyWithoutDuplicatesRefusesASecondValue) {
  add("ann", 1, "", 7);
  rec = person("bob", 2, "", 7);
  EXPECT_EQ(file.add().code(), kDuplicateKey);
  EXPECT_EQ(file.errorText(), "CREATES DUPLICATE KEY");
  EXPECT_EQ(file.records(), 1u);
  add("bob", 2, "", 8);
  rec.BADGE = 7;
  // Changing bob's badge to 7 would clash with ann's 7, so put() is refused as it would be for an
  // add.
  EXPECT_EQ(file.put().code(), kDuplicateKey);
  rec.BADGE = 8;
  rec.AGE = 3;
  // Only the age changes here. The badge is still 8, which matches bob's own entry, so the key
  // sees no duplicate.
  EXPECT_TRUE(file.put()) << "its own value is no duplicate";
  // Zero badges are not in the key, so any number of them are allowed.
  add("cy", 3);
  add("dee", 4);
  // Only ann (7) and bob (8) are in the badge key. cy and dee have zero badges and are left out,
  // so the count is 2.
  EXPECT_EQ(file.count(kByBadgeKey), 2u);
}

TEST_F(DataFileTest, DeletingDuringAScanContinuesWithTheFollowingEntry) {
  for (const char* name : {"a", "b", "c", "d"}) add(name, 1);
  file.set(kByNameKey);
  std::vector<std::string> seen;
  while (file.next()) {
    seen.emplace_back(text(rec.NAME));
    if (text(rec.NAME) == "b") {
      // "b" is removed while the scan stands on it. The next call to next() still moves on to "c".
      ASSERT_TRUE(file.remove());
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(file.count(kByNameKey), 3u);
}

TEST_F(DataFileTest, RecordOrderSkipsDeletedRecords) {
  for (const char* name : {"a", "b", "c"}) add(name, 1);
  file.get(2);
  file.remove();
  // With no key given, set() walks in record number order and skips the deleted number 2.
  file.set();
  EXPECT_EQ(rest(), (std::vector<std::string>{"a", "c"}));
  EXPECT_TRUE(file.eof());
  ASSERT_TRUE(file.previous());  // from the end: the last record again
  EXPECT_EQ(text(rec.NAME), "c");
  ASSERT_TRUE(file.previous());
  EXPECT_EQ(text(rec.NAME), "a");
  // bof() becomes true once previous() has returned the first live record.
  EXPECT_TRUE(file.bof());
}

TEST_F(DataFileTest, AReaderTakesRecordsStraightFromTheFileByScanOrCopy) {
  for (const char* name : {"a", "b", "c", "d"}) add(name, 1);
  file.get(2);
  file.remove();
  // A reader beside the owner, as the report writer reads a log.
  Person r{};
  DataFile reader(kPeople, &r);
  reader.setFolder(folder.path());
  // The reader opens the same file read-only next to the owner, which is still open.
  ASSERT_TRUE(reader.openReadOnly());
  std::vector<std::pair<std::string, uint32_t>> seen;
  // scan() passes each live record, together with its number, in number order. Deleted record 2 is
  // never passed.
  ASSERT_TRUE(reader.scan([&](const uint8_t* record, uint32_t n) {
    seen.emplace_back(text(reinterpret_cast<const Person*>(record)->NAME), n);
    return true;
  }));
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, uint32_t>>{{"a", 1}, {"c", 3}, {"d", 4}}));
  seen.clear();
  ASSERT_TRUE(reader.scan([&](const uint8_t* record, uint32_t n) {
    seen.emplace_back(text(reinterpret_cast<const Person*>(record)->NAME), n);
    // Returning false stops the scan. Record 1 returns true and record 3 returns false, so two
    // records are seen.
    return n < 3;
  }));
  EXPECT_EQ(seen.size(), 2u);

  // A record copied out as get() reads it; the record buffer and the current record untouched.
  ASSERT_TRUE(reader.get(1));
  Person copied{};
  // copyRecord() writes into the caller's buffer. The reader's own buffer r keeps "a" from get(1),
  // and its current record stays 1.
  ASSERT_TRUE(reader.copyRecord(4, reinterpret_cast<uint8_t*>(&copied)));
  EXPECT_EQ(text(copied.NAME), "d");
  EXPECT_EQ(text(r.NAME), "a");
  EXPECT_EQ(reader.recordNumber(), 1u);
  // 0 is not a record number, 2 was deleted and 5 lies past the end. All three fail the same way.
  for (const uint32_t gone : {0u, 2u, 5u})
    EXPECT_EQ(reader.copyRecord(gone, reinterpret_cast<uint8_t*>(&copied)).code(), kRecordNotFound)
        << gone;
  reader.close();
  // After close(), reads fail with kFileNotOpen instead of kRecordNotFound.
  EXPECT_EQ(reader.copyRecord(1, reinterpret_cast<uint8_t*>(&copied)).code(), kFileNotOpen);
}

TEST_F(DataFileTest, RecordsSurviveCloseAndReopen) {
  add("ann", 30, "Paris");
  add("bob", 40, "Rome");
  ASSERT_TRUE(file.close());
  EXPECT_EQ(std::filesystem::file_size(file.path()),
            declaredHeaderLength(kPeople) + 2 * (kPeople.recordLength + 5))
      << "the owner's close gives back the room the file grew by";
  ASSERT_EQ(file.open().code(), kOk);
  // After reopening, the age key still orders ann (30) before bob (40).
  file.set(kByAgeKey);
  EXPECT_EQ(rest(), (std::vector<std::string>{"ann", "bob"}));
  ASSERT_TRUE(file.get(2));
  EXPECT_EQ(text(rec.CITY), "Rome");
}

// Rank and select against a model kept in a sorted map, through many adds, puts and deletes
// (enough for trees of several levels, splits and emptied pages).
TEST_F(DataFileTest, PositionsAgreeWithAScanOnRandomData) {
  // A fixed seed makes every run perform the same sequence of operations.
  std::mt19937 random(7);
  // The map orders its pairs exactly as the name key does: by case-folded name, with ties broken
  // by record number.
  std::map<std::pair<std::string, uint32_t>, bool> model;  // upper-cased name, record number
  auto upper = [](std::string s) {
    for (char& c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
  };
  // i % 97 gives at most 97 names. Odd i gives the lowercase form and even i the uppercase form,
  // so many records share a name that differs only in case.
  auto nameOf = [&](int i) {
    std::string s = "n" + std::to_string(i % 97);
    return i % 2 ? s : upper(s);
  };
  std::vector<uint32_t> live;
  // check() compares a full walk of the key against the model. It then probes random 1-based ranks
  // both ways, using getAtPosition() and position().
  auto check = [&] {
    ASSERT_EQ(file.count(kByNameKey), model.size());
    uint32_t position = 0;
    file.set(kByNameKey);
    auto it = model.begin();
    while (file.next()) {
      ++position;
      ASSERT_NE(it, model.end());
      ASSERT_EQ(file.recordNumber(), it->first.second);
      ++it;
    }
    ASSERT_EQ(position, model.size());
    for (int probe = 0; probe < 40 && !model.empty(); ++probe) {
      const uint32_t at = random() % model.size() + 1;
      ASSERT_TRUE(file.getAtPosition(kByNameKey, at));
      auto expected = std::next(model.begin(), at - 1);
      ASSERT_EQ(file.recordNumber(), expected->first.second);
      ASSERT_EQ(file.position(kByNameKey), at);
    }
  };
  for (int round = 0; round < 2500; ++round) {
    const int op = random() % 10;
    // Operations 0 to 5 add a record, 6 and 7 remove one, and 8 and 9 rename one. An add is forced
    // whenever no record is live.
    if (op < 6 || live.empty()) {
      const std::string name = nameOf(static_cast<int>(random() % 100000));
      const uint32_t n = add(name, 1);
      model[{upper(name), n}] = true;
      live.push_back(n);
    } else {
      const size_t i = random() % live.size();
      ASSERT_TRUE(file.get(live[i]));
      // The old name's entry leaves the model before the record is either removed or renamed.
      model.erase({upper(std::string(text(rec.NAME))), live[i]});
      if (op < 8) {
        ASSERT_TRUE(file.remove());
        live.erase(live.begin() + static_cast<long>(i));
      } else {
        const std::string name = nameOf(static_cast<int>(random() % 100000));
        assign(rec.NAME, name);
        ASSERT_TRUE(file.put());
        model[{upper(name), live[i]}] = true;
      }
    }
    // This runs the check after rounds 499, 999 and so on, five times in all.
    if (round % 500 == 499) check();
  }
  // The grown key file is still in step after a clean close.
  ASSERT_TRUE(file.close());
  ASSERT_EQ(file.open().code(), kOk);
  check();
  // Delete everything: the trees shrink back to empty roots.
  for (uint32_t n : live) {
    ASSERT_TRUE(file.get(n));
    ASSERT_TRUE(file.remove());
  }
  model.clear();
  check();
  // build() rebuilds the keys from the records. With every record deleted, the key must still
  // count zero.
  ASSERT_TRUE(file.build());
  check();
}

}  // namespace
}  // namespace wb::store::testing
