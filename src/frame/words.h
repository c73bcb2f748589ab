// Words: what a clicked label, a named F-key or Ctrl-letter (key code 12, the word in
// COMMANDWORD) makes the program do. The word lists are tables, tried in their order.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace wb::frame {

// A list of words separated by commas, compared as whole words with COMMANDWORD, and what a
// match does: false when nothing could act on it (the procedure's slot is empty), and the word
// is then refused as an unknown one.
struct WordList {
  std::string_view words;
  bool (*action)();
};

// Valid on every screen that takes words: the calculator and the calendar.
std::span<const WordList> globalWords();
// The main browse's words.
std::span<const WordList> mainWords();
// The city-pair list's word.
std::span<const WordList> cityPairWords();

// Sets handled to 1 when the waiting word is the calculator's or the calendar's and it opened;
// leaves it alone otherwise (also when that tool is not there: the screen then refuses the word).
void GLOBALHOT(int32_t& handled);
// The main browse's words; an unknown word, or one whose procedure is not there, chirps and asks
// the table for a redraw.
void MTMAINHOT();
// The city-pair list's word PLACE; an unknown word chirps and asks for a redraw.
void MTMAINHOT2();
// "_WORKTAG.COM": the current word applies to the tagged records: WORKMODE takes COMMANDWORD and
// Enter is queued for the browse.
void G_RUNPROC(std::string_view command);

// The word step of a screen loop (LASTKEY 12): GLOBALHOT, then the screen's own words when it
// has any, the current field selected again and ACTION kept; a screen without words of its own
// chirps at a word that GLOBALHOT did not know.
void handleWord(const std::function<void()>& ownWords = {});

}  // namespace wb::frame
