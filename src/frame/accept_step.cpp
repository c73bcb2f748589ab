#include "frame/accept_step.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "frame/globals.h"
#include "frame/startup.h"
#include "runtime/pc/bios_keyboard.h"
#include "runtime/pc/keys.h"
#include "runtime/pc/machine.h"
#include "runtime/pc/runtime.h"
#include "runtime/screen/screen.h"
#include "runtime/screen/services.h"

namespace wb::frame {
namespace {

namespace key = pc::key;

// The keys that end every accept: Ctrl-Enter, Ctrl-Esc, a word, field click to quit, the reserved
// code.
constexpr KeyRange kFrameKeys[] = {{key::kCtrlEnter, key::kCtrlEnter},
                                   {key::kCtrlEsc, key::kCtrlEsc},
                                   {code::kWord, code::kWord},
                                   {code::kFieldClick, code::kQuit},
                                   {code::kReserved, code::kReserved}};

// The BIOS keyboard buffer's head and tail pointers, as PEEK reads them.
uint32_t bufferPointers() {
  const pc::Machine& m = pc::machine();
  uint32_t v = 0;
  for (uint32_t k = 0; k < 4; ++k) {
    v |= static_cast<uint32_t>(m.peek(pc::BiosKeyboard::kHeadAddress + k)) << (8 * k);
  }
  return v;
}

void alertFrameKeys() {
  pc::Runtime& m = pc::runtime();
  // A screen that does not clear its alerts each pass must not run out of the 16 ranges.
  for (const KeyRange& r : kFrameKeys) {
    bool all = true;
    for (int k = r.first; k <= r.last && all; ++k) all = m.isAlerted(k);
    if (!all) m.alert(r.first, r.last);
  }
}

int dragCode() {
  return pc::keyCodeOf(MOUSESTATE.dragWord);
}

}  // namespace

void setCommandWord() {
  const auto& click = MOUSESTATE.CLICKWORD;
  auto first = std::find_if(click.begin(), click.end(), [](char c) { return c != ' '; });
  std::array<char, 20> word;
  word.fill(' ');
  std::copy(first, click.end(), word.begin());
  for (char& c : word) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  MOUSESTATE.COMMANDWORD = word;
}

int ACCEPT_TEST(int16_t& jump) {
  screen::Screen* s = screen::currentScreen();
  if (!s) return 1;
  return ACCEPT_TEST(*s, jump);
}

namespace {

// One accept and what it read: LASTCHOICE, COMMANDWORD, LASTKEY and HITCODE, and the end of a
// walk that has arrived or that a key stopped.
void acceptOnce(screen::Screen& s, int16_t& jump) {
  pc::Runtime& m = pc::runtime();
  LASTCHOICE = static_cast<int16_t>(s.choice());
  alertFrameKeys();

  const uint32_t before = bufferPointers();
  s.accept();
  setCommandWord();

  if (jump != 0 && (s.field() >= jump || s.nextField() >= jump)) {
    s.select(jump);  // the walk has arrived: the clicked field is edited normally
    jump = 0;
  }

  // A key went through the keyboard buffer when its pointers moved. Sixteen keys bring them
  // round to where they were, so a key that the accept read counts as well.
  const uint32_t after = bufferPointers();
  const bool keyRead = after != before || s.keyCode() != 0;
  MOUSESTATE.LASTKEY = static_cast<int16_t>(keyRead ? m.lastKey() : 0);

  if (MOUSESTATE.HITCODE == 0 && s.choice() != 0) {
    MOUSESTATE.HITCODE = static_cast<int16_t>(s.choice());
  }
  if (MOUSESTATE.LASTKEY != 0) jump = 0;
}

// Whether the accept's end takes the user off the field it ended on: Ok completes the form, a
// click moves to a field.
bool leavesField(const screen::Screen& s) {
  const int hit = MOUSESTATE.HITKIND;
  return MOUSESTATE.LASTKEY == key::kCtrlEnter ||
         (MOUSESTATE.LASTKEY == code::kFieldClick && hit >= 1 && hit <= s.fieldCount());
}

// Text the field cannot store keeps the user on it, as Enter does, with the reason on the form's
// message line; the accept starts again there.
bool refusedLeaving(screen::Screen& s) {
  if (!leavesField(s)) return false;
  const std::string why = s.refusal(s.field());
  if (why.empty()) return false;
  s.refuse(s.field());
  const uint8_t noEscape = MOUSESTATE.NOESCAPE;
  mouse::clearEventPart(MOUSESTATE);
  MOUSESTATE.NOESCAPE = noEscape;
  return true;
}

}  // namespace

int ACCEPT_TEST(screen::Screen& s, int16_t& jump) {
  pc::Runtime& m = pc::runtime();
  // A field that refuses its text says why on the form's message line while the user mends it;
  // the form's own message comes back once the field is left.
  const mouse::FormMsg message = FORMMSG;
  for (;;) {
    acceptOnce(s, jump);
    if (!refusedLeaving(s)) break;
    jump = 0;
  }
  FORMMSG = message;

  const int completed = s.field();
  const int hit = MOUSESTATE.HITKIND;
  if (hit >= 1 && hit <= completed) {
    s.update(completed);
    s.display(completed);
    s.select(hit);
  } else if (MOUSESTATE.LASTKEY != dragCode()) {
    s.update(completed);
    if (hit > completed && hit <= s.fieldCount()) {
      s.select(completed, screen::Completion::kImmediate);
      jump = static_cast<int16_t>(hit);
    }
  }

  const int last = MOUSESTATE.LASTKEY;
  if (last == code::kQuit) m.restart(BAILOUT);
  if (last == key::kCtrlEnter) {
    s.update();
    s.select(s.fieldCount(), screen::Completion::kImmediate);
    return 0;
  }
  const bool mayEscape = MOUSESTATE.NOESCAPE == 0;
  if (last == key::kCtrlEsc || (last == code::kCancel && mayEscape) ||
      (last == key::kEsc && completed < 3 && mayEscape)) {
    return 1;
  }
  return 0;
}

}  // namespace wb::frame
