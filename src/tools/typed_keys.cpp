/*
 * Turns each byte into a word by zero extension, then adds the Enter word.
 */
#include "tools/typed_keys.h"

#include "runtime/pc/keys.h"

namespace wb::tools {

std::vector<uint16_t> keysTyping(std::string_view text) {
  std::vector<uint16_t> words;
  words.reserve(text.size() + 1);
  for (char c : text) words.push_back(static_cast<uint8_t>(c));
  words.push_back(pc::word::kEnter);
  return words;
}

}  // namespace wb::tools
