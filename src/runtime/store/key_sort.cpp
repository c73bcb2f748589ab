#include "runtime/store/key_sort.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>
#include <numeric>
#include <utility>

#include "runtime/pc/cp437.h"
#include "runtime/store/data_header.h"

namespace wb::store {

namespace {

constexpr uint32_t kTailLength = 4;
constexpr uint32_t kNoHead = ~uint32_t(0);
constexpr uint32_t kProgressEvery = 1 << 16;

uint64_t mixChunk(uint64_t h, uint64_t chunk) {
  h = (h ^ chunk) * 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 29);
}

uint64_t hashBytes(const uint8_t* p, uint32_t length) {
  uint64_t h = length;
  uint32_t i = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t chunk;
    std::memcpy(&chunk, p + i, 8);
    h = mixChunk(h, chunk);
  }
  uint64_t rest = 0;
  std::memcpy(&rest, p + i, length - i);
  return mixChunk(h, rest);
}

uint32_t bigEndian32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

constexpr size_t kLargePage = size_t(2) << 20;

// The key value of a record, as buildKeyValue makes it, with the declaration worked out once:
// the same bytes, several times faster over a million records.
class ValueBuilder {
 public:
  ValueBuilder(const FileDecl& decl, const KeyDecl& key) {
    for (uint16_t part : key.parts) {
      const FieldDecl& field = decl.fields[part - 1];
      const Kind kind =
          field.type == FieldType::String ? (key.type & kKeyNoCase ? Kind::Upper : Kind::Copy)
          : field.type == FieldType::Long || field.type == FieldType::Short ? Kind::Number
                                                                            : Kind::Copy;
      parts_.push_back({field.offset, field.length, kind});
    }
    for (int b = 0; b < 256; ++b) upper_[b] = pc::cp437Upper(static_cast<uint8_t>(b));
  }
  void build(const uint8_t* record, uint8_t* out) const {
    for (const Part& part : parts_) {
      const uint8_t* p = record + part.offset;
      switch (part.kind) {
        case Kind::Upper:
          for (uint32_t i = 0; i < part.length; ++i) out[i] = upper_[p[i]];
          break;
        case Kind::Number:
          // Little-endian two's complement to big-endian offset binary.
          for (uint32_t i = 0; i < part.length; ++i) out[i] = p[part.length - 1 - i];
          out[0] ^= 0x80;
          break;
        case Kind::Copy:
          std::memcpy(out, p, part.length);
          break;
      }
      out += part.length;
    }
  }

 private:
  enum class Kind { Copy, Upper, Number };
  struct Part {
    uint32_t offset, length;
    Kind kind;
  };
  std::vector<Part> parts_;
  std::array<uint8_t, 256> upper_;
};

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
SortedKey::Array<T>::~Array() {
  if (data_) munmap(data_, bytes_);
}

template <typename T>
void SortedKey::Array<T>::swap(Array& other) noexcept {
  std::swap(data_, other.data_);
  std::swap(size_, other.size_);
  std::swap(bytes_, other.bytes_);
}

template class SortedKey::Array<uint64_t>;
template class SortedKey::Array<uint32_t>;

SortedKey::SortedKey(const FileDecl& decl, const KeyDecl& key)
    : valueLength_(static_cast<uint32_t>(keyLength(decl, key))),
      headLength_(valueLength_ > 8 ? valueLength_ - kTailLength : 0) {}

void SortedKey::write(uint32_t first, uint32_t count, uint8_t* out) const {
  const uint64_t tailMask = (uint64_t(1) << tailBits_) - 1;
  for (uint32_t i = first; i < first + count; ++i) {
    const uint64_t word = words_[i];
    if (headLength_ == 0) {
      const uint64_t value = word + base_;
      for (uint32_t b = 0; b < valueLength_; ++b) out[b] = uint8_t(value >> (56 - 8 * b));
    } else {
      const uint64_t rank = word >> tailBits_;
      const uint32_t tail = static_cast<uint32_t>((word & tailMask) + base_);
      std::memcpy(out, heads_.data() + size_t(rank) * headLength_, headLength_);
      for (uint32_t b = 0; b < kTailLength; ++b)
        out[headLength_ + b] = uint8_t(tail >> (24 - 8 * b));
    }
    const uint32_t record = records_[i];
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
  KeySorter(const FileDecl& decl, const KeyDecl& key, uint32_t expected)
      : decl_(decl), key_(key), out_(decl, key), builder_(decl, key), value_(out_.valueLength_) {
    out_.words_ = SortedKey::Array<uint64_t>(expected);
    out_.records_ = SortedKey::Array<uint32_t>(expected);
  }

  void add(const uint8_t* record, uint32_t number) {
    if (!recordInKey(decl_, key_, record)) return;
    builder_.build(record, value_.data());
    uint64_t word = 0;
    if (out_.headLength_ == 0) {
      for (uint32_t b = 0; b < out_.valueLength_; ++b) word |= uint64_t(value_[b]) << (56 - 8 * b);
      low_ = std::min(low_, word);
      high_ = std::max(high_, word);
    } else {
      const uint32_t tail = bigEndian32(value_.data() + out_.headLength_);
      low_ = std::min<uint64_t>(low_, tail);
      high_ = std::max<uint64_t>(high_, tail);
      word = uint64_t(headId(value_.data())) << 32 | tail;
    }
    out_.words_.push(word);
    out_.records_.push(number);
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
    if (out_.headLength_ == 0) {
      for (uint64_t& word : out_.words_) word -= low_;
      bits = std::bit_width(high_ - low_);
    } else {
      out_.tailBits_ = static_cast<uint32_t>(std::bit_width(high_ - low_));
      bits = static_cast<int>(out_.tailBits_) + std::bit_width(uint64_t(idCount_ - 1));
      rankHeads();
    }
    radixSort(bits, scratch);
    return std::move(out_);
  }

 private:
  // The head's number in order of first appearance.
  uint32_t headId(const uint8_t* head) {
    const uint32_t length = out_.headLength_;
    if ((idCount_ + 1) * 2 > table_.size()) grow();
    const uint64_t mask = table_.size() - 1;
    for (uint64_t at = hashBytes(head, length) & mask;; at = (at + 1) & mask) {
      const uint32_t id = table_[at];
      if (id == kNoHead) {
        table_[at] = idCount_;
        out_.heads_.insert(out_.heads_.end(), head, head + length);
        return idCount_++;
      }
      if (std::memcmp(headAt(id), head, length) == 0) return id;
    }
  }
  const uint8_t* headAt(uint32_t id) const {
    return out_.heads_.data() + size_t(id) * out_.headLength_;
  }
  void grow() {
    std::vector<uint32_t> bigger(std::max<size_t>(1024, table_.size() * 2), kNoHead);
    const uint64_t mask = bigger.size() - 1;
    for (uint32_t id = 0; id < idCount_; ++id) {
      uint64_t at = hashBytes(headAt(id), out_.headLength_) & mask;
      while (bigger[at] != kNoHead) at = (at + 1) & mask;
      bigger[at] = id;
    }
    table_.swap(bigger);
  }

  // Puts the heads in order and makes each word the head's rank, then the tail less the
  // smallest tail.
  void rankHeads() {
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
    const uint32_t shift = out_.tailBits_;
    for (uint64_t& word : out_.words_) {
      const uint64_t r = rank[word >> 32] << shift;
      word = r | ((word & 0xFFFFFFFFu) - low_);
    }
    out_.heads_.swap(sorted);
  }

  // Least significant digit first over the bits the words use; each pass is stable, so equal
  // words keep their record-number order.
  void radixSort(int bits, Scratch& scratch) {
    constexpr int kDigitBits = 11;
    constexpr uint32_t kBuckets = 1u << kDigitBits;
    const int digits = (bits + kDigitBits - 1) / kDigitBits;
    if (digits == 0 || out_.words_.size() < 2) return;
    auto digitOf = [](uint64_t word, int d) {
      return static_cast<uint32_t>(word >> (d * kDigitBits)) & (kBuckets - 1);
    };
    std::vector<uint32_t> counts(size_t(digits) * kBuckets, 0);
    for (uint64_t word : out_.words_)
      for (int d = 0; d < digits; ++d) ++counts[d * kBuckets + digitOf(word, d)];
    const size_t n = out_.words_.size();
    if (scratch.words.capacity() < n) {
      scratch.words = SortedKey::Array<uint64_t>(out_.words_.capacity());
      scratch.records = SortedKey::Array<uint32_t>(out_.records_.capacity());
    }
    scratch.words.resize(n);
    scratch.records.resize(n);
    SortedKey::Array<uint64_t>& words = scratch.words;
    SortedKey::Array<uint32_t>& records = scratch.records;
    for (int d = 0; d < digits; ++d) {
      uint32_t* next = counts.data() + d * kBuckets;
      if (next[digitOf(out_.words_[0], d)] == n) continue;  // one value in every word
      uint32_t sum = 0;
      for (uint32_t b = 0; b < kBuckets; ++b) sum += std::exchange(next[b], sum);
      for (size_t i = 0; i < n; ++i) {
        const uint32_t at = next[digitOf(out_.words_[i], d)]++;
        words[at] = out_.words_[i];
        records[at] = out_.records_[i];
      }
      out_.words_.swap(words);
      out_.records_.swap(records);
    }
  }

  const FileDecl& decl_;
  const KeyDecl& key_;
  SortedKey out_;
  ValueBuilder builder_;
  std::vector<uint8_t> value_;
  std::vector<uint32_t> table_;
  uint32_t idCount_ = 0;
  uint64_t low_ = ~uint64_t(0), high_ = 0;
};

std::vector<SortedKey> sortKeys(const FileDecl& decl, const uint8_t* firstSlot, uint32_t slots,
                                const BuildProgress& progress) {
  std::vector<KeySorter> sorters;
  sorters.reserve(decl.keys.size());
  for (const KeyDecl& key : decl.keys) sorters.emplace_back(decl, key, slots);
  const uint32_t slotLength = decl.recordLength + kSlotPrefix;
  for (uint32_t n = 1; n <= slots; ++n) {
    const uint8_t* slot = firstSlot + size_t(n - 1) * slotLength;
    if (!slotDeleted(slot))
      for (KeySorter& sorter : sorters) sorter.add(slot + kSlotPrefix, n);
    if (progress && n % kProgressEvery == 0) progress(n, slots);
  }
  std::vector<SortedKey> out;
  out.reserve(sorters.size());
  KeySorter::Scratch scratch;
  for (KeySorter& sorter : sorters) out.push_back(sorter.finish(scratch));
  return out;
}

}  // namespace wb::store
