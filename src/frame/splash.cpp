/*
 * Builds the splash screen's definition and runs OPENSCR on it. The texts are made once: the title
 * pattern fills rows 2 to 24 around the box, shadow pieces repeat the pattern in the shadow
 * colour, and the title and the Ok label sit inside the box. OPENSCR loops preparePass and
 * ACCEPT_TEST, sends words to MTMAINHOT and returns when the end field completes.
 */
#include "frame/splash.h"

#include <string>
#include <vector>

#include "frame/accept_step.h"
#include "frame/globals.h"
#include "frame/open_screen.h"
#include "frame/screen_loop.h"
#include "frame/words.h"
#include "runtime/pc/keys.h"
#include "runtime/screen/services.h"

namespace wb::frame {
namespace {

using namespace screen;
namespace key = pc::key;

constexpr uint8_t kBackground = 0x19;  // light blue on blue
constexpr uint8_t kFrame = 0x14;       // red on blue
constexpr uint8_t kBoxInside = 0x4F;   // white on red
constexpr uint8_t kShadow = 0x08;      // dark grey on black

// The box: frame rows 8 and 18, columns 18 and 60; inside rows 9 to 17, columns 19 to 59.
constexpr int kBoxTop = 8, kBoxBottom = 18, kBoxLeft = 18, kBoxRight = 60;
constexpr FrameChars kFullBlocks{0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB};
// The shadow: row 19 from column 20 to 60, and column 61 from row 9 to 19.
constexpr int kShadowRow = 19, kShadowFirstCol = 20, kShadowCol = 61, kShadowFirstRow = 9;

constexpr int kPromptField = 2, kEndField = 3;

constexpr mouse::ClickRecord kMap[] = {mouse::flatButton(16, 36, 8, mouse::kind::kWordButton)};

// The screen's texts. The title pattern is a rule over the cells, so its rows are made once.
struct SplashTexts {
  std::vector<std::string> strings;
  std::vector<Text> texts;
};

// Joins titlePatternAt for columns first to last inclusive; first greater than last gives an empty
// string.
std::string patternRun(int row, int first, int last) {
  std::string s;
  for (int c = first; c <= last; ++c) s += titlePatternAt(row, c);
  return s;
}

const SplashTexts& splashTexts() {
  static const SplashTexts t = [] {
    SplashTexts out;
    struct Piece {
      int row, col;
      std::string text;
      uint8_t attr;
    };
    std::vector<Piece> pieces;
    // The pattern, rows 2 to 24, columns 2 to 79, around the box.
    for (int r = 2; r <= 24; ++r) {
      // Rows 8 to 18 cross the box, so the pattern stops at column 17 and resumes at 61, leaving
      // columns 18 to 60 to the box.
      if (r >= kBoxTop && r <= kBoxBottom) {
        pieces.push_back({r, 2, patternRun(r, 2, kBoxLeft - 1), kBackground});
        pieces.push_back({r, kBoxRight + 1, patternRun(r, kBoxRight + 1, 79), kBackground});
      } else {
        pieces.push_back({r, 2, patternRun(r, 2, 79), kBackground});
      }
    }
    // The shadow keeps the pattern's characters in its own colour.
    pieces.push_back({kShadowRow, kShadowFirstCol,
                      patternRun(kShadowRow, kShadowFirstCol, kShadowCol - 1), kShadow});
    // These shadow pieces come after the pattern pieces that cover the same cells in column 61 and
    // row 19.
    for (int r = kShadowFirstRow; r <= kShadowRow; ++r) {
      pieces.push_back({r, kShadowCol, patternRun(r, kShadowCol, kShadowCol), kShadow});
    }
    // The title is centred across the inside width, kBoxRight - kBoxLeft - 1 = 41 columns, on the
    // first inside row.
    pieces.push_back(
        {9, kBoxLeft + 1, center(kProductTitle, kBoxRight - kBoxLeft - 1), kBoxInside});
    // The label lies at row 16, column 36, eight wide, exactly over kMap's button.
    pieces.push_back({16, 36, "   Ok   ", kBoxInside});
    out.strings.reserve(pieces.size());
    for (const Piece& p : pieces) out.strings.push_back(p.text);
    // All strings are stored before any Text is made, and each Text is built from the stored copy.
    for (size_t k = 0; k < pieces.size(); ++k) {
      out.texts.push_back({pieces[k].row, pieces[k].col, out.strings[k], pieces[k].attr});
    }
    return out;
  }();
  return t;
}

constexpr Box kBoxes[] = {
    {.row = 1, .col = 1, .rows = 25, .cols = 80, .frame = kBlockFrame, .attr = kFrame},
    {.row = kBoxTop,
     .col = kBoxLeft,
     .rows = kBoxBottom - kBoxTop + 1,
     .cols = kBoxRight - kBoxLeft + 1,
     .frame = kFullBlocks,
     .attr = kFrame,
     .fill = kBoxInside},
};

// Fields 1 and 3 are hidden; field 2 is the prompt, whose completing key decides between waiting
// and going to field 3.
const Field kFields[] = {
    hidden(24, 71),
    {.kind = FieldKind::kPrompt,
     .row = 17,
     .col = 28,
     .attr = kBoxInside,
     .text = "Press Enter or Click Ok"},
    hidden(17, 51),
};

const ScreenDef& makeSplash() {
  static const ScreenDef def{.rows = 25,
                             .cols = 80,
                             .at = Position{1, 1},
                             .attr = kBackground,
                             .boxes = kBoxes,
                             .texts = splashTexts().texts,
                             .fields = kFields};
  return def;
}

}  // namespace

// With "Wingbook" the period is 13. The double modulo keeps k in 0 to 12 left of column row + 2:
// row 2, col 3 gives ((-1) % 13 + 13) % 13 = 12, a blank; row 2, col 4 gives k 0, 'W'.
char titlePatternAt(int row, int col, std::string_view title) {
  const int period = static_cast<int>(title.size()) + 5;
  const int k = ((col - (row + 2)) % period + period) % period;
  return k < static_cast<int>(title.size()) ? title[static_cast<size_t>(k)] : ' ';
}

const ScreenDef& splashScreen() {
  return makeSplash();
}
mouse::ClickGroup splashMap() {
  return kMap;
}

void OPENSCR() {
  // Static, so it keeps its value between calls, as the screen loop pattern needs.
  static int16_t jump = 0;
  FORMACTION.FORMACTIVE = 1;
  OPENSCREEN window(splashScreen(), 0, kMap);
  Screen& s = window.screen();
  s.display();
  for (;;) {
    preparePass(window, {.refresh = PassSetup::Refresh::kAlways});
    if (ACCEPT_TEST(s, jump) == 1) return;
    if (MOUSESTATE.LASTKEY == code::kWord) {
      handleWord(MTMAINHOT);
      continue;
    }
    switch (s.field()) {
      case kPromptField: {
        const int k = MOUSESTATE.LASTKEY;
        // Only Enter or Ctrl-Enter move on to the end field; any other key reselects the prompt
        // and the loop waits.
        s.select(k == key::kEnter || k == key::kCtrlEnter ? kEndField : kPromptField);
        break;
      }
      case kEndField:
        FORMACTION.FORMACTIVE = 0;
        return;
      default:
        break;
    }
  }
}

}  // namespace wb::frame
