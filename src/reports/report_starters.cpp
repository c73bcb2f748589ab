/*
 * Each public starter passes one report definition name and one destination to startReport.
 * startReport fills the shared REPORTFILE and REPORTDEST buffers and writes the control file with
 * ARFWRITE. Only after that does it hand the terminal to the report writer through RMANUP, so the
 * buffers are always set before ARFWRITE runs.
 */
#include "reports/report_starters.h"

#include <algorithm>
#include <string_view>

#include "reports/control_file.h"
#include "reports/report_request.h"
#include "reports/report_runner.h"

namespace wb::reports {
namespace {

namespace dest = destination;

void startReport(std::string_view definition, char where) {
  // Blank-filling first means a definition shorter than REPORTFILE leaves trailing blanks rather
  // than the previous report's characters, and a longer one is cut at REPORTFILE.size().
  REPORTFILE.fill(' ');
  std::copy_n(definition.begin(), std::min(definition.size(), REPORTFILE.size()),
              REPORTFILE.begin());
  REPORTDEST[0] = where;
  // When ARFWRITE returns false, no report writer is started.
  if (ARFWRITE()) RMANUP();
}

}  // namespace

// Each starter below only chooses the pair passed to startReport.
void ALLCOMPANYS() {
  startReport(report::kAllCompanies, dest::kScreen);
}
void ALLCOMPANYP() {
  startReport(report::kAllCompanies, dest::kPrinter);
}
void ALLCOMPANYF() {
  startReport(report::kAllCompanies, dest::kFile);
}
void SELECTCOMP2S() {
  startReport(report::kSelectedCompanies, dest::kScreen);
}
void SELECTCOMP2P() {
  startReport(report::kSelectedCompanies, dest::kPrinter);
}
void SELECTCOMP2F() {
  startReport(report::kSelectedCompanies, dest::kFile);
}
void UNPOSTEDS() {
  startReport(report::kUnpostedAll, dest::kScreen);
}
void UNPOSTEDP() {
  startReport(report::kUnpostedAll, dest::kPrinter);
}
void UNPOSTEDF() {
  startReport(report::kUnpostedAll, dest::kFile);
}
void UNPOSTSEL2S() {
  startReport(report::kUnpostedSelected, dest::kScreen);
}
void UNPOSTSEL2P() {
  startReport(report::kUnpostedSelected, dest::kPrinter);
}
void UNPOSTSEL2F() {
  startReport(report::kUnpostedSelected, dest::kFile);
}
void CITYREPTS() {
  startReport(report::kCityReport, dest::kScreen);
}
void CITYREPTP() {
  startReport(report::kCityReport, dest::kPrinter);
}
void CITYREPTF() {
  startReport(report::kCityReport, dest::kFile);
}
void YEARBYYEAR2S() {
  startReport(report::kYearByYear, dest::kScreen);
}
void YEARBYYEAR2P() {
  startReport(report::kYearByYear, dest::kPrinter);
}
void YEARBYYEAR2F() {
  startReport(report::kYearByYear, dest::kFile);
}

}  // namespace wb::reports
