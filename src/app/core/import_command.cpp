/*
 * Reads a CSV file whole and imports it into the folder, showing a progress line and using the
 * installed airport table. It then turns the import's report into messages on err and an exit
 * code. The notice and the character-set note are printed whatever the outcome. After them the
 * report is judged in a fixed order: problems in the rows, then refused duplicates, then a failed
 * write. Each of these returns 1 before the success line is written.
 */
#include "app/core/import_command.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/core/command_line.h"
#include "app/core/new_folder.h"
#include "geo/airport_file.h"
#include "geo/airport_table.h"
#include "import/flight_import.h"
#include "runtime/store/error_words.h"

namespace wb::app {

namespace {

constexpr std::string_view kCommand = "wingbook: ";
constexpr size_t kCompaniesNamed = 10;  // a long list of new companies is cut short

// Example: plural(1, "row", "rows") gives "1 row"; other counts pass through withSeparators and
// take the plural word.
std::string plural(size_t n, std::string_view one, std::string_view many) {
  return importer::withSeparators(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace

int runImport(const std::string& file, const std::string& folder, std::ostream& err,
              pc::TimeSource& clock, importer::Duplicates duplicates, store::FileSystem& files) {
  std::ifstream in(file, std::ios::binary);
  // A folder can open as a stream without error, so it is refused here. It is reported with
  // EISDIR's text, since errno says nothing useful in that case.
  if (!in || std::filesystem::is_directory(file)) {
    err << kCommand << file << ": cannot be read: " << std::strerror(in ? EISDIR : errno) << "\n";
    return 1;
  }
  const std::string csv{std::istreambuf_iterator<char>(in), {}};
  // An empty folder means the current one, which the messages show as ".".
  const std::string shownFolder = folder.empty() ? "." : folder;
  // The progress line is for a person watching: a redirected stderr keeps only the messages.
  const bool watched = isatty(STDERR_FILENO) == 1;
  importer::ProgressLine progress(
      clock,
      [&](std::string_view s) {
        if (watched) err << s << std::flush;
      },
      "Importing");
  // Rows may leave a flight's miles out: they are computed from its airports.
  const geo::AirportTable airports =
      geo::AirportTable::read(installedShareFolder() / geo::kAirportFileName);
  const importer::ImportReport report =
      importer::importFlights(csv, folder, progress, duplicates, {}, &airports, files);
  progress.finish();
  if (!report.notice.empty()) err << kCommand << shownFolder << ": " << report.notice << "\n";
  if (const std::string how = importer::describe(report.encoding); !how.empty()) {
    err << kCommand << file << ": " << how << "\n";
  }
  if (!report.problems.empty()) {
    err << kCommand << file << ": " << plural(report.problems.count(), "problem", "problems")
        << "; nothing was imported\n";
    for (const std::string& line : importer::describe(report.problems)) err << "  " << line << "\n";
    return 1;
  }
  // This is reached only when the rows had no problems, so the duplicate list stands alone.
  if (report.refusedForDuplicates) {
    err << kCommand << file << ": " << plural(report.duplicates.count(), "row is", "rows are")
        << " already in the log; nothing was imported (" << kSkipDuplicates
        << " imports the others, " << kKeepDuplicates << " all of them)\n";
    for (const std::string& line : importer::describe(report.duplicates, "row", "rows")) {
      err << "  " << line << "\n";
    }
    return 1;
  }
  if (!report.status.ok()) {
    err << kCommand << (report.switched ? "cannot finish the import into " : "cannot import into ")
        << shownFolder << ": " << report.file << ": " << report.status.text();
    // A cause of 0 means the store gave no system error number, and no parenthesis is added.
    if (report.status.cause() != 0) err << " (" << store::errorWords(report.status.cause()) << ")";
    // After the switch the rows are in: the folder's next settle finishes what it left.
    if (report.switched)
      err << "; the " << plural(report.flightsAdded, "entry is", "entries are")
          << " in the log: the next start of Wingbook there (or the next import) finishes the "
             "switch\n";
    else
      err << "; nothing was imported\n";
    return 1;
  }
  err << kCommand << plural(report.flightsAdded, "entry", "entries") << " imported into "
      << shownFolder;
  // Duplicates are mentioned only for kSkip; with kKeep they were imported like any other row.
  if (duplicates == importer::Duplicates::kSkip && !report.duplicates.empty()) {
    err << "; " << plural(report.duplicates.count(), "row", "rows")
        << " left out, already in the log";
  }
  const auto& added = report.companiesAdded;
  if (!added.empty()) {
    err << "; " << plural(added.size(), "company", "companies") << " added to the airline list:";
    // Example: 12 new companies print the first 10 quoted, followed by " and 2 more".
    for (size_t i = 0; i < std::min(added.size(), kCompaniesNamed); ++i) {
      err << (i == 0 ? " " : ", ") << importer::quoted(added[i]);
    }
    if (added.size() > kCompaniesNamed) err << " and " << added.size() - kCompaniesNamed << " more";
  }
  err << "\n";
  return 0;
}

}  // namespace wb::app
