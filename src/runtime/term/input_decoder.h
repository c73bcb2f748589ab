// Turns the bytes a terminal sends into keyboard words with the PC's scan codes and into mouse
// reports. No terminal is needed: the backend feeds it what it reads, and tells it when the
// escape delay has passed, so that tests decode without a tty and without waiting.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/term/input_event.h"

namespace wb::term {

class InputDecoder {
 public:
  // The screen that mouse reports are kept inside.
  static constexpr int kRows = 25, kCols = 80;

  // Decodes what is complete; an unfinished sequence waits for more bytes or for timeout().
  void feed(std::string_view bytes, std::vector<InputEvent>& out);
  // The escape delay passed without more bytes: a lone Esc is the Esc key, Esc with a character
  // is Alt with it, a cut-off sequence is dropped, unfinished UTF-8 is rejected.
  void timeout(std::vector<InputEvent>& out);
  // Bytes are waiting for more or for the escape delay (never inside a paste, which waits for
  // its end marker however long it takes).
  bool waitingForTimeout() const { return !buffer_.empty() && !inPaste_; }
  // Forget everything half-read (the terminal was handed to a child program).
  void reset();

  uint8_t mouseButtons() const { return buttons_; }

 private:
  void parse(std::vector<InputEvent>& out, bool flush);
  size_t parseOne(size_t pos, std::vector<InputEvent>& out, bool flush);
  size_t parseEscape(size_t pos, std::vector<InputEvent>& out, bool flush);
  size_t parseCsi(size_t pos, std::vector<InputEvent>& out, bool flush);
  size_t parseSs3(size_t pos, std::vector<InputEvent>& out, bool flush);
  size_t parseUtf8(size_t pos, std::vector<InputEvent>& out, bool flush);
  size_t parsePaste(size_t pos, std::vector<InputEvent>& out, bool flush);
  void pasteText(size_t from, size_t to, std::vector<InputEvent>& out);

  void interpretCsi(std::string_view body, char final, std::vector<InputEvent>& out);
  void tildeKey(int number, int mods, bool modsKnown, std::vector<InputEvent>& out);
  void letterKey(char final, int mods, bool modsKnown, std::vector<InputEvent>& out);
  void kittyKey(std::string_view body, std::vector<InputEvent>& out);
  void mouse(int code, int col, int row, bool release, std::vector<InputEvent>& out);
  void key(std::vector<InputEvent>& out, uint16_t word);
  void key(std::vector<InputEvent>& out, uint16_t word, int termMods);
  // With the modifiers only when the sequence told them.
  void key(std::vector<InputEvent>& out, uint16_t word, int termMods, bool modsKnown);
  void keypad(std::vector<InputEvent>& out, char position, int termMods);

  uint8_t byteAt(size_t i) const { return static_cast<uint8_t>(buffer_[i]); }

  std::string buffer_;
  bool inPaste_ = false;
  bool pasteAfterCr_ = false;
  bool skipping_ = false;  // inside an over-long sequence, dropping up to its end
  uint8_t buttons_ = 0;    // mouse buttons held, as the reports told
  uint8_t modifiers_ = 0;  // flag-byte bits of the modifier keys held (kitty protocol)
  bool altTapArmed_ = false;
};

// Decodes all of `bytes` as if the escape delay passed at the end.
std::vector<InputEvent> decodeAll(std::string_view bytes);

}  // namespace wb::term
