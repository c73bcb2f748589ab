// wingbook's command line: its options as one table, read into what the run should do.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wb::app {

enum class RunMode { kRun, kHelp, kVersion, kNewFolder, kImport, kDistance, kUsageError };

struct CommandLine {
  RunMode mode = RunMode::kRun;
  std::vector<std::string> operands;  // what follows the option: FOLDER ...
  std::string choice;                 // one of choices() for the mode, or empty
  std::string error;                  // for kUsageError
};

// One option: its name, the operands it takes (shown in --help), what it does.
struct OptionDef {
  std::string_view name;
  std::string_view operands;
  int minOperands;
  int maxOperands;
  RunMode mode;
  std::string_view help;
  std::string_view shortName = {};  // the same option in one letter, or empty
};

// A choice that goes with an option, anywhere after it (at most one): its name, the option's
// mode, what it does.
struct ChoiceDef {
  std::string_view name;
  RunMode mode;
  std::string_view help;
};

// The options; a command line without one starts the log in [FOLDER].
std::span<const OptionDef> options();
std::span<const ChoiceDef> choices();

inline constexpr std::string_view kSkipDuplicates = "--skip-duplicates";
inline constexpr std::string_view kKeepDuplicates = "--keep-duplicates";

// args excludes the program's name.
CommandLine parseCommandLine(std::span<const std::string> args);

// The text --help prints.
std::string usageText();

}  // namespace wb::app
