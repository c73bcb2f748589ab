#include "app/core/command_line.h"

#include <algorithm>

namespace wb::app {
namespace {

constexpr OptionDef kOptions[] = {
    {"--help", "", 0, 0, RunMode::kHelp, "show this help and exit"},
    {"--version", "", 0, 0, RunMode::kVersion, "show the version and exit"},
    {"--new", "FOLDER", 1, 1, RunMode::kNewFolder,
     "make FOLDER a new log folder (the settings and report definitions) and exit"},
    {"--import", "FILE.csv [FOLDER]", 1, 2, RunMode::kImport,
     "add the entries of a CSV file to the log in FOLDER (default: the current folder) and exit"},
    {"--distance", "FROM TO", 2, 2, RunMode::kDistance,
     "print the two airports (IATA codes) and the miles between them, and exit"},
};

// Starting the log itself: no option, at most the folder.
constexpr OptionDef kStart{"", "[FOLDER]",    0,
                           1,  RunMode::kRun, "start in FOLDER (default: the current folder)"};

const OptionDef* findOption(std::string_view name) {
  if (name == "-h") name = "--help";
  for (const OptionDef& o : kOptions)
    if (o.name == name) return &o;
  return nullptr;
}

CommandLine usageError(std::string text) {
  return {RunMode::kUsageError, {}, std::move(text)};
}

}  // namespace

std::span<const OptionDef> options() {
  return kOptions;
}

CommandLine parseCommandLine(std::span<const std::string> args) {
  const OptionDef* option = &kStart;
  std::span<const std::string> operands = args;
  if (!args.empty() && args.front().starts_with("-") && args.front() != "-") {
    option = findOption(args.front());
    if (!option) return usageError("unknown option " + args.front());
    operands = args.subspan(1);
  }
  const int n = static_cast<int>(operands.size());
  if (n < option->minOperands) {
    return usageError(std::string(option->name) + " needs " + std::string(option->operands));
  }
  if (n > option->maxOperands) return usageError("unexpected " + operands[option->maxOperands]);
  return {option->mode, {operands.begin(), operands.end()}, {}};
}

std::string usageText() {
  std::string text = "Usage:\n";
  auto line = [&text](std::string_view name, std::string_view operands, std::string_view help) {
    std::string head = "  wingbook";
    if (!name.empty()) head += " " + std::string(name);
    if (!operands.empty()) head += " " + std::string(operands);
    head.resize(std::max<size_t>(head.size() + 2, 30), ' ');
    text += head + std::string(help) + "\n";
  };
  line(kStart.name, kStart.operands, kStart.help);
  for (const OptionDef& o : kOptions) line(o.name, o.operands, o.help);
  text +=
      "\nWingbook keeps an airline-mileage log in a folder: FLIGHTS.DAT, AIRLINES.DAT,\n"
      "CITIES.DAT and DEFAULTS.DAT. F1 in the program shows help; see wingbook(1).\n";
  return text;
}

}  // namespace wb::app
