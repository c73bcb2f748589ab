/*
 * Turns keys and clicked words into changes of the calculator's state and an Outcome for the
 * screen. key() handles Backspace and the tape-scrolling keys itself, then maps named keys and
 * letters to words; key() and word() both end in command(), which dispatches to typing, the unary
 * operations, the operators or a table of named commands. Operators act at once: each applies the
 * pending operator to the accumulator and the display and writes the tape as it goes.
 */
#include "tools/calculator.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "mouse/fixed_text.h"
#include "runtime/pc/keys.h"
#include "runtime/pc/numbers.h"
#include "tools/calc_display.h"
#include "tools/typed_keys.h"

namespace wb::tools {
namespace {

using Kind = Calculator::Outcome::Kind;
namespace key = pc::key;

// Letter keys (either case) and the words they stand for; H asks for help.
struct LetterWord {
  char letter;
  std::string_view word;
};
// Both '|' and '\\' map to the change-of-sign word.
constexpr std::array<LetterWord, 15> kLetterWords = {{{'D', "DEC"},
                                                      {'X', "1/X"},
                                                      {'|', "\xF1"},
                                                      {'\\', "\xF1"},
                                                      {'C', "CLR"},
                                                      {'E', "CE"},
                                                      {'Z', "ZAP"},
                                                      {'P', "PASTE"},
                                                      {'T', "TAPE"},
                                                      {'F', "FF"},
                                                      {'N', "PRINT"},
                                                      {'A', "MA"},
                                                      {'S', "MS"},
                                                      {'R', "MR"},
                                                      {'M', "MC"}}};
constexpr char kHelpLetter = 'H';

// Keys that scroll the tape. Ctrl-Left and Ctrl-Right move by a line the way the scroll bar's
// arrows send them.
struct TapeKey {
  int code;
  void (*move)(Tape&);
};
// Only the position moves here; settle() brings it back into range before the next drawing.
constexpr std::array<TapeKey, 6> kTapeKeys = {{
    {key::kPgUp, [](Tape& t) { t.scrollBy(-Tape::kVisibleLines); }},
    {key::kPgDn, [](Tape& t) { t.scrollBy(Tape::kVisibleLines); }},
    {key::kCtrlPgUp, [](Tape& t) { t.scrollTo(0); }},
    {key::kCtrlPgDn, [](Tape& t) { t.showEnd(); }},
    {key::kCtrlLeft, [](Tape& t) { t.scrollBy(1); }},
    {key::kCtrlRight, [](Tape& t) { t.scrollBy(-1); }},
}};

// Keys that stand for a word of their own.
struct KeyWord {
  int code;
  std::string_view word;
};
constexpr std::array<KeyWord, 5> kKeyWords = {{{key::kEnter, "PASTE"},
                                               {key::kCtrlEnter, "PASTE"},
                                               {key::kPadMinus, "-"},
                                               {key::kPadPlus, "+"},
                                               {key::kPadStar, "*"}}};

constexpr std::string_view kOperators = "+-*/=";
constexpr std::string_view kClearedLine = "*****************";  // 17, the number width
constexpr std::string_view kFormFeed = "\f";
static_assert(kClearedLine.size() == TapeLine::kNumberWidth);
constexpr char kClearedMark = 'C';

double valueOf(std::string_view entry) {
  return pc::textToReal(entry);
}

// The entry text for a computed value: its plain text, with fewer decimals when that is longer
// than the entry holds; blank when even the whole part does not fit (typing then starts anew).
std::string entryTextFor(double value) {
  // Shortening keeps the whole part and the point. A value whose text is longer than 14
  // characters, with its point at index 1, is reformatted with 14-1-1 = 12 decimals, giving 14
  // characters.
  std::string text = pc::numberToText(value);
  if (text.size() <= kEntryWidth) return text;
  const size_t point = text.find('.');
  // A point at index 13 or later leaves no room for a decimal, so the entry goes blank.
  if (point == std::string::npos || point + 2 > kEntryWidth) return {};
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(kEntryWidth - point - 1), value);
  text = buf;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  // A tiny negative value can round to "-0", which is shown as "0".
  if (text == "-0") text = "0";
  return text.size() <= kEntryWidth ? text : std::string();
}

// The display text as Paste types it: left-justified, without trailing blanks. The display
// always shows a digit or asterisks, so the blanks are only on its left.
std::string pastedText(const std::string& display) {
  return display.substr(display.find_first_not_of(' '));
}

}  // namespace

Calculator::Outcome Calculator::key(int keyCode) {
  // The display is read again from the shortened entry text.
  if (keyCode == key::kBackspace) {
    if (!entry_.empty()) entry_.pop_back();
    display_ = valueOf(entry_);
    return {};
  }
  // Tape keys leave the tape where they put it; every other key, and every clicked word, first
  // brings the tape back to its end.
  for (const TapeKey& k : kTapeKeys) {
    if (k.code != keyCode) continue;
    k.move(tape_);
    return {};
  }
  tape_.showEnd();
  for (const KeyWord& k : kKeyWords) {
    if (k.code == keyCode) return command(k.word);
  }
  // Codes of 256 and above that are not in the tables above do nothing.
  if (keyCode < 0 || keyCode >= 256) return {};
  const char typed = static_cast<char>(keyCode);
  // std::toupper makes the letters case-blind; any other character, such as a digit, an operator
  // or the decimal-point label (code 7), goes on as a one-character word.
  if (keyCode < 128) {
    const char upper = static_cast<char>(std::toupper(keyCode));
    if (upper == kHelpLetter) return {Kind::kHelp, {}, {}};
    for (const LetterWord& l : kLetterWords) {
      if (l.letter == upper) return command(l.word);
    }
  }
  return command(std::string_view(&typed, 1));
}

Calculator::Outcome Calculator::word(std::string_view commandWord) {
  tape_.showEnd();
  return command(mouse::trimmedRight(commandWord));
}

std::string Calculator::displayText() const {
  return tools::displayText(display_, decimalPlaces_);
}

Calculator::Outcome Calculator::command(std::string_view word) {
  if (word.empty()) return {};
  // The decimal-point button's label, character 7, counts as ".".
  const char first = word[0] == kDecimalPointLabel ? '.' : word[0];
  // "1/X" is tested before the digits, or its leading "1" would be typed. A first character of '1'
  // is only possible here through "1/X", so it stands for the reciprocal.
  if (first == kSquareRootMark || first == kChangeSignMark || word.starts_with("1/X")) {
    return unary(first == '1' ? kReciprocalMark : first);
  }
  // A word of several digits is typed one character at a time, just as separate keys would be.
  if (std::isdigit(static_cast<unsigned char>(first)) || first == '.') {
    typeCharacter(first);
    for (char c : word.substr(1)) typeCharacter(c);
    return {};
  }
  if (kOperators.find(first) != std::string_view::npos) {
    operate(first);
    return {};
  }
  struct Named {
    std::string_view word;
    Outcome (*run)(Calculator&);
  };
  // The match is exact, after trailing blanks are trimmed; an unknown word does nothing.
  static constexpr std::array<Named, 12> kNamed = {{
      {"CLR",
       [](Calculator& c) {
         c.entry_.clear();
         // Clr also empties the memory, so the "M" mark goes.
         c.display_ = c.accumulator_ = c.memory_ = 0;
         c.pending_ = ' ';
         c.tape_.add(TapeLine::of(kClearedLine, kClearedMark));
         return Outcome{};
       }},
      {"CE",
       [](Calculator& c) {
         c.entry_.clear();
         c.display_ = 0;
         return Outcome{};
       }},
      {"ZAP",
       [](Calculator& c) {
         c.tape_.clear();
         return Outcome{};
       }},
      {"DEC",
       [](Calculator& c) {
         // The display is taken as the number of places, so 3 or 3.7 gives 3; an out-of-range
         // value chirps and leaves the places unchanged. In both cases the display goes back to
         // the accumulator.
         const bool fits = c.display_ >= 0 && c.display_ <= kMaxDecimalPlaces;
         if (fits) c.decimalPlaces_ = static_cast<int>(c.display_);
         c.entry_.clear();
         c.display_ = c.accumulator_;
         return Outcome{fits ? Kind::kNextPass : Kind::kChirp, {}, {}};
       }},
      {"MA",
       [](Calculator& c) {
         c.memory_ += c.display_;
         c.entry_.clear();
         return Outcome{};
       }},
      {"MS",
       [](Calculator& c) {
         c.memory_ -= c.display_;
         c.entry_.clear();
         return Outcome{};
       }},
      {"MR",
       [](Calculator& c) {
         c.display_ = c.memory_;  // the entry text stays: digits typed next append to it
         return Outcome{};
       }},
      {"MC",
       [](Calculator& c) {
         c.memory_ = 0;
         return Outcome{};
       }},
      {"TAPE",
       [](Calculator& c) {
         // Showing or hiding the tape changes where the windows stand, so they are opened again.
         c.tapeShown_ = !c.tapeShown_;
         return Outcome{Kind::kReopen, {}, {}};
       }},
      {"PRINT",
       [](Calculator& c) {
         auto printout = c.tape_.printout();
         if (!printout) return Outcome{Kind::kBeep, {}, {}};
         return Outcome{Kind::kPrint, std::move(*printout), {}};
       }},
      {"FF",
       [](Calculator&) {
         return Outcome{Kind::kPrint, std::string(kFormFeed), {}};
       }},
      {"PASTE",
       [](Calculator& c) {
         c.entry_.clear();
         // Paste types the display as shown, without its leading blanks, and clears the entry.
         return Outcome{Kind::kPaste, {}, keysTyping(pastedText(c.displayText()))};
       }},
  }};
  for (const Named& n : kNamed) {
    if (n.word == word) return n.run(*this);
  }
  return {};
}

void Calculator::typeCharacter(char c) {
  // A second point is ignored and a fifteenth character dropped, but the display is still read
  // again from the entry.
  const bool secondPoint = c == '.' && entry_.find('.') != std::string::npos;
  if (!secondPoint && entry_.size() < kEntryWidth) entry_ += c;
  display_ = valueOf(entry_);
}

Calculator::Outcome Calculator::unary(char which) {
  // With nothing typed, as just after an operator, the operation works on the displayed value.
  const double operand = entry_.empty() ? display_ : valueOf(entry_);
  // The test !(operand >= 0) refuses negative numbers and NaN alike.
  if (which == kSquareRootMark && !(operand >= 0)) return {Kind::kChirp, {}, {}};
  if (which == kChangeSignMark) {
    // Change of sign writes nothing on the tape.
    setEntry(-operand);
    return {};
  }
  // The tape gets the operand marked with the operation, then the result and an empty line; the
  // reciprocal of 0 gives 0.
  tapeDisplay(which);
  setEntry(which == kSquareRootMark ? std::sqrt(operand) : operand == 0 ? 0 : 1 / operand);
  tapeResult();
  return {};
}

void Calculator::operate(char op) {
  // The operand goes on the tape with the new operator before the pending one is applied. For 2 +
  // 3 * 4 =: "+" leaves 2; "*" gives 2+3 = 5; "=" gives 5*4 = 20, written as a result line
  // followed by an empty line.
  tapeDisplay(op);
  switch (pending_) {
    case '+':
      display_ = accumulator_ + display_;
      break;
    case '-':
      display_ = accumulator_ - display_;
      break;
    case '*':
      display_ = accumulator_ * display_;
      break;
    case '/':
      // Division by zero gives 0 instead of an error.
      display_ = display_ == 0 ? 0 : accumulator_ / display_;
      break;
    default:  // blank or "=": the display stands
      break;
  }
  // The result becomes the accumulator so the next operator chains on it, and the cleared entry
  // makes the next digit start a new number.
  accumulator_ = display_;
  pending_ = op;
  entry_.clear();
  if (op == '=') tapeResult();
}

void Calculator::setEntry(double value) {
  // The result's text becomes the entry, so digits typed next extend it; a blank text makes typing
  // start a new number.
  entry_ = entryTextFor(value);
  display_ = value;
}

void Calculator::tapeDisplay(char mark) {
  tape_.add(TapeLine::of(displayText(), mark));
}

void Calculator::tapeResult() {
  tapeDisplay(' ');
  tape_.add(TapeLine::empty());
}

}  // namespace wb::tools
