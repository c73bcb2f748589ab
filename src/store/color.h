// COLOR.DAT: the colour map as the single record of the file; no prefix, no keys.
#pragma once

#include <cstdint>

#include "runtime/store/data_file.h"

namespace wb::decl {

struct ColorRecord {
  union {
    uint8_t COLOR_PALT[32];  // entry k at offset k
    struct {
      uint8_t DARK[8];       // entries 0-7: the dark colours, foreground and background
      uint8_t BRIGHT[8];     // entries 8-15: the bright foregrounds
      uint8_t BLINKING[16];  // entries 16-31: the foregrounds of blinking text
    } PARTS;
  };
};
static_assert(sizeof(ColorRecord) == 32);

extern const store::FileDecl COLOR_DECL;

extern ColorRecord COLOR_REC;
extern store::DataFile COLOR;

}  // namespace wb::decl
