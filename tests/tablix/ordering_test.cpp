// The order of entries by a key: the packed sort against a plain sort of the bytes, for every
// width it packs and for a key too long to pack, with many equal values; keys whose bytes all
// differ somewhere and keys with bytes alike in every entry (which the radix sort leaves out),
// record numbers added in order (which it need not sort by) and out of order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>
#include <vector>

#include "tablix/key_order.h"

namespace wb::tablix {
namespace {

TEST(KeyOrder, OrdersByTheValueBytesThenByRecordNumber) {
  // 1 to 60 bytes fill 1 to 8 words with the record number; 61 and 100 do not pack.
  for (const bool alikeBytes : {false, true})
    for (const bool inOrder : {false, true})
      for (size_t length : {1u, 3u, 4u, 5u, 12u, 21u, 28u, 29u, 44u, 60u, 61u, 100u}) {
        std::mt19937 random(static_cast<unsigned>(length));
        const uint32_t count = 3000;
        std::vector<std::vector<uint8_t>> values(count, std::vector<uint8_t>(length));
        // Few distinct bytes, and a long common start on half of them, make many ties.
        for (auto& v : values) {
          const bool sameStart = random() % 2 == 0;
          for (size_t i = 0; i < length; ++i) {
            v[i] = sameStart && i + 1 < length ? 'C' : static_cast<uint8_t>(0x7E + random() % 4);
            if (alikeBytes && i % 3 != 0) v[i] = static_cast<uint8_t>(i);
          }
        }
        // Record numbers with the high byte used: rising, or not in order.
        std::vector<uint32_t> numbers(count);
        for (uint32_t i = 0; i < count; ++i)
          numbers[i] = inOrder ? 0x7FFFFF00u + i * 7 : (i * 2654435761u) ^ 0x80000000u;

        KeyOrder order(length, count / 2);
        for (uint32_t i = 0; i < count; ++i) {
          std::memcpy(order.value(), values[i].data(), length);
          order.add(numbers[i]);
        }
        std::vector<uint32_t> expected(count);
        std::iota(expected.begin(), expected.end(), 0u);
        std::sort(expected.begin(), expected.end(), [&](uint32_t a, uint32_t b) {
          const int c = std::memcmp(values[a].data(), values[b].data(), length);
          return c != 0 ? c < 0 : numbers[a] < numbers[b];
        });
        for (uint32_t& e : expected) e = numbers[e];
        EXPECT_EQ(order.sorted(), expected)
            << "key of " << length << " bytes" << (alikeBytes ? ", bytes alike" : "")
            << (inOrder ? ", added in order" : "");
      }
}

TEST(KeyOrder, NoEntriesGiveAnEmptyOrder) {
  KeyOrder order(21, 0);
  EXPECT_TRUE(order.sorted().empty());
}

}  // namespace
}  // namespace wb::tablix
