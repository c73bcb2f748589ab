// The control file that starts a report (SPECS.ARF): code page 437 text, one entry a line, a key
// letter in column 1, "=" in column 2 and the value from column 3:
//
//   D=DBS00001.DEF          the database definition: which data files the report may read
//   R=RPT00001.DEF          the report definition to run
//   O=S                     where it goes: S screen, P printer, F a file
//   V="SELECTED" "AA"       sets the report's runtime field SELECTED to "AA"
//
// Values are items (see items.h): the first one counts for D, R and O; V takes a name and a
// value. Key letters match ignoring case; keys of other letters are ignored; a later line of
// the same key replaces an earlier one.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "tablix/problem.h"

namespace wb::tablix {

enum class Destination : char { kScreen = 'S', kPrinter = 'P', kFile = 'F' };

struct ControlFile {
  std::string database;  // D=
  int databaseLine = 0;
  std::string report;  // R=
  int reportLine = 0;
  Destination destination = Destination::kScreen;  // O=
  // V= values by upper-cased field name, in code page 437 as written.
  std::map<std::string, std::string> values;
};

// Reads the text of a control file named `fileName` (for messages).
std::optional<Problem> readControlFile(std::string_view text, std::string_view fileName,
                                       ControlFile& out);

}  // namespace wb::tablix
