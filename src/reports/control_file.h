// ARFWRITE: the report control file SPECS.ARF that tells the report writer what to run. It is
// created anew for every request, in the current folder, in code page 437; every line ends with
// CR LF and loses its trailing blanks. Always these four lines, in this order:
//
//   | Line | Text                          | Meaning                                        |
//   |------|-------------------------------|------------------------------------------------|
//   | 1    | D=DBS00001.DEF                | the database definition: the data files        |
//   | 2    | R= and the 12 of REPORTFILE   | the report definition to run                   |
//   | 3    | O= and REPORTDEST             | S screen, P printer, F disk file               |
//   | 4    | V="SELECTED" "xx"             | the report's runtime field SELECTED: the two   |
//   |      |                               | characters of SELECTEDPROGRAM, blanks included |
//
// A key letter in column 1, "=" in column 2, the value from column 3; a quoted item runs to the
// next double quote, so line 4 keeps its blanks.
#pragma once

#include <string_view>

namespace wb::reports {

inline constexpr std::string_view kControlFile = "SPECS.ARF";

namespace control_key {
inline constexpr char kDatabase = 'D';
inline constexpr char kReport = 'R';
inline constexpr char kDestination = 'O';
inline constexpr char kVariable = 'V';
}  // namespace control_key
inline constexpr std::string_view kDatabaseDefinition = "DBS00001.DEF";
// The report's runtime field that carries SELECTEDPROGRAM.
inline constexpr std::string_view kSelectedField = "SELECTED";

// Writes SPECS.ARF from REPORTFILE, REPORTDEST and SELECTEDPROGRAM. When the file cannot be
// created or written, the stop box says why and the answer is false: the report writer must not
// then run on whatever older SPECS.ARF is left.
bool ARFWRITE();

}  // namespace wb::reports
