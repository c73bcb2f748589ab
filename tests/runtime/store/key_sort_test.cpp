// The one-pass sort reads key values straight from the records, a piece of up to 8 bytes at a
// time: its entries must be the very bytes buildKeyValue makes, in their byte order, for every
// kind of field a key may hold.
#include "runtime/store/key_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "runtime/store/data_header.h"
#include "runtime/store/key_file.h"

namespace wb::store {
namespace {

// A record of every kind: numbers of each width and sign, text with capitals, small letters and
// code-page letters, raw bytes, and a text longer than 8 bytes.
constexpr FieldDecl kFields[] = {
    {FieldType::Short, "SHORT", 0, 2},   {FieldType::Long, "LONG", 2, 4},
    {FieldType::String, "CODE", 6, 3},   {FieldType::String, "NAME", 9, 19},
    {FieldType::Byte, "FLAG", 28, 1},    {FieldType::Real, "REAL", 29, 8},
    {FieldType::String, "WIDE", 37, 12},
};
constexpr uint16_t kRecordLength = 49;

constexpr uint16_t kLongOnly[] = {2};
constexpr uint16_t kLongThenByte[] = {2, 5};
constexpr uint16_t kShortThenByte[] = {1, 5};
constexpr uint16_t kCodeThenShort[] = {3, 1};
constexpr uint16_t kNameThenLong[] = {4, 2};
constexpr uint16_t kCodeNameShortLong[] = {3, 4, 1, 2};
constexpr uint16_t kRealThenWide[] = {6, 7};
constexpr uint16_t kWideThenTwoShorts[] = {7, 1, 1};
constexpr KeyDecl kKeys[] = {
    {"LONGONLY", kKeyDuplicates, kLongOnly},
    {"LONGBYTE", kKeyDuplicates, kLongThenByte},
    {"SHORTBYTE", kKeyDuplicates | kKeyIndexBlank, kShortThenByte},
    {"CODESHORT", kKeyDuplicates | kKeyNoCase, kCodeThenShort},
    {"NAMELONG", kKeyDuplicates | kKeyNoCase, kNameThenLong},
    {"NAMELONGCASE", kKeyDuplicates, kNameThenLong},
    {"ALL", kKeyDuplicates | kKeyNoCase, kCodeNameShortLong},
    {"REALWIDE", kKeyDuplicates, kRealThenWide},
    {"WIDESHORTS", kKeyDuplicates | kKeyNoCase, kWideThenTwoShorts},
};
constexpr FileDecl kKinds{"KINDS.DAT", "KIN", "RECORD", 0, kRecordLength, kFields, kKeys};

// Letters drawn from a small set so that values repeat: ASCII of both cases, blanks, digits and
// code-page letters that have capitals (0x84 a-umlaut, 0x94 o-umlaut) and some that do not.
uint8_t letter(std::mt19937& random) {
  static const uint8_t kLetters[] = {'a', 'B',  'c',  'z',  'Z',  ' ',  '0',  '{',  '`',
                                     '@', 0x84, 0x8E, 0x94, 0x99, 0xE1, 0x00, 0x7F, 0x80};
  return kLetters[random() % sizeof kLetters];
}

std::vector<uint8_t> slots(uint32_t count, std::mt19937& random) {
  const uint32_t slotLength = kRecordLength + kSlotPrefix;
  std::vector<uint8_t> out(size_t(count) * slotLength, 0);
  for (uint32_t n = 0; n < count; ++n) {
    uint8_t* record = out.data() + size_t(n) * slotLength + kSlotPrefix;
    const int16_t shortValue = static_cast<int16_t>(int(random() % 7) - 3) * 1000;
    const int32_t longValue = static_cast<int32_t>(random() % 5) - 2 + (random() % 2) * 70000;
    std::memcpy(record, &shortValue, 2);
    std::memcpy(record + 2, &longValue, 4);
    for (int i = 6; i < kRecordLength; ++i) record[i] = letter(random);
    if (n % 9 == 0) std::memset(record, 0, kRecordLength);  // left out where blanks are
  }
  return out;
}

// The entries of a key as buildKeyValue makes them, sorted as bytes.
std::vector<std::vector<uint8_t>> expected(const KeyDecl& key, const std::vector<uint8_t>& slots,
                                           uint32_t count) {
  const uint32_t length = keyEntryLength(kKinds, key);
  std::vector<std::vector<uint8_t>> out;
  for (uint32_t n = 1; n <= count; ++n) {
    const uint8_t* record =
        slots.data() + size_t(n - 1) * (kRecordLength + kSlotPrefix) + kSlotPrefix;
    if (!recordInKey(kKinds, key, record)) continue;
    std::vector<uint8_t> entry(length);
    buildKeyValue(kKinds, key, record, entry.data());
    setEntryRecordNumber(entry.data(), length, n);
    out.push_back(entry);
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(KeySortTest, EntriesAreTheBytesBuildKeyValueMakesInTheirOrder) {
  std::mt19937 random(11);
  const uint32_t count = 5000;
  const std::vector<uint8_t> records = slots(count, random);
  const std::vector<SortedKey> sorted = sortKeys(kKinds, records.data(), count);
  ASSERT_EQ(sorted.size(), std::size(kKeys));
  for (size_t k = 0; k < std::size(kKeys); ++k) {
    SCOPED_TRACE(kKeys[k].name);
    const auto want = expected(kKeys[k], records, count);
    ASSERT_EQ(sorted[k].count(), want.size());
    ASSERT_EQ(sorted[k].entryLength(), keyEntryLength(kKinds, kKeys[k]));
    std::vector<uint8_t> got(size_t(sorted[k].count()) * sorted[k].entryLength());
    sorted[k].write(0, sorted[k].count(), got.data());
    for (size_t i = 0; i < want.size(); ++i) {
      ASSERT_EQ(std::vector<uint8_t>(got.begin() + i * want[i].size(),
                                     got.begin() + (i + 1) * want[i].size()),
                want[i])
          << "entry " << i;
    }
  }
}

// A report's order: every record, blank values too, and more records than were expected (the
// room grows); the key's order with equal values by record number, for every kind of key.
TEST(KeySortTest, RecordsInKeyOrderTakesEveryRecordInTheKeysOrder) {
  std::mt19937 random(12);
  const uint32_t count = 5000;
  const std::vector<uint8_t> records = slots(count, random);
  const uint32_t slotLength = kRecordLength + kSlotPrefix;
  for (const KeyDecl& key : kKeys) {
    SCOPED_TRACE(key.name);
    const size_t length = keyLength(kKinds, key);
    std::vector<std::pair<std::vector<uint8_t>, uint32_t>> want;
    RecordsInKeyOrder order(kKinds, key, count / 7);
    for (uint32_t n = 1; n <= count; ++n) {
      const uint8_t* record = records.data() + size_t(n - 1) * slotLength + kSlotPrefix;
      std::vector<uint8_t> value(length);
      buildKeyValue(kKinds, key, record, value.data());
      want.emplace_back(value, n);
      order.add(record, n);
    }
    std::sort(want.begin(), want.end());
    std::vector<uint32_t> numbers;
    for (const auto& w : want) numbers.push_back(w.second);
    const SortedKey::Array<uint32_t> sorted = order.sorted();
    EXPECT_EQ(std::vector<uint32_t>(sorted.begin(), sorted.end()), numbers);
  }
}

TEST(KeySortTest, RecordsInKeyOrderOfNoRecordsIsEmpty) {
  EXPECT_EQ(RecordsInKeyOrder(kKinds, kKeys[4], 0).sorted().size(), 0u);
}

}  // namespace
}  // namespace wb::store
