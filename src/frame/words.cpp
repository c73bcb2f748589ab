/*
 * Maps clicked or typed words to actions. Each WordList pairs a comma-separated word set with an
 * action that says whether it ran; match registers the lists with CLICK_HOT in order, so HITCODE
 * names the matching list. handleWord tries the global words first, then the screen's own handler;
 * MTMAINHOT and MTMAINHOT2 refuse an unmatched word or an empty slot with a chirp and a redraw of
 * only the table's bar.
 */
#include "frame/words.h"

#include <algorithm>

#include "frame/globals.h"
#include "frame/procedures.h"
#include "frame/tool_menu.h"
#include "mouse/mouse_kit.h"
#include "runtime/pc/keys.h"
#include "runtime/screen/screen.h"
#include "runtime/screen/services.h"

namespace wb::frame {
namespace {

constexpr std::string_view kWorkTag = "_WORKTAG.COM";

bool runWorkTag() {
  G_RUNPROC(kWorkTag);
  return true;
}

bool runToolMenu() {
  TOOLMENU();
  return true;
}

constexpr WordList kGlobalWords[] = {
    {"CALCULATOR,CALC,F9_KEY,CTRL_C", [] { return call(procedures().MTCALC); }},
    {"CALENDAR,F8_KEY,CTRL_L", [] { return call(procedures().MTCAL); }},
};

constexpr WordList kMainWords[] = {
    {"POSTED", runWorkTag},
    {"REPORTS", [] { return call(procedures().PRINTRPTS); }},
    {"CITIES", [] { return call(procedures().ADDCITIES); }},
    {"FIND MILEAGE", [] { return call(procedures().ADDCITIES); }},
    {"COLORS", [] { return call(procedures().SET_COLOR); }},
    {"TOOLS", runToolMenu},
};

constexpr WordList kCityPairWords[] = {
    {"PLACE", [] { return call(procedures().PLACEMILES); }},
};

// RESET_HOT and CLICK_HOT over the lists: the matching list (HITCODE), or nullptr.
const WordList* match(std::span<const WordList> lists) {
  mouse::RESET_HOT();
  for (const WordList& list : lists) mouse::CLICK_HOT(list.words);
  const int hit = MOUSESTATE.HITCODE;
  // HITCODE 0 or past the number of lists means no word matched.
  if (hit < 1 || hit > static_cast<int>(lists.size())) return nullptr;
  return &lists[static_cast<size_t>(hit - 1)];
}

void selectCurrentAgain() {
  if (screen::Screen* s = screen::currentScreen()) s->select();
}

// A word that a table screen does not know: chirp, and the table redraws only its bar.
void refuse() {
  MOUSESTATE.TABLEREDRAW = 1;
  mouse::CHIRP();
}

}  // namespace

std::span<const WordList> globalWords() {
  return kGlobalWords;
}
std::span<const WordList> mainWords() {
  return kMainWords;
}
std::span<const WordList> cityPairWords() {
  return kCityPairWords;
}

void GLOBALHOT(int32_t& handled) {
  const WordList* list = match(kGlobalWords);
  // An empty slot counts as not handled, so the screen's own words still get their turn.
  if (!list || !list->action()) return;
  handled = 1;
  selectCurrentAgain();
}

void MTMAINHOT() {
  const WordList* list = match(kMainWords);
  if (!list || !list->action()) refuse();
}

void MTMAINHOT2() {
  const WordList* list = match(kCityPairWords);
  if (!list || !list->action()) refuse();
}

void G_RUNPROC(std::string_view command) {
  if (command != kWorkTag) return;
  // Copies WORKMODE's length from COMMANDWORD, then stuffs Enter into the keyboard.
  std::copy_n(MOUSESTATE.COMMANDWORD.begin(), WORKMODE.size(), WORKMODE.begin());
  mouse::KEYSTUFF(pc::word::kEnter);
}

void handleWord(const std::function<void()>& ownWords) {
  int32_t handled = 0;
  const mouse::Action action = FORMACTION.ACTION;
  GLOBALHOT(handled);
  if (handled == 0 && ownWords) ownWords();
  selectCurrentAgain();
  // ACTION is saved and put back around the word handlers, so a word leaves the form's action as
  // it was.
  FORMACTION.ACTION = action;
  // Chirps only when no global word ran and the screen has no handler of its own.
  if (handled == 0 && !ownWords) mouse::CHIRP();
}

}  // namespace wb::frame
