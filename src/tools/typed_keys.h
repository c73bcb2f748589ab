// What the tools type into the calling field when they hand a result back: each character as a
// keyboard word of its own (character code, scan code 0), then Enter. The screen queues the words
// in order (KEYSTUFF) and leaves, so that they reach the caller's next accept.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace wb::tools {

std::vector<uint16_t> keysTyping(std::string_view text);

}  // namespace wb::tools
