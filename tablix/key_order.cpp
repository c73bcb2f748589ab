#include "tablix/key_order.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <numeric>
#include <utility>

namespace wb::tablix {

namespace {

constexpr size_t kRecordNumberBytes = 4;
constexpr size_t kWordBytes = 8;
// Entries of up to this many words (a key of up to 60 bytes) are sorted packed; longer ones,
// which no shipped file has, as bytes through an index.
constexpr size_t kMostWords = 8;

uint64_t wordAt(const uint8_t* p) {
  uint64_t v = 0;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  return v;
}

void putWord(uint8_t* p, uint64_t v) {
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  std::memcpy(p, &v, sizeof v);
}

void putRecordNumber(uint8_t* p, uint32_t n) {
  for (size_t i = 0; i < kRecordNumberBytes; ++i) p[i] = static_cast<uint8_t>(n >> (24 - 8 * i));
}

uint32_t recordNumberAt(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void copyWords(uint8_t* to, const uint8_t* from, size_t words) {
  for (size_t w = 0; w < words; ++w)
    std::memcpy(to + w * kWordBytes, from + w * kWordBytes, kWordBytes);
}

// Filling the entries of a large report page by page costs a fault per page: ask for large
// pages over the room made for them (a hint; the system may refuse it).
void adviseWholePages(void* room, size_t bytes, int advice) {
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t start = (reinterpret_cast<uintptr_t>(room) + page - 1) / page * page;
  const uintptr_t end = (reinterpret_cast<uintptr_t>(room) + bytes) / page * page;
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, advice);
}

void askForLargePages(void* room, size_t bytes) {
  adviseWholePages(room, bytes, MADV_HUGEPAGE);
}

// Gives the pages of a stretch of memory that is no longer read back to the system (they read
// as zeros if touched again), so that what is allocated next need not add to the peak.
void giveBack(void* room, size_t bytes) {
  adviseWholePages(room, bytes, MADV_DONTNEED);
}

}  // namespace

class KeyOrder::Entries {
 public:
  virtual ~Entries() = default;
  // `entry`: the value, the record number and zeros to a whole word.
  virtual void add(const uint8_t* entry) = 0;
  virtual std::vector<uint32_t> sorted(size_t keyLength) = 0;
};

namespace {

// The entries' bytes that differ somewhere: the rest are alike in every entry and cannot order
// them. A log's keys are mostly such bytes (the blanks after a name, the top byte of a date),
// so that what is left is often a quarter of the entry or less.
class VaryingBytes {
 public:
  void add(const uint64_t* words, size_t count) {
    if (all_.empty()) {
      all_.assign(words, words + count);
      any_.assign(words, words + count);
      return;
    }
    for (size_t i = 0; i < count; ++i) {
      all_[i] &= words[i];
      any_[i] |= words[i];
    }
  }
  // Positions (from the first byte of the first word) in [from, to) whose byte is not the same
  // in every entry.
  std::vector<size_t> within(size_t from, size_t to) const {
    std::vector<size_t> out;
    for (size_t b = from; b < to && !all_.empty(); ++b)
      if (byteOf(all_.data(), b) != byteOf(any_.data(), b)) out.push_back(b);
    return out;
  }

  static uint8_t byteOf(const uint64_t* words, size_t b) {
    return static_cast<uint8_t>(words[b / kWordBytes] >> (8 * (kWordBytes - 1 - b % kWordBytes)));
  }

 private:
  std::vector<uint64_t> all_, any_;  // the bits set in every entry, in some entry
};

template <size_t W>
class PackedEntries : public KeyOrder::Entries {
  using Entry = std::array<uint64_t, W>;

 public:
  PackedEntries(size_t keyLength, size_t expected) : keyLength_(keyLength) {
    entries_.reserve(expected);
    askForLargePages(entries_.data(), expected * sizeof(Entry));
  }

  void add(const uint8_t* entry) override {
    Entry e;
    for (size_t i = 0; i < W; ++i) e[i] = wordAt(entry + i * kWordBytes);
    varying_.add(e.data(), W);
    const uint32_t number = recordNumberAt(entry + keyLength_);
    inOrder_ = inOrder_ && (entries_.empty() || lastNumber_ < number);
    lastNumber_ = number;
    entries_.push_back(e);
  }

  std::vector<uint32_t> sorted(size_t) override {
    std::vector<uint32_t> out;
    if (!sortedByDigits(out)) out = sortedWhole();
    std::vector<Entry>().swap(entries_);
    return out;
  }

 private:
  uint32_t recordNumber(const Entry& e) const {
    uint8_t bytes[W * kWordBytes];
    for (size_t w = 0; w < W; ++w) putWord(bytes + w * kWordBytes, e[w]);
    return recordNumberAt(bytes + keyLength_);
  }

  std::vector<uint32_t> sortedWhole() {
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
      for (size_t i = 0; i + 1 < W; ++i)
        if (a[i] != b[i]) return a[i] < b[i];
      return a[W - 1] < b[W - 1];
    });
    std::vector<uint32_t> out(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) out[i] = recordNumber(entries_[i]);
    return out;
  }

  // A radix sort, least significant byte first, over the bytes that differ: each entry is
  // squeezed to those bytes and its record number, in the first half of the room the entries
  // take, and sorted through the second half, so that it takes no more memory. The passes keep
  // the order of equal bytes: when the entries came in record-number order, the record
  // number's bytes need no passes of their own. False when the squeezed entries are too long.
  bool sortedByDigits(std::vector<uint32_t>& out) {
    const size_t n = entries_.size();
    const std::vector<size_t> keyBytes = varying_.within(0, keyLength_);
    const size_t squeezedWords =
        (keyBytes.size() + kRecordNumberBytes + kWordBytes - 1) / kWordBytes;
    if (n == 0 || 2 * squeezedWords > W) return false;
    const size_t stride = squeezedWords * kWordBytes;
    uint8_t* first = reinterpret_cast<uint8_t*>(entries_.data());
    uint8_t* second = first + n * stride;
    // Squeezed in place from the front: entry i lands before where entry i + 1 still lies.
    for (size_t i = 0; i < n; ++i) {
      const Entry e = entries_[i];
      uint8_t* to = first + i * stride;
      for (size_t k = 0; k < keyBytes.size(); ++k)
        to[k] = VaryingBytes::byteOf(e.data(), keyBytes[k]);
      for (size_t k = 0; k < kRecordNumberBytes; ++k)
        to[keyBytes.size() + k] = VaryingBytes::byteOf(e.data(), keyLength_ + k);
    }
    std::vector<size_t> digits(keyBytes.size());
    std::iota(digits.begin(), digits.end(), size_t{0});
    if (!inOrder_)
      for (size_t k = 0; k < kRecordNumberBytes; ++k) digits.push_back(keyBytes.size() + k);
    // How many entries have each value of each digit: the same in every order, so counted
    // once.
    std::vector<std::array<size_t, 256>> counts(digits.size());
    for (size_t i = 0; i < n; ++i)
      for (size_t k = 0; k < digits.size(); ++k) ++counts[k][first[i * stride + digits[k]]];
    for (size_t k = digits.size(); k-- > 0;) {
      std::array<size_t, 256>& at = counts[k];
      if (std::find(at.begin(), at.end(), n) != at.end()) continue;  // one value: no change
      size_t start = 0;
      for (size_t& a : at) start += std::exchange(a, start);
      const size_t d = digits[k];
      for (size_t i = 0; i < n; ++i) {
        const uint8_t* from = first + i * stride;
        copyWords(second + at[from[d]]++ * stride, from, squeezedWords);
      }
      std::swap(first, second);
    }
    // The record numbers gathered at the front of the room (each entry is read before its
    // number is written, and the numbers take less room than the entries), the rest of the room
    // given back before the order is allocated: the sort's peak stays the entries' own.
    uint8_t* room = reinterpret_cast<uint8_t*>(entries_.data());
    for (size_t i = 0; i < n; ++i) {
      const uint32_t number = recordNumberAt(first + i * stride + keyBytes.size());
      std::memcpy(room + i * sizeof number, &number, sizeof number);
    }
    const size_t numbers = n * sizeof(uint32_t);
    giveBack(room + numbers, entries_.size() * sizeof(Entry) - numbers);
    out.resize(n);
    std::memcpy(out.data(), room, numbers);
    return true;
  }

  std::vector<Entry> entries_;
  VaryingBytes varying_;
  size_t keyLength_;
  bool inOrder_ = true;  // added in rising record numbers
  uint32_t lastNumber_ = 0;
};

class ByteEntries : public KeyOrder::Entries {
 public:
  ByteEntries(size_t stride, size_t expected) : stride_(stride) {
    bytes_.reserve(stride * expected);
  }

  void add(const uint8_t* entry) override { bytes_.insert(bytes_.end(), entry, entry + stride_); }

  std::vector<uint32_t> sorted(size_t keyLength) override {
    std::vector<uint32_t> out(bytes_.size() / stride_);
    std::iota(out.begin(), out.end(), 0u);
    const uint8_t* base = bytes_.data();
    const size_t compared = keyLength + kRecordNumberBytes;
    std::sort(out.begin(), out.end(), [base, this, compared](uint32_t a, uint32_t b) {
      return std::memcmp(base + a * stride_, base + b * stride_, compared) < 0;
    });
    for (uint32_t& i : out) i = recordNumberAt(base + i * stride_ + keyLength);
    std::vector<uint8_t>().swap(bytes_);
    return out;
  }

 private:
  size_t stride_;
  std::vector<uint8_t> bytes_;
};

template <size_t W>
std::unique_ptr<KeyOrder::Entries> entriesOf(size_t keyLength, size_t words, size_t expected) {
  if constexpr (W > kMostWords) {
    return std::make_unique<ByteEntries>(words * kWordBytes, expected);
  } else {
    if (words == W) return std::make_unique<PackedEntries<W>>(keyLength, expected);
    return entriesOf<W + 1>(keyLength, words, expected);
  }
}

}  // namespace

KeyOrder::KeyOrder(size_t keyLength, size_t expected)
    : keyLength_(keyLength),
      scratch_((keyLength + kRecordNumberBytes + kWordBytes - 1) / kWordBytes * kWordBytes, 0),
      entries_(entriesOf<1>(keyLength, scratch_.size() / kWordBytes, expected)) {}

KeyOrder::~KeyOrder() = default;

void KeyOrder::add(uint32_t recordNumber) {
  putRecordNumber(scratch_.data() + keyLength_, recordNumber);
  entries_->add(scratch_.data());
}

std::vector<uint32_t> KeyOrder::sorted() {
  return entries_->sorted(keyLength_);
}

}  // namespace wb::tablix
