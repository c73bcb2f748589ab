// Feeds arbitrary bytes to the terminal input decoder, whole and in pieces. Besides not
// crashing: mouse reports stay on the 80 x 25 screen, keys are never word 0, and the pieces
// decode exactly as the whole does (a sequence split across reads is the same sequence).
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/term/input_decoder.h"

namespace {

void check(const std::vector<wb::term::InputEvent>& events) {
  using Kind = wb::term::InputEvent::Kind;
  for (const auto& e : events) {
    if (e.kind == Kind::kMouse) {
      if (e.mouse.row < 1 || e.mouse.row > 25 || e.mouse.col < 1 || e.mouse.col > 80) {
        __builtin_trap();
      }
    }
    if ((e.kind == Kind::kKey || e.kind == Kind::kKeypad) && e.word == 0) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte sets the size of the pieces.
  const size_t piece = 1 + data[0] % 16;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  wb::term::InputDecoder whole;
  std::vector<wb::term::InputEvent> all;
  whole.feed(bytes, all);

  wb::term::InputDecoder split;
  std::vector<wb::term::InputEvent> pieces;
  for (size_t at = 0; at < bytes.size(); at += piece) split.feed(bytes.substr(at, piece), pieces);
  if (pieces != all) __builtin_trap();

  whole.timeout(all);
  check(all);

  // With the escape delay passing between pieces the meaning may change, but never badly.
  wb::term::InputDecoder slow;
  std::vector<wb::term::InputEvent> timed;
  for (size_t at = 0; at < bytes.size(); at += piece) {
    slow.feed(bytes.substr(at, piece), timed);
    slow.timeout(timed);
  }
  check(timed);
  return 0;
}
