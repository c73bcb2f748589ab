/*
 * Holds the tape's lines and a position, the number from 1 of the line on the bottom row, and
 * converts between that position and the scroll-bar thumb's row. Adding a line jumps to the end;
 * the screen calls settle() and then visible() before each drawing.
 */
#include "tools/calc_tape.h"

#include <algorithm>

namespace wb::tools {

// The text is cut to 17 characters first, then padded with blanks, so every number part is exactly
// 17 wide.
TapeLine TapeLine::of(std::string_view numberText, char mark) {
  TapeLine line;
  line.number = std::string(numberText.substr(0, kNumberWidth));
  line.number.resize(kNumberWidth, ' ');
  line.mark = mark;
  return line;
}

void Tape::add(TapeLine line) {
  lines_.push_back(std::move(line));
  showEnd();
}

void Tape::dragTo(int thumbRow, const TapeTrack& track) {
  if (track.length <= 0) return;
  // With top 6, length 13 and 26 lines, a thumb on row 12 gives (12-6-1)*26/13 = 10; settle() then
  // raises that to 16.
  position_ = (thumbRow - track.top - 1) * lineCount() / track.length;
}

int Tape::settle(const TapeTrack& track, int thumbRow) {
  const int count = lineCount();
  if (position_ >= count || count <= kVisibleLines) {
    position_ = count;
    const double along = count == 0 ? 0.0 : double(position_) * track.length / count;
    return std::min(track.top + static_cast<int>(1.5 + along), track.bottom - 1);
  }
  if (position_ < kVisibleLines) {
    position_ = kVisibleLines;
    return track.top + 1;
  }
  return thumbRow;
}

std::span<const TapeLine> Tape::visible() const {
  const int last = std::clamp(position_, 0, lineCount());
  const int first = std::max(0, last - kVisibleLines);
  return std::span<const TapeLine>(lines_).subspan(static_cast<size_t>(first),
                                                   static_cast<size_t>(last - first));
}

std::optional<std::string> Tape::printout() const {
  if (lines_.empty()) return std::nullopt;
  std::string out;
  for (const TapeLine& line : lines_) out += line.text() + "\r\n";
  out += "\r\n\n\n";
  return out;
}

}  // namespace wb::tools
