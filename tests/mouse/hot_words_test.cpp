#include "mouse/hot_words.h"

#include <gtest/gtest.h>

#include <optional>

namespace wb::mouse {
namespace {

TEST(HotWordLookup, Table) {
  const HotWords t = initialHotWords();
  struct Case {
    const char* text;
    std::optional<uint16_t> word;
  };
  const Case cases[] = {
      {"  Help  ", 0x3B00},  // prefix rule: HELP
      {"help", 0x3B00},      // upper-cased
      {"OK", 0x1C0A},
      {"   Ok   ", 0x1C0A},
      {"OKAY", std::nullopt},  // "OK" with more letters
      {" Cancel ", 0x0004},
      {"F", 0x3B00},  // a lone F: the first F entry, F1_KEY
      {"F2", 0x1C0A},
      {"F4_KEY", 0x0005},
      {"F5_KEY", std::nullopt},
      {"CTRL_F1", 0x5E00},
      {"SHFT_F10", std::nullopt},  // 8 characters never match
      {"TAG_ALLX", std::nullopt},
      {"TAG", 0x1414},
      {"TAG_ALL", 0x1E01},
      {"UNTAG", 0x1615},
      {"Del", 0x000B},  // a prefix of DELETE
      {"calenDar=F8", std::nullopt},
      {"Ok=F2", 0x1C0A},  // ends at '='
      {"Esc.", 0x011B},   // ends at '.'
      {"-", 0x0009},      // ends at its first character: the first entry
      {" =x", 0x0009},
      {"", std::nullopt},
      {"                    ", std::nullopt},
      {"PRINT", std::nullopt},
      {"Pg", 0x4900},
      {"Quit", 0x0006},
      {"NO", 0x0004},
      {"N", 0x0004},  // NO comes before any other N word
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lookupHotWord(c.text, t), c.word) << '"' << c.text << '"';
  }
}

TEST(HotWordLookup, UsesTheTableItIsGiven) {
  HotWords t = initialHotWords();
  t[0].keyboardWord = 0x1234;
  EXPECT_EQ(lookupHotWord("add", t), 0x1234);
}

}  // namespace
}  // namespace wb::mouse
