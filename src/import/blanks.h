// Values in a CSV file may stand between blanks, as typed values may on the form.
#pragma once

#include <string_view>

namespace wb::importer {

inline std::string_view withoutBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace wb::importer
