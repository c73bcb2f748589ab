// Many records added in one run (addBatch): placed as add() places them, deleted numbers first,
// with keys rebuilt and a file that opens cleanly afterwards.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "runtime/store/data_file.h"
#include "runtime/store/people.h"
#include "runtime/store/temp_folder.h"

namespace wb::store::testing {
namespace {

// People with the two keys that allow duplicates only.
const FileDecl kCrowd{"CROWD.DAT",
                      "CRO",
                      "RECORD",
                      kMayCreate | kReuseDeleted,
                      sizeof(Person),
                      kPersonFields,
                      std::span(kPersonKeys).first(2)};

// A new file of a declaration, open.
class NewFile {
 public:
  // file keeps the address of rec, which is declared before it and so is built first; the folder
  // is set before create so the file is made there.
  explicit NewFile(const FileDecl& decl) : file(decl, &rec) {
    file.setFolder(folder.path());
    EXPECT_TRUE(file.create());
    EXPECT_TRUE(file.open());
  }
  TempFolder folder;
  Person rec{};
  DataFile file;
};

// Records 2 then 4 are deleted, so the chain runs 4, 2: zed takes 4, Al takes 2, and moe and bea
// are appended as 6 and 7.
TEST(AddBatch, TakesDeletedNumbersFirstThenAppendsAndRebuildsTheKeys) {
  NewFile crowd(kCrowd);
  DataFile& file = crowd.file;
  Person& rec = crowd.rec;
  for (std::string_view name : {"ann", "bob", "cy", "dee", "eve"}) {
    rec = person(name, 30);
    ASSERT_TRUE(file.add());
  }
  for (uint32_t gone : {2u, 4u}) {
    ASSERT_TRUE(file.get(gone));
    ASSERT_TRUE(file.remove());
  }
  const std::vector<Person> batch = {person("zed", 20), person("Al", 40), person("moe", 10),
                                     person("bea", 30)};
  ASSERT_TRUE(file.addBatch(batch.data(), static_cast<uint32_t>(batch.size())));
  ASSERT_TRUE(file.close());

  // Reopening after close checks that the rebuilt keys agree with the records.
  ASSERT_TRUE(file.open()) << "keys in step with the records";
  std::vector<std::pair<uint32_t, std::string>> byNumber;
  // set with no key walks in record number order, filling rec at each step.
  file.set();
  while (file.next()) byNumber.emplace_back(file.recordNumber(), text(rec.NAME));
  EXPECT_EQ(byNumber,
            (std::vector<std::pair<uint32_t, std::string>>{
                {1, "ann"}, {2, "Al"}, {3, "cy"}, {4, "zed"}, {5, "eve"}, {6, "moe"}, {7, "bea"}}))
      << "the last deleted (4) is the head of the chain";
  std::vector<std::string> byName;
  // The name key orders "Al" before "ann".
  file.set(kByNameKey);
  while (file.next()) byName.emplace_back(text(rec.NAME));
  EXPECT_EQ(byName, (std::vector<std::string>{"Al", "ann", "bea", "cy", "eve", "moe", "zed"}));
  EXPECT_EQ(file.count(kByAgeKey), 7u);
  // Both deleted numbers are used up by the batch, so the next add appends as 8.
  rec = person("kim", 50);
  ASSERT_TRUE(file.add());
  EXPECT_EQ(file.recordNumber(), 8u) << "the deleted chain was used up";
}

TEST(AddBatch, RefusesFilesWithAKeyThatRefusesDuplicates) {
  NewFile people(kPeople);
  const Person one = person("ann", 30, "", 7);
  // kPeople has a key refusing duplicates, so the batch is refused with kInvalidKey and no record
  // is written.
  EXPECT_EQ(people.file.addBatch(&one, 1).code(), kInvalidKey);
  EXPECT_EQ(people.file.records(), 0u);
}

}  // namespace
}  // namespace wb::store::testing
