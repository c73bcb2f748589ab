/*
 * Checks parseCommandLine against a table of argument lists, each giving the mode, operands and
 * duplicates choice it must yield. A usage error is checked only for having a message, because its
 * operands and choice are not compared. Two further tests check the usage text: it names every
 * option and choice, its lines fit in 80 columns, and each short form is listed beside its long
 * name and parses to the same mode.
 */
#include "app/core/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace wb::app {
namespace {

struct Case {
  std::vector<std::string> args;
  RunMode mode;
  std::vector<std::string> operands;
  // Empty when the arguments carry no duplicates choice, so most cases can omit it.
  std::string choice = {};
};

TEST(CommandLine, ReadsEachFormAndRefusesTheRest) {
  // The cases show the rules: "-" is an operand; a choice may stand before or after the operands
  // but only with --import; two choices are refused, and so is a wrong count of operands.
  const Case cases[] = {
      {{}, RunMode::kRun, {}},
      {{"logs/2026"}, RunMode::kRun, {"logs/2026"}},
      {{"-"}, RunMode::kRun, {"-"}},  // a folder named "-", not an option
      {{"--help"}, RunMode::kHelp, {}},
      {{"-h"}, RunMode::kHelp, {}},
      {{"--version"}, RunMode::kVersion, {}},
      {{"--new", "trip"}, RunMode::kNewFolder, {"trip"}},
      {{"--new"}, RunMode::kUsageError, {}},
      {{"--new", "a", "b"}, RunMode::kUsageError, {}},
      {{"--import", "trips.csv"}, RunMode::kImport, {"trips.csv"}},
      {{"--import", "trips.csv", "logs/2026"}, RunMode::kImport, {"trips.csv", "logs/2026"}},
      {{"--import"}, RunMode::kUsageError, {}},
      {{"--import", "a", "b", "c"}, RunMode::kUsageError, {}},
      {{"--distance", "JFK", "LAX"}, RunMode::kDistance, {"JFK", "LAX"}},
      {{"--distance", "JFK"}, RunMode::kUsageError, {}},
      {{"--distance", "JFK", "LAX", "SFO"}, RunMode::kUsageError, {}},
      {{"--import", "--skip-duplicates", "a.csv"},
       RunMode::kImport,
       {"a.csv"},
       "--skip-duplicates"},
      {{"--import", "a.csv", "log", "--keep-duplicates"},
       RunMode::kImport,
       {"a.csv", "log"},
       "--keep-duplicates"},
      {{"--import", "a.csv", "--keep-duplicates", "--skip-duplicates"}, RunMode::kUsageError, {}},
      {{"--new", "trip", "--skip-duplicates"}, RunMode::kUsageError, {}},
      {{"--skip-duplicates", "a.csv"}, RunMode::kUsageError, {}},
      {{"log", "--keep-duplicates"}, RunMode::kUsageError, {}},
      {{"--help", "x"}, RunMode::kUsageError, {}},
      {{"--bogus"}, RunMode::kUsageError, {}},
      {{"a", "b"}, RunMode::kUsageError, {}},
  };
  for (const Case& c : cases) {
    const CommandLine line = parseCommandLine(c.args);
    // Prints the argument list of the case that fails, since all cases share one loop.
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(line.mode, c.mode);
    // For an error only a message is required; its wording is not pinned except in the test below.
    if (c.mode == RunMode::kUsageError) {
      EXPECT_FALSE(line.error.empty());
    } else {
      EXPECT_EQ(line.operands, c.operands);
      EXPECT_EQ(line.choice, c.choice);
    }
  }
}

TEST(CommandLine, AChoiceWithTheWrongOptionNamesItsOwn) {
  // The message names the choice that was actually given, not just any choice.
  EXPECT_EQ(parseCommandLine(std::vector<std::string>{"--new", "trip", "--keep-duplicates"}).error,
            "--keep-duplicates goes only with --import");
}

TEST(CommandLine, HelpNamesEveryOption) {
  const std::string text = usageText();
  for (const OptionDef& o : options()) EXPECT_NE(text.find(o.name), std::string::npos) << o.name;
  for (const ChoiceDef& c : choices()) EXPECT_NE(text.find(c.name), std::string::npos) << c.name;
}

TEST(CommandLine, HelpFitsEightyColumnsAndNamesTheShortForms) {
  const std::string text = usageText();
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
  for (const OptionDef& o : options()) {
    if (!o.shortName.empty()) {
      EXPECT_NE(text.find(std::string(o.shortName) + ", " + std::string(o.name)), std::string::npos)
          << o.shortName;
      // A short form alone must select the same mode as its long option.
      EXPECT_EQ(parseCommandLine(std::vector<std::string>{std::string(o.shortName)}).mode, o.mode);
    }
  }
  EXPECT_NE(text.find("-h, --help"), std::string::npos);
}

}  // namespace
}  // namespace wb::app
