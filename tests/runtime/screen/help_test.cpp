/*
 * Tests the help system: how setHelpFile names the file, how findTopic parses bracketed sections,
 * and how helpFor looks a topic up in the current folder, with messages when it cannot. It also
 * checks that showHelp and the help keys in an accept draw a scrolling window and restore the
 * display. HelpFolder runs each test in a new temporary folder and afterwards resets the help file
 * name and the current folder, both of which outlive a single test. The last two tests load the
 * help files shipped in the folder named by WB_BINARY_DIR. They check that every topic the screens
 * name exists and that each fits its window line for line.
 */
#include "runtime/screen/help.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "rig.h"
#include "runtime/screen/screen.h"

namespace wb::screen {
namespace {

namespace fs = std::filesystem;
using testing::Rig;

// Runs in a fresh temporary folder, the current folder of the program.
class HelpFolder : public ::testing::Test {
 protected:
  HelpFolder() {
    // The process id keeps test processes that run at the same time from sharing a folder.
    dir = fs::temp_directory_path() / ("wb_help_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    old = fs::current_path();
    fs::current_path(dir);
  }
  ~HelpFolder() override {
    setHelpFile("");
    // The process leaves the temporary folder before remove_all deletes it.
    fs::current_path(old);
    fs::remove_all(dir);
  }
  void write(const std::string& name, const std::string& text) {
    // The temporary stream is flushed and closed at the end of the statement, before any lookup
    // reads the file.
    std::ofstream(dir / name) << text;
  }
  fs::path dir, old;
};

TEST(HelpFile, NameGetsTheExtensionOnlyWhenItHasNone) {
  setHelpFile("MTCALC");
  EXPECT_EQ(helpFile(), "MTCALC.HLP");
  setHelpFile("WINGHELP.HLP");
  EXPECT_EQ(helpFile(), "WINGHELP.HLP");
  // The dot in "dir.d" belongs to a folder, and MTCAL has none, so .HLP is added.
  setHelpFile("dir.d/MTCAL");
  EXPECT_EQ(helpFile(), "dir.d/MTCAL.HLP");
  setHelpFile("");
}

TEST(HelpFile, TopicsAreSectionsFoundIgnoringCase) {
  // Text before the first section is ignored, the title follows the bracket, a CR before LF is
  // dropped, and blank lines inside a topic are kept while those at its end are not.
  const std::string file = "comment line\n[ONE] First topic\r\nline 1\n\nline 2\n\n[two]\nother\n";
  const auto one = findTopic(file, "one");
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(one->title, "First topic");
  EXPECT_EQ(one->lines, (std::vector<std::string>{"line 1", "", "line 2"}));
  EXPECT_EQ(findTopic(file, "TWO")->lines, std::vector<std::string>{"other"});
  EXPECT_FALSE(findTopic(file, "THREE").has_value());
  EXPECT_FALSE(findTopic(file, "").has_value());
  // Long lines wrap at blanks; text comes into the PC character set.
  const auto wrapped = findTopic(
      "[W]\n" + std::string(60, 'a') + " " + std::string(30, 'b') + " caf\xC3\xA9\n", "W");
  EXPECT_EQ(wrapped->lines,
            (std::vector<std::string>{std::string(60, 'a'), std::string(30, 'b') + " caf\x82"}));
}

TEST_F(HelpFolder, IsLookedUpInTheCurrentFolderIgnoringCase) {
  write("winghelp.hlp", "[MTMAINF] The log\nHello from the log.\n");
  setHelpFile("WINGHELP.HLP");
  // Both the file name and the topic are matched without regard to case.
  const auto text = helpFor("mtmainf");
  EXPECT_EQ(text.title, "The log");
  EXPECT_EQ(text.lines, std::vector<std::string>{"Hello from the log."});
  EXPECT_EQ(helpFor("NOPE").lines,
            std::vector<std::string>{"There is no help for NOPE in WINGHELP.HLP."});
  EXPECT_EQ(helpFor("").lines, std::vector<std::string>{"There is no help for this screen."});
  setHelpFile("MISSING");
  EXPECT_EQ(helpFor("X").lines,
            std::vector<std::string>{"The help file MISSING.HLP was not found."});
}

TEST_F(HelpFolder, TheWindowShowsTheTopicScrollsAndRestoresTheDisplay) {
  std::string text = "[LONG] A long one\n";
  for (int k = 1; k <= 30; ++k) text += "line " + std::to_string(k) + "\n";
  write("WINGHELP.HLP", text);
  setHelpFile("WINGHELP");
  Rig rig;
  const auto before = rig.machine.display().cells();
  rig.keys({"PgDn", "Down"});
  EXPECT_THROW(showHelp("LONG"), pc::Terminate);
  EXPECT_FALSE(rig.shownAtWait("line 1 "));
  EXPECT_TRUE(rig.shownAtWait("line 30"));
  EXPECT_TRUE(rig.shownAtWait(" A long one "));
  EXPECT_TRUE(rig.shownAtWait("PgUp PgDn: more"));
  rig.keys({"Home", "Esc"});
  // Home and Esc close the window, and every cell must match the snapshot.
  showHelp("LONG");
  EXPECT_EQ(rig.machine.display().cells(), before);
}

TEST_F(HelpFolder, F1InAnAcceptShowsTheScreensTopicWhenTheFieldHasNone) {
  write("WINGHELP.HLP", "[FORM] The form\nAbout the form.\n[FIELD] A field\nAbout the field.\n");
  setHelpFile("WINGHELP");
  Rig rig;
  // Four-byte buffers with no terminator, as @s4 needs.
  char a[4] = {}, b[4] = {};
  const Field fields[] = {entry(1, 1, "@s4", a, "FIELD"), entry(2, 1, "@s4", b)};
  const ScreenDef def{
      .rows = 3, .cols = 10, .at = Position{1, 1}, .help = "FORM", .fields = fields};
  Screen s(def);
  rig.keys({"F1"});
  EXPECT_THROW(s.accept(), pc::Terminate);
  EXPECT_TRUE(rig.shownAtWait("About the field."));
  rig.keys({"Enter", "Shift-F1"});
  s.select(1);
  s.accept();
  // Enter completes field 1. Field 2 names no topic, so the help key there shows the screen's FORM
  // topic.
  EXPECT_THROW(s.accept(), pc::Terminate);
  EXPECT_TRUE(rig.shownAtWait("About the form."));
  rig.keys({"Enter"});
  // That window was given up with the wait, so this Enter completes field 2.
  s.accept();
  EXPECT_EQ(s.field(), 2);
}

// The help files as the build ships them (ctest names the build folder).
fs::path shippedHelp(const char* name) {
  // When ctest has not set the variable, the lookup falls back to the current folder and the
  // EXPECT fails the test.
  const char* build = std::getenv("WB_BINARY_DIR");
  EXPECT_NE(build, nullptr) << "run through ctest, which sets WB_BINARY_DIR";
  return fs::path(build ? build : ".") / "share/wingbook" / name;
}

std::string readHelpFile(const char* name) {
  std::ifstream in(shippedHelp(name));
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every topic the program asks for is in the help sources, with some text.
TEST(HelpTexts, EveryTopicThatTheScreensNameIsWritten) {
  const std::string wing = readHelpFile("WINGHELP.HLP");
  for (const char* topic : {"MTMAINF", "DATEHELP", "APHELP", "COMPHELP", "FRHELP", "TOHELP",
                            "MILEHELP", "BONHELP", "TYPEHELP", "POSTHELP", "AIRTABLE", "AIRFORM",
                            "CITTABLE", "CITYFORM", "REPSELEC", "COLORPIC"}) {
    const auto t = findTopic(wing, topic);
    ASSERT_TRUE(t.has_value()) << topic;
    EXPECT_FALSE(t->title.empty()) << topic;
    EXPECT_GE(t->lines.size(), 2u) << topic;
  }
  for (const char* file : {"MTCALC.HLP", "MTCAL.HLP"}) {
    EXPECT_TRUE(findTopic(readHelpFile(file), "C1").has_value()) << file;
  }
  EXPECT_TRUE(findTopic(readHelpFile("MTCAL.HLP"), "C2").has_value());
  // The log's keys that have no word on its menu bar.
  const auto log = findTopic(wing, "MTMAINF");
  std::string all;
  for (const auto& l : log->lines) all += l + "\n";
  // The log's help must mention each of these keys.
  for (const char* key : {"Ctrl-T", "Ctrl-F4", "Ctrl-A", "Ctrl-U", "Ctrl-]", "Esc on an empty"}) {
    EXPECT_NE(all.find(key), std::string::npos) << key;
  }
}

// Each topic drawn in the help window: every line of its source on a row of its own, whole,
// with nothing left to scroll to.
TEST(HelpTexts, EveryTopicFitsItsWindowWithoutABrokenLine) {
  for (const char* file : {"WINGHELP.HLP", "MTCALC.HLP", "MTCAL.HLP"}) {
    const std::string text = readHelpFile(file);
    // A full path, so that showHelp reads the shipped file and not one in the current folder.
    setHelpFile(shippedHelp(file).string());
    // The topics and their source lines, blank lines at either end left out.
    std::vector<std::pair<std::string, std::vector<std::string>>> topics;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      if (line.starts_with('[')) {
        // find(']') - 1 is the name's length after the opening bracket: "[LONG] A long one" gives
        // "LONG".
        topics.push_back({line.substr(1, line.find(']') - 1), {}});
      } else if (!topics.empty()) {
        while (line.ends_with(' ')) line.pop_back();
        topics.back().second.push_back(line);
      }
    }
    for (auto& [topic, lines] : topics) {
      SCOPED_TRACE(std::string(file) + " " + topic);
      while (!lines.empty() && lines.back().empty()) lines.pop_back();
      while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
      Rig rig;
      // No keys are queued, so showHelp draws the window and throws at its first wait. atWait
      // holds the cells as they were then.
      EXPECT_THROW(showHelp(topic), pc::Terminate);
      // The window's rows as drawn: between the top and bottom edges, inside the side edges.
      std::vector<std::string> shown;
      bool inside = false, scrolls = false;
      for (int r = 0; r < pc::Display::kRows; ++r) {
        std::string row;
        for (int c = 0; c < pc::Display::kCols; ++c)
          row += static_cast<char>(rig.backend.atWait[static_cast<size_t>(r * 80 + c)].ch);
        // In code page 437, 0xC9 is the window's top-left double corner, 0xC8 its bottom-left and
        // 0xBA its sides.
        if (row.find('\xC9') != std::string::npos) {
          inside = true;
        } else if (row.find('\xC8') != std::string::npos) {
          // The bottom edge reads "more" only when the topic needs scrolling.
          scrolls = row.find("more") != std::string::npos;
          break;
        } else if (inside) {
          const size_t left = row.find('\xBA'), right = row.rfind('\xBA');
          // Text begins two columns right of the left side, past the border and a blank margin.
          std::string body = row.substr(left + 2, right - left - 2);
          while (body.ends_with(' ')) body.pop_back();
          shown.push_back(body);
        }
      }
      EXPECT_FALSE(scrolls);
      // Every source line must appear whole on its own row, in order.
      EXPECT_EQ(shown, lines);
    }
  }
  setHelpFile("");
}

}  // namespace
}  // namespace wb::screen
