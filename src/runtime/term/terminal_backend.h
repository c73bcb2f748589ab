// The PC's screen and keyboard on a real terminal: display memory drawn with only the changed
// cells, keys and clicks decoded into keyboard words and mouse reports, waiting without using
// the processor, and the terminal put back as it was on every way out.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/pc/machine.h"
#include "runtime/term/input_decoder.h"
#include "runtime/term/screen_writer.h"
#include "runtime/term/tty.h"

namespace wb::term {

struct TerminalOptions {
  std::string programName;  // named in the message about a terminal that is too small
  ColorMode colorMode = ColorMode::k16;
  CursorStyle cursorStyle = CursorStyle::kNone;
  // How long a lone Esc waits for the rest of a sequence before it counts as the Esc key.
  int64_t escapeDelayMicros = 40'000;
  // A resize storm is drawn once, when no resize has come for this long.
  int64_t resizeSettleMicros = 40'000;
};

class TerminalBackend : public pc::Backend {
 public:
  TerminalBackend(Tty& tty, TerminalOptions options);
  ~TerminalBackend() override;

  // Raw mode, the alternate screen, mouse, paste and key reporting on. False when the device
  // is not a terminal that can be set up.
  bool start();
  // Everything back as it was found (also done by the destructor; done once).
  void stop();

  void present(const pc::Display& display) override;
  void poll(pc::Machine& machine) override;
  void wait(pc::Machine& machine, int64_t maxMicros) override;
  void bell() override;
  void suspend() override;
  void resume() override;

  // Alt pressed and released alone (only terminals with the kitty keyboard protocol tell).
  void setGlyphOverride(const ScreenWriter::GlyphOverride* table) {
    writer_.setGlyphOverride(table);
  }
  void setAltTapHandler(std::function<void(pc::Machine&)> handler) { altTap_ = std::move(handler); }
  // Notches of the mouse wheel (-1 up, +1 down); without a handler the wheel is not used.
  void setWheelHandler(std::function<void(pc::Machine&, int)> handler) {
    wheel_ = std::move(handler);
  }
  // The terminal's size changed: checked and drawn once the resizes settle.
  void resized();
  bool kittyKeyboard() const { return kitty_; }
  bool tooSmall() const { return tooSmall_; }
  // Writing or reading failed: the terminal is gone and the program is asked to end.
  bool lost() const { return lost_; }

  // The bytes that switch the terminal's modes on and off.
  static std::string setupSequence();
  std::string restoreSequence() const;
  // A child program writes on the shell's screen: it starts empty, with the cursor on its
  // bottom line, so that the child's messages are not lost below older output.
  std::string emptyScreenSequence() const;

 private:
  using Clock = std::chrono::steady_clock;
  void service(pc::Machine& machine, int64_t timeoutMicros);
  void readInput(Clock::time_point now);
  void deliver(pc::Machine& machine);
  static bool isUserInput(const InputEvent& e);
  void setModifiers(pc::Machine& machine, uint8_t bits);
  void takeTerminal();
  // The modes off, what the terminal sent meanwhile discarded, the saved mode back.
  void giveTerminalBack();
  void checkSize();
  void write(std::string_view bytes);
  void publishRestore();
  int64_t microsSince(Clock::time_point t, Clock::time_point now) const;

  Tty& tty_;
  TerminalOptions options_;
  ScreenWriter writer_;
  InputDecoder decoder_;
  std::vector<InputEvent> events_;
  std::string out_;
  std::function<void(pc::Machine&)> altTap_;
  std::function<void(pc::Machine&, int)> wheel_;
  bool active_ = false, suspended_ = false, lost_ = false;
  bool kitty_ = false;
  bool tooSmall_ = false;
  bool resizePending_ = false;
  Clock::time_point resizeAt_{};
  Clock::time_point lastByteAt_{};
};

}  // namespace wb::term
