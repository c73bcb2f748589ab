#include "tablix/key_order.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <numeric>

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

// Filling the entries of a large report page by page costs a fault per page: ask for large
// pages over the room made for them (a hint; the system may refuse it).
void askForLargePages(void* room, size_t bytes) {
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t start = (reinterpret_cast<uintptr_t>(room) + page - 1) / page * page;
  const uintptr_t end = (reinterpret_cast<uintptr_t>(room) + bytes) / page * page;
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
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

template <size_t W>
class PackedEntries : public KeyOrder::Entries {
  using Entry = std::array<uint64_t, W>;

 public:
  explicit PackedEntries(size_t expected) {
    entries_.reserve(expected);
    askForLargePages(entries_.data(), expected * sizeof(Entry));
  }

  void add(const uint8_t* entry) override {
    Entry e;
    for (size_t i = 0; i < W; ++i) e[i] = wordAt(entry + i * kWordBytes);
    entries_.push_back(e);
  }

  std::vector<uint32_t> sorted(size_t keyLength) override {
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
      for (size_t i = 0; i + 1 < W; ++i)
        if (a[i] != b[i]) return a[i] < b[i];
      return a[W - 1] < b[W - 1];
    });
    std::vector<uint32_t> out(entries_.size());
    uint8_t bytes[W * kWordBytes];
    for (size_t i = 0; i < entries_.size(); ++i) {
      for (size_t w = 0; w < W; ++w) putWord(bytes + w * kWordBytes, entries_[i][w]);
      out[i] = recordNumberAt(bytes + keyLength);
    }
    std::vector<Entry>().swap(entries_);
    return out;
  }

 private:
  std::vector<Entry> entries_;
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
std::unique_ptr<KeyOrder::Entries> entriesOf(size_t words, size_t expected) {
  if constexpr (W > kMostWords) {
    return std::make_unique<ByteEntries>(words * kWordBytes, expected);
  } else {
    if (words == W) return std::make_unique<PackedEntries<W>>(expected);
    return entriesOf<W + 1>(words, expected);
  }
}

}  // namespace

KeyOrder::KeyOrder(size_t keyLength, size_t expected)
    : keyLength_(keyLength),
      scratch_((keyLength + kRecordNumberBytes + kWordBytes - 1) / kWordBytes * kWordBytes, 0),
      entries_(entriesOf<1>(scratch_.size() / kWordBytes, expected)) {}

KeyOrder::~KeyOrder() = default;

void KeyOrder::add(uint32_t recordNumber) {
  putRecordNumber(scratch_.data() + keyLength_, recordNumber);
  entries_->add(scratch_.data());
}

std::vector<uint32_t> KeyOrder::sorted() {
  return entries_->sorted(keyLength_);
}

}  // namespace wb::tablix
