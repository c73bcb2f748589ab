// The report as text: a heading (title, date, column headings), then the entries in order with
// a heading line as each group begins, a total line as it ends, and the grand total.
//
//   All Companies                                       12/13/26  Page 1
//
//   Date     Type From To         Miles        Bonus        Total Posted
//   -------- ---- ---- --- ------------ ------------ ------------ ------
//   Program AA
//     Company American
//   01/05/26 A    JFK  LAX        2,475          500        2,975 Y
//     Total Company American      2,475          500        2,975
//   ...
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tablix/bound_report.h"
#include "tablix/line_sink.h"
#include "tablix/report_data.h"

namespace wb::tablix {

struct ReportHeading {
  std::string title;
  std::string date;     // mm/dd/yy
  std::string columns;  // the column headings
  std::string rule;     // dashes under them
  int width = 0;        // of the title line
  // The first line of a page: title on the left, date and page number on the right; page 0
  // leaves the number out (the screen).
  std::string titleLine(int page) const;
};

// Widens the summed columns whose totals would not fit their pictures, moving the columns
// after them to the right: `largestTotals` holds, per column, what no total of it can exceed.
void widenForTotals(BoundReport& report, const std::vector<long double>& largestTotals);

ReportHeading headingOf(const BoundReport& report, int32_t today);

// The body: group headings, entries, totals.
std::optional<Problem> writeBody(const BoundReport& report, ReportData& data,
                                 const RecordOrder& order, LineSink& out);

// Lines laid out in pages of `pageLength` lines (0: one page), each starting with the heading;
// pages after the first begin with a form feed. A page that continues groups repeats their
// headings below its own, marked " (continued)"; a group's heading moves to the next page with
// its first entry rather than stand alone at the foot of one; a total stays on the page of its
// group's last entry when it fits there.
class PagedSink : public LineSink {
 public:
  static constexpr const char* kContinued = " (continued)";

  PagedSink(const ReportHeading& heading, int pageLength, LineSink& out);
  void line(std::string_view text) override;
  void groupHeading(size_t level, std::string_view text) override;
  void groupEnded(size_t level) override;
  void lineWithNext(std::string_view text) override;
  // A report without entries still has its first page.
  void finish();

 private:
  void startPage();
  const ReportHeading& heading_;
  int pageLength_;
  LineSink& out_;
  int page_ = 0;
  int used_ = 0;
  std::vector<std::string> open_;  // the headings of the groups open, outermost first
  size_t pending_ = 0;             // the last of them, not written yet
  std::vector<std::string> kept_;  // lines that wait to go with the next
};

}  // namespace wb::tablix
