// The calculator's paper tape: the lines written so far and the line shown on the bottom row of
// the tape window. It lives as long as the program.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wb::tools {

// One tape line, 18 characters: the number text (17) and an operator or mark (1).
struct TapeLine {
  static constexpr size_t kNumberWidth = 17;
  std::string number;  // exactly kNumberWidth characters
  char mark = ' ';

  // A display text (or any text) padded or cut to the number width, with its mark.
  static TapeLine of(std::string_view numberText, char mark);
  static TapeLine empty() { return of("", ' '); }
  std::string text() const { return number + mark; }
  // Negative lines are shown in red.
  bool negative() const { return number.find('-') != std::string::npos; }
};

// Where the tape's scroll bar stands: screen rows of its up arrow (top) and down arrow (bottom)
// and the length of its track.
struct TapeTrack {
  int top = 0;
  int bottom = 0;
  int length = 0;
};

class Tape {
 public:
  static constexpr int kVisibleLines = 16;

  const std::vector<TapeLine>& lines() const { return lines_; }
  int lineCount() const { return static_cast<int>(lines_.size()); }
  // The number (from 1) of the line on the bottom row; settle() brings it into range.
  int position() const { return position_; }

  // Adds a line and shows the end of the tape.
  void add(TapeLine line);
  void clear() { lines_.clear(); }
  void showEnd() { position_ = lineCount(); }
  // Scrolling keys move the position by this many lines (PgUp -16, Ctrl-Left +1, ...); Ctrl-PgUp
  // goes to 0, which settle() raises to the first full window.
  void scrollBy(int lines) { position_ += lines; }
  void scrollTo(int position) { position_ = position; }
  // The thumb was dragged to this row.
  void dragTo(int thumbRow, const TapeTrack& track);

  // Before each drawing: brings the position into range and returns the thumb's row. At the end
  // of the tape (or when every line fits) the thumb follows the position; scrolled above the
  // first full window the position becomes 16 and the thumb the top of the track; elsewhere
  // the thumb stays at `thumbRow`.
  int settle(const TapeTrack& track, int thumbRow);
  // The lines to show, top row first: up to 16, the last being line position().
  std::span<const TapeLine> visible() const;

  // The printout of the tape: each line and CR LF, then CR LF LF LF; nothing for an empty tape.
  std::optional<std::string> printout() const;

 private:
  std::vector<TapeLine> lines_;
  int position_ = 0;
};

}  // namespace wb::tools
