#include "tablix/control_file.h"

#include <vector>

#include "tablix/items.h"

namespace wb::tablix {

namespace {

bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::optional<Destination> destinationOf(std::string_view value) {
  const std::string v = upper(value);
  if (v == "S") return Destination::kScreen;
  if (v == "P") return Destination::kPrinter;
  if (v == "F") return Destination::kFile;
  return std::nullopt;
}

}  // namespace

std::optional<Problem> readControlFile(std::string_view text, std::string_view fileName,
                                       ControlFile& out) {
  // Resetting out first means values from an earlier call never mix with this file's values.
  out = ControlFile{};
  const std::string file(fileName);
  bool haveDestination = false;
  int number = 0;
  std::vector<Item> items;
  std::string error;
  for (std::string_view line : splitLines(text)) {
    ++number;
    // Lines of only blanks and tabs are skipped but still counted, so problem numbers match the
    // file's lines.
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    if (line.size() < 2 || !isLetter(line[0]) || line[1] != '=')
      return Problem{file, number, "expected a key letter and \"=\" at the start of the line"};
    if (!splitItems(line.substr(2), items, error)) return Problem{file, number, error};
    // Upper-casing the key makes d= and D= act alike.
    const char key = static_cast<char>(upper(line.substr(0, 1))[0]);
    switch (key) {
      case 'D':
      case 'R': {
        if (items.empty() || items[0].text.empty())
          return Problem{file, number,
                         key == 'D' ? "D= names no database definition file"
                                    : "R= names no report definition file"};
        (key == 'D' ? out.database : out.report) = items[0].text;
        (key == 'D' ? out.databaseLine : out.reportLine) = number;
        break;
      }
      case 'O': {
        // An O= with no items is reported like an unknown letter, with empty quotes; "s" passes
        // because destinationOf upper-cases its value.
        const auto d = items.empty() ? std::nullopt : destinationOf(items[0].text);
        if (!d)
          return Problem{file, number,
                         "unknown destination \"" + (items.empty() ? "" : items[0].text) +
                             "\": expected S (screen), P (printer) or F (file)"};
        out.destination = *d;
        haveDestination = true;
        break;
      }
      case 'V':
        if (items.size() != 2 || items[0].text.empty())
          return Problem{file, number,
                         "V= needs a field name and a value, as in V=\"SELECTED\" \"AA\""};
        // Upper-casing the name makes V="selected" "x" and V="SELECTED" "y" share one entry, and
        // the later line's value wins.
        out.values[upper(items[0].text)] = items[1].text;
        break;
      default:
        break;  // keys of other report writers
    }
  }
  if (out.database.empty()) return Problem{file, 0, "no D= line names the database definition"};
  if (out.report.empty()) return Problem{file, 0, "no R= line names the report definition"};
  if (!haveDestination) return Problem{file, 0, "no O= line gives the destination"};
  return std::nullopt;
}

}  // namespace wb::tablix
