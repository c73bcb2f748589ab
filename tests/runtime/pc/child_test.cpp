#include "runtime/pc/child.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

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

TEST(Printer, WithoutASpoolerLinesGoToPrn) {
  TempFolder tmp;
  fs::current_path(tmp.path);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", tmp.path.c_str(), 1);
  Printer printer;
  ASSERT_EQ(printer.destination(), "PRN");
  EXPECT_TRUE(printer.printLine("Total \xCD 1,750   "));
  EXPECT_TRUE(printer.printLine("second"));
  setenv("PATH", oldPath.c_str(), 1);
  std::ifstream prn(tmp.path / "PRN");
  std::string all((std::istreambuf_iterator<char>(prn)), {});
  EXPECT_EQ(all, "Total \u2550 1,750\nsecond\n");
}

}  // namespace
}  // namespace wb::pc
