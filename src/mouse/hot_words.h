// HOTWORDS: the 32 words that a clicked label or a named key can stand for, each with the
// keyboard word it gives. 9 bytes an entry, in this order, as the application hands it over.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "mouse/fixed_text.h"

namespace wb::mouse {

#pragma pack(push, 1)
struct HotWord {
  std::array<char, 7> word;  // upper case, blank-padded
  uint16_t keyboardWord;
};
#pragma pack(pop)
static_assert(sizeof(HotWord) == 9);

using HotWords = std::array<HotWord, 32>;
static_assert(sizeof(HotWords) == 288);

// The table as the program starts with it.
HotWords initialHotWords();

// The look-up rule: leading blanks are skipped; the word ends at the first blank, '.', '=' or
// '-' and is upper-cased; a word of 8 or more characters, or an all-blank text, matches nothing;
// a word that ends at its first character matches the first entry; otherwise the first entry
// whose word begins with it gives its keyboard word.
std::optional<uint16_t> lookupHotWord(std::string_view text, const HotWords& table);

}  // namespace wb::mouse
