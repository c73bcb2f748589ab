// wingbook --import FILE [FOLDER]: adds the entries of a CSV file to the log of a folder without
// the full-screen interface, telling the outcome on an output stream (stderr).
#pragma once

#include <ostream>
#include <string>

#include "import/flight_import.h"
#include "runtime/pc/clock.h"

namespace wb::app {

// 0 when the file was imported; 1 when it could not be read, has bad rows, has rows the log
// already holds (unless `duplicates` lets them be skipped or kept) or the folder could not be
// written (nothing is imported then, unless the disk failed after the switch: the message says
// so). files: the system calls that change the folder (tests put a failing disk there).
int runImport(const std::string& file, const std::string& folder, std::ostream& err,
              pc::TimeSource& clock,
              importer::Duplicates duplicates = importer::Duplicates::kRefuse,
              store::FileSystem& files = store::systemFiles());

}  // namespace wb::app
