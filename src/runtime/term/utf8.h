// Reading UTF-8 byte by byte, as it arrives from a terminal.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wb::term {

// Decodes one character at p (n bytes available). Returns its length; 0 when the bytes so far
// are a valid beginning that needs more; -k when the first k bytes are not UTF-8 and are to be
// dropped (overlong forms, surrogates, stray continuation bytes, values past U+10FFFF).
int decodeUtf8(const uint8_t* p, size_t n, char32_t& out);

}  // namespace wb::term
