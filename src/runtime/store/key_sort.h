// The entries of a data file's keys sorted in memory, for building a key file in one pass.
//
// Each entry is packed into one 64-bit word that orders as the entry's key value does, with its
// record number beside it. A key value of up to 8 bytes is read as a big-endian number, less
// the smallest in the key. A longer one is split into a head (all but its last 4 bytes) and a
// tail (those 4 bytes, a number); the word is the head's rank among the distinct heads of the
// key, then the tail less the smallest tail, in as many bits as the tails need. Heads are few in
// practice (a program code and a company name), so ranking them is cheap, and the words need
// few bits. When they need no more than 32, the record number goes into the word's low half
// and the word alone is sorted. A stable radix sort of the words, fed in record-number order,
// then gives the key's order with equal values in record-number order, without comparing
// entries.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/store/declaration.h"

namespace wb::store {

class KeySorter;

// Reports a long piece of work as it goes: units done out of a total.
using BuildProgress = std::function<void(uint64_t done, uint64_t total)>;

class SortedKey {
 public:
  SortedKey(const FileDecl& decl, const KeyDecl& key);

  uint32_t entryLength() const { return valueLength_ + 4; }
  uint32_t count() const { return static_cast<uint32_t>(words_.size()); }
  template <typename T>
  class Array;  // below
  // The record numbers of the entries in order, taken out of the sorted key.
  Array<uint32_t> takeRecordNumbers();
  // Writes the entries from first (count of them) back to back into out, as the key file
  // stores them: key value, then record number.
  void write(uint32_t first, uint32_t count, uint8_t* out) const;

  // Numbers in memory of their own, in large pages where the system has them: a million
  // entries in small pages cost more in page faults than in sorting.
  template <typename T>
  class Array {
   public:
    Array() = default;
    explicit Array(size_t capacity);
    ~Array();
    Array(Array&& other) noexcept { swap(other); }
    Array& operator=(Array&& other) noexcept {
      swap(other);
      return *this;
    }
    T* begin() const { return data_; }
    T* end() const { return data_ + size_; }
    size_t size() const { return size_; }
    size_t capacity() const { return bytes_ / sizeof(T); }
    void push(T value) { data_[size_++] = value; }
    // Room for at least `capacity`, what is held kept.
    void reserve(size_t capacity);
    void resize(size_t n) { size_ = n; }
    T& operator[](size_t i) const { return data_[i]; }
    void swap(Array& other) noexcept;

   private:
    T* data_ = nullptr;
    size_t size_ = 0;
    size_t bytes_ = 0;
  };

 private:
  friend class KeySorter;

  uint32_t valueLength_;
  uint32_t headLength_;  // 0 when the value fits the word
  uint64_t base_ = 0;    // added back to a word (or, with heads, to its tail)
  uint32_t tailBits_ = 0;
  // The record number is the word's low half, the value the high half; records_ is then empty.
  bool packed_ = false;
  Array<uint64_t> words_;
  Array<uint32_t> records_;
  std::vector<uint8_t> heads_;  // the distinct heads, headLength_ bytes each, in order
};

// One key's order for records handed over one at a time, in rising record numbers, every one of
// them (blank values too): for reading a file in a key's order without its key file, as a report
// does. More records than `expected` may come.
class RecordsInKeyOrder {
 public:
  RecordsInKeyOrder(const FileDecl& decl, const KeyDecl& key, uint32_t expected);
  ~RecordsInKeyOrder();
  RecordsInKeyOrder(const RecordsInKeyOrder&) = delete;
  RecordsInKeyOrder& operator=(const RecordsInKeyOrder&) = delete;

  void add(const uint8_t* record, uint32_t number);
  // The record numbers by the key's value, equal values by record number, in the room the
  // sort had for them (a million of them in new memory would cost more than sorting).
  SortedKey::Array<uint32_t> sorted();

 private:
  std::unique_ptr<KeySorter> sorter_;
};

// Reads the records of a data file once (slots back to back from firstSlot, each behind its
// status and link bytes) and sorts the entries of every key. progress, when set, hears of the
// records read; deleted, when given, receives the numbers of the deleted records in order.
std::vector<SortedKey> sortKeys(const FileDecl& decl, const uint8_t* firstSlot, uint32_t slots,
                                const BuildProgress& progress = {},
                                std::vector<uint32_t>* deleted = nullptr);

}  // namespace wb::store
