#include "reports/program_prompt.h"

#include <string_view>

#include "frame/open_screen.h"
#include "frame/screen_loop.h"
#include "frame/screen_names.h"
#include "frame/words.h"
#include "mouse/window_style.h"
#include "reports/report_request.h"
#include "reports/report_starters.h"
#include "runtime/screen/services.h"

namespace wb::reports {
namespace {

using namespace screen_names;

// The start field, the code, and the field whose reaching completes the prompt.
constexpr int kCodeField = 2, kEndField = 3;

constexpr screen::Box kBoxes[] = {
    {.row = 1, .col = 1, .rows = 8, .cols = 50, .frame = screen::kBlockFrame}};
constexpr Text kTexts[] = {
    {2, 10, "Enter the air program for report."},
    {6, 9, "  Help  "},
    {6, 22, "   Ok   "},
    {6, 35, " Cancel "},
};
const screen::Field kFields[] = {
    screen::hidden(6, 43),
    screen::entry(4, 25, "@u2", SELECTEDPROGRAM),
    screen::hidden(4, 27),
};
// No place of its own: it opens next to the last text shown.
const screen::ScreenDef kPrompt{.rows = 9,
                                .cols = 51,
                                .attr = kWhiteOnRed,
                                .boxes = kBoxes,
                                .texts = kTexts,
                                .fields = kFields};
constexpr mouse::ClickRecord kGroup[] = {
    mouse::shadowButton(6, 9, 9),
    mouse::shadowButton(6, 22, 9),
    mouse::shadowButton(6, 35, 9),
    mouse::fieldArea(4, 25, kCodeField, 1, 2),
};

void askProgramThenRun(void (*starter)()) {
  int16_t jump = 0;
  frame::OPENSCREEN window(kPrompt, mouse::style::kShadowed, kGroup);
  screen::Screen& s = window.screen();
  for (;;) {
    frame::preparePass(window);
    if (frame::ACCEPT_TEST(s, jump) == 1) return;
    if (MOUSESTATE.LASTKEY == code::kWord) {
      frame::handleWord();
      continue;
    }
    if (s.field() == kEndField) {
      // The code goes between double quotes in the control file, where a quote of its own
      // would end it early: refused, and the code is edited again.
      if (std::string_view(SELECTEDPROGRAM.data(), SELECTEDPROGRAM.size()).find('"') !=
          std::string_view::npos) {
        screen::beep();
        s.select(kCodeField);
        continue;
      }
      starter();
      return;
    }
  }
}

}  // namespace

void SELECTCOMPS() {
  askProgramThenRun(SELECTCOMP2S);
}
void SELECTCOMPP() {
  askProgramThenRun(SELECTCOMP2P);
}
void SELECTCOMPF() {
  askProgramThenRun(SELECTCOMP2F);
}
void UNPOSTSELS() {
  askProgramThenRun(UNPOSTSEL2S);
}
void UNPOSTSELP() {
  askProgramThenRun(UNPOSTSEL2P);
}
void UNPOSTSELF() {
  askProgramThenRun(UNPOSTSEL2F);
}
void YEARBYYEARS() {
  askProgramThenRun(YEARBYYEAR2S);
}
void YEARBYYEARP() {
  askProgramThenRun(YEARBYYEAR2P);
}
void YEARBYYEARF() {
  askProgramThenRun(YEARBYYEAR2F);
}

const screen::ScreenDef& programPromptScreen() {
  return kPrompt;
}
mouse::ClickGroup programPromptGroup() {
  return kGroup;
}

}  // namespace wb::reports
