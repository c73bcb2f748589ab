// A small declaration for exercising the engine: two keys that allow duplicates and one that
// does not.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/store/data_file.h"
#include "runtime/store/fields.h"

namespace wb::store::testing {

// Fields sit back to back, 10+4+8+4 bytes; the assert proves there is no padding.
struct Person {
  char NAME[10];
  LongField AGE;
  char CITY[8];
  LongField BADGE;
};
static_assert(sizeof(Person) == 26);

// Offsets and widths match Person: NAME 0..10, AGE 10..14, CITY 14..22, BADGE 22..26.
inline constexpr FieldDecl kPersonFields[] = {
    {FieldType::String, "NAME", 0, 10},
    {FieldType::Long, "AGE", 10, 4},
    {FieldType::String, "CITY", 14, 8},
    {FieldType::Long, "BADGE", 22, 4},
};
// Key components are field numbers counted from 1 in kPersonFields.
inline constexpr uint16_t kByName[] = {1};
// AGE first, then NAME among rows of equal age.
inline constexpr uint16_t kByAge[] = {2, 1};
inline constexpr uint16_t kByBadge[] = {4};
inline constexpr KeyDecl kPersonKeys[] = {
    {"BYNAME", kKeyDuplicates | kKeyNoCase, kByName},
    {"BYAGE", kKeyDuplicates | kKeyNoCase, kByAge},
    {"BYBADGE", 0, kByBadge},
};
inline constexpr FileDecl kPeople{
    "PEOPLE.DAT",   "PEO",         "RECORD",   kMayCreate | kReuseDeleted,
    sizeof(Person), kPersonFields, kPersonKeys};
// Key handles are positions counted from 0 in kPersonKeys, so BYNAME is 0 and BYBADGE 2.
inline constexpr Key kByNameKey{0};
inline constexpr Key kByAgeKey{1};
inline constexpr Key kByBadgeKey{2};

inline Person person(std::string_view name, int32_t age, std::string_view city = "",
                     int32_t badge = 0) {
  Person p;
  assign(p.NAME, name);
  p.AGE = age;
  assign(p.CITY, city);
  p.BADGE = badge;
  return p;
}

}  // namespace wb::store::testing
