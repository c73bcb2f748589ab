// Adds the entries of a flight log in CSV to the log of a folder, as one unit.
//
// Nothing is written unless every row is good and, unless asked otherwise, none is an entry the
// log already holds (Duplicates below). The folder must not be in use: while Wingbook (or
// another import) has it open, the import is refused with the store's "in use" error. Companies
// that the airline list lacks (compared as its key compares names) are added to it, spelled as
// their first row spells them. FLIGHTS and AIRLINES are replaced together through the store's
// staged files (runtime/store/staged_files.h): new copies are made beside the old ones and
// switched in with one intent record, so that a crash leaves none or all of the rows; the next
// start of Wingbook, or the next import, finishes or throws away what a crash left.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "geo/airport_table.h"
#include "import/problems.h"
#include "import/progress_line.h"
#include "import/text_encoding.h"
#include "runtime/store/errors.h"
#include "runtime/store/file_system.h"

namespace wb::importer {

// What becomes of a row equal in every field to an entry the log already holds (a file imported
// twice, or a log exported and imported back into itself). Rows that repeat each other within
// the file are entries of their own: only the log's entries make a row a duplicate.
enum class Duplicates {
  kRefuse,  // the file is refused, its duplicate rows listed, and nothing is imported
  kSkip,    // the other rows are imported
  kKeep,    // every row is imported
};

struct ImportReport {
  ProblemList problems;    // the file's bad rows
  ProblemList duplicates;  // its rows the log already holds (refused, or skipped)
  store::Status status;    // why the folder could not be written
  // The rows are in the log although a step after the switch failed (status): the folder's next
  // settle, at the next start or import, puts the files in place.
  bool switched = false;
  std::string file;       // the data file the status is about
  TextEncoding encoding;  // how the file's bytes were read
  size_t flightsAdded = 0;
  std::vector<std::string> companiesAdded;  // code page 437
  std::string notice;  // what the folder's settle before the import found, for the user
  bool refusedForDuplicates = false;
  bool ok() const { return problems.empty() && status.ok() && !refusedForDuplicates; }
};

// stepProbe is called at every step: each progress report, each step of the switch; tests stop
// the process there.
// airports: to compute the miles that rows leave out. files: the system calls by which the folder
// is changed (tests put a failing disk there).
ImportReport importFlights(std::string_view csv, const std::string& folder, ProgressLine& progress,
                           Duplicates duplicates = Duplicates::kRefuse,
                           const std::function<void()>& stepProbe = {},
                           const geo::AirportTable* airports = nullptr,
                           store::FileSystem& files = store::systemFiles());

}  // namespace wb::importer
