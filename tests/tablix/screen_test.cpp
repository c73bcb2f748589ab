// The viewer and the file-name question as models: keyboard words and mouse reports in, rows of
// display memory out.
#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/pc/keys.h"
#include "runtime/store/temp_folder.h"
#include "tablix/file_prompt.h"
#include "tablix/run_report.h"
#include "tablix/viewer.h"

namespace wb::tablix {
namespace {

// Builds the text of display row r from its columns 1 through kCols, one character per cell, so a
// test can compare what the screen shows with plain strings.
std::string row(const pc::Display& d, int r) {
  std::string s;
  for (int c = 1; c <= pc::Display::kCols; ++c) s += static_cast<char>(d.cell(r, c).ch);
  return s;
}

// Turns a key name such as "PgDn" or "Ctrl-Home" into the keyboard word that Viewer::key and
// FilePrompt::key take.
uint16_t word(std::string_view name) {
  return *pc::wordByName(name);
}

// A left-button press at the given row and column, the mouse report that clicks on the scroll bar
// and the key line.
pc::MouseReport press(int row, int col) {
  return {pc::MouseReport::Kind::kPress, pc::MouseReport::kLeft, row, col, false};
}

class ViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    heading.title = "All Companies";
    heading.date = "12/13/26";
    heading.columns = "Date     Miles";
    heading.rule = "-------- -----";
    heading.width = 60;
    // One hundred numbered lines make every paging step show up in the first body row as "entry
    // N".
    for (int i = 1; i <= 100; ++i) lines.line("entry " + std::to_string(i));
  }
  // Draws into a fresh display each time, so each check sees the viewer's state after the keys
  // sent so far.
  std::string shown(int r) {
    pc::Display d;
    viewer.draw(d);
    return row(d, r);
  }
  ReportHeading heading;
  TextLines lines;
  // Declared after heading and lines so that both are constructed before the viewer is built from
  // them.
  Viewer viewer{heading, lines};
};

TEST_F(ViewerTest, KeysMoveThroughTheLinesAndTellWhereItStands) {
  EXPECT_EQ(shown(1).substr(0, 13), "All Companies");
  EXPECT_EQ(shown(2).substr(0, 14), "Date     Miles");
  EXPECT_EQ(shown(4).substr(0, 8), "entry 1 ");
  EXPECT_TRUE(shown(25).ends_with("line 1 of 100 "));
  // The body runs from row 4 to row 24, 21 lines, so PgDn goes from entry 2 to entry 23 and PgUp
  // from entry 80 to entry 59. The last page starts at 100 - 21 + 1 = 80, and keys past either end
  // leave the view where it is.
  const std::pair<std::string_view, std::string_view> steps[] = {
      {"Down", "entry 2 "},      {"PgDn", "entry 23"},      {"Up", "entry 22"},
      {"End", "entry 80"},       {"Down", "entry 80"},      {"PgUp", "entry 59"},
      {"Home", "entry 1 "},      {"Up", "entry 1 "},        {"Ctrl-End", "entry 80"},
      {"Ctrl-Home", "entry 1 "}, {"Ctrl-PgDn", "entry 80"}, {"Ctrl-PgUp", "entry 1 "},
  };
  for (const auto& [key, first] : steps) {
    EXPECT_EQ(viewer.key(word(key)), Viewer::Outcome::kStay);
    EXPECT_EQ(shown(4).substr(0, 8), first) << key;
  }
  viewer.key(word("End"));
  EXPECT_EQ(shown(24).substr(0, 9), "entry 100");
  EXPECT_TRUE(shown(25).ends_with("line 80 of 100 "));
  EXPECT_EQ(viewer.key(word("Esc")), Viewer::Outcome::kLeave);
}

TEST_F(ViewerTest, TheWheelScrollsThreeLinesANotch) {
  // Each notch moves three lines. Going up past the first line stops at entry 1.
  const std::pair<uint16_t, std::string_view> notches[] = {
      {Viewer::kWheelDown, "entry 4 "}, {Viewer::kWheelDown, "entry 7 "},
      {Viewer::kWheelUp, "entry 4 "},   {Viewer::kWheelUp, "entry 1 "},
      {Viewer::kWheelUp, "entry 1 "},
  };
  for (const auto& [notch, first] : notches) {
    EXPECT_EQ(viewer.key(notch), Viewer::Outcome::kStay);
    EXPECT_EQ(shown(4).substr(0, 8), first);
  }
  // From the last page, a notch down stays at entry 80.
  viewer.key(word("End"));
  viewer.key(Viewer::kWheelDown);
  EXPECT_EQ(shown(4).substr(0, 8), "entry 80");
}

TEST_F(ViewerTest, HelpShowsOnF1AndAnyKeyClosesIt) {
  viewer.key(word("F1"));
  EXPECT_TRUE(viewer.helpShown());
  pc::Display d;
  viewer.draw(d);
  bool found = false;
  for (int r = 1; r <= 25; ++r)
    found |= row(d, r).find("Keys of the report viewer") != std::string::npos;
  EXPECT_TRUE(found);
  // Esc closes the help without leaving the report.
  EXPECT_EQ(viewer.key(word("Esc")), Viewer::Outcome::kStay);
  EXPECT_FALSE(viewer.helpShown());
}

TEST_F(ViewerTest, TheScrollBarAndTheKeyLineTakeClicks) {
  // top() counts from 0, so after one line down it is 1 and entry 2 is first.
  viewer.mouse(press(Viewer::kLastBodyRow, Viewer::kBarCol));  // arrow down
  EXPECT_EQ(viewer.top(), 1u);
  // A click on the bar below the box pages down by 21 lines, from 1 to 22.
  viewer.mouse(press(20, Viewer::kBarCol));  // the bar below the box
  EXPECT_EQ(viewer.top(), 22u);
  viewer.mouse(press(Viewer::kFirstBodyRow, Viewer::kBarCol));  // arrow up
  EXPECT_EQ(viewer.top(), 21u);
  // Dragging the box to the bottom of the bar reaches the last page.
  pc::Display d;
  viewer.draw(d);
  int thumb = 0;
  // The box is taken to be the bar cell holding 0xDB between the two arrow rows.
  for (int r = Viewer::kFirstBodyRow + 1; r < Viewer::kLastBodyRow; ++r)
    if (d.cell(r, Viewer::kBarCol).ch == 0xDB) thumb = r;
  ASSERT_GT(thumb, 0);
  viewer.mouse(press(thumb, Viewer::kBarCol));
  // A motion report with the button held drags the box. Dragging it to the bottom row moves top to
  // 79, the last page counted from 0.
  viewer.mouse({pc::MouseReport::Kind::kMotion, pc::MouseReport::kLeft, 23, 80, false});
  EXPECT_EQ(viewer.top(), 79u);  // the last page
  viewer.mouse({pc::MouseReport::Kind::kRelease, 0, 23, 80, false});
  // Columns 33 and 3 of the key line are where "Home" and "Esc Leave" are drawn.
  viewer.mouse(press(Viewer::kKeyRow, 33));  // "Home"
  EXPECT_EQ(viewer.top(), 0u);
  EXPECT_EQ(viewer.mouse(press(Viewer::kKeyRow, 3)), Viewer::Outcome::kLeave);  // "Esc Leave"
}

TEST_F(ViewerTest, AnEmptyReportShowsLineZeroOfZero) {
  TextLines none;
  Viewer empty(heading, none);
  pc::Display d;
  empty.draw(d);
  EXPECT_TRUE(row(d, 25).ends_with("line 0 of 0 "));
  empty.key(word("PgDn"));
  EXPECT_EQ(empty.top(), 0u);
}

TEST(FilePromptTest, TypingReplacesTheDefaultAndEditKeysWork) {
  FilePrompt prompt;
  EXPECT_EQ(prompt.name(), "REPORT.TXT");
  pc::Display d;
  prompt.draw(d);
  EXPECT_EQ(row(d, 25).substr(0, 28), "Report file name: REPORT.TXT");
  // The first typed character replaces the whole default name.
  for (char c : std::string("log.csv")) prompt.key(pc::wordForChar(static_cast<uint8_t>(c)));
  EXPECT_EQ(prompt.name(), "log.csv");
  // Home, Del and then 'L' change "log.csv" to "Log.csv". End and Backspace then drop the last
  // character.
  prompt.key(word("Home"));
  prompt.key(word("Del"));
  prompt.key(pc::wordForChar('L'));
  prompt.key(word("End"));
  prompt.key(word("Backspace"));
  EXPECT_EQ(prompt.name(), "Log.cs");
  EXPECT_EQ(prompt.key(word("Enter")), FilePrompt::Outcome::kTaken);
  EXPECT_EQ(prompt.key(word("Esc")), FilePrompt::Outcome::kCancelled);

  FilePrompt kept;
  kept.key(word("Left"));  // editing keeps the default
  kept.key(pc::wordForChar('X'));
  EXPECT_EQ(kept.name(), "REPORT.TXXT");
}

// Once written, the screen says where the report went, a long path whole on the lines above
// the last.
TEST(FilePromptTest, TheWrittenReportIsToldWithItsWholePath) {
  FilePrompt prompt("All Companies");
  // The message is 18 + 90 + 22 = 130 characters. Row 23 takes the first 80 and row 24 takes the
  // other 50.
  const std::string told = "The report is in /" + std::string(90, 'p') + "/REPORT.TXT (5 bytes).";
  prompt.finish(told);
  pc::Display d;
  prompt.draw(d);
  EXPECT_EQ(row(d, 23) + row(d, 24).substr(0, told.size() - 80), told);
  EXPECT_TRUE(row(d, 25).starts_with(" Any key goes back."));
}

TEST(FilePromptTest, ANameThatCannotBeCreatedIsRefusedAndAskedAgain) {
  store::testing::TempFolder folder;
  const std::string good = folder.file("out.txt");
  const std::string bad = folder.file("no/such/folder/out.txt");
  std::vector<uint16_t> keys;
  auto typeName = [&](const std::string& name) {
    keys.push_back(word("Home"));
    // Home followed by 300 Dels clears whatever the field holds before each name is typed.
    for (int i = 0; i < 300; ++i) keys.push_back(word("Del"));
    for (char c : name) keys.push_back(pc::wordForChar(static_cast<uint8_t>(c)));
    keys.push_back(word("Enter"));
  };
  typeName(bad);
  typeName("");  // a blank name is refused too
  typeName(good);
  FilePrompt prompt;
  ReportFile file;
  size_t next = 0;
  std::vector<std::string> messages;
  // The key source records each message when it changes, then hands out the queued keys, and Esc
  // once they run out.
  EXPECT_TRUE(askFileName(prompt, file, {}, [&] {
    if (!prompt.message().empty() && (messages.empty() || messages.back() != prompt.message()))
      messages.push_back(prompt.message());
    return next < keys.size() ? keys[next++] : word("Esc");
  }));
  // Only two distinct messages are expected. The failed path gives its error, and the blank name
  // brings back the request for a name. The good name then closes the prompt.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "Cannot create " + bad + ": no such file or folder");
  EXPECT_EQ(messages[1], "Type the name of the file to write the report to.");
  std::string error;
  EXPECT_TRUE(file.commit(error));
  EXPECT_TRUE(std::filesystem::exists(good));

  FilePrompt cancelled;
  ReportFile none;
  // Esc at once gives false, and no file is taken.
  EXPECT_FALSE(askFileName(cancelled, none, {}, [&] { return word("Esc"); }));
}

}  // namespace
}  // namespace wb::tablix
