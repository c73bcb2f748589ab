// A small update form run by the frame's screen loop, for driving ACCEPT_TEST, the words and
// the tools menu. Window at row 5, column 10 (display row = window row + 4, column = window
// column + 9):
//   field 1 hidden; 2 NAME @s5 (6,19); 3 NUMBER @n5 (7,19); 4 DATE @d (8,19); 5 NOTE @s10 (9,19);
//   6 hidden end. Buttons on display row 12: "tooLs" at 11, "Quit" at 19, "Ok" at 25.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "frame/accept_step.h"
#include "frame/globals.h"
#include "frame/open_screen.h"
#include "frame/screen_loop.h"
#include "frame/words.h"
#include "mouse/click_group.h"
#include "runtime/screen/screen_def.h"

namespace wb::frame::testing {

struct TestForm {
  static constexpr int kRow = 5, kCol = 10;

  std::array<char, 5> name = {' ', ' ', ' ', ' ', ' '};
  int32_t number = 0;
  int32_t date = 0;
  std::array<char, 10> note = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

  bool noEscape = false;
  // What each pass saw after ACCEPT_TEST: the field just completed and LASTKEY.
  struct Pass {
    int field, lastKey;
    friend bool operator==(const Pass&, const Pass&) = default;
  };
  std::vector<Pass> passes;
  bool left = false, completed = false;

  const screen::Field fields[6] = {
      screen::hidden(1, 1),
      screen::entry(2, 10, "@s5", name),
      screen::entry(3, 10, "@n5", number),
      screen::entry(4, 10, "@d", date),
      screen::entry(5, 10, "@s10", note),
      screen::hidden(10, 50),
  };
  static constexpr screen::Text kTexts[] = {{8, 2, "tooLs"}, {8, 10, "Quit"}, {8, 16, "Ok"}};
  static constexpr mouse::ClickRecord kMap[] = {
      mouse::fieldArea(2, 10, 2, 1, 5), mouse::fieldArea(3, 10, 3, 1, 5),
      mouse::fieldArea(4, 10, 4, 1, 8), mouse::fieldArea(5, 10, 5, 1, 10),
      mouse::flatButton(8, 2, 5),       mouse::flatButton(8, 10, 4),
      mouse::flatButton(8, 16, 2),
  };
  const screen::ScreenDef def{.rows = 12,
                              .cols = 60,
                              .at = screen::Position{kRow, kCol},
                              .attr = 0x1F,
                              .texts = kTexts,
                              .fields = fields};

  void run() {
    OPENSCREEN window(def, 0, kMap);
    int16_t jump = 0;
    for (;;) {
      preparePass(window, {.noEscape = noEscape});
      if (ACCEPT_TEST(jump) == 1) {
        left = true;
        return;
      }
      passes.push_back({window->field(), frame::MOUSESTATE.LASTKEY});
      if (frame::MOUSESTATE.LASTKEY == code::kWord) {
        handleWord(MTMAINHOT);
        continue;
      }
      if (window->field() == 6) {
        completed = true;
        return;
      }
    }
  }
};

}  // namespace wb::frame::testing
