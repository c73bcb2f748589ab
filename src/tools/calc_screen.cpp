#include "tools/calc_screen.h"

#include <algorithm>
#include <optional>
#include <string>

#include "frame/accept_step.h"
#include "frame/globals.h"
#include "frame/open_screen.h"
#include "frame/screen_loop.h"
#include "mouse/fixed_text.h"
#include "mouse/mouse_kit.h"
#include "mouse/window_style.h"
#include "runtime/pc/keys.h"
#include "runtime/pc/machine.h"
#include "runtime/pc/new_run.h"
#include "runtime/pc/printer.h"
#include "runtime/pc/runtime.h"
#include "runtime/screen/help.h"
#include "runtime/screen/services.h"
#include "tools/calc_windows.h"

namespace wb::tools {
namespace {

using namespace calc_windows;
using frame::MOUSESTATE;
using Kind = Calculator::Outcome::Kind;
namespace key = pc::key;

// While the calculator runs F1 arrives as this private key code, so that the calculator shows
// its own help with the tape beside it.
constexpr int kHelpKey = 20;
constexpr int kF1 = key::kF + 1;
constexpr std::string_view kHelpFile = "MTCALC";
// The label of the "=" button as the kit reads it: it stops before "=".
constexpr std::string_view kEqualsLabel = "\xFF";

constexpr frame::KeyRange kCalculatorKeys[] = {{kHelpKey, kHelpKey}};

// What lives as long as the program besides the numbers: the tape's scroll bar (its thumb stays
// where it was dragged) and a help request waiting for the windows to open again.
struct Kept {
  Calculator calculator;
  mouse::ScrollBarDef bar{.attr = 0x07};
  bool helpRequested = false;
  bool tapeBeforeHelp = false;
};
Kept kept;
[[maybe_unused]] const bool registered = pc::onNewRun([] { kept = Kept{}; });

// A scroll bar in no column: the kit's bar once the tape has closed.
mouse::ScrollBarDef noBar{};

enum class Next { kReopen, kLeave };

void setNumLock(bool on) {
  pc::Machine& m = pc::machine();
  const uint8_t flags = m.peek(pc::BiosKeyboard::kFlagsAddress);
  m.poke(pc::BiosKeyboard::kFlagsAddress,
         static_cast<uint8_t>(on ? flags | pc::flag::kNumLock : flags & ~pc::flag::kNumLock));
}

// The scroll bar stands in the tape window's column 21 from its row 2 (up arrow) to its row 17
// (down arrow); the kit's rows and column count from 0.
void placeBar(const screen::Screen& tape) {
  mouse::ScrollBarDef& bar = kept.bar;
  bar.top = static_cast<uint8_t>(tape.row() + kTapeFirstRow - 2);
  bar.col = static_cast<uint8_t>(tape.col() + kTapeBarCol - 2);
  bar.bottom = static_cast<uint8_t>(bar.top + tape.rows() - 4);
  bar.length = static_cast<uint8_t>(bar.bottom - bar.top - 2);
}

TapeTrack track() {
  return {kept.bar.top, kept.bar.bottom, kept.bar.length};
}

// The lines up to the tape position, the last on the bottom row, in red when negative.
void drawTape(screen::Screen& tape) {
  Tape& lines = kept.calculator.tape();
  kept.bar.thumb = static_cast<uint8_t>(lines.settle(track(), kept.bar.thumb));
  tape.blank(kTapeFirstRow, kTapeTextCol, Tape::kVisibleLines, kTapeAreaWidth);
  mouse::SCROLLBAR(kept.bar);
  const auto visible = lines.visible();
  int row = kTapeFirstRow + Tape::kVisibleLines - static_cast<int>(visible.size());
  for (const TapeLine& line : visible) {
    if (line.negative()) screen::setColor(kNegativeLineAttr);
    tape.show(row++, kTapeTextCol, line.text());
    screen::setColor();
  }
}

void writeSetLabels(screen::Screen& s) {
  for (const screen::Text& label : setLabels()) {
    screen::setColor(*label.attr);
    s.show(label.row, label.col, label.text);
  }
  screen::setColor();
}

void fillShown() {
  const Calculator& c = kept.calculator;
  shown().display = mouse::fixedText<calc_windows::kDisplayWidth>(c.displayText());
  shown().memory[0] = c.memoryInUse() ? 'M' : ' ';
}

// The word of a clicked button or a named key. The "=" button's label reads as the character
// before its "=", and the "-" button's as nothing at all, so it is known by where it was clicked.
std::string clickedWord(const screen::Screen& s) {
  const std::string clicked(mouse::trimmedRight(mouse::textOf(MOUSESTATE.CLICKWORD)));
  if (clicked == kEqualsLabel) return "=";
  const mouse::ClickRecord& minus = minusButton();
  if (mouse::covers(minus, s.row(), s.col(), MOUSESTATE.CLICKROW, MOUSESTATE.CLICKCOL)) {
    return "-";
  }
  return std::string(mouse::textOf(MOUSESTATE.COMMANDWORD));
}

void print(const std::string& text) {
  pc::Printer printer;
  if (!printer.print(text)) {
    screen::stop("Cannot print to " + printer.destination() + ": " + printer.problem());
  }
}

// Opens the windows and runs passes until the calculator is left or must open again (the tape
// shown or hidden, help asked for).
Next openAndRun() {
  Calculator& calc = kept.calculator;
  setNumLock(true);
  pc::runtime().setKey(kF1, kHelpKey);
  screen::setHelpFile(kHelpFile);

  const bool withTape = calc.tapeShown();
  std::optional<frame::OPENSCREEN> tape;
  if (withTape) {
    tape.emplace(tapeWindow(), screen::Position{kTop, kTapeLeft}, mouse::style::kShadowed,
                 mouse::ClickGroup{});
    placeBar(tape->screen());
  }
  // Beside the tape the calculator's right shadow would fall on the tape.
  frame::OPENSCREEN window(
      calculatorWindow(),
      screen::Position{kTop, withTape ? kCalculatorLeftBesideTape : kCalculatorLeft},
      withTape ? mouse::style::kShadowRow : mouse::style::kShadowed, calculatorButtons());
  screen::Screen& s = window.screen();
  fillShown();
  s.display();

  if (kept.helpRequested) {
    setNumLock(false);
    screen::showHelp(s.def().help);
    setNumLock(true);
    calc.setTapeShown(kept.tapeBeforeHelp);
    kept.helpRequested = false;
    return Next::kReopen;
  }

  int16_t jump = 0;
  for (;;) {
    fillShown();
    if (tape) drawTape(tape->screen());
    frame::preparePass(window,
                       {.alerts = kCalculatorKeys, .refresh = frame::PassSetup::Refresh::kNever});
    writeSetLabels(s);
    s.select(kKeyField);
    if (frame::ACCEPT_TEST(s, jump) == 1) return Next::kLeave;

    const int last = MOUSESTATE.LASTKEY;
    if (MOUSESTATE.HITKIND == mouse::kThumbReleased) {
      calc.tape().dragTo(kept.bar.thumb, track());
      continue;
    }
    if (last == kHelpKey) {
      kept.tapeBeforeHelp = calc.tapeShown();
      calc.setTapeShown(true);
      kept.helpRequested = true;
      return Next::kReopen;
    }
    Calculator::Outcome outcome =
        last == frame::code::kWord ? calc.word(clickedWord(s)) : calc.key(last);
    switch (outcome.kind) {
      case Kind::kNextPass:
        break;
      case Kind::kChirp:
        mouse::CHIRP();
        break;
      case Kind::kBeep:
        screen::beep();
        break;
      case Kind::kReopen:
        return Next::kReopen;
      case Kind::kHelp:
        mouse::KEYSTUFF(pc::functionKeyWord(1, pc::Mod::kNone));
        break;
      case Kind::kPrint:
        print(outcome.printed);
        break;
      case Kind::kPaste:
        for (uint16_t word : outcome.keys) mouse::KEYSTUFF(word);
        return Next::kLeave;
    }
  }
}

}  // namespace

Calculator& calculator() {
  return kept.calculator;
}

void MTCALC() {
  pc::Machine& m = pc::machine();
  const bool numLockAtCall = (m.peek(pc::BiosKeyboard::kFlagsAddress) & pc::flag::kNumLock) != 0;
  const std::string helpFileAtCall = screen::helpFile();
  // However the calculator is left (a restart too), the caller gets back its help file, F1 and
  // NumLock, and no scroll bar of a tape that is gone.
  struct Leaving {
    bool numLock;
    const std::string& helpFile;
    ~Leaving() {
      screen::setHelpFile(helpFile);
      pc::runtime().setKey(kF1, kF1);
      setNumLock(numLock);
      mouse::SCROLLBAR(noBar);
    }
  } leaving{numLockAtCall, helpFileAtCall};
  while (openAndRun() == Next::kReopen) {
  }
}

}  // namespace wb::tools
