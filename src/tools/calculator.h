// The calculator's model: an immediate-execution pocket calculator with a memory, 0 to 9
// decimal places and a paper tape. One object lives as long as the program, so that every call
// of the calculator screen finds the same numbers, tape and settings. Nothing here draws.
//
// The screen passes each key (key()) or clicked word (word()) and acts on the Outcome. Words are
// COMMANDWORD's text without its trailing blanks: a digit, ".", an operator "+-*/=", "DEC",
// "1/X", "CLR", "CE", "ZAP", "PASTE", "TAPE", "FF", "PRINT", "MA", "MS", "MR", "MC", the square
// root (character 0xFB), the change of sign (0xF1), and the decimal-point button's label
// (character 7). The screen itself turns the "=" button's click (label character 0xFF) and the
// unlabelled "-" button's click into "=" and "-", handles the scroll-bar drag (Tape::dragTo) and
// the help key (code 20).
//
// The tape is written by the commands alone: an operator puts the display marked with it; "=",
// the square root and the reciprocal then add the result with a blank mark and an empty line,
// once. Typing follows a pocket calculator: a second decimal point is ignored, a fifteenth
// character dropped; a computed result (root, reciprocal, change of sign) becomes the entry text
// that digits extend, unless its whole part does not fit there, when typing starts a new number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/calc_tape.h"

namespace wb::tools {

inline constexpr char kSquareRootMark = '\xFB';
inline constexpr char kChangeSignMark = '\xF1';
inline constexpr char kReciprocalMark = '\\';
inline constexpr char kDecimalPointLabel = '\x07';
inline constexpr size_t kEntryWidth = 14;

class Calculator {
 public:
  // What the screen does after a key or word.
  struct Outcome {
    enum class Kind {
      kNextPass,  // draw again and wait for the next key
      kChirp,     // refused: sound CHIRP, then the next pass
      kBeep,      // the runtime's default beep (PRINT with an empty tape), then the next pass
      kReopen,    // the tape was shown or hidden: open the windows again
      kHelp,      // H: show the calculator's help (as F1 does)
      kPrint,     // send `printed` to the printer, then the next pass
      kPaste,     // queue `keys` (keyboard words, see typed_keys.h) and leave
    };
    Kind kind = Kind::kNextPass;
    std::string printed;
    std::vector<uint16_t> keys;
  };

  // A key code of the runtime other than 12: a character below 256 (digits, operators, the
  // letters of the buttons in either case), Enter and Ctrl-Enter (Paste), the keypad's + - *,
  // Backspace, and the tape's PgUp, PgDn, Ctrl-PgUp, Ctrl-PgDn, Ctrl-Left, Ctrl-Right.
  Outcome key(int keyCode);
  // A named command (key code 12), see above.
  Outcome word(std::string_view commandWord);

  // The display: 16 characters in the picture of the current decimal places.
  std::string displayText() const;
  double displayValue() const { return display_; }
  double memory() const { return memory_; }
  bool memoryInUse() const { return memory_ != 0; }  // the "M" beside the display
  int decimalPlaces() const { return decimalPlaces_; }
  const std::string& entryText() const { return entry_; }

  bool tapeShown() const { return tapeShown_; }
  void setTapeShown(bool shown) { tapeShown_ = shown; }
  Tape& tape() { return tape_; }
  const Tape& tape() const { return tape_; }

 private:
  Outcome command(std::string_view word);
  void typeCharacter(char c);
  Outcome unary(char which);
  void operate(char op);
  void setEntry(double value);
  void tapeDisplay(char mark);
  // The result of "=", square root and reciprocal: the display with a blank mark, then an
  // empty line.
  void tapeResult();

  // Clr clears these five together.
  std::string entry_;  // the characters typed for the number being entered, at most 14
  double display_ = 0;
  double accumulator_ = 0;
  double memory_ = 0;
  char pending_ = ' ';  // the last of + - * / = pressed

  int decimalPlaces_ = 2;
  bool tapeShown_ = false;
  Tape tape_;
};

}  // namespace wb::tools
