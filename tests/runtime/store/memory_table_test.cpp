/*
 * Checks MemoryTable<Tag> through its public calls. Rows are numbered from 1; get, remove and
 * positional add answer kRecordNotFound outside the rows; find gives a position or 0; sort by
 * member pointers keeps equal rows in their order. records() reads the table back by calling get
 * from position 1 until it fails, so each expectation is the order of record numbers.
 */
#include "runtime/store/memory_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wb::store {
namespace {

struct Tag {
  int program;
  std::string company;
  unsigned record;
};

std::vector<unsigned> records(const MemoryTable<Tag>& table) {
  std::vector<unsigned> out;
  Tag t;
  // The loop stops at the first position get refuses, which is count()+1 for a table numbered from
  // 1.
  for (size_t i = 1; table.get(i, t); ++i) out.push_back(t.record);
  return out;
}

TEST(MemoryTableTest, PositionsFromOneAndOutOfRangeErrors) {
  MemoryTable<Tag> table;
  table.add({1, "b", 10});
  table.add({2, "a", 20});
  // Position 1 inserts in front of the two appended rows, which gives 30, 10, 20.
  ASSERT_TRUE(table.add({3, "c", 30}, 1));
  EXPECT_EQ(records(table), (std::vector<unsigned>{30, 10, 20}));
  ASSERT_TRUE(table.put(2, {1, "b", 11}));
  ASSERT_TRUE(table.remove(1));
  EXPECT_EQ(records(table), (std::vector<unsigned>{11, 20}));
  Tag t;
  EXPECT_EQ(table.get(0, t).code(), kRecordNotFound);
  EXPECT_EQ(table.get(3, t).code(), kRecordNotFound);
  EXPECT_EQ(table.remove(3).code(), kRecordNotFound);
  // Two rows are left, so position 4 is out of range for an insert as well.
  EXPECT_EQ(table.add({}, 4).code(), kRecordNotFound);
  EXPECT_EQ(table.find([](const Tag& x) { return x.record == 20; }), 2u);
  EXPECT_EQ(table.find([](const Tag& x) { return x.record == 99; }), 0u);
  table.free();
  EXPECT_EQ(table.count(), 0u);
}

TEST(MemoryTableTest, SortsByOneOrMoreFieldsKeepingEqualRowsInOrder) {
  MemoryTable<Tag> table;
  for (Tag t : std::vector<Tag>{{2, "b", 1}, {1, "z", 2}, {2, "a", 3}, {1, "z", 4}, {2, "a", 5}})
    table.add(t);
  table.sort(&Tag::program);
  // Program 1 holds records 2 and 4, program 2 holds 1, 3 and 5, each group in its old order.
  EXPECT_EQ(records(table), (std::vector<unsigned>{2, 4, 1, 3, 5}));
  table.sort(&Tag::company, &Tag::record);
  // Company "a" gives 3 then 5 by record, "b" gives 1, and "z" gives 2 then 4.
  EXPECT_EQ(records(table), (std::vector<unsigned>{3, 5, 1, 2, 4}));
}

}  // namespace
}  // namespace wb::store
