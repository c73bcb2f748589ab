#include "runtime/screen/help.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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
    dir = fs::temp_directory_path() / ("wb_help_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    old = fs::current_path();
    fs::current_path(dir);
  }
  ~HelpFolder() override {
    setHelpFile("");
    fs::current_path(old);
    fs::remove_all(dir);
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
  }
  fs::path dir, old;
};

TEST(HelpFile, NameGetsTheExtensionOnlyWhenItHasNone) {
  setHelpFile("MTCALC");
  EXPECT_EQ(helpFile(), "MTCALC.HLP");
  setHelpFile("WINGHELP.HLP");
  EXPECT_EQ(helpFile(), "WINGHELP.HLP");
  setHelpFile("dir.d/MTCAL");
  EXPECT_EQ(helpFile(), "dir.d/MTCAL.HLP");
  setHelpFile("");
}

TEST(HelpFile, TopicsAreSectionsFoundIgnoringCase) {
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
  showHelp("LONG");
  EXPECT_EQ(rig.machine.display().cells(), before);
}

TEST_F(HelpFolder, F1InAnAcceptShowsTheScreensTopicWhenTheFieldHasNone) {
  write("WINGHELP.HLP", "[FORM] The form\nAbout the form.\n[FIELD] A field\nAbout the field.\n");
  setHelpFile("WINGHELP");
  Rig rig;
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
  EXPECT_THROW(s.accept(), pc::Terminate);
  EXPECT_TRUE(rig.shownAtWait("About the form."));
  rig.keys({"Enter"});
  s.accept();
  EXPECT_EQ(s.field(), 2);
}

// Every topic the program asks for is in the help sources, with some text.
TEST(HelpTexts, EveryTopicThatTheScreensNameIsWritten) {
  // The build's compiler cache may shorten __FILE__ to a relative path: ctest names the sources.
  const char* root = std::getenv("WB_SOURCE_DIR");
  ASSERT_NE(root, nullptr) << "run through ctest, which sets WB_SOURCE_DIR";
  const fs::path sources = fs::path(root) / "data/help";
  auto read = [&](const char* name) {
    std::ifstream in(sources / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  const std::string wing = read("winghelp.txt");
  for (const char* topic : {"MTMAINF", "DATEHELP", "APHELP", "COMPHELP", "FRHELP", "TOHELP",
                            "MILEHELP", "BONHELP", "TYPEHELP", "POSTHELP", "AIRTABLE", "AIRFORM",
                            "CITTABLE", "CITYFORM", "REPSELEC", "COLORPIC"}) {
    const auto t = findTopic(wing, topic);
    ASSERT_TRUE(t.has_value()) << topic;
    EXPECT_FALSE(t->title.empty()) << topic;
    EXPECT_GE(t->lines.size(), 2u) << topic;
    EXPECT_LE(t->lines.size(), 19u) << topic << " must fit the help window without scrolling";
  }
  for (const char* file : {"mtcalc.txt", "mtcal.txt"}) {
    EXPECT_TRUE(findTopic(read(file), "C1").has_value()) << file;
  }
  EXPECT_TRUE(findTopic(read("mtcal.txt"), "C2").has_value());
}

}  // namespace
}  // namespace wb::screen
