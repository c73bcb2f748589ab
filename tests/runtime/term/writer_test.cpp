#include <gtest/gtest.h>

#include <string>

#include "runtime/pc/display.h"
#include "runtime/term/screen_writer.h"

namespace wb::term {
namespace {

// A writer that has flushed a blank screen once, with the cursor hidden, so that what follows
// is only the change under test.
class TermWriter : public testing::Test {
 protected:
  explicit TermWriter(ColorMode mode = ColorMode::k16) : writer(mode) {
    display.showCursor(false);
    flush();
  }
  std::string flush() {
    std::string out;
    writer.render(display, out);
    return out;
  }
  pc::Display display;
  ScreenWriter writer;
};

TEST_F(TermWriter, FirstFlushClearsAndWritesEveryCellWithOneRendition) {
  ScreenWriter fresh(ColorMode::k16);
  std::string out;
  fresh.render(display, out);
  EXPECT_TRUE(out.starts_with("\x1b[0m\x1b[H\x1b[2J\x1b[0;37;40m"));
  size_t escapes = 0;
  for (size_t at = out.find('\x1b'); at != std::string::npos; at = out.find('\x1b', at + 1)) {
    ++escapes;
  }
  EXPECT_EQ(escapes, 5u);  // reset, home, clear, the one rendition, the cursor
  // 2000 blanks, 24 line breaks, the hidden cursor.
  EXPECT_EQ(out.size(), std::string("\x1b[0m\x1b[H\x1b[2J\x1b[0;37;40m").size() + 2000 + 48 +
                            std::string("\x1b[?25l").size());
}

TEST_F(TermWriter, NothingChangedWritesNothing) {
  EXPECT_EQ(flush(), "");
}

TEST_F(TermWriter, OneChangedCellIsOneMoveAndOneCharacter) {
  display.put(5, 10, {'X', 0x07});
  EXPECT_EQ(flush(), "\x1b[5;10HX");
  display.put(5, 11, {'Y', 0x07});
  EXPECT_EQ(flush(), "Y");  // the cursor is already there
  display.put(1, 1, {'Z', 0x07});
  EXPECT_EQ(flush(), "\x1b[HZ");
}

TEST_F(TermWriter, RenditionIsSentOnlyWhenItChangesAndOnlyWhatChanged) {
  display.putText(2, 1, "AB", 0x1E);  // yellow on blue
  EXPECT_EQ(flush(), "\x1b[2H\x1b[93;44mAB");
  display.putText(2, 3, "C", 0x1E);
  EXPECT_EQ(flush(), "C");
  display.putText(2, 4, "D", 0x14);  // red on blue: foreground only
  EXPECT_EQ(flush(), "\x1b[31mD");
  display.putText(2, 5, "E", 0x94);  // blinking
  EXPECT_EQ(flush(), "\x1b[5mE");
  display.putText(2, 6, "F", 0x07);
  EXPECT_EQ(flush(), "\x1b[25;37;40mF");
}

TEST_F(TermWriter, BrownIsColourThreeAndBrightIsNinety) {
  display.putText(1, 1, "b", 0x06);
  display.putText(1, 2, "B", 0x6E);
  EXPECT_EQ(flush(), "\x1b[H\x1b[33mb\x1b[93;43mB");
}

class TermTrueColorWriter : public TermWriter {
 protected:
  TermTrueColorWriter() : TermWriter(ColorMode::kTrueColor) {}
};

TEST_F(TermTrueColorWriter, VgaColoursExactly) {
  display.putText(1, 1, "b", 0x6E);  // yellow on brown
  EXPECT_EQ(flush(), "\x1b[H\x1b[38;2;255;255;85;48;2;170;85;0mb");
}

TEST_F(TermWriter, CodePage437AsUtf8) {
  display.put(1, 1, {0xC9, 0x07});
  display.put(1, 2, {0xB1, 0x07});
  display.put(1, 3, {0x00, 0x07});
  display.put(1, 4, {0x82, 0x07});
  display.put(1, 5, {0x03, 0x07});
  EXPECT_EQ(flush(), "\x1b[H\u2554\u2592 \u00e9\u2665");
}

TEST_F(TermWriter, ShortGapsAreRewrittenLongOnesSkipped) {
  display.put(3, 1, {'a', 0x07});
  display.put(3, 4, {'b', 0x07});
  display.put(3, 40, {'c', 0x07});
  EXPECT_EQ(flush(), "\x1b[3Ha  b\x1b[35Cc");
}

TEST_F(TermWriter, NextRowStartIsALineBreak) {
  display.put(3, 80, {'a', 0x07});
  display.put(4, 1, {'b', 0x07});
  display.put(5, 1, {'c', 0x07});
  EXPECT_EQ(flush(), "\x1b[3;80Ha\r\nb\r\nc");
}

TEST_F(TermWriter, NearbyRowsAreReachedByLineFeed) {
  display.put(5, 10, {'X', 0x07});
  display.put(6, 12, {'Y', 0x07});
  display.put(7, 2, {'Z', 0x07});
  EXPECT_EQ(flush(), "\x1b[5;10HX\n\x1b[CY\r\n\x1b[CZ");
}

TEST_F(TermWriter, CursorShownAtItsPlaceAndHiddenOnce) {
  display.showCursor(true);
  display.setCursor(7, 12);
  EXPECT_EQ(flush(), "\x1b[7;12H\x1b[?25h");
  EXPECT_EQ(flush(), "");
  display.showCursor(false);
  EXPECT_EQ(flush(), "\x1b[?25l");
}

// The shape goes with a shown cursor, once per change, in the terminal's own form; a repaint
// sends it again (a child program may have changed it).
TEST(TermCursorShape, SentWhenItChangesInTheTerminalsForm) {
  struct Case {
    CursorStyle style;
    const char *line, *block;
  } cases[] = {{CursorStyle::kDecscusr, "\x1b[3 q", "\x1b[1 q"},
               {CursorStyle::kLinuxConsole, "\x1b[?2c", "\x1b[?6c"},
               {CursorStyle::kNone, "", ""}};
  for (const auto& c : cases) {
    pc::Display display;
    ScreenWriter writer(ColorMode::k16, c.style);
    std::string out;
    auto flush = [&] {
      out.clear();
      writer.render(display, out);
      return out;
    };
    display.setCursor(1, 1);
    EXPECT_TRUE(flush().ends_with(std::string(c.line) + "\x1b[?25h"));
    display.setCursorShape(pc::CursorShape::kBlock);
    EXPECT_EQ(flush(), c.block);
    EXPECT_EQ(flush(), "");
    display.showCursor(false);
    display.setCursorShape(pc::CursorShape::kLine);
    EXPECT_EQ(flush(), "\x1b[?25l");  // a hidden cursor's shape waits until it shows
    display.showCursor(true);
    EXPECT_EQ(flush(), std::string(c.line) + "\x1b[?25h");
    writer.invalidate();
    EXPECT_NE(flush().find(std::string(c.line) + "\x1b[?25h"), std::string::npos);
  }
  EXPECT_EQ(cursorStyleFor("xterm-256color"), CursorStyle::kDecscusr);
  EXPECT_EQ(cursorStyleFor("tmux-256color"), CursorStyle::kDecscusr);
  EXPECT_EQ(cursorStyleFor("linux"), CursorStyle::kLinuxConsole);
  EXPECT_EQ(cursorStyleFor("dumb"), CursorStyle::kNone);
  EXPECT_EQ(cursorStyleFor(nullptr), CursorStyle::kNone);
}

TEST_F(TermWriter, GlyphOverrideShowsInPlaceOfTheCodePageAndRepaintsWhenItChanges) {
  ScreenWriter::GlyphOverride glyphs{};
  writer.setGlyphOverride(&glyphs);
  display.putText(3, 1, "\xD5\xE4", 0x07);
  EXPECT_EQ(flush(), "\x1b[3H\u2552\u03A3");  // all zero: the code page's glyphs
  glyphs[0xD5] = U'\u2612';
  glyphs[0xE4] = U' ';
  const std::string repaint = flush();
  EXPECT_TRUE(repaint.starts_with("\x1b[0m\x1b[H\x1b[2J"));
  EXPECT_NE(repaint.find("\u2612 "), std::string::npos);
  EXPECT_EQ(flush(), "");
}

TEST_F(TermWriter, InvalidateRepaintsAll) {
  writer.invalidate();
  EXPECT_GT(flush().size(), 2000u);
}

TEST_F(TermWriter, ScrollingATableWritesOnlyTheCellsThatChanged) {
  // A 21-row table on rows 3-23, each row different text; then every row moves up by one.
  auto rowText = [](int n) {
    std::string s = "  " + std::to_string(10'000 + n * 37) + "  01/02/97  AA  LAX  JFK  ";
    s.resize(78, ' ');
    return s;
  };
  for (int r = 0; r < 21; ++r) display.putText(3 + r, 2, rowText(r), 0x1F);
  flush();
  for (int r = 0; r < 21; ++r) display.putText(3 + r, 2, rowText(r + 1), 0x1F);
  size_t changed = 0;
  std::string out = flush();
  for (int r = 0; r < 21; ++r) {
    const auto a = rowText(r), b = rowText(r + 1);
    for (size_t c = 0; c < a.size(); ++c) changed += a[c] != b[c];
  }
  // Each changed cell costs its byte; a row adds at most a move and one rendition.
  EXPECT_LE(out.size(), changed + 21 * 24);
}

}  // namespace
}  // namespace wb::term
