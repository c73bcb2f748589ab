// A key's value read straight from a record as numbers, for sorting a million records at a time:
// the value (as buildKeyValue lays it out) is cut into pieces of up to 8 bytes, each read as a
// big-endian number, so that the bytes never pass through memory one by one. The cut is worked
// out once from the declaration; a piece never spans two fields, nor the head and the tail of a
// long value (key_sort.h).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/pc/cp437.h"
#include "runtime/store/declaration.h"

namespace wb::store {

class KeyValuePieces {
 public:
  // headLength: where the value is cut in two as well (0: nowhere).
  KeyValuePieces(const FileDecl& decl, const KeyDecl& key, uint32_t headLength) {
    uint32_t at = 0;  // in the value
    for (uint16_t part : key.parts) {
      const FieldDecl& field = decl.fields[part - 1];
      const Kind kind =
          field.type == FieldType::String ? (key.type & kKeyNoCase ? Kind::Upper : Kind::Copy)
          : field.type == FieldType::Long || field.type == FieldType::Short ? Kind::Number
                                                                            : Kind::Copy;
      for (uint32_t done = 0; done < field.length;) {
        uint32_t length = std::min<uint32_t>(8, field.length - done);
        if (at < headLength) length = std::min(length, headLength - at);
        // A number's value bytes are its stored bytes backwards: value bytes [done, done +
        // length) are stored bytes [L - done - length, L - done), read little-endian.
        const uint32_t stored = kind == Kind::Number ? field.length - done - length : done;
        Piece piece{field.offset + stored, length, kind, kind == Kind::Number && done == 0};
        // Read as the whole word that ends the record where the piece lies too near its end.
        if (decl.recordLength >= 8) {
          piece.wordAt = std::min<uint32_t>(piece.offset, decl.recordLength - 8u);
          piece.dropBits = 8 * (piece.offset - piece.wordAt);
          piece.mask = length == 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * length)) - 1;
          piece.wholeWord = true;
        }
        pieces_.push_back(piece);
        if (at < headLength) ++headPieces_;
        done += length;
        at += length;
      }
    }
    for (int b = 0; b < 256; ++b) upper_[b] = pc::cp437Upper(static_cast<uint8_t>(b));
  }

  size_t count() const { return pieces_.size(); }
  // Pieces of the head; the rest make the tail.
  size_t headCount() const { return headPieces_; }
  uint32_t length(size_t i) const { return pieces_[i].length; }

  // Piece i of a record's value.
  // Inlined where it is called: a key build or a report calls it for every piece of a million
  // records, and the call cost as much as the reading.
  [[gnu::always_inline]] uint64_t read(size_t i, const uint8_t* record) const {
    const Piece& piece = pieces_[i];
    const uint32_t bits = 8 * piece.length;
    uint64_t x = load(piece, record);
    switch (piece.kind) {
      case Kind::Number:
        // Two's complement to offset binary: the sign byte's top bit turned over.
        return piece.sign ? x ^ (uint64_t(0x80) << (bits - 8)) : x;
      case Kind::Upper:
        x = upper(x, piece.length);
        [[fallthrough]];
      case Kind::Copy:
        return __builtin_bswap64(x) >> (64 - bits);
    }
    return 0;
  }

  // The value of pieces [first, last) of a record as one number: at most 8 bytes.
  uint64_t readNumber(size_t first, size_t last, const uint8_t* record) const {
    uint64_t value = 0;
    for (size_t i = first; i < last; ++i) {
      const uint64_t piece = read(i, record);
      value = pieces_[i].length == 8 ? piece : value << (8 * pieces_[i].length) | piece;
    }
    return value;
  }

 private:
  enum class Kind : uint8_t { Copy, Upper, Number };
  struct Piece {
    uint32_t offset;  // in the record, of the stored bytes
    uint32_t length;  // 1 to 8
    Kind kind;
    bool sign;  // a number's stored bytes that hold its sign
    // A piece of any length read as one word of the record, from wordAt, the bytes before it
    // shifted out and those after it masked off (records of 8 bytes or more).
    bool wholeWord = false;
    uint32_t wordAt = 0;
    uint32_t dropBits = 0;
    uint64_t mask = 0;
  };

  // The stored bytes of a piece as a little-endian number.
  static uint64_t load(const Piece& piece, const uint8_t* record) {
    if (std::endian::native == std::endian::little && piece.wholeWord)
      return (little<uint64_t>(record + piece.wordAt) >> piece.dropBits) & piece.mask;
    return loadLittle(record + piece.offset, piece.length);
  }

  template <typename T>
  static uint64_t little(const uint8_t* p) {
    T x;
    std::memcpy(&x, p, sizeof x);
    uint64_t value = x;
    if constexpr (std::endian::native == std::endian::big)
      value = __builtin_bswap64(value) >> (64 - 8 * sizeof x);
    return value;
  }
  [[gnu::noinline]] static uint64_t loadLittle(const uint8_t* p, uint32_t length) {
    switch (length) {
      case 8:
        return little<uint64_t>(p);
      case 4:
        return little<uint32_t>(p);
      case 2:
        return little<uint16_t>(p);
      default: {
        uint64_t x = 0;
        for (uint32_t i = 0; i < length; ++i) x |= uint64_t(p[i]) << (8 * i);
        return x;
      }
    }
  }

  // The capitals of up to 8 bytes (the first in the low byte): plain ASCII all at once, anything
  // else a byte at a time through the code page's table.
  uint64_t upper(uint64_t x, uint32_t length) const {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    if ((x & kHigh) == 0) {
      // A byte's top bit set by adding (0x80 - 'a') says it is 'a' or above; by adding
      // (0x80 - 'z' - 1), above 'z'. Bytes below 0x80 carry nothing into the next.
      const uint64_t fromA = x + kOnes * (0x80 - 'a');
      const uint64_t pastZ = x + kOnes * (0x80 - 'z' - 1);
      const uint64_t small = fromA & ~pastZ & kHigh;
      return x - (small >> 2);  // 0x80 >> 2 is the 0x20 between a letter and its capital
    }
    return upperByBytes(x, length);
  }
  [[gnu::noinline]] uint64_t upperByBytes(uint64_t x, uint32_t length) const {
    uint64_t out = 0;
    for (uint32_t i = 0; i < length; ++i) out |= uint64_t(upper_[(x >> (8 * i)) & 0xFF]) << (8 * i);
    return out;
  }

  std::vector<Piece> pieces_;
  size_t headPieces_ = 0;
  std::array<uint8_t, 256> upper_;
};

}  // namespace wb::store
