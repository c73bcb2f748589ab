// The totals of a SUMMARY report: per group of every level, the sums of its summed columns,
// without ordering the entries first (one look-up per entry). Groups come in the report's
// order: by their values (numbers as numbers, text ignoring case), each group before its inner
// groups. Under a YEAR(...) break the years between the first and the last are there too, with
// zeros, so that a gap in the log shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tablix/bound_report.h"
#include "tablix/report_data.h"

namespace wb::tablix {

struct GroupValue {
  bool text = false;
  std::string name;  // text values
  double number = 0;
  std::string shown() const;
};

struct GroupTotals {
  std::vector<GroupValue> path;   // the group's values, outermost first
  std::vector<long double> sums;  // per column; 0 for the columns not summed
  bool innermost = false;         // has no inner groups (a year without entries neither)
};

struct SummaryTotals {
  std::vector<GroupTotals> groups;
  std::vector<long double> all;  // the whole report's
};

std::optional<Problem> totalGroups(const BoundReport& report, ReportData& data,
                                   const RecordOrder& order, SummaryTotals& out);

// The value of the column `c` of `record` as summed: 0 when its WHEN condition fails.
double summedValue(const Column& column, const uint8_t* record);

}  // namespace wb::tablix
