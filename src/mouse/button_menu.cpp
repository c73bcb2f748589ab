// The keyboard button menu: the buttons of the current click group reached by keys (PANMENU,
// Alt with a letter, an Alt tap).
#include <algorithm>
#include <cctype>

#include "mouse/buttons.h"
#include "mouse/kit.h"
#include "runtime/pc/keys.h"

namespace wb::mouse {
namespace {

// Caps how many buttons ahead a typed letter is searched for in menuInteractive.
constexpr size_t kMostRecordsSearched = 80;

pc::Display& screen() {
  return pc::machine().display();
}

}  // namespace

// Positions in the menu are indices into this vector, not into the records. Buttons with height 0,
// and framed buttons narrowed to no width, are left out.
std::vector<size_t> Kit::menuButtons() const {
  const std::vector<ClickRecord>& records = current_.records;
  std::vector<size_t> buttons;
  for (size_t i = 0; i < records.size(); ++i) {
    if (isButton(records[i]) && buttonCells(records[i], 0, 0).width > 0) buttons.push_back(i);
  }
  return buttons;
}

void Kit::runButtonMenu() {
  // The pending key is consumed here, so the next run with no key starts the interactive menu.
  const std::optional<int> key = panKey_;
  panKey_.reset();
  const std::vector<ClickRecord>& records = current_.records;
  const std::vector<size_t> buttons = menuButtons();
  const pc::Display& d = screen();
  auto cellsOf = [&](size_t pos) {
    return buttonCells(records[buttons[pos]], current_.row, current_.col);
  };

  std::optional<size_t> chosen;
  if (!buttons.empty()) {
    const size_t n = buttons.size();
    size_t start = 0;
    // The position chosen last time is remembered per click group id. It is ignored when the group
    // now has fewer buttons, so a stale index never reaches buttons[].
    if (auto it = lastMenuButton_.find(current_.id);
        it != lastMenuButton_.end() && it->second < n) {
      start = it->second;
    }
    if (!key) {
      chosen = menuInteractive(buttons, start);
    } else if (*key == pc::key::kLeft || *key == pc::key::kRight) {
      // Steps one button from the remembered one, with wraparound: with n = 4 and start = 0, Left
      // gives 3. If that button's label is a hot word, the interactive menu opens on it instead of
      // choosing it directly.
      const size_t pos = *key == pc::key::kLeft ? (start + n - 1) % n : (start + 1) % n;
      const auto label =
          readLabel(d, records[buttons[pos]], current_.row, current_.col, set_, ms().glyphCells);
      if (lookupHotWord(textOf(label), *words_)) {
        chosen = menuInteractive(buttons, pos);
      } else {
        chosen = pos;
      }
    } else {
      // Any other key picks the first button whose hot letter equals it. A button with no hot
      // letter yields 0.
      for (size_t pos = 0; pos < n && !chosen; ++pos) {
        if (hotLetter(d, cellsOf(pos)) == *key) chosen = pos;
      }
    }
  }
  // Only a letter that matched nothing chirps. Left and Right with no buttons stay silent.
  if (key && *key != pc::key::kLeft && *key != pc::key::kRight && !chosen) chirp();

  if (!chosen) {
    ms().HITKIND = 0;
    queueResult(kFieldClickWord);
    return;
  }
  // Remembered so that the next Left, Right or interactive run starts from this button.
  lastMenuButton_[current_.id] = *chosen;
  const ClickRecord& rec = records[buttons[*chosen]];
  pressButton(rec);
  const ButtonCells cells = cellsOf(*chosen);
  ms().CLICKROW = static_cast<int16_t>(cells.row);
  ms().CLICKCOL = static_cast<int16_t>(cells.col);
  ms().HITCODE = rec.code;
  ms().HITKIND = 0;
  lastPress_.reset();
  queueButtonWord();
}

std::optional<size_t> Kit::menuInteractive(const std::vector<size_t>& buttons, size_t pos) {
  const size_t n = buttons.size();
  pc::Display& d = screen();
  for (;;) {
    const ButtonCells cells =
        buttonCells(current_.records[buttons[pos]], current_.row, current_.col);
    // The saved cells are restored before the key is acted on, so the pressed look never outlives
    // one step of the loop.
    const pc::Region saved = pressedRegion(d, cells);
    drawPressed(d, cells);
    const std::optional<uint16_t> key = menuKey();
    d.restore(saved);
    if (!key) return std::nullopt;
    switch (*key) {
      case pc::word::kRight:
      case pc::word::kTab:
        pos = (pos + 1) % n;
        continue;
      case pc::word::kLeft:
      case pc::word::kShiftTab:
        pos = (pos + n - 1) % n;
        continue;
      case pc::word::kEnter:
      case pc::word::kPadEnter:
        return pos;
      case pc::word::kEsc:
        return std::nullopt;
      default:
        break;
    }
    // Other keys count by their low byte. Extended keys (low byte 0) and bytes of 128 and up end
    // the menu with nothing chosen.
    const uint8_t ch = *key & 0xFF;
    if (ch == 0 || ch >= 128) return std::nullopt;
    const int wanted = std::toupper(ch);
    const size_t tries = std::min(n, kMostRecordsSearched);
    bool found = false;
    // The search starts at the next button. When tries equals n, it reaches the current one last:
    // with n = 3 and pos = 1, it checks 2, 0, 1. With more than 80 buttons, only the next 80 are
    // searched.
    for (size_t k = 1; k <= tries && !found; ++k) {
      const size_t p = (pos + k) % n;
      const ButtonCells c = buttonCells(current_.records[buttons[p]], current_.row, current_.col);
      if (hotLetter(d, c) == wanted) {
        pos = p;
        found = true;
      }
    }
    // A matching letter chooses at once. A miss chirps and keeps the menu open.
    if (found) return pos;
    chirp();
  }
}

std::optional<uint16_t> Kit::menuKey() {
  pc::Machine& m = pc::machine();
  for (;;) {
    m.pump();
    sample();
    // Any mouse event ends the menu with no key, and the events are discarded. Otherwise the loop
    // polls the BIOS queue once per tick.
    if (!events_.empty()) {
      events_.clear();
      return std::nullopt;
    }
    if (auto w = m.bios().pop()) return w;
    pc::runtime().waitTick();
  }
}

}  // namespace wb::mouse
