/*
 * Computes CRC-32 and CRC-32C (Castagnoli) with one reflected, table-driven routine per
 * polynomial; on x86-64, CRC-32C uses the SSE4.2 crc32 instruction when the processor reports it.
 * Both public functions invert the seed going in and the result coming out, so passing one call's
 * result as the next call's seed continues the checksum over the following bytes.
 */
#include "runtime/store/checksums.h"

#include <array>
#include <cstring>

namespace wb::store {

namespace {

// A reflected CRC of the given polynomial, a byte at a time.
template <uint32_t kPolynomial>
uint32_t bytewise(const uint8_t* data, size_t length, uint32_t c) {
  // Each polynomial's 256-entry table is built once, on the first call for that polynomial; later
  // calls reuse it.
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t v = i;
      for (int k = 0; k < 8; ++k) v = (v & 1) ? kPolynomial ^ (v >> 1) : v >> 1;
      t[i] = v;
    }
    return t;
  }();
  for (size_t i = 0; i < length; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c;
}

#if defined(__x86_64__)
__attribute__((target("sse4.2"))) uint32_t crc32cInstruction(const uint8_t* data, size_t length,
                                                             uint32_t c) {
  uint64_t c64 = c;
  size_t i = 0;
  // Eight bytes go through the 64-bit instruction at a time, read with memcpy so that unaligned
  // data is fine; a tail of up to seven bytes goes one byte at a time.
  for (; i + 8 <= length; i += 8) {
    uint64_t word;
    std::memcpy(&word, data + i, 8);
    c64 = __builtin_ia32_crc32di(c64, word);
  }
  c = static_cast<uint32_t>(c64);
  for (; i < length; ++i) c = __builtin_ia32_crc32qi(c, data[i]);
  return c;
}
#endif

}  // namespace

uint32_t crc32(const uint8_t* data, size_t length, uint32_t seed) {
  return ~bytewise<0xEDB88320u>(data, length, ~seed);
}

uint32_t crc32c(const uint8_t* data, size_t length, uint32_t seed) {
#if defined(__x86_64__)
  // The processor is asked once; every later call takes the same branch.
  static const bool hasInstruction = __builtin_cpu_supports("sse4.2");
  if (hasInstruction) return ~crc32cInstruction(data, length, ~seed);
#endif
  return ~bytewise<0x82F63B78u>(data, length, ~seed);
}

}  // namespace wb::store
