// Little-endian numbers in the store's files, whatever the machine's own byte order.
#pragma once

#include <cstdint>

namespace wb::store {

// Reads two bytes, low first, as a 32-bit value: bytes 0x34 0x12 give 0x1234.
inline uint32_t get16(const uint8_t* p) {
  return p[0] | (p[1] << 8);
}
inline uint32_t get32(const uint8_t* p) {
  // Each byte is widened before its shift, so a top byte of 0x80 or more never lands in an int's
  // sign bit.
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint64_t get64(const uint8_t* p) {
  // The low four bytes come first.
  return uint64_t(get32(p)) | uint64_t(get32(p + 4)) << 32;
}
inline void put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void put64(uint8_t* p, uint64_t v) {
  put32(p, static_cast<uint32_t>(v));
  put32(p + 4, static_cast<uint32_t>(v >> 32));
}

}  // namespace wb::store
