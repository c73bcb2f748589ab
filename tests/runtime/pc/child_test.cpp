#include "runtime/pc/child.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "runtime/pc/printer.h"

namespace wb::pc {
namespace {
namespace fs = std::filesystem;

struct TempFolder {
  fs::path path;
  fs::path previous = fs::current_path();
  TempFolder() {
    char tmpl[] = "/tmp/wb-child-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempFolder() {
    fs::current_path(previous);
    fs::remove_all(path);
  }
};

TEST(Child, SplitsAtBlanks) {
  EXPECT_EQ(splitCommandLine("  TABLIX   A=SPECS.ARF "),
            (std::vector<std::string>{"TABLIX", "A=SPECS.ARF"}));
  EXPECT_TRUE(splitCommandLine("   ").empty());
}

TEST(Child, FindsProgramsIgnoringCaseAndRunsWithoutAShell) {
  TempFolder tmp;
  const fs::path script = tmp.path / "tablix";
  std::ofstream(script) << "#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/ran\"\nexit 3\n";
  fs::permissions(script, fs::perms::owner_all);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (tmp.path.string() + ":" + oldPath).c_str(), 1);
  EXPECT_EQ(findProgram("TABLIX"), script);
  // A shell would expand the semicolon; here it stays part of the argument.
  EXPECT_EQ(runChildProgram("TABLIX A=SPECS.ARF;echo"), 3);
  std::ifstream ran(tmp.path / "ran");
  std::string arg;
  std::getline(ran, arg);
  EXPECT_EQ(arg, "A=SPECS.ARF;echo");
  EXPECT_EQ(runChildProgram("no-such-program-here"), -1);
  EXPECT_EQ(runChildProgram(""), -1);
  setenv("PATH", oldPath.c_str(), 1);
}

// A log folder is anyone's: a program there is never run, whatever PATH says about the current
// folder; and an exact name in a later folder wins over a variant in case in an earlier one.
TEST(Child, NeverRunsFromTheCurrentFolderAndPrefersTheExactName) {
  TempFolder tmp;
  const auto executable = [](const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "#!/bin/sh\n";
    fs::permissions(p, fs::perms::owner_all);
  };
  executable(tmp.path / "log" / "WBPROBE");
  executable(tmp.path / "log" / "rel" / "WBPROBE");
  executable(tmp.path / "early" / "WbProbe");
  executable(tmp.path / "late" / "WBPROBE");
  fs::current_path(tmp.path / "log");
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  struct Case {
    std::string path;
    std::optional<fs::path> found;
  };
  const Case cases[] = {
      {":/usr/bin", std::nullopt},
      {".:/usr/bin", std::nullopt},
      {"/usr/bin::", std::nullopt},
      {"rel", std::nullopt},
      {(tmp.path / "early").string() + ":" + (tmp.path / "late").string(),
       tmp.path / "late" / "WBPROBE"},
      {(tmp.path / "early").string() + ":.", tmp.path / "early" / "WbProbe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    setenv("PATH", c.path.c_str(), 1);
    EXPECT_EQ(findProgram("WBPROBE"), c.found);
  }
  setenv("PATH", oldPath.c_str(), 1);
}

TEST(Printer, WithoutASpoolerLinesGoToPrn) {
  TempFolder tmp;
  fs::current_path(tmp.path);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", tmp.path.c_str(), 1);
  Printer printer;
  ASSERT_EQ(printer.destination(), "PRN");
  EXPECT_TRUE(printer.printLine("Total \xCD 1,750   "));
  EXPECT_TRUE(printer.printLine("second"));
  EXPECT_EQ(printer.file(), (tmp.path / "PRN").string());
  setenv("PATH", oldPath.c_str(), 1);
  std::ifstream prn(tmp.path / "PRN");
  std::string all((std::istreambuf_iterator<char>(prn)), {});
  EXPECT_EQ(all, "Total \u2550 1,750\nsecond\n");
}

// A PRN that someone made a link (to a file of the user's) is never written through: the print
// fails and says why, and the linked file is as it was.
TEST(Printer, APrnThatIsALinkIsRefusedAndTheLinkedFileKept) {
  TempFolder tmp;
  fs::current_path(tmp.path);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", tmp.path.c_str(), 1);
  std::ofstream(tmp.path / "bashrc") << "mine\n";
  fs::create_symlink(tmp.path / "bashrc", tmp.path / "PRN");
  Printer printer;
  EXPECT_FALSE(printer.printLine("report line"));
  EXPECT_NE(printer.problem().find("link"), std::string::npos) << printer.problem();
  EXPECT_EQ(printer.file(), "");
  setenv("PATH", oldPath.c_str(), 1);
  std::ifstream kept(tmp.path / "bashrc");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), "mine\n");
  EXPECT_TRUE(fs::is_symlink(tmp.path / "PRN"));
}

}  // namespace
}  // namespace wb::pc
