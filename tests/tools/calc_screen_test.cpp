// The calculator's screen over a small form: keys and clicks reaching the model, the display, the
// memory mark and the tape as the screen shows them, help, printing and pasting.
#include "tools/calc_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frame/frame_fixture.h"
#include "frame/procedures.h"
#include "frame/test_form.h"
#include "runtime/pc/keys.h"

namespace wb::tools {
namespace {

namespace fs = std::filesystem;

// Window rows and columns of the buttons the tests click.
struct Button {
  const char* label;
  int row, col;
};
constexpr Button kButtons[] = {
    {"sqrt", 7, 24}, {"-", 7, 19}, {"=", 11, 13}, {"+-", 11, 24}, {".", 11, 9}, {"Dec", 5, 24},
};

class CalcScreen : public frame::testing::FrameTest {
 protected:
  // The form with the calculator in its slot, the calculator opened with F9 on the form's first
  // field. `before` runs in the program first.
  headless::Scenario& open(std::function<void()> before = {}) {
    auto& s = withFrame([this, before] {
      frame::procedures().MTCALC = MTCALC;
      if (before) before();
      form.run();
    });
    s.start();
    s.key("F9");
    return s;
  }

  // Screen column of the calculator window's column 1.
  int left() const { return calculator().tapeShown() ? 16 : 21; }
  bool calculatorShown() const { return run_->text(7, left() + 1, 1) == "\xC4"; }
  std::string display() const { return run_->text(6, left() + 15, 16); }
  std::string memoryMark() const { return run_->text(6, left() + 33, 1); }
  // Row k (1-16) of the tape's text area.
  std::string tapeRow(int k) const { return run_->text(5 + k, 53, 18); }

  void clickAt(int windowRow, int windowCol) { run().click(4 + windowRow, left() - 1 + windowCol); }
  void click(std::string_view label) {
    for (const Button& b : kButtons) {
      if (b.label == label) return clickAt(b.row, b.col);
    }
    FAIL() << "no button " << label;
  }
  // Characters are typed; "[Name]" is a named key, "{label}" a click on a button.
  void play(std::string_view steps) {
    for (size_t k = 0; k < steps.size(); ++k) {
      const char c = steps[k];
      if (c != '[' && c != '{') {
        run().type(std::string_view(&c, 1));
        continue;
      }
      const size_t end = steps.find(c == '[' ? ']' : '}', k);
      const std::string_view inner = steps.substr(k + 1, end - k - 1);
      if (c == '[') {
        run().key(inner);
      } else {
        click(inner);
      }
      k = end;
    }
  }

  frame::testing::TestForm form;
};

// A tape line: the number right-aligned in 16, a blank, the mark.
std::string line(std::string_view number, char mark) {
  return std::string(16 - number.size(), ' ') + std::string(number) + ' ' + mark;
}
const std::string kBlankLine(18, ' ');

TEST_F(CalcScreen, KeysAndClicksShowOnTheDisplayAndTheTape) {
  struct Case {
    const char* name;
    const char* steps;  // after T, which shows the tape
    const char* display;
    std::vector<std::string> tapeBottom;  // the tape's last rows, bottom row last
    int bells = 0;
  };
  const Case cases[] = {
      {"12 + 3 =",
       "12+3=",
       "           15.00",
       {line("12.00", '+'), line("3.00", '='), line("15.00", ' '), kBlankLine}},
      {"= twice",
       "12+3==",
       "           15.00",
       {line("15.00", ' '), kBlankLine, line("15.00", '='), line("15.00", ' '), kBlankLine}},
      {"9 and the square root button",
       "9{sqrt}",
       "            3.00",
       {line("9.00", '\xFB'), line("3.00", ' '), kBlankLine}},
      {"a digit after the root extends it", "9{sqrt}1", "           31.00", {}},
      {"DEC after 4 shows the accumulator in four places", "4D", "          0.0000", {}},
      {"DEC after 12 chirps", "5+12D", "            5.00", {line("5.00", '+')}, 1},
      {"the = button",
       "2+2{=}",
       "            4.00",
       {line("2.00", '='), line("4.00", ' '), kBlankLine}},
      {"the decimal point button and change of sign", "1{.}5{+-}", "           -1.50", {}},
      {"the keypad's operators", "6[Pad*]7=", "           42.00", {}},
      {"Backspace", "123[Backspace]", "           12.00", {}},
      {"Dec by its button", "3{Dec}", "           0.000", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run_.reset();
    pc::startNewRun();
    auto& s = open();
    play("T");
    const int64_t bells = s.bells();
    play(c.steps);
    EXPECT_EQ(display(), c.display) << s.dump();
    const int n = static_cast<int>(c.tapeBottom.size());
    for (int k = 0; k < n; ++k) EXPECT_EQ(tapeRow(16 - n + 1 + k), c.tapeBottom[k]) << s.dump();
    EXPECT_EQ(s.bells() - bells, c.bells);
  }
}

TEST_F(CalcScreen, TheMinusButtonIsKnownByWhereItWasClicked) {
  struct Case {
    bool tape;
    int col;  // screen column on row 11
    const char* display;
  };
  const Case cases[] = {
      {true, 33, "            2.00"},
      {true, 34, "            2.00"},
      {true, 35, "            2.00"},
      {false, 38, "            2.00"},
      {false, 40, "            2.00"},
      // The square-root button beside it: 4, its root 2, a 2 typed after it, "=".
      {false, 42, "           22.00"},
      {true, 37, "           22.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "tape " << c.tape << " column " << c.col);
    run_.reset();
    pc::startNewRun();
    auto& s = open();
    if (c.tape) play("T");
    play("4");
    s.click(11, c.col);
    play("2=");
    EXPECT_EQ(display(), c.display) << s.dump();
  }
}

TEST_F(CalcScreen, TheWindowsTheirLabelsAndEsc) {
  auto& s = open();
  ASSERT_TRUE(calculatorShown()) << s.dump();
  // The display in black on light grey, the set labels in red, the "1" of 1/X in black.
  EXPECT_EQ(display(), "            0.00");
  EXPECT_EQ(s.attr(6, 21 + 15), 0x70);
  EXPECT_EQ(s.cell(11, 21 + 18).ch, '-');
  EXPECT_EQ(s.attr(11, 21 + 18), 0x74);
  EXPECT_EQ(s.text(15, 21 + 11, 2), "\xFF=");
  EXPECT_EQ(s.text(13, 21 + 22, 3), "1/X");
  EXPECT_EQ(s.attr(13, 21 + 22), 0x70);
  EXPECT_EQ(s.cell(5, 21).ch, 0xDB);
  EXPECT_EQ(s.cell(6, 21).ch, 0xDD);
  EXPECT_EQ(s.cell(6, 21 + 35).ch, 0xDE);

  play("T");
  ASSERT_EQ(left(), 16);
  EXPECT_EQ(s.text(5, 52, 22), "\xDB" + std::string(20, '\xDF') + "\xDB");
  // The tape's left edge stays beside the calculator; the scroll bar's arrows in column 72.
  EXPECT_EQ(s.cell(10, 52).ch, 0xDD);
  EXPECT_EQ(s.cell(6, 72).ch, 0x18);
  EXPECT_EQ(s.cell(21, 72).ch, 0x19);
  play("T");
  EXPECT_EQ(left(), 21);
  EXPECT_NE(s.cell(6, 72).ch, 0x18);

  s.key("Esc");
  EXPECT_FALSE(calculatorShown()) << s.dump();
  EXPECT_FALSE(form.left);
}

TEST_F(CalcScreen, ClrClearsTheMemoryAndTheStateStaysBetweenCalls) {
  auto& s = open();
  play("7A");
  EXPECT_EQ(memoryMark(), "M");
  play("3DT");
  s.key("Esc");
  s.key("F9");
  ASSERT_TRUE(calculatorShown()) << s.dump();
  EXPECT_EQ(left(), 16);  // the tape still shows
  EXPECT_EQ(memoryMark(), "M");
  play("R");
  EXPECT_EQ(display(), "           7.000");
  play("C");
  EXPECT_EQ(memoryMark(), " ");
  EXPECT_EQ(display(), "           0.000");
  EXPECT_EQ(tapeRow(16), std::string(17, '*') + "C");
  s.rightClick(2, 2);  // cancel leaves too
  EXPECT_FALSE(calculatorShown());
}

TEST_F(CalcScreen, TwentyLinesShowTheLastSixteenUntilScrolledBack) {
  auto& s = open();
  play("T");
  for (int k = 1; k <= 20; ++k) play(std::to_string(k) + "+");
  const auto number = [](int k) { return line(std::to_string(k) + ".00", '+'); };
  EXPECT_EQ(tapeRow(1), number(5)) << s.dump();
  EXPECT_EQ(tapeRow(16), number(20));
  play("[Ctrl-PgUp]");
  EXPECT_EQ(tapeRow(1), number(1)) << s.dump();
  EXPECT_EQ(tapeRow(16), number(16));
  play("[Ctrl-PgDn]");
  EXPECT_EQ(tapeRow(16), number(20));
  // The thumb at the end of the track, dragged to its top, shows the first lines too.
  ASSERT_EQ(s.cell(20, 72).ch, 0x07) << s.dump();
  s.drag(20, 72, 7, 72);
  EXPECT_EQ(tapeRow(1), number(1)) << s.dump();
  // The bar's down arrow moves a line further down the tape.
  s.click(21, 72);
  EXPECT_EQ(tapeRow(1), number(2)) << s.dump();
}

TEST_F(CalcScreen, PrintingTheTapeAndTheFormFeed) {
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  auto& s = open();
  // No spooler in the folder's PATH: the printer is the file PRN there.
  setenv("PATH", s.folder().c_str(), 1);
  const fs::path prn = s.folder() / "PRN";
  const int64_t bells = s.bells();
  play("N");
  EXPECT_EQ(s.bells(), bells + 1);
  EXPECT_FALSE(fs::exists(prn));
  play("1+2=NF");
  setenv("PATH", path.c_str(), 1);
  std::ifstream in(prn, std::ios::binary);
  const std::string printed((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(printed, line("1.00", '+') + "\r\n" + line("2.00", '=') + "\r\n" + line("3.00", ' ') +
                         "\r\n" + kBlankLine + "\r\n\r\n\n\n\f");
}

// A print that fails says why in a stop box; Enter goes back to the calculator as it was.
TEST_F(CalcScreen, APrintThatFailsSaysWhy) {
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  auto& s = open();
  setenv("PATH", s.folder().c_str(), 1);
  fs::create_symlink(s.folder() / "elsewhere", s.folder() / "PRN");
  play("1+2=N");
  setenv("PATH", path.c_str(), 1);
  std::string shown;
  for (int r = 1; r <= 25; ++r) shown += s.row(r);
  EXPECT_NE(shown.find("'Cannot print to PRN: it is a link, and it is not written through one'"),
            std::string::npos)
      << s.dump();
  s.key("Enter");
  EXPECT_TRUE(calculatorShown()) << s.dump();
  EXPECT_NE(display().find("3.00"), std::string::npos) << s.dump();
  EXPECT_FALSE(fs::exists(s.folder() / "elsewhere"));
}

TEST_F(CalcScreen, HelpShowsOverTheTapeWithNumLockOffAndComesBack) {
  const char* build = std::getenv("WB_BINARY_DIR");
  ASSERT_NE(build, nullptr) << "run through ctest, which sets WB_BINARY_DIR";
  auto& s = open([] { pc::machine().bios().setFlags(0); });
  fs::copy_file(fs::path(build) / "share/wingbook/MTCALC.HLP", s.folder() / "MTCALC.HLP");
  EXPECT_NE(s.machine().bios().flags() & pc::flag::kNumLock, 0);
  for (const char* ask : {"[F1]", "H", "{Help}"}) {
    SCOPED_TRACE(ask);
    if (std::string_view(ask) == "{Help}") {
      clickAt(16, 6);
    } else {
      play(ask);
    }
    EXPECT_TRUE(shows("Calculator")) << s.dump();
    EXPECT_TRUE(shows("Esc: close"));
    EXPECT_EQ(s.cell(5, 73).ch, 0xDB) << s.dump();  // the tape opens beside the help
    EXPECT_EQ(s.machine().bios().flags() & pc::flag::kNumLock, 0);
    s.key("Esc");
    EXPECT_FALSE(shows("Esc: close"));
    EXPECT_TRUE(calculatorShown());
    EXPECT_FALSE(calculator().tapeShown());
    EXPECT_NE(s.machine().bios().flags() & pc::flag::kNumLock, 0);
  }
  s.key("Esc");
  EXPECT_EQ(s.machine().bios().flags() & pc::flag::kNumLock, 0);
  // F1 on the form is the form's help again.
  EXPECT_EQ(s.runtime().mapKey(pc::key::kF + 1), pc::key::kF + 1);
}

TEST_F(CalcScreen, PasteTypesTheDisplayAndEnterIntoTheCallingField) {
  auto& s = withFrame([this] {
    frame::procedures().MTCALC = MTCALC;
    form.run();
  });
  s.start();
  for (int k = 0; k < 3; ++k) s.key("Enter");  // to the note field
  s.key("F9");
  play("1234.5\\");
  EXPECT_EQ(display(), "       -1,234.50");
  play("P");
  EXPECT_FALSE(calculatorShown());
  EXPECT_EQ(std::string(form.note.data(), form.note.size()), "-1,234.50 ");
  EXPECT_TRUE(form.completed);  // Enter completed the note, the last field
}

TEST_F(CalcScreen, EveryWayInOpensIt) {
  struct Way {
    const char* name;
    void (*open)(headless::Scenario&);
  };
  const Way ways[] = {
      {"F9", [](headless::Scenario& s) { s.key("F9"); }},
      {"Ctrl-C", [](headless::Scenario& s) { s.key("Ctrl-C"); }},
      // The form's "tooLs" button at display row 12, column 11, then the menu's first item.
      {"the tools menu",
       [](headless::Scenario& s) {
         s.click(12, 12);
         s.click(14, 15);
       }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    run_.reset();
    pc::startNewRun();
    auto& s = withFrame([this] {
      frame::procedures().MTCALC = MTCALC;
      form.run();
    });
    s.start();
    w.open(s);
    EXPECT_TRUE(calculatorShown()) << s.dump();
    s.key("Esc");
    EXPECT_FALSE(calculatorShown());
  }
}

}  // namespace
}  // namespace wb::tools
