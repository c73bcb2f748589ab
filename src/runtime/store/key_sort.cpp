#include "runtime/store/key_sort.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <numeric>
#include <utility>

#include "runtime/store/data_header.h"
#include "runtime/store/key_value_pieces.h"

namespace wb::store {

namespace {

constexpr uint32_t kTailLength = 4;
constexpr uint32_t kNoHead = ~uint32_t(0);
constexpr uint32_t kProgressEvery = 1 << 16;

// The pieces of a head folded together, then mixed so that every bit of them moves every bit of
// the result (MurmurHash3's finisher): the low bits that pick a slot depend on the whole head,
// whichever of its bytes differ.
uint64_t hashPieces(const uint64_t* pieces, size_t count) {
  uint64_t h = 0;
  for (size_t i = 0; i < count; ++i) h = (h ^ pieces[i]) * 0x9E3779B97F4A7C15ull + i;
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 33);
}

constexpr size_t kLargePage = size_t(2) << 20;
constexpr size_t kLeastGrowth = 1 << 16;  // entries

}  // namespace

template <typename T>
SortedKey::Array<T>::Array(size_t capacity) {
  if (capacity == 0) return;
  bytes_ = (capacity * sizeof(T) + kLargePage - 1) / kLargePage * kLargePage;
  void* p = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  madvise(p, bytes_, MADV_HUGEPAGE);
  data_ = static_cast<T*>(p);
}

template <typename T>
void SortedKey::Array<T>::reserve(size_t capacity) {
  if (capacity <= this->capacity()) return;
  Array bigger(capacity);
  if (size_ > 0) std::memcpy(bigger.data_, data_, size_ * sizeof(T));
  bigger.size_ = size_;
  swap(bigger);
}

template <typename T>
SortedKey::Array<T>::~Array() {
  if (data_) munmap(data_, bytes_);
}

template <typename T>
void SortedKey::Array<T>::swap(Array& other) noexcept {
  std::swap(data_, other.data_);
  std::swap(size_, other.size_);
  std::swap(bytes_, other.bytes_);
}

SortedKey::Array<uint32_t> SortedKey::takeRecordNumbers() {
  const size_t n = words_.size();
  if (!packed_ && records_.size() == n) return std::move(records_);
  // Packed: the numbers are the words' low halves, put into the room kept for them.
  Array<uint32_t> out = std::move(records_);
  out.reserve(n);
  out.resize(n);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint32_t>(words_[i]);
  return out;
}

template class SortedKey::Array<uint8_t>;
template class SortedKey::Array<uint64_t>;
template class SortedKey::Array<uint32_t>;

SortedKey::SortedKey(const FileDecl& decl, const KeyDecl& key)
    : valueLength_(static_cast<uint32_t>(keyLength(decl, key))),
      headLength_(valueLength_ > 8 ? valueLength_ - kTailLength : 0) {}

void SortedKey::write(uint32_t first, uint32_t count, uint8_t* out) const {
  const uint64_t tailMask = (uint64_t(1) << tailBits_) - 1;
  for (uint32_t i = first; i < first + count; ++i) {
    const uint64_t word = packed_ ? words_[i] >> 32 : words_[i];
    if (headLength_ == 0) {
      const uint64_t value = word + base_;
      for (uint32_t b = 0; b < valueLength_; ++b)
        out[b] = uint8_t(value >> (8 * (valueLength_ - 1 - b)));
    } else {
      const uint64_t rank = word >> tailBits_;
      const uint32_t tail = static_cast<uint32_t>((word & tailMask) + base_);
      std::memcpy(out, heads_.data() + size_t(rank) * headLength_, headLength_);
      for (uint32_t b = 0; b < kTailLength; ++b)
        out[headLength_ + b] = uint8_t(tail >> (24 - 8 * b));
    }
    const uint32_t record = packed_ ? static_cast<uint32_t>(words_[i]) : records_[i];
    uint8_t* number = out + valueLength_;
    number[0] = uint8_t(record >> 24);
    number[1] = uint8_t(record >> 16);
    number[2] = uint8_t(record >> 8);
    number[3] = uint8_t(record);
    out += entryLength();
  }
}

// Packs the entries of one key as the records go by, then sorts them.
class KeySorter {
 public:
  // everyRecord: blank values are sorted too (a key file leaves them out unless its key says).
  KeySorter(const FileDecl& decl, const KeyDecl& key, uint32_t expected, bool everyRecord = false)
      : decl_(decl),
        key_(key),
        out_(decl, key),
        pieces_(decl, key, out_.headLength_),
        head_(pieces_.headCount()),
        packAtOnce_(out_.headLength_ == 0 && out_.valueLength_ <= kTailLength),
        everyRecord_(everyRecord) {
    out_.words_ = SortedKey::Array<uint64_t>(expected);
    if (!packAtOnce_) out_.records_ = SortedKey::Array<uint32_t>(expected);
  }

  void add(const uint8_t* record, uint32_t number) {
    if (!everyRecord_ && !recordInKey(decl_, key_, record)) return;
    if (out_.words_.size() == out_.words_.capacity()) makeRoom();
    if (out_.headLength_ == 0) {
      const uint64_t value = pieces_.readNumber(0, pieces_.count(), record);
      low_ = std::min(low_, value);
      high_ = std::max(high_, value);
      if (packAtOnce_) {
        out_.words_.push(value << 32 | number);
        return;
      }
      out_.words_.push(value);
    } else {
      for (size_t i = 0; i < head_.size(); ++i) head_[i] = pieces_.read(i, record);
      const uint64_t tail = pieces_.readNumber(head_.size(), pieces_.count(), record);
      low_ = std::min(low_, tail);
      high_ = std::max(high_, tail);
      out_.words_.push(uint64_t(headId()) << 32 | tail);
    }
    out_.records_.push(number);
  }

  // The room for entries doubled, for more records than were expected.
  void makeRoom() {
    const size_t capacity = std::max<size_t>(kLeastGrowth, out_.words_.capacity() * 2);
    out_.words_.reserve(capacity);
    if (!packAtOnce_) out_.records_.reserve(capacity);
  }

  // Room for the radix sort's other copy, shared by the keys of a file (sorted one by one).
  struct Scratch {
    SortedKey::Array<uint64_t> words;
    SortedKey::Array<uint32_t> records;
  };

  SortedKey finish(Scratch& scratch) {
    if (out_.words_.size() == 0) return std::move(out_);
    out_.base_ = low_;
    int bits = 0;
    std::vector<uint64_t> rank;
    if (out_.headLength_ == 0) {
      bits = std::bit_width(high_ - low_);
    } else {
      out_.tailBits_ = static_cast<uint32_t>(std::bit_width(high_ - low_));
      bits = static_cast<int>(out_.tailBits_) + std::bit_width(uint64_t(idCount_ - 1));
      rank = rankHeads();
    }
    out_.packed_ = bits <= 32;
    const Digits digits(bits, out_.packed_ ? 32 : 0);
    std::vector<uint32_t> counts(size_t(digits.count) * Digits::kBuckets, 0);
    const bool sorted = normalize(rank, digits, counts);
    // The record numbers' own room is given back once they are in the words, unless it is kept
    // for them to be taken out again (everyRecord_: a report's order).
    if (out_.packed_ && !everyRecord_) out_.records_ = SortedKey::Array<uint32_t>();
    if (!sorted) radixSort(digits, counts, scratch);
    return std::move(out_);
  }

 private:
  // The digits a radix sort takes, least significant first: bits of the word from shift up,
  // cut into as few digits as the widest allowed gives, of equal width.
  struct Digits {
    static constexpr int kMostBits = 12;
    static constexpr uint32_t kBuckets = 1u << kMostBits;
    Digits(int bits, int from) : shift(from) {
      count = (bits + kMostBits - 1) / kMostBits;
      width = count == 0 ? 0 : (bits + count - 1) / count;
    }
    uint32_t of(uint64_t word, int d) const {
      return static_cast<uint32_t>(word >> (shift + d * width)) & ((1u << width) - 1);
    }
    int shift, count, width;
  };

  // Makes each word what is sorted (with heads, the head's rank before the tail; less the
  // smallest value; with the record number beside it when it fits) and counts the digits.
  // Whether the words came in order already.
  bool normalize(const std::vector<uint64_t>& rank, const Digits& digits,
                 std::vector<uint32_t>& counts) {
    const uint32_t shift = out_.tailBits_;
    const bool heads = out_.headLength_ != 0;
    const uint64_t low = low_;
    bool sorted = true;
    uint64_t previous = 0;
    for (size_t i = 0; i < out_.words_.size(); ++i) {
      uint64_t word = out_.words_[i];
      if (packAtOnce_) {
        word -= low << 32;
      } else {
        word = heads ? rank[word >> 32] << shift | ((word & 0xFFFFFFFFu) - low) : word - low;
        if (out_.packed_) word = word << 32 | out_.records_[i];
      }
      out_.words_[i] = word;
      const uint64_t ordered = word >> digits.shift;
      sorted = sorted && ordered >= previous;
      previous = ordered;
      for (int d = 0; d < digits.count; ++d) ++counts[d * Digits::kBuckets + digits.of(word, d)];
    }
    return sorted;
  }

  // The number of the head in head_, in order of first appearance.
  uint32_t headId() {
    if ((idCount_ + 1) * 2 > table_.size()) grow();
    const uint64_t mask = table_.size() - 1;
    for (uint64_t at = hashPieces(head_.data(), head_.size()) & mask;; at = (at + 1) & mask) {
      const uint32_t id = table_[at];
      if (id == kNoHead) {
        table_[at] = idCount_;
        addHead();
        return idCount_++;
      }
      if (sameHead(headPieces(id))) return id;
    }
  }
  // Compared a piece at a time: a wider compare would wait for the pieces just stored.
  bool sameHead(const uint64_t* pieces) const {
    for (size_t i = 0; i < head_.size(); ++i)
      if (head_[i] != pieces[i]) return false;
    return true;
  }
  const uint64_t* headPieces(uint32_t id) const {
    return headPieces_.data() + size_t(id) * head_.size();
  }
  // Keeps head_ as a new head: its pieces, and its bytes for the key file.
  void addHead() {
    headPieces_.insert(headPieces_.end(), head_.begin(), head_.end());
    for (size_t i = 0; i < head_.size(); ++i)
      for (uint32_t b = pieces_.length(i); b-- > 0;)
        out_.heads_.push_back(static_cast<uint8_t>(head_[i] >> (8 * b)));
  }
  const uint8_t* headAt(uint32_t id) const {
    return out_.heads_.data() + size_t(id) * out_.headLength_;
  }
  void grow() {
    std::vector<uint32_t> bigger(std::max<size_t>(1024, table_.size() * 2), kNoHead);
    const uint64_t mask = bigger.size() - 1;
    for (uint32_t id = 0; id < idCount_; ++id) {
      uint64_t at = hashPieces(headPieces(id), head_.size()) & mask;
      while (bigger[at] != kNoHead) at = (at + 1) & mask;
      bigger[at] = id;
    }
    table_.swap(bigger);
  }

  // Puts the heads in order; the rank of each head by its number.
  std::vector<uint64_t> rankHeads() {
    const uint32_t length = out_.headLength_;
    std::vector<uint32_t> order(idCount_);
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
      return std::memcmp(headAt(a), headAt(b), length) < 0;
    });
    std::vector<uint64_t> rank(idCount_);
    std::vector<uint8_t> sorted(out_.heads_.size());
    for (uint32_t r = 0; r < idCount_; ++r) {
      rank[order[r]] = r;
      std::memcpy(sorted.data() + size_t(r) * length, headAt(order[r]), length);
    }
    out_.heads_.swap(sorted);
    return rank;
  }

  // Least significant digit first; each pass is stable, so equal words keep their
  // record-number order.
  void radixSort(const Digits& digits, std::vector<uint32_t>& counts, Scratch& scratch) {
    const size_t n = out_.words_.size();
    if (n < 2) return;
    const bool records = !out_.packed_;
    if (scratch.words.capacity() < n) scratch.words = SortedKey::Array<uint64_t>(n);
    if (records && scratch.records.capacity() < n) scratch.records = SortedKey::Array<uint32_t>(n);
    scratch.words.resize(n);
    if (records) scratch.records.resize(n);
    for (int d = 0; d < digits.count; ++d) {
      uint32_t* next = counts.data() + d * Digits::kBuckets;
      if (next[digits.of(out_.words_[0], d)] == n) continue;  // one value in every word
      uint32_t sum = 0;
      for (uint32_t b = 0; b < Digits::kBuckets; ++b) sum += std::exchange(next[b], sum);
      const uint64_t* from = out_.words_.begin();
      uint64_t* to = scratch.words.begin();
      if (records) {
        for (size_t i = 0; i < n; ++i) {
          const uint32_t at = next[digits.of(from[i], d)]++;
          to[at] = from[i];
          scratch.records[at] = out_.records_[i];
        }
        out_.records_.swap(scratch.records);
      } else {
        for (size_t i = 0; i < n; ++i) to[next[digits.of(from[i], d)]++] = from[i];
      }
      out_.words_.swap(scratch.words);
    }
  }

  const FileDecl& decl_;
  const KeyDecl& key_;
  SortedKey out_;
  KeyValuePieces pieces_;
  std::vector<uint64_t> head_;        // the pieces of the head of the value being added
  std::vector<uint64_t> headPieces_;  // those of every head kept, by number
  // A value of up to 4 bytes takes the record number beside it from the start.
  const bool packAtOnce_;
  const bool everyRecord_;
  std::vector<uint32_t> table_;
  uint32_t idCount_ = 0;
  uint64_t low_ = ~uint64_t(0), high_ = 0;
};

RecordsInKeyOrder::RecordsInKeyOrder(const FileDecl& decl, const KeyDecl& key, uint32_t expected)
    : sorter_(std::make_unique<KeySorter>(decl, key, expected, true)) {}

RecordsInKeyOrder::~RecordsInKeyOrder() = default;

void RecordsInKeyOrder::add(const uint8_t* record, uint32_t number) {
  sorter_->add(record, number);
}

SortedKey::Array<uint32_t> RecordsInKeyOrder::sorted() {
  KeySorter::Scratch scratch;
  SortedKey key = sorter_->finish(scratch);
  return key.takeRecordNumbers();
}

std::vector<SortedKey> sortKeys(const FileDecl& decl, const uint8_t* firstSlot, uint32_t slots,
                                const BuildProgress& progress, std::vector<uint32_t>* deleted) {
  std::vector<KeySorter> sorters;
  sorters.reserve(decl.keys.size());
  for (const KeyDecl& key : decl.keys) sorters.emplace_back(decl, key, slots);
  const uint32_t slotLength = decl.recordLength + kSlotPrefix;
  for (uint32_t n = 1; n <= slots; ++n) {
    const uint8_t* slot = firstSlot + size_t(n - 1) * slotLength;
    if (!slotDeleted(slot)) {
      for (KeySorter& sorter : sorters) sorter.add(slot + kSlotPrefix, n);
    } else if (deleted) {
      deleted->push_back(n);
    }
    if (progress && n % kProgressEvery == 0) progress(n, slots);
  }
  std::vector<SortedKey> out;
  out.reserve(sorters.size());
  KeySorter::Scratch scratch;
  for (KeySorter& sorter : sorters) out.push_back(sorter.finish(scratch));
  return out;
}

}  // namespace wb::store
