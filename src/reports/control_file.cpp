#include "reports/control_file.h"

#include <string>
#include <string_view>

#include "reports/report_request.h"
#include "runtime/pc/replaced_file.h"
#include "runtime/screen/services.h"
#include "runtime/store/error_words.h"

namespace wb::reports {
namespace {

template <size_t N>
std::string textOf(const std::array<char, N>& field) {
  return std::string(field.data(), N);
}

std::string entry(char key, std::string_view value) {
  return std::string{key, '='} + std::string(value);
}

std::string inQuotes(std::string_view item) {
  return '"' + std::string(item) + '"';
}

}  // namespace

bool ARFWRITE() {
  const std::string lines[] = {
      entry(control_key::kDatabase, kDatabaseDefinition),
      entry(control_key::kReport, textOf(REPORTFILE)),
      entry(control_key::kDestination, textOf(REPORTDEST)),
      entry(control_key::kVariable,
            inQuotes(kSelectedField) + ' ' + inQuotes(textOf(SELECTEDPROGRAM))),
  };
  std::string bytes;
  for (std::string_view line : lines) {
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    bytes.append(line).append("\r\n");
  }
  // A new file renamed over the old one: a link named SPECS.ARF is replaced, never written
  // through.
  const int error = pc::replaceFileWith(std::string(kControlFile), bytes);
  if (error == 0) return true;
  // The cause in words ("is a folder"), not the store's code.
  screen::stop("Cannot write " + std::string(kControlFile) + ": " + store::errorWords(error));
  return false;
}

}  // namespace wb::reports
