/*
 * Builds the restart notice and runs it until the user leaves it. The layout is a static
 * definition, made once on first use: a framed box with the product title, the message, and a Quit
 * button covered by a shadow-button click record. RESTARTCOLOR opens it as a shadowed window and
 * repeats accept passes. A cancel returns, a keyboard word is handled before the next pass, and
 * finishing on the pause field or the last field ends the program. The jump value carries between
 * passes and is reset to 0 at each new run.
 */
#include "tools/color_restart.h"

#include <string>

#include "frame/accept_step.h"
#include "frame/globals.h"
#include "frame/open_screen.h"
#include "frame/screen_loop.h"
#include "frame/splash.h"
#include "frame/startup.h"
#include "frame/words.h"
#include "runtime/pc/new_run.h"
#include "runtime/screen/services.h"

namespace wb::tools {
namespace {

using namespace screen;
using frame::MOUSESTATE;

constexpr uint8_t kWhiteOnRed = 0x4F;
// Shadow on the last row and column, which the window's 16 rows and 51 columns include.
constexpr int kStyle = 3;
constexpr int kFrameCols = 50;
constexpr int kPauseField = 2, kLastField = 3;

constexpr Box kBoxes[] = {
    {.row = 1, .col = 1, .rows = 15, .cols = kFrameCols, .frame = kBlockFrame}};

const Field kFields[] = {hidden(13, 30), pause(14, 2), hidden(14, 22)};

constexpr mouse::ClickRecord kMap[] = {mouse::shadowButton(13, 22, 9)};

const ScreenDef& makeNotice() {
  // The title centred between the frame's sides.
  static const std::string title = center(frame::kProductTitle, kFrameCols - 2);
  static const Text texts[] = {
      {2, 2, title},
      {5, 7, "Your color changes have been accepted."},
      {7, 7, "The screens show them now, and every"},
      {8, 7, "start of the program will too."},
      {10, 7, "Esc goes back to the log; Enter or a"},
      {11, 7, "click on Quit ends the program."},
      {13, 22, "  Quit  "},
  };
  // The window is one row and one column larger than the 15-by-50 box, which leaves room for the
  // shadow.
  static const ScreenDef def{.rows = 16,
                             .cols = 51,
                             .attr = kWhiteOnRed,
                             .boxes = kBoxes,
                             .texts = texts,
                             .fields = kFields};
  return def;
}

int16_t jump = 0;
[[maybe_unused]] const bool colorRestartRegistered = pc::onNewRun([] { jump = 0; });

}  // namespace

const ScreenDef& restartNotice() {
  return makeNotice();
}
mouse::ClickGroup restartNoticeMap() {
  return kMap;
}

void RESTARTCOLOR() {
  frame::FORMACTION.FORMACTIVE = 1;
  frame::OPENSCREEN window(makeNotice(), kStyle, kMap);
  Screen& s = window.screen();
  s.display();
  for (;;) {
    frame::preparePass(window);
    // The window's state is set up again before each accept.
    if (frame::ACCEPT_TEST(s, jump) == 1) return;
    // A keyboard word skips the field check and starts a new pass.
    if (MOUSESTATE.LASTKEY == frame::code::kWord) {
      frame::handleWord();
      continue;
    }
    // Any other field, such as the first hidden one, leads to another pass.
    if (s.field() == kPauseField || s.field() == kLastField) frame::bailOut();
  }
}

}  // namespace wb::tools
