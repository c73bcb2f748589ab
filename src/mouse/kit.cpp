/*
 * Runs the program's one mouse kit. Terminal mouse reports become pending events, and checkButton
 * resolves each press, drag or release against the current click group or scroll bar. The answers
 * are keyboard words queued for the program, which the keyboard hook passes on one at a time
 * whenever the BIOS buffer is empty. The drawing operations set the current group and origin that
 * later hit tests use. The kit works on the areas handed over at load or by reset, else on its
 * own, and each new run replaces it with a fresh kit.
 */
#include "mouse/kit.h"

#include <algorithm>
#include <memory>

#include "mouse/buttons.h"
#include "mouse/decoration.h"
#include "mouse/exist_file.h"
#include "mouse/mouse_idle.h"
#include "mouse/named_keys.h"
#include "runtime/pc/keys.h"
#include "runtime/pc/new_run.h"

namespace wb::mouse {
namespace {

// Stands in for an empty group: it covers no cell, so clicks hit nothing.
constexpr ClickRecord kBuiltInRecord = {0, 0, 0, code::kPlain, 0, 0};

bool machineUp() {
  return pc::hasMachine();
}
// The kit's hook is in the runtime's key read while it is the one installed.
bool hookInstalled(const pc::KeyboardHook* hook) {
  return pc::hasRuntime() && pc::runtime().keyboardHook() == hook;
}
pc::Display& machineDisplay() {
  return pc::machine().display();
}

// A function-local static exists before its first use, so handAreas works even from another file's
// static initialiser.
std::optional<Areas>& handedAreas() {
  static std::optional<Areas> areas;
  return areas;
}

}  // namespace

bool handAreas(const Areas& areas) {
  handedAreas() = areas;
  return true;
}

Kit::Kit() {
  // Areas handed over before construction replace the pointers to the kit's own areas; the display
  // set is then copied from whichever MOUSEDISPLAY is in use.
  if (const auto& a = handedAreas()) {
    state_ = a->state;
    words_ = a->words;
    action_ = a->action;
    message_ = a->message;
    displays_ = a->display;
  }
  set_ = (*displays_)[kColourSet];
  // The group starts as the built-in record, so it is never empty and hit tests find nothing.
  current_.records = {kBuiltInRecord};
  current_.id = &kBuiltInRecord;
}

Kit::~Kit() {
  // The hook is removed only while it is still this kit's, so a hook installed by anything else
  // stays.
  if (hooked_ && hookInstalled(this)) pc::runtime().setKeyboardHook(nullptr);
  if (akaOn_) clearAkaGlyphTable();
}

void Kit::reset(MouseState& state, HotWords& words, FormAction& action, FormMsg& message,
                MouseDisplay& display) {
  state_ = &state;
  words_ = &words;
  action_ = &action;
  message_ = &message;
  displays_ = &display;
  // A terminal always takes the colour set.
  set_ = display[kColourSet];
  // Only the first reset installs the hook, clears the screen and looks for DEBUG; later resets
  // just rebind the areas and the set.
  if (started_) return;
  started_ = true;
  if (pc::hasRuntime()) {
    pc::runtime().setKeyboardHook(this);
    hooked_ = true;
  }
  if (machineUp()) {
    if (ms().keepScreen == 0) machineDisplay().clear({set_.blankChar, set_.blankAttr});
    machineDisplay().setCursor(1, 1);
  }
  // Without a readable file named DEBUG (in any case) in the current folder, the quit key is
  // turned off.
  if (!fileExists("DEBUG")) ms().quitKey = 0;
}

void Kit::exit() {
  pointerShown_ = false;
  dragging_ = false;
  events_.clear();
  if (hooked_ && hookInstalled(this)) pc::runtime().setKeyboardHook(nullptr);
  hooked_ = false;
}

// Drains every waiting report into events_, stamping each with the current tick that double-click
// timing uses.
void Kit::sample() {
  if (!machineUp()) return;
  pc::Machine& m = pc::machine();
  while (auto report = m.takeMouseReport()) events_.intake(*report, m.clock().ticks());
}

bool Kit::hasWork() const {
  return !events_.empty() || panKey_ || altTap_ || (machineUp() && pc::machine().mousePending());
}

const ClickRecord* Kit::hitTest(int row, int col) const {
  // Records are tried in order, so where records overlap the first one that covers the cell wins.
  for (const ClickRecord& rec : current_.records) {
    if (covers(rec, current_.row, current_.col, row, col)) return &rec;
  }
  return nullptr;
}

bool Kit::keyStuff(uint16_t keyboardWord) {
  // Once 64 words are waiting, a new word is dropped and the answer is false.
  if (queue_.size() >= kQueueCapacity) return false;
  queue_.push_back(keyboardWord);
  return true;
}

void Kit::queueResult(uint16_t keyboardWord) {
  keyStuff(keyboardWord);
}

void Kit::refill(pc::BiosKeyboard& bios) {
  // A word is handed over only when the BIOS buffer is empty, so stuffed words reach the program
  // in order and behind any keys already in the buffer.
  if (queue_.empty() || !bios.empty()) return;
  bios.push(queue_.front());
  queue_.pop_front();
}

std::optional<uint16_t> Kit::rename(uint16_t keyboardWord) {
  // Any key read after Alt went down cancels a tap. The renamed key may also ask for a menu by a
  // letter or an Alt tap, which checkButton then runs.
  altDownTick_.reset();
  const Renamed r = renameKey(keyboardWord, ms(), *words_);
  if (r.menuLetter != 0) panKey_ = r.menuLetter;
  if (r.openMenu) altTap_ = true;
  return r.word;
}

void Kit::altPressed() {
  if (machineUp()) altDownTick_ = pc::machine().clock().ticks();
}

void Kit::altReleased() {
  // A release within 3 ticks of the press counts as a tap: down at 100 and up at 103 taps, up at
  // 104 does not.
  if (altDownTick_ && machineUp() &&
      pc::machine().clock().ticks() - *altDownTick_ <= kAltTapTicks) {
    altTap_ = true;
  }
  altDownTick_.reset();
}

// ---- Click handling ----

void Kit::checkButton() {
  if (!machineUp()) return;
  sample();
  // With OUTSIDEESC 0, the current group is remembered so that ghostLast can bring it back.
  if (ms().OUTSIDEESC == 0) ghostMemory_ = current_;
  // The tap is used up here whether or not a menu runs. A tap opens the menu only when altTapMenu
  // is 'Y'; a pending pan key always does.
  const bool tapped = altTap_;
  altTap_ = false;
  if ((tapped && ms().altTapMenu == 'Y') || panKey_) {
    runButtonMenu();
    return;
  }
  // HITKIND is cleared on each call, so a call with no event leaves no earlier hit behind.
  ms().HITKIND = 0;
  const auto e = events_.take();
  if (!e) return;

  // While dragging, a drag moves the thumb and a release lets it go. Otherwise drags and releases
  // reach the program only with OUTSIDEESC set, and only over a record.
  if (e->kind == EventKind::kDrag || e->kind == EventKind::kRelease) {
    if (dragging_) {
      if (e->kind == EventKind::kDrag) {
        moveThumb(e->row);
      } else {
        dragging_ = false;
        ms().HITKIND = kThumbReleased;
        queueResult(kFieldClickWord);
      }
      return;
    }
    if (ms().OUTSIDEESC != 0) {
      if (const ClickRecord* rec = hitTest(e->row, e->col)) {
        ms().CLICKROW = static_cast<int16_t>(e->row);
        ms().CLICKCOL = static_cast<int16_t>(e->col);
        ms().HITKIND = rec->kind;
        ms().HITCODE = rec->code;
        queueResult(e->kind == EventKind::kRelease ? kFieldClickWord : uint16_t{ms().dragWord});
      }
    }
    return;
  }

  // A double click is a left press on the same cell as an earlier press on a double-click record,
  // at most 15 ticks later. Presses at ticks 200 and 215 count, 200 and 216 do not, and a smaller
  // later tick never counts.
  const bool doubleClick = e->kind == EventKind::kLeftPress && lastPress_ &&
                           lastPress_->doubleClickArea && lastPress_->row == e->row &&
                           lastPress_->col == e->col && e->tick >= lastPress_->tick &&
                           e->tick - lastPress_->tick <= kDoubleClickTicks;
  handlePress(*e, doubleClick);
}

void Kit::handlePress(const MouseEvent& e, bool doubleClick) {
  // Shift with a click reaches the program through the BIOS flag byte, as a held Shift key would.
  pc::BiosKeyboard& bios = pc::machine().bios();
  // Only the left-Shift bit changes; the other flag bits keep their state.
  bios.setFlags(static_cast<uint8_t>((bios.flags() & ~pc::flag::kLeftShift) |
                                     (e.shift ? pc::flag::kLeftShift : 0)));

  ms().CLICKROW = static_cast<int16_t>(e.row);
  ms().CLICKCOL = static_cast<int16_t>(e.col);
  const ClickRecord* hit = hitTest(e.row, e.col);
  if (hit) {
    ms().HITKIND = hit->kind;
    ms().HITCODE = hit->code;
    // Buttons coded for double click are not pressed or labelled here.
    if (isButton(*hit) && hit->code != code::kDoubleClick) {
      pressButton(*hit);
      // A clicked button is the one chosen last, as one chosen by keys is: the keyboard menu
      // goes on from it.
      const std::vector<size_t> buttons = menuButtons();
      // The pointer difference gives the record's index in the group. Its position among the
      // menu's buttons is then stored under the group's id.
      const auto index = static_cast<size_t>(hit - current_.records.data());
      if (auto it = std::find(buttons.begin(), buttons.end(), index); it != buttons.end()) {
        lastMenuButton_[current_.id] = static_cast<size_t>(it - buttons.begin());
      }
    }
  }
  // Right and both-button presses give their configured words even over a hit, after any button's
  // pressed look and label are taken.
  switch (e.kind) {
    case EventKind::kRightPress:
      ms().HITKIND = 0;
      queueResult(ms().rightButtonWord);
      return;
    case EventKind::kBothPress:
      ms().HITKIND = 0;
      queueResult(ms().bothButtonsWord);
      return;
    default:
      break;
  }
  // Clearing lastPress_ makes a third click start a new pair rather than make a second double
  // click.
  if (doubleClick) {
    ms().HITKIND = 0;
    lastPress_.reset();
    queueResult(ms().doubleClickWord);
    return;
  }
  if (!hit) {
    handleMissedPress(e);
    return;
  }
  // Only a press on a double-click record arms the double-click test for the next press.
  if (hit->code == code::kDoubleClick) {
    lastPress_ = Press{e.row, e.col, e.tick, true};
  } else {
    lastPress_.reset();
  }
  if (isButton(*hit)) {
    ms().HITKIND = 0;
    queueButtonWord();
    return;
  }
  queueResult(kFieldClickWord);
}

void Kit::handleMissedPress(const MouseEvent& e) {
  lastPress_.reset();
  // The checks run in this order: missGivesField, then OUTSIDEESC (Esc with TABLEREDRAW), then the
  // scroll bar, then the named command.
  if (ms().missGivesField != 0) {
    queueResult(kFieldClickWord);
    return;
  }
  if (ms().OUTSIDEESC != 0) {
    ms().TABLEREDRAW = 1;
    queueResult(pc::word::kEsc);
    return;
  }
  // The bar's rows count from 0 while screen rows count from 1, and its column sits one cell to
  // the right of col. With top 2, bottom 10 and thumb 5, screen row 3 gives Ctrl+Right, 11
  // Ctrl+Left, 4 PgUp and 7 PgDn, while 6 starts a drag.
  if (bar_ && bar_->col != 0 && e.col == bar_->col + 1) {
    const int r = e.row - 1;
    if (r >= bar_->top && r <= bar_->bottom) {
      if (r == bar_->top) {
        queueResult(pc::word::kCtrlRight);
      } else if (r == bar_->bottom) {
        queueResult(pc::word::kCtrlLeft);
      } else if (r < bar_->thumb) {
        queueResult(pc::word::kPgUp);
      } else if (r > bar_->thumb) {
        queueResult(pc::word::kPgDn);
      } else {
        dragging_ = true;
      }
      return;
    }
  }
  // A miss anywhere else hands the program the named command word, with "XXXX" as the clicked
  // word.
  setText(ms().CLICKWORD, "XXXX");
  queueResult(kNamedCommandWord);
}

void Kit::moveThumb(int row) {
  if (!bar_ || bar_->col == 0) return;
  const int r = row - 1;
  // The thumb stays strictly between the arrows. The old thumb cell is repainted as track only
  // when it lay there, then the new thumb is drawn and its row is written back into the caller's
  // definition.
  if (r <= bar_->top || r >= bar_->bottom) return;
  const int col = bar_->col + 1;
  if (bar_->thumb > bar_->top && bar_->thumb < bar_->bottom) {
    machineDisplay().put(bar_->thumb + 1, col, {ms().trackChar, bar_->attr});
  }
  machineDisplay().put(r + 1, col, {ms().thumbChar, bar_->attr});
  bar_->thumb = static_cast<uint8_t>(r);
}

void Kit::pressButton(const ClickRecord& rec) {
  animatePress(rec);
  ms().CLICKWORD =
      readLabel(machineDisplay(), rec, current_.row, current_.col, set_, ms().glyphCells);
  // The button's screen cell plus the configured offsets, clamped to at least 1. With origin row
  // 5, record row 3 and offset -10, the row is 7, and max(1, -3) gives 1.
  const int row = current_.row + rec.row - 1;
  const int col = current_.col + rec.col - 1;
  ms().BUTTONROW = static_cast<int16_t>(std::max(1, row + ms().buttonRowOffset));
  ms().BUTTONCOL = static_cast<int16_t>(std::max(1, col + ms().buttonColOffset));
}

void Kit::queueButtonWord() {
  const auto word = lookupHotWord(textOf(ms().CLICKWORD), *words_);
  queueResult(word ? *word : kNamedCommandWord);
}

void Kit::animatePress(const ClickRecord& rec) {
  const ButtonCells cells = buttonCells(rec, current_.row, current_.col);
  // A width of 0 means there are no button cells, so nothing is animated.
  if (cells.width == 0) return;
  pc::Display& d = machineDisplay();
  const pc::Region saved = pressedRegion(d, cells);
  drawPressed(d, cells);
  // The pressed look is presented once, then the saved cells are restored in display memory, so
  // the next present shows the button up again.
  pc::machine().backend().present(d);
  d.restore(saved);
}

// ---- Drawing operations ----

void Kit::setGroup(ClickGroup group, int row, int col) {
  Group g;
  // An empty group, or one whose first record has row 0, becomes the built-in record. Otherwise
  // the records are copied, and the caller's array address serves as the group's id for the
  // remembered menu position.
  if (group.empty() || group[0].row == 0) {
    g.records = {kBuiltInRecord};
    g.id = &kBuiltInRecord;
  } else {
    g.records.assign(group.begin(), group.end());
    g.id = group.data();
  }
  g.row = row;
  g.col = col;
  current_ = std::move(g);
  previousOriginRow_ = originRow_;
  previousOriginCol_ = originCol_;
  originRow_ = row;
  originCol_ = col;
  if (machineUp()) drawButtons(machineDisplay(), current_.records, row, col, set_);
}

void Kit::shadow(int row, int col, int rows, int cols, int styleBits, ClickGroup group) {
  previousOriginRow_ = originRow_;
  previousOriginCol_ = originCol_;
  originRow_ = row;
  originCol_ = col;
  lastPress_.reset();
  if (!machineUp()) return;
  pc::Display& d = machineDisplay();
  const Window w{row, col, rows, cols};
  drawFrame(d, w, styleBits, ms(), set_);
  if (styleBits & style::kOkBox) {
    // A drawn Ok box replaces the current group with its single record at the box's cell; a group
    // passed here is drawn but not made current.
    if (const auto box = drawOkBox(d, w, styleBits, set_)) {
      okBox_ = kOkBoxRecord;
      current_.records = {okBox_};
      current_.id = &okBox_;
      current_.row = box->row;
      current_.col = box->col;
    }
  }
  if (!group.empty() && group[0].row != 0) drawButtons(d, group, row, col, set_);
  if (!(styleBits & style::kNoGhost) && ms().ghosting == 'Y') {
    ghostButtons(d, current_.records, current_.row, current_.col, set_);
  }
  if (ms().shadowsOn == 'Y') drawDropShadows(d, w, styleBits, set_);
}

void Kit::bullet(int row, int col) {
  // The origin is kept so that rebullet can redraw the option glyphs at the same place.
  ms().bulletDrawn = 1;
  bulletRow_ = row;
  bulletCol_ = col;
  bulletOriginSet_ = true;
  if (machineUp()) drawOptionGlyphs(machineDisplay(), current_.records, row, col, ms());
}

void Kit::rebullet() {
  if (bulletOriginSet_ && machineUp()) {
    drawOptionGlyphs(machineDisplay(), current_.records, bulletRow_, bulletCol_, ms());
  }
}

void Kit::scrollBar(ScrollBarDef& bar) {
  bar_ = &bar;
  // A new bar ends any drag still running on the old one.
  dragging_ = false;
  if (machineUp()) drawScrollBar(machineDisplay(), bar, ms());
}

void Kit::forgetScrollBar(const ScrollBarDef& bar) {
  // Only the bar currently held is forgotten; any other bar leaves the kit unchanged.
  if (bar_ != &bar) return;
  bar_ = nullptr;
  dragging_ = false;
}

void Kit::ghostLast() {
  if (!ghostMemory_) return;
  // The remembered group brings its own origin with it.
  current_ = *ghostMemory_;
  originRow_ = current_.row;
  originCol_ = current_.col;
  if (ms().ghosting == 'Y' && machineUp()) {
    ghostButtons(machineDisplay(), current_.records, current_.row, current_.col, set_);
  }
}

// ---- Words ----

void Kit::resetHot() {
  ms().HITCODE = 0;
  hotCounter_ = 0;
}

void Kit::clickHot(std::string_view list) {
  // Each call counts one list. The first list that holds COMMANDWORD (trailing blanks trimmed)
  // sets HITCODE to its count, and later calls only count until resetHot. With "ADD,COPY" and then
  // "EDIT", a COMMANDWORD of "EDIT" gives HITCODE 2.
  ++hotCounter_;
  if (ms().HITCODE != 0) return;
  const std::string_view word = trimmedRight(textOf(ms().COMMANDWORD));
  while (true) {
    const size_t comma = list.find(',');
    const std::string_view item = list.substr(0, comma);
    if (!item.empty() && item == word) {
      ms().HITCODE = static_cast<int16_t>(hotCounter_);
      return;
    }
    if (comma == std::string_view::npos) return;
    list.remove_prefix(comma + 1);
  }
}

void Kit::chirp() {
  if (machineUp()) pc::machine().beep();
}

void Kit::keyStuff2(std::string_view name) {
  // A leading underscore is dropped, so "_ESC" stuffs the same word as "ESC"; an unknown name
  // stuffs nothing.
  if (!name.empty() && name.front() == '_') name.remove_prefix(1);
  if (const auto word = lookupHotWord(name, *words_)) queueResult(*word);
}

int Kit::akaOn(const AkaGlyphs& glyphs) {
  // The table is turned on only for a hooked kit whose terminal renders Unicode. The answer is 1
  // when it is on, including when it already was, and 0 otherwise.
  if (akaOn_) return 1;
  if (!hooked_ || !unicode_) return 0;
  setAkaGlyphTable(glyphTableFor(glyphs));
  akaOn_ = true;
  return 1;
}

void Kit::akaOff() {
  if (!akaOn_) return;
  clearAkaGlyphTable();
  akaOn_ = false;
}

// ---- The one kit ----

namespace {
std::unique_ptr<Kit>& kitSlot() {
  static std::unique_ptr<Kit> slot;
  return slot;
}
}  // namespace

Kit& kit() {
  auto& slot = kitSlot();
  // The kit is built on first use. resetKit builds the new kit before the old one is destroyed.
  if (!slot) slot = std::make_unique<Kit>();
  return *slot;
}

void resetKit() {
  kitSlot() = std::make_unique<Kit>();
}

namespace {

// A new run: a fresh kit, the idle procedure's clock and hooks forgotten, the text glyphs.
void startOver() {
  resetKit();
  resetIdleClock();
  setIdleHooks({});
  AKAGLYPHS = initialAkaGlyphs();
  clearAkaGlyphTable();
}
// Registered during static initialisation, so every new run starts over.
[[maybe_unused]] const bool registered = pc::onNewRun(startOver);

}  // namespace

}  // namespace wb::mouse
