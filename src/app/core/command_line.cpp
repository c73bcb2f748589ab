/*
 * Turns the program's arguments into a CommandLine using one table of options and one of choices,
 * and renders the same two tables as the --help text, so the parser and the help read the same
 * rows. parseCommandLine accepts at most one option, which must be the first argument. It sorts
 * every later word into either a choice or a plain operand. A choice is matched by its exact name;
 * at most one is allowed, and only for that option's mode. The plain operands are then counted
 * against the option's range. usageText lays out each row with its help wrapped in a column of its
 * own.
 */
#include "app/core/command_line.h"

#include <cstddef>

namespace wb::app {
namespace {

// The order here is the order of --help. findOption returns the first row whose long name or short
// name matches.
constexpr OptionDef kOptions[] = {
    {"--help", "", 0, 0, RunMode::kHelp, "show this help and exit", "-h"},
    {"--version", "", 0, 0, RunMode::kVersion, "show the version and exit"},
    {"--new", "FOLDER", 1, 1, RunMode::kNewFolder,
     "make FOLDER a new log folder (the settings and report definitions) and exit"},
    {"--import", "FILE.csv [FOLDER]", 1, 2, RunMode::kImport,
     "add the entries of a CSV file to the log in FOLDER (default: the current folder) and exit"},
    {"--distance", "FROM TO", 2, 2, RunMode::kDistance,
     "print the two airports (IATA codes) and the miles between them, and exit"},
};

// A choice is recognised wherever it stands among the operands. Its mode ties it to the one option
// that accepts it, here --import.
constexpr ChoiceDef kChoices[] = {
    {kSkipDuplicates, RunMode::kImport,
     "with --import: leave out the rows the log already holds, import the others"},
    {kKeepDuplicates, RunMode::kImport,
     "with --import: import the rows the log already holds as well"},
};

// --help fits a terminal of the program's own width; the help of each row starts in one column.
constexpr size_t kUsageWidth = 80;
// With help starting at column 30 and lines of at most 80 characters, each help line carries up to
// 50 characters of text.
constexpr size_t kHelpColumn = 30;

// Starting the log itself: no option, at most the folder.
constexpr OptionDef kStart{"", "[FOLDER]",    0,
                           1,  RunMode::kRun, "start in FOLDER (default: the current folder)"};

// Searches the table in order and returns nullptr for an unknown name; the caller turns that into
// a usage error.
const OptionDef* findOption(std::string_view name) {
  for (const OptionDef& o : kOptions)
    if (o.name == name || (!o.shortName.empty() && o.shortName == name)) return &o;
  return nullptr;
}

// A usage error carries only its message; the operands and the choice stay empty.
CommandLine usageError(std::string text) {
  return {RunMode::kUsageError, {}, {}, std::move(text)};
}

const ChoiceDef* findChoice(std::string_view name) {
  for (const ChoiceDef& c : kChoices)
    if (c.name == name) return &c;
  return nullptr;
}

// The option a choice goes with.
std::string optionOf(const ChoiceDef& choice) {
  // Returns the first option with the choice's mode, or an empty string if no option has it; for
  // both choices in the table that option is --import.
  for (const OptionDef& o : kOptions)
    if (o.mode == choice.mode) return std::string(o.name);
  return {};
}

}  // namespace

std::span<const OptionDef> options() {
  return kOptions;
}
std::span<const ChoiceDef> choices() {
  return kChoices;
}

// Example: {"--import", "a.csv", "--skip-duplicates"} finds --import, takes a.csv as its one
// operand and --skip-duplicates as the choice. {"logs"} starts the log in logs.
CommandLine parseCommandLine(std::span<const std::string> args) {
  const OptionDef* option = &kStart;
  std::span<const std::string> operands = args;
  // Only the first argument can be an option. A lone "-" is an operand, and so is a later word
  // starting with "-" unless it names a choice: {"x", "--new"} ends in "unexpected --new".
  if (!args.empty() && args.front().starts_with("-") && args.front() != "-") {
    option = findOption(args.front());
    if (!option) return usageError("unknown option " + args.front());
    operands = args.subspan(1);
  }
  std::vector<std::string> plain;
  std::string choice;
  for (const std::string& word : operands) {
    const ChoiceDef* c = findChoice(word);
    if (!c) {
      plain.push_back(word);
      continue;
    }
    // A choice given with the wrong option is refused, e.g. --skip-duplicates when starting the
    // log. A second choice is refused too, even when it repeats the first.
    if (c->mode != option->mode) return usageError(word + " goes only with " + optionOf(*c));
    if (!choice.empty()) return usageError(choice + " and " + word + " exclude each other");
    choice = word;
  }
  const int n = static_cast<int>(plain.size());
  if (n < option->minOperands) {
    return usageError(std::string(option->name) + " needs " + std::string(option->operands));
  }
  // plain[maxOperands] is the first word too many; n > maxOperands guarantees that it exists.
  if (n > option->maxOperands) return usageError("unexpected " + plain[option->maxOperands]);
  return {option->mode, std::move(plain), std::move(choice), {}};
}

std::string usageText() {
  std::string text = "Usage:\n";
  // The help of a row in its own column, broken at blanks; a head too long for its column
  // stands on a line of its own.
  auto row = [&text](std::string head, std::string_view help) {
    const std::string indent(kHelpColumn, ' ');
    // At least two blanks must separate a head from its help, so a head of 29 or more characters
    // goes on a line of its own and its help starts at the indent.
    if (head.size() + 2 > kHelpColumn) {
      text += head + "\n";
      head.clear();
    }
    head.resize(kHelpColumn, ' ');
    std::string line = head;
    size_t start = 0;
    while (start < help.size()) {
      size_t blank = help.find(' ', start);
      if (blank == std::string_view::npos) blank = help.size();
      const std::string_view word = help.substr(start, blank - start);
      // The first word always goes on the line, even one longer than the remaining width.
      // line.size() > kHelpColumn means a word is already there, so a wrap never leaves an empty
      // line.
      if (line.size() > kHelpColumn && line.size() + 1 + word.size() > kUsageWidth) {
        text += line + "\n";
        line = indent;
      }
      if (line.size() > kHelpColumn) line += ' ';
      line += word;
      // After the last word, blank + 1 passes help.size() and the loop ends.
      start = blank + 1;
    }
    text += line + "\n";
  };
  auto command = [](const OptionDef& o) {
    std::string head = "  wingbook";
    if (!o.shortName.empty()) head += " " + std::string(o.shortName) + ",";
    if (!o.name.empty()) head += " " + std::string(o.name);
    if (!o.operands.empty()) head += " " + std::string(o.operands);
    return head;
  };
  // The start row comes first; it has no option name, so its head shows only the operands.
  row(command(kStart), kStart.help);
  for (const OptionDef& o : kOptions) row(command(o), o.help);
  text +=
      "\nA row of an imported file equal in every field to an entry the log already holds\n"
      "stops the import (the rows are listed, nothing is imported), unless one of these\n"
      "says otherwise; rows that only repeat each other in the file are all imported:\n";
  for (const ChoiceDef& c : kChoices) row("  " + std::string(c.name), c.help);
  text +=
      "\nWingbook keeps an airline-mileage log in a folder: FLIGHTS.DAT, AIRLINES.DAT,\n"
      "CITIES.DAT and DEFAULTS.DAT. F1 in the program shows help; see wingbook(1).\n";
  return text;
}

}  // namespace wb::app
