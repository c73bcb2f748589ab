/*
 * Builds the starting hot-word table and matches label text against it. lookupHotWord takes the
 * first word of the text, upper-cased in code page 437. It compares that word as a prefix of each
 * entry's blank-padded word, in table order.
 */
#include "mouse/hot_words.h"

#include "runtime/pc/cp437.h"

namespace wb::mouse {

HotWords initialHotWords() {
  struct Entry {
    std::string_view word;
    uint16_t keyboardWord;
  };
  // There are exactly 32 entries, one for each slot of the table, and several words share a
  // keyboard word.
  static constexpr std::array<Entry, 32> kEntries = {{
      {"ADD", 0x0009},     {"CHANGE", 0x000A}, {"DELETE", 0x000B},  {"COPY", 0x372A},
      {"OK", 0x1C0A},      {"YES", 0x1C0A},    {"ACCEPT", 0x1C0A},  {"SELECT", 0x1C0D},
      {"VIEW", 0x1C0D},    {"CANCEL", 0x0004}, {"NO", 0x0004},      {"EXIT", 0x0004},
      {"DONE", 0x0004},    {"QUIT", 0x0006},   {"HELP", 0x3B00},    {"F1_KEY", 0x3B00},
      {"F2_KEY", 0x1C0A},  {"F3_KEY", 0x0004}, {"F4_KEY", 0x0005},  {"F1", 0x3B00},
      {"F2", 0x1C0A},      {"F3", 0x0004},     {"F4", 0x0005},      {"LOOKUP", 0x0005},
      {"CTRL_F1", 0x5E00}, {"ESC", 0x011B},    {"SKIP", 0x011B},    {"PGUP", 0x4900},
      {"PGDN", 0x5100},    {"TAG", 0x1414},    {"TAG_ALL", 0x1E01}, {"UNTAG", 0x1615},
  }};
  HotWords table{};
  for (size_t i = 0; i < kEntries.size(); ++i) {
    // fixedText pads each word with blanks to the 7 characters of an entry.
    table[i].word = fixedText<7>(kEntries[i].word);
    table[i].keyboardWord = kEntries[i].keyboardWord;
  }
  return table;
}

std::optional<uint16_t> lookupHotWord(std::string_view text, const HotWords& table) {
  size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  if (start == text.size()) return std::nullopt;
  std::string word;
  for (size_t i = start; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' || c == '.' || c == '=' || c == '-') break;
    word += static_cast<char>(pc::cp437Upper(static_cast<uint8_t>(c)));
  }
  // A word of 8 or more characters cannot fit a 7-character entry, so it matches nothing; a
  // 7-character word compares against the whole entry.
  if (word.size() >= 8) return std::nullopt;
  // Copies, not references: the entries are packed and their words may sit at odd addresses.
  if (word.empty()) return uint16_t{table[0].keyboardWord};
  for (const HotWord& entry : table) {
    // This is a prefix compare: "ADD" equals the first 3 characters of "ADD    ", and "CH" matches
    // CHANGE because CHANGE is the first entry it begins.
    if (std::string_view(entry.word.data(), word.size()) == word) {
      return uint16_t{entry.keyboardWord};
    }
  }
  return std::nullopt;
}

}  // namespace wb::mouse
