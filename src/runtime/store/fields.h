// Field types of record buffers: a LONG that sits at any byte offset, and helpers for the
// blank-padded STRING fields.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace wb::store {

// A 32-bit signed little-endian integer stored as four bytes, so that records keep their exact
// layout without packing.
class LongField {
 public:
  LongField() = default;
  LongField(int32_t v) { *this = v; }  // NOLINT: a field reads like the number it holds
  LongField& operator=(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) bytes_[i] = static_cast<uint8_t>(u >> (8 * i));
    return *this;
  }
  operator int32_t() const {  // NOLINT
    uint32_t u = 0;
    for (int i = 3; i >= 0; --i) u = (u << 8) | bytes_[i];
    return static_cast<int32_t>(u);
  }
  LongField& operator+=(int32_t v) { return *this = static_cast<int32_t>(*this) + v; }
  LongField& operator-=(int32_t v) { return *this = static_cast<int32_t>(*this) - v; }

 private:
  uint8_t bytes_[4] = {};
};
static_assert(sizeof(LongField) == 4 && alignof(LongField) == 1);

// Fills a STRING field with text, cut to its length and padded with blanks.
template <size_t N>
void assign(char (&field)[N], std::string_view text) {
  const size_t n = std::min(N, text.size());
  std::memcpy(field, text.data(), n);
  std::memset(field + n, ' ', N - n);
}

// A STRING field's text with its trailing blanks removed.
template <size_t N>
std::string_view text(const char (&field)[N]) {
  size_t n = N;
  while (n > 0 && (field[n - 1] == ' ' || field[n - 1] == '\0')) --n;
  return {field, n};
}

// The whole field as it is stored.
template <size_t N>
std::string_view raw(const char (&field)[N]) {
  return {field, N};
}

}  // namespace wb::store
