/*
 * Reads a database definition into one DatabaseFile per FILE line, stopping at the first Problem.
 */
#include "tablix/database_def.h"

#include "tablix/items.h"

namespace wb::tablix {

std::optional<Problem> readDatabaseDefinition(std::string_view text, std::string_view fileName,
                                              std::vector<DatabaseFile>& out) {
  out.clear();
  const std::string file(fileName);
  int number = 0;
  std::vector<Item> items;
  std::string error;
  for (std::string_view line : splitLines(text)) {
    ++number;
    if (!splitItems(line, items, error)) return Problem{file, number, error};
    // Only an unquoted first item starting with ";" marks a comment, so a quoted ";X" is still
    // checked as an entry.
    if (items.empty() || (!items[0].quoted && items[0].text.starts_with(';'))) continue;
    if (upper(items[0].text) != "FILE")
      return Problem{file, number, "unknown entry \"" + items[0].text + "\": expected FILE"};
    if (items.size() != 3)
      return Problem{file, number, "FILE needs a prefix and a path, as in FILE FLI FLIGHTS.DAT"};
    // The prefix is upper-cased before the duplicate check, so FLI and fli clash, and the second
    // line is the one reported.
    DatabaseFile entry{upper(items[1].text), items[2].text, number};
    for (const DatabaseFile& earlier : out)
      if (earlier.prefix == entry.prefix)
        return Problem{file, number, "prefix " + entry.prefix + " is given twice"};
    out.push_back(std::move(entry));
  }
  if (out.empty()) return Problem{file, 0, "names no data file"};
  return std::nullopt;
}

}  // namespace wb::tablix
