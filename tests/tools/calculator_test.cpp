/*
 * Tests the calculator model without any screen: play feeds it keys and clicked words, and each
 * test checks the display text, the tape lines, the kind of outcome returned, the memory and
 * decimal-place state, the printed text and the keys a paste produces. The tape's scrolling is
 * tested against kTrack, a scroll-bar geometry taken from the calculator screen, with settle
 * called after key presses to place the thumb. The display formatter is tested on its own over a
 * table of values and decimal places. Each case builds a fresh Calculator, so no state carries
 * from one case to the next.
 */
#include "tools/calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "runtime/pc/keys.h"
#include "tools/calc_display.h"

namespace wb::tools {
namespace {

using Kind = Calculator::Outcome::Kind;

// Plays a sequence: each character is the key of that character, "[Name]" a named key (Enter,
// Backspace, Ctrl-PgUp, Pad+ ...) and "{word}" a clicked word. Returns the last outcome.
Calculator::Outcome play(Calculator& calc, std::string_view steps) {
  // A default outcome; an empty sequence returns it unchanged.
  Calculator::Outcome last;
  for (size_t k = 0; k < steps.size(); ++k) {
    const char c = steps[k];
    if (c == '[' || c == '{') {
      // The closing bracket is searched from the opening one, and inner is the text between them.
      const size_t end = steps.find(c == '[' ? ']' : '}', k);
      const std::string_view inner = steps.substr(k + 1, end - k - 1);
      if (c == '[') {
        // A named key is looked up by name and then turned into the key code the calculator
        // receives, so the name must be one the keys table knows.
        last = calc.key(pc::keyCodeOf(*pc::wordByName(inner)));
      } else {
        last = calc.word(inner);
      }
      // k is moved to the closing bracket, and the loop's ++k steps past it.
      k = end;
    } else {
      // Any other character is sent as its byte value, which is how "|", "\\" and the letter
      // commands reach the calculator.
      last = calc.key(static_cast<uint8_t>(c));
    }
  }
  return last;
}

// Collects the text of every tape line, oldest first, so that a whole tape can be compared with a
// list.
std::vector<std::string> tapeTexts(const Calculator& calc) {
  std::vector<std::string> texts;
  for (const TapeLine& line : calc.tape().lines()) texts.push_back(line.text());
  return texts;
}

// A tape line: a number as the display shows it (right-aligned in 16), a blank, then the mark.
std::string tapeLine(std::string_view number, char mark) {
  // Example: "12.00" is 5 characters, so 11 spaces pad it to 16, then the blank and the mark make
  // 18 characters, the width of kEmptyLine.
  return std::string(16 - number.size(), ' ') + std::string(number) + ' ' + mark;
}
const std::string kEmptyLine(18, ' ');
// kSqrt is the word the square-root cases click, and the tape marks a root line with the same
// character.
const std::string kSqrt = "\xFB", kSign = "\xF1";

TEST(Calculator, KeySequencesShowAndTape) {
  struct Case {
    const char* name;
    std::string steps;
    std::string display;  // trimmed
    std::vector<std::string> tape;
  };
  // Traced examples: a second "=" with nothing pending tapes the shown value with "=" and then the
  // result again; after a root the result stays editable, so 9, the root and then 5 give 35; "e"
  // clears the entry, so 12+5e3= adds 3; "d" after 4 sets four places, while after 12 it is
  // refused; "c" tapes 17 asterisks and C, and "z" empties the tape but keeps the display.
  const Case cases[] = {
      {"add",
       "12+3=",
       "15.00",
       {tapeLine("12.00", '+'), tapeLine("3.00", '='), tapeLine("15.00", ' '), kEmptyLine}},
      {"equals twice",
       "12+3==",
       "15.00",
       {tapeLine("12.00", '+'), tapeLine("3.00", '='), tapeLine("15.00", ' '), kEmptyLine,
        tapeLine("15.00", '='), tapeLine("15.00", ' '), kEmptyLine}},
      {"chained operators",
       "6*7-2/4=",
       "10.00",
       {tapeLine("6.00", '*'), tapeLine("7.00", '-'), tapeLine("2.00", '/'), tapeLine("4.00", '='),
        tapeLine("10.00", ' '), kEmptyLine}},
      {"square root",
       "9{" + kSqrt + "}",
       "3.00",
       {tapeLine("9.00", '\xFB'), tapeLine("3.00", ' '), kEmptyLine}},
      {"digit after a root appends",
       "9{" + kSqrt + "}5",
       "35.00",
       {tapeLine("9.00", '\xFB'), tapeLine("3.00", ' '), kEmptyLine}},
      {"root of the result",
       "12+4={" + kSqrt + "}",
       "4.00",
       {tapeLine("12.00", '+'), tapeLine("4.00", '='), tapeLine("16.00", ' '), kEmptyLine,
        tapeLine("16.00", '\xFB'), tapeLine("4.00", ' '), kEmptyLine}},
      {"reciprocal", "4x", "0.25", {tapeLine("4.00", '\\'), tapeLine("0.25", ' '), kEmptyLine}},
      {"reciprocal of 0",
       "{1/X}",
       "0.00",
       {tapeLine("0.00", '\\'), tapeLine("0.00", ' '), kEmptyLine}},
      {"divide by 0",
       "5/0=",
       "0.00",
       {tapeLine("5.00", '/'), tapeLine("0.00", '='), tapeLine("0.00", ' '), kEmptyLine}},
      {"change sign stays off the tape", "1234.5|", "-1,234.50", {}},
      {"backslash changes sign too", "7\\\\", "7.00", {}},
      {"clicked decimal point", "1{\x07}5", "1.50", {}},
      {"a second point is ignored", "1.2.5", "1.25", {}},
      {"entry holds 14 characters", "123456789.123456", "123,456,789.12", {}},
      {"backspace", "123[Backspace]", "12.00", {}},
      {"backspace to nothing", "1[Backspace][Backspace]", "0.00", {}},
      {"CE",
       "12+5e3=",
       "15.00",
       {tapeLine("12.00", '+'), tapeLine("3.00", '='), tapeLine("15.00", ' '), kEmptyLine}},
      {"keypad operators",
       "2[Pad+]3[Pad*]4[Pad-]1=",
       "19.00",
       {tapeLine("2.00", '+'), tapeLine("3.00", '*'), tapeLine("4.00", '-'), tapeLine("1.00", '='),
        tapeLine("19.00", ' '), kEmptyLine}},
      {"DEC after 4 shows the accumulator", "7+4d", "7.0000", {tapeLine("7.00", '+')}},
      {"DEC after 12 is refused", "7+12d", "7.00", {tapeLine("7.00", '+')}},
      {"clicked DEC", "0{DEC   }", "0", {}},
      {"memory add, subtract, recall", "5a2s9r", "3.00", {}},
      {"MR keeps the entry", "5a3r7", "37.00", {}},
      {"Clr", "5a9+1c", "0.00", {tapeLine("9.00", '+'), std::string(17, '*') + 'C'}},
      {"Zap", "1+2=z", "3.00", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Calculator calc;
    play(calc, c.steps);
    const std::string shown = calc.displayText();
    // The display is always 16 characters, padded on the left; the comparison drops that padding.
    EXPECT_EQ(shown.size(), 16u);
    EXPECT_EQ(shown.substr(shown.find_first_not_of(' ')), c.display);
    EXPECT_EQ(tapeTexts(calc), c.tape);
  }
}

// A DEC out of range and a root of a negative chirp, printing an empty tape beeps, and keys or
// words with no meaning just ask for the next pass.
TEST(Calculator, Outcomes) {
  struct Case {
    const char* name;
    std::string steps;
    Kind kind;
  };
  const Case cases[] = {
      {"DEC in range", "3d", Kind::kNextPass},
      {"DEC of 12", "12d", Kind::kChirp},
      {"DEC of a negative", "1|d", Kind::kChirp},
      {"root of a negative", "5|{" + kSqrt + "}", Kind::kChirp},
      {"print an empty tape", "n", Kind::kBeep},
      {"tape", "t", Kind::kReopen},
      {"help", "h", Kind::kHelp},
      {"paste by Enter", "[Enter]", Kind::kPaste},
      {"paste by Ctrl-Enter", "[Ctrl-Enter]", Kind::kPaste},
      {"paste by word", "{PASTE}", Kind::kPaste},
      {"a key that means nothing", "q", Kind::kNextPass},
      {"a word that means nothing", "{NEXT}", Kind::kNextPass},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Calculator calc;
    EXPECT_EQ(play(calc, c.steps).kind, c.kind);
  }
}

// The refused root leaves the entry, the value and the tape as they were; the pending + still
// applies, so 3 + -5 gives -2.
TEST(Calculator, SquareRootOfANegativeChangesNothing) {
  Calculator calc;
  play(calc, "3+5|");
  const auto tape = tapeTexts(calc);
  EXPECT_EQ(play(calc, "{" + kSqrt + "}").kind, Kind::kChirp);
  EXPECT_EQ(calc.entryText(), "-5");
  EXPECT_EQ(calc.displayValue(), -5);
  EXPECT_EQ(tapeTexts(calc), tape);
  play(calc, "=");  // the pending + still applies
  EXPECT_EQ(calc.displayValue(), -2);
}

// Clr clears the memory but keeps the decimal places, and the key "t" and the clicked TAPE word
// both toggle the tape.
TEST(Calculator, DecimalPlacesAndMemoryStay) {
  Calculator calc;
  play(calc, "3d");
  EXPECT_EQ(calc.decimalPlaces(), 3);
  play(calc, "5a");
  EXPECT_TRUE(calc.memoryInUse());
  play(calc, "c");
  EXPECT_FALSE(calc.memoryInUse());
  EXPECT_EQ(calc.decimalPlaces(), 3);  // Clr keeps the setting
  play(calc, "t");
  EXPECT_TRUE(calc.tapeShown());
  play(calc, "{TAPE}");
  EXPECT_FALSE(calc.tapeShown());
}

// A paste yields the display's characters without their padding and then an Enter, and it empties
// the entry so the next digit starts a new number.
TEST(Calculator, PasteTypesTheDisplayThenEnter) {
  Calculator calc;
  const auto outcome = play(calc, "1234.5|p");
  ASSERT_EQ(outcome.kind, Kind::kPaste);
  const std::vector<uint16_t> expected = {'-', '1', ',', '2', '3', '4', '.', '5', '0', 0x1C0D};
  EXPECT_EQ(outcome.keys, expected);
  EXPECT_EQ(calc.entryText(), "");
  play(calc, "7");  // a new number starts
  EXPECT_EQ(calc.displayValue(), 7);
}

// Eleven digits shown with two places need more than 16 characters, so the display shows asterisks
// while the value is kept: dividing by 10 gives 1234567890.1, which fits once the leftmost comma
// is dropped. 99999999 squared is about 1e16, shown as asterisks, yet a change of sign shows the
// exact product negated.
TEST(Calculator, OverflowShowsAsterisksAndKeepsTheValue) {
  Calculator calc;
  play(calc, "12345678901");
  EXPECT_EQ(calc.displayText(), std::string(16, '*'));
  play(calc, "/10=");
  EXPECT_EQ(calc.displayText(), " 1234,567,890.10");
  // A result beyond what the entry text holds is kept exactly; typing then starts anew.
  play(calc, "c99999999*99999999=");
  EXPECT_EQ(calc.displayText(), std::string(16, '*'));
  play(calc, "|");
  EXPECT_EQ(calc.displayValue(), -99999999.0 * 99999999.0);
}

// Each tape line is printed followed by CR LF, then a further CR LF and two LFs; "f" prints a form
// feed on its own.
TEST(Calculator, PrintAndFormFeed) {
  Calculator calc;
  const auto out = play(calc, "2+2=n");
  ASSERT_EQ(out.kind, Kind::kPrint);
  EXPECT_EQ(out.printed, tapeLine("2.00", '+') + "\r\n" + tapeLine("2.00", '=') + "\r\n" +
                             tapeLine("4.00", ' ') + "\r\n" + kEmptyLine + "\r\n\r\n\n\n");
  const auto ff = play(calc, "f");
  EXPECT_EQ(ff.kind, Kind::kPrint);
  EXPECT_EQ(ff.printed, "\f");
}

// The tape window's scroll bar as the calculator screen places it.
constexpr TapeTrack kTrack{5, 20, 13};

TEST(CalculatorTape, TwentyLinesAndScrolling) {
  Calculator calc;
  int thumb = kTrack.top + 1;
  for (int k = 0; k < 20; ++k) {
    play(calc, "c");
    thumb = calc.tape().settle(kTrack, thumb);
  }
  auto& tape = calc.tape();
  EXPECT_EQ(tape.position(), 20);
  EXPECT_EQ(tape.visible().size(), 16u);
  EXPECT_EQ(&tape.visible().front(), &tape.lines()[4]);  // lines 5 to 20
  EXPECT_EQ(thumb, kTrack.bottom - 1);

  play(calc, "[Ctrl-PgUp]");
  thumb = tape.settle(kTrack, thumb);
  // Ctrl-PgUp asks for position 0, which is raised to 16 so that a full window shows, and the
  // thumb goes to the track's first row.
  EXPECT_EQ(tape.position(), 16);  // 0 is raised to the first full window
  EXPECT_EQ(&tape.visible().front(), &tape.lines()[0]);
  EXPECT_EQ(thumb, kTrack.top + 1);

  play(calc, "[Ctrl-Left][Ctrl-Left]");
  // Two Ctrl-Left presses move 16 to 18; while the position lies inside the tape, settle returns
  // the thumb row it was given.
  EXPECT_EQ(tape.settle(kTrack, 9), 9);  // inside the tape the thumb stays where it was
  EXPECT_EQ(tape.position(), 18);
  play(calc, "[PgDn]");
  tape.settle(kTrack, 9);
  EXPECT_EQ(tape.position(), 20);
  play(calc, "[PgUp][Ctrl-Right]");
  tape.settle(kTrack, 9);
  EXPECT_EQ(tape.position(), 16);
  play(calc, "[Ctrl-PgDn]");
  EXPECT_EQ(tape.position(), 20);

  // Nine of the 13 track rows down gives 9 * 20 / 13, which is 13 in integer division.
  tape.dragTo(kTrack.top + 1 + 9, kTrack);  // 9 of 13 rows down the track
  EXPECT_EQ(tape.position(), 9 * 20 / 13);
  play(calc, "1");  // any other key shows the end again
  EXPECT_EQ(tape.position(), 20);
}

// Settling an empty tape returns the track's first row. -5 + 1 = tapes four lines, all of which
// fit, so the thumb goes to the last track row, top + 1 + 13.
TEST(CalculatorTape, ShortTapeAndLineColours) {
  Calculator calc;
  EXPECT_EQ(calc.tape().settle(kTrack, 0), kTrack.top + 1);  // empty: no division by 0
  play(calc, "5|+1=");
  auto& tape = calc.tape();
  play(calc, "[PgUp]");
  EXPECT_EQ(tape.settle(kTrack, 0), kTrack.top + 1 + 13);  // all lines fit: at the end
  EXPECT_EQ(tape.visible().size(), 4u);
  EXPECT_TRUE(tape.lines()[0].negative());
  EXPECT_FALSE(tape.lines()[1].negative());
  EXPECT_TRUE(tape.lines()[2].negative());  // -4.00
}

TEST(CalcDisplay, PicturesAndRounding) {
  struct Case {
    double value;
    int places;
    const char* shown;
  };
  const Case cases[] = {
      {0, 0, "               0"},
      {0, 2, "            0.00"},
      {0.5, 0, "               1"},
      {-0.5, 0, "              -1"},
      {-2.5, 0, "              -3"},
      {2.675, 2, "            2.68"},  // 2.67499999... in binary, 2.675 as typed
      {0.125, 2, "            0.13"},
      {-0.125, 2, "           -0.13"},
      {-0.004, 2, "            0.00"},  // no minus on a rounded zero
      {9.9999, 3, "          10.000"},
      {1.0000000005, 9, "     1.000000001"},
      {-1234.5, 2, "       -1,234.50"},
      {999, 0, "             999"},
      {1000, 0, "           1,000"},
      {999999999999, 0, " 999,999,999,999"},
      {-999999999999, 0, "-999,999,999,999"},
      {999999999999.5, 0, "****************"},
      {1234567890, 2, " 1234,567,890.00"},
      {-1234567890, 2, "-1234,567,890.00"},
      {12345678901, 2, "****************"},
      {1234567890.1, 1, " 1,234,567,890.1"},
      {9999, 9, " 9,999.000000000"},
      {10000, 9, "****************"},
      {1234567, 6, " 1234,567.000000"},
      {1e300, 0, "****************"},
      {1e-300, 9, "     0.000000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(displayText(c.value, c.places), c.shown) << c.value << " with " << c.places;
  }
  // Infinity and NaN also show as asterisks.
  EXPECT_EQ(displayText(std::numeric_limits<double>::infinity(), 2), std::string(16, '*'));
  EXPECT_EQ(displayText(std::nan(""), 2), std::string(16, '*'));
}

}  // namespace
}  // namespace wb::tools
