// The report request that the report menus hand to the control-file writer: which report
// definition, which destination, and the air program code for the reports that take a program.
// Blank at program start; never cleared afterwards (SELECTEDPROGRAM is offered again by the
// prompts and carried by every control file).
#pragma once

#include <array>
#include <string_view>

namespace wb::reports {

// The report definition file, "RPT00001.DEF" to "RPT00006.DEF".
extern std::array<char, 12> REPORTFILE;
// Where the report goes: "S" the screen, "P" the printer, "F" a disk file.
extern std::array<char, 1> REPORTDEST;
// The air program code typed in the prompt (the width of FLI:AIRPROGRAM).
extern std::array<char, 2> SELECTEDPROGRAM;

// The report definitions, by the reports of the report menu.
namespace report {
inline constexpr std::string_view kAllCompanies = "RPT00001.DEF";
inline constexpr std::string_view kSelectedCompanies = "RPT00002.DEF";
inline constexpr std::string_view kUnpostedAll = "RPT00003.DEF";
inline constexpr std::string_view kUnpostedSelected = "RPT00004.DEF";
inline constexpr std::string_view kCityReport = "RPT00005.DEF";
inline constexpr std::string_view kYearByYear = "RPT00006.DEF";
}  // namespace report

namespace destination {
inline constexpr char kScreen = 'S';
inline constexpr char kPrinter = 'P';
inline constexpr char kFile = 'F';
}  // namespace destination

}  // namespace wb::reports
