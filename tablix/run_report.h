// One run of the report writer: "tablix A=SPECS.ARF". Everything is read and checked before the
// screen is touched (the control file, the database definition, the report definition, the
// data file's header), so that a fault is told on stderr with the file and line, and the exit
// status is not 0. Then the report goes where the control file says:
//   S  the viewer on the terminal (without a terminal: the text on standard output);
//   P  the printer (lp, else the file PRN, whose full path is told), pages separated by form
//      feeds and a form feed at the end;
//   F  a file whose name is asked for (without a terminal: read as a line from standard
//      input; no answer takes REPORT.TXT); a name ending in .csv gets the CSV form. The files
//      the report reads and the log needs are refused; another file that exists is replaced
//      only when the user answers Y.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tablix/bound_report.h"
#include "tablix/control_file.h"
#include "tablix/file_prompt.h"
#include "tablix/line_sink.h"
#include "tablix/report_data.h"
#include "tablix/report_file.h"
#include "tablix/report_target.h"

namespace wb::tablix {

struct LoadedReport {
  ControlFile control;
  std::unique_ptr<ReportData> data;
  BoundReport report;
  // What a report file must never be written over: the files read, the log's own files.
  ProtectedFiles protectedFiles;
};

// Reads the control file and everything it names. Definitions are found in the current folder
// first, then beside the program (see screen::locateHelpFile).
std::optional<Problem> loadReport(const std::string& controlFileName, LoadedReport& out);

// The report as printed: pages with their headings.
std::optional<Problem> writeReportText(LoadedReport& loaded, int32_t today, LineSink& out);
std::optional<Problem> writeReportCsv(LoadedReport& loaded, LineSink& out);

// Asks for the file name until a file is created (true) or the user gives up (false).
// `nextKey` shows the prompt and waits for a keyboard word.
bool askFileName(FilePrompt& prompt, ReportFile& file, const ProtectedFiles& protectedFiles,
                 const std::function<uint16_t()>& nextKey);

// Started from Wingbook, the terminal goes back to it as soon as this program ends, and a
// message on stderr would vanish under its screen unread: on a terminal, this waits until the
// user has read it (Enter).
void letTheMessageBeRead();

// The program: arguments as main() has them. Returns the exit status: 0 done, kExitFailed,
// or kExitUsage for a command line without a control file (never Wingbook's).
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
int runTablix(const std::vector<std::string>& args);

}  // namespace wb::tablix
