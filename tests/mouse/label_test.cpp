/*
 * Checks readLabel, which reads a button's label off a pc::Display for a click record placed at a
 * given row and column, using one display set from initialMouseDisplay(). The table writes each
 * case's screen text at row 5, column 10. It then compares the result, as 20-character fixed text,
 * with the expected label padded the same way. The cases show the rules: the label stops before
 * '-' or '=', keeps to the record's width and to 20 cells, and skips radio and graphic glyphs. The
 * mono set drops the border characters that the colour set keeps.
 */
#include <gtest/gtest.h>

#include "mouse/buttons.h"
#include "mouse/fixed_text.h"
#include "runtime/pc/display.h"

namespace wb::mouse {
namespace {

struct LabelCase {
  const char* name;
  std::string screen;  // written at row 5, column 10
  ClickRecord rec;     // at origin (5, 10)
  int set;
  std::string label;
};

TEST(LabelReading, Table) {
  const MouseDisplay sets = initialMouseDisplay();
  const LabelCase cases[] = {
      {"plain", "  Help  ", shadowButton(1, 1, 9), kColourSet, "  Help  "},
      {"ends before '-'", " - ", shadowButton(1, 1, 3), kColourSet, " "},
      {"ends before '='", " calenDar=F8 ", shadowButton(1, 1, 14), kColourSet, " calenDar"},
      {"only the record's width", "Reports  cOlors", flatButton(1, 1, 7), kColourSet, "Reports"},
      {"at most 20 cells", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", flatButton(1, 1, 26), kColourSet,
       "ABCDEFGHIJKLMNOPQRST"},
      {"radio glyph skipped", "( ) Flight", flatButton(1, 1, 10), kColourSet, "Flight"},
      {"graphic glyph skipped", std::string(" \xC6\xE7 Car"), flatButton(1, 1, 7), kColourSet,
       "Car"},
      {"mono border characters left out", std::string("\x10Ok\x11"), flatButton(1, 1, 4), kMonoSet,
       "Ok"},
      {"border cells do not count against the 20",
       std::string("\x10"
                   "ABCDEFGHIJKLMNOPQRST"
                   "\x11"),
       flatButton(1, 1, 22), kMonoSet, "ABCDEFGHIJKLMNOPQRST"},
      {"colour set has no border characters", std::string("\x10Ok\x11"), flatButton(1, 1, 4),
       kColourSet, "\x10Ok\x11"},
      {"twenty blanks", std::string(20, ' '), flatButton(1, 1, 20), kColourSet, ""},
      {"zero width", "Help", flatButton(1, 1, 0), kColourSet, ""},
  };
  for (const auto& c : cases) {
    pc::Display d;
    d.putText(5, 10, c.screen, 0x70);
    // The final 4 is passed unchanged in every call here; an empty expected label compares as 20
    // blanks because fixedText pads it.
    const auto label = readLabel(d, c.rec, 5, 10, sets[c.set], 4);
    EXPECT_EQ(std::string(textOf(label)), std::string(textOf(fixedText<20>(c.label)))) << c.name;
  }
}

TEST(LabelReading, FramedButtonReadsOneRowLowerAndOneColumnIn) {
  const MouseDisplay sets = initialMouseDisplay();
  pc::Display d;
  d.putText(5, 5, "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF", 0x1E);
  d.putText(6, 5, "\xB3  Help  \xBA", 0x1E);
  d.putText(7, 5, "\xC0\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC", 0x1E);
  // The framed record is 3 rows by 10 columns at (5,5), and reading starts at row 6, column 6. So
  // the corners and side bars are not read, and the closing 0xBA cell falls outside the label.
  const auto label = readLabel(d, framedButton(1, 1, 3, 10), 5, 5, sets[kColourSet], 4);
  EXPECT_EQ(std::string(textOf(label)), "  Help              ");
}

TEST(LabelReading, ButtonsAtTheScreenEdgeReadNoFurther) {
  const MouseDisplay sets = initialMouseDisplay();
  pc::Display d;
  d.putText(25, 77, "Quit", 0x70);
  // A 20-wide flat record at column 77 reads only "Quit" up to the screen edge; the rest of the
  // label is padded with blanks.
  const auto label = readLabel(d, flatButton(1, 1, 20), 25, 77, sets[kColourSet], 4);
  EXPECT_EQ(std::string(textOf(label)), "Quit                ");
}

}  // namespace
}  // namespace wb::mouse
