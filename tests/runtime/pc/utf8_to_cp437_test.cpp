#include <gtest/gtest.h>

#include "runtime/pc/cp437.h"

namespace wb::pc {
namespace {

TEST(Utf8ToCp437, KeepsWhatTheCodePageHasAndGivesOtherLettersWithoutTheirMarks) {
  struct Case {
    std::string_view utf8;
    std::string_view cp437;
  };
  constexpr Case kCases[] = {
      {"New York", "New York"},
      {"Z\xC3\xBCrich", "Z\x81rich"},     // ü is in the code page
      {"S\xC3\xA3o Paulo", "Sao Paulo"},  // ã is not
      {"Troms\xC3\xB8", "Tromso"},        // ø
      {"\xC4\xB0stanbul", "Istanbul"},    // İ
      {"Bia\xC5\x82ystok", "Bialystok"},  // ł
      {"\xC5\x9E"
       "anl\xC4\xB1urfa",
       "Sanliurfa"},                  // Ş, ı
      {"Kat\xE2\x80\x99s", "Kat's"},  // ’
      {"\xE2\x82\xAC 5", "? 5"},      // € has no letter to fall back on
      {"a\tb", "a?b"},                // control characters
      {"\xFF\xC3", "??"},             // not UTF-8
      {"\xC5\xBF\xC3\x80", "sA"},     // the ends of the fallback's range
  };
  for (const Case& c : kCases) EXPECT_EQ(utf8ToCp437(c.utf8), c.cp437) << c.utf8;
}

}  // namespace
}  // namespace wb::pc
