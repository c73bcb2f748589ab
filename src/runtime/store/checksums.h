// The store's checksums: CRC-32 for the data file's header and journal, CRC-32C (Castagnoli) for
// each key-file page, computed by the processor's own instruction where it has one, since every
// change of a key reseals a few pages.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wb::store {

uint32_t crc32(const uint8_t* data, size_t length, uint32_t seed = 0);
uint32_t crc32c(const uint8_t* data, size_t length, uint32_t seed = 0);

}  // namespace wb::store
