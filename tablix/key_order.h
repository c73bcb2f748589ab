// The order of a report's entries by a key: each entry's key value (bytes that compare as the
// key orders) and its record number are gathered, then sorted; equal values keep record-number
// order. Sorting is where a large report spends much of its time, so the value and the record
// number are packed into whole 64-bit words, most significant byte first. When the bytes that
// differ between entries (with the record number) fill half the packed entry or less, the
// entries are squeezed to them and radix sorted, a byte a pass, in the room they took; else
// they are sorted comparing word by word. Memory: the packed entries, 8 bytes for every started
// 8 of (key length + 4), one per entry, while they are sorted; the radix sort gives back all
// but the record numbers before the order is allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace wb::tablix {

class KeyOrder {
 public:
  // `expected`: how many entries to make room for at once (more may come).
  KeyOrder(size_t keyLength, size_t expected);
  ~KeyOrder();
  KeyOrder(const KeyOrder&) = delete;
  KeyOrder& operator=(const KeyOrder&) = delete;

  size_t keyLength() const { return keyLength_; }
  // Where the next entry's key value (keyLength() bytes) is written before add() takes it.
  uint8_t* value() { return scratch_.data(); }
  void add(uint32_t recordNumber);
  // The record numbers in the key's order; the entries are given up.
  std::vector<uint32_t> sorted();

  class Entries;

 private:
  size_t keyLength_;
  std::vector<uint8_t> scratch_;  // value, record number, zeros to a whole word
  std::unique_ptr<Entries> entries_;
};

}  // namespace wb::tablix
