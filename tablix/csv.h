// The CSV form of a report, for spreadsheets: a header row of the definition's CSV column
// names, then one row per entry in the report's order, no totals (RFC 4180: fields with a comma,
// a quote or a line break are quoted, quotes doubled; rows end with CR LF, which the file
// writer adds). Text is trimmed of its trailing blanks and dates are mm/dd/yyyy; the writer
// turns the code page 437 text into UTF-8. Text starting with = + - @, a tab or a carriage
// return gets a leading apostrophe, so that a spreadsheet shows it rather than runs it as a
// formula. A definition without CSV lines gives its columns.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tablix/bound_report.h"
#include "tablix/line_sink.h"
#include "tablix/report_data.h"

namespace wb::tablix {

// One field as RFC 4180 writes it.
std::string csvField(std::string_view text);

std::optional<Problem> writeCsv(const BoundReport& report, ReportData& data,
                                const RecordOrder& order, LineSink& out);

}  // namespace wb::tablix
