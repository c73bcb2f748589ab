// The items of a line in the report writer's files: runs of characters up to a blank, or quoted
// items that begin with a double or single quote and run to the next occurrence of the same
// character (blanks inside stay).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wb::tablix {

struct Item {
  std::string text;
  bool quoted = false;
  friend bool operator==(const Item&, const Item&) = default;
};

// False, with the reason in `error`, when a quoted item has no closing quote.
bool splitItems(std::string_view line, std::vector<Item>& out, std::string& error);

// The lines of a text file: LF or CR LF endings, a DOS end-of-file mark (Ctrl-Z) ends the text.
std::vector<std::string_view> splitLines(std::string_view text);

// ASCII upper case, for key words and names.
std::string upper(std::string_view text);

}  // namespace wb::tablix
