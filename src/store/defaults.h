// DEFAULTS.DAT: one settings record that must be supplied with the program. Its fields carry no
// names in the file; the application neither reads nor writes them.
#pragma once

#include <cstddef>

#include "runtime/store/data_file.h"
#include "runtime/store/fields.h"

namespace wb::decl {

struct DefaultsRecord {
  char SETTING1[1];
  char SETTING2[12];
  char SETTING3[1];
  char SETTING4[80];
  char SETTING5[80];
  char SETTING6[1];
  char GROUP1[5][15];
  char GROUP2[5][15];
};
static_assert(sizeof(DefaultsRecord) == 325);
static_assert(offsetof(DefaultsRecord, SETTING3) == 13 &&
              offsetof(DefaultsRecord, SETTING4) == 14 &&
              offsetof(DefaultsRecord, SETTING5) == 94 &&
              offsetof(DefaultsRecord, SETTING6) == 174 &&
              offsetof(DefaultsRecord, GROUP1) == 175 && offsetof(DefaultsRecord, GROUP2) == 250);

extern const store::FileDecl DEFAULTS_DECL;

extern DefaultsRecord DEF;
extern store::DataFile DEFAULTS;

}  // namespace wb::decl
