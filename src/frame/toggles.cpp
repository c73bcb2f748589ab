/*
 * Keeps option state in MOUSESTATE: INITTOGGLE marks the check-box fields in TOGGLEON from an item
 * map, and ASSIGNMENU, after each accept, either flips a check box's TOGGLEMARK and writes it into
 * the field's text or copies CLICKWORD into an option group's text.
 */
#include "frame/toggles.h"

#include <algorithm>

#include "frame/globals.h"
#include "runtime/screen/screen.h"
#include "runtime/screen/services.h"

namespace wb::frame {

namespace {
constexpr int kSpace = 32;
constexpr int kMostOptionCodes = 40;

bool isFieldNumber(int field) {
  return field >= 1 && field <= 32;
}
}  // namespace

void INITTOGGLE(mouse::ClickGroup map) {
  MOUSESTATE.TOGGLEON.fill(0);
  for (size_t r = 0; r < map.size(); ++r) {
    const bool lastRecord = r + 1 == map.size();
    // A record with code 1 not followed by code 2 is a lone option, a check box; its kind holds
    // the field number, e.g. kind 4 sets TOGGLEON[3].
    if (map[r].code == 1 && (lastRecord || map[r + 1].code != 2) && isFieldNumber(map[r].kind)) {
      MOUSESTATE.TOGGLEON[map[r].kind - 1] = 1;
    }
  }
}

void ASSIGNMENU(int field, std::span<char> mark) {
  screen::Screen* s = screen::currentScreen();
  const int completed = s ? s->field() : 0;
  if (isFieldNumber(field) && MOUSESTATE.TOGGLEON[field - 1] != 0) {
    char& toggle = MOUSESTATE.TOGGLEMARK[field - 1];
    if (completed == 1 && !mark.empty()) toggle = mark[0];
    const bool clicked = MOUSESTATE.HITKIND == field;
    if (completed == field || clicked) {
      // Space flips the mark only when this very field was just completed; a click on the field
      // flips it whatever was completed.
      if ((completed == field && MOUSESTATE.LASTKEY == kSpace) || clicked) {
        toggle = toggle == ' ' ? 'X' : ' ';
        if (s) s->select(field);
      }
    }
    // The text is blanked and then gets the mark as its first character.
    std::fill(mark.begin(), mark.end(), ' ');
    if (!mark.empty()) mark[0] = toggle;
    return;
  }
  if (MOUSESTATE.HITCODE >= 1 && MOUSESTATE.HITCODE <= kMostOptionCodes &&
      MOUSESTATE.HITKIND == field) {
    const auto& word = MOUSESTATE.CLICKWORD;
    std::fill(mark.begin(), mark.end(), ' ');
    std::copy_n(word.begin(), std::min(mark.size(), word.size()), mark.begin());
    if (s) s->display(field);
  }
}

void HILIGHTMENU(std::string_view /*positions*/) {
  screen::setColor();
}

}  // namespace wb::frame
