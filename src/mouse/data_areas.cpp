// The application's shared areas that the kit is handed at start-up.
#include <cstring>

#include "mouse/aka_glyphs.h"
#include "mouse/display_set.h"
#include "mouse/form_globals.h"
#include "mouse/hot_words.h"
#include "mouse/kit.h"
#include "mouse/mouse_idle.h"
#include "mouse/mouse_state.h"

namespace wb::mouse {

MouseState MOUSESTATE;
FormAction FORMACTION;
FormMsg FORMMSG = blanks<30>();

void clearEventPart(MouseState& state) {
  auto* bytes = reinterpret_cast<unsigned char*>(&state);
  // Clears the bytes from the start of MouseState up to kEventPartEnd, which relies on the
  // struct's byte layout.
  std::memset(bytes, 0, kEventPartEnd);
}

void clearScreenPart(MouseState& state) {
  auto* bytes = reinterpret_cast<unsigned char*>(&state);
  std::memset(bytes + kScreenPartBegin, 0, kScreenPartEnd - kScreenPartBegin);
  // The mark becomes 32 blanks rather than zero bytes, because drawOptionGlyphs treats a blank
  // mark, not 0, as unmarked.
  state.TOGGLEMARK = blanks<32>();
}

// Returns the kit, idle clock, hooks and every shared area to its start values. Clearing the glyph
// table also raises its version, so a terminal repaints.
void resetMouseAreas() {
  resetKit();
  resetIdleClock();
  setIdleHooks({});
  MOUSESTATE = MouseState{};
  HOTWORDS = initialHotWords();
  MOUSEDISPLAY = initialMouseDisplay();
  AKAGLYPHS = initialAkaGlyphs();
  clearAkaGlyphTable();
  FORMACTION = FormAction{};
  FORMMSG = blanks<30>();
}

}  // namespace wb::mouse
