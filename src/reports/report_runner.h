// RMANUP: hands the terminal to the report writer for one report. The display is saved and
// blanked by a clearing window (the whole display, light grey on black), the cursor goes to the
// bottom line, "TABLIX A=SPECS.ARF" runs as a child program (found beside the program, then on
// PATH, ignoring case; no shell) and is waited for, and the clearing window closes: the display
// is exactly as it was. The data files stay open meanwhile. Whatever the report writer does is
// its own business; a report writer that cannot be started, ends with a status other than 0 or
// is ended by a signal is told in the stop box.
#pragma once

#include <string_view>

namespace wb::reports {

// The report writer's program name, as the command line gives it.
inline constexpr std::string_view kReportWriter = "TABLIX";

void RMANUP();

}  // namespace wb::reports
