#include "reports/control_file.h"

#include <cerrno>
#include <string>

#include "reports/report_request.h"
#include "runtime/screen/services.h"
#include "runtime/store/error_words.h"
#include "runtime/store/errors.h"
#include "runtime/store/text_file.h"

namespace wb::reports {
namespace {

template <size_t N>
std::string textOf(const std::array<char, N>& field) {
  return std::string(field.data(), N);
}

std::string entry(char key, std::string_view value) {
  return std::string{key, '='} + std::string(value);
}

std::string quoted(std::string_view item) {
  return '"' + std::string(item) + '"';
}

}  // namespace

bool ARFWRITE() {
  const std::string lines[] = {
      entry(control_key::kDatabase, kDatabaseDefinition),
      entry(control_key::kReport, textOf(REPORTFILE)),
      entry(control_key::kDestination, textOf(REPORTDEST)),
      entry(control_key::kVariable, quoted(kSelectedField) + ' ' + quoted(textOf(SELECTEDPROGRAM))),
  };
  store::TextFile file;
  store::Status status = file.create(std::string(kControlFile));
  for (const std::string& line : lines) {
    if (status) status = file.append(line);
  }
  if (status) status = file.close();
  if (status) return true;
  // The failed call's own cause says more than the store's code ("is a folder").
  const int cause = errno;
  const std::string why = status.code() == store::kFileSystemError && cause != 0
                              ? store::errorWords(cause)
                              : std::string(status.text());
  screen::stop("Cannot write " + std::string(kControlFile) + ": " + why);
  return false;
}

}  // namespace wb::reports
