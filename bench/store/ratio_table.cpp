/*
 * Gathers each finished benchmark run into per-row times while the console output still prints as
 * usual, then prints one table of those times and their ratios. ReportRuns splits each run's
 * function name into a row and a side, keeps times in rows_ and first-seen row order in order_.
 * print must come after all runs are reported; a side never measured stays 0 and shows as "-".
 */
#include "ratio_table.h"

#include <cstdio>

namespace {

// The adjusted real time is in the run's own unit; this scales it to seconds, and any other unit
// passes through unchanged.
double seconds(const benchmark::BenchmarkReporter::Run& run) {
  switch (run.time_unit) {
    case benchmark::kNanosecond:
      return run.GetAdjustedRealTime() * 1e-9;
    case benchmark::kMicrosecond:
      return run.GetAdjustedRealTime() * 1e-6;
    case benchmark::kMillisecond:
      return run.GetAdjustedRealTime() * 1e-3;
    default:
      return run.GetAdjustedRealTime();
  }
}

// Example: 0.00042 is below 1e-3, so it shows as "420.00 us".
std::string shown(double s) {
  char text[32];
  if (s <= 0) return "-";
  if (s < 1e-3)
    std::snprintf(text, sizeof text, "%.2f us", s * 1e6);
  else if (s < 1)
    std::snprintf(text, sizeof text, "%.2f ms", s * 1e3);
  else
    std::snprintf(text, sizeof text, "%.2f s", s);
  return text;
}

// Three significant digits: 2.0 over 0.75 gives "2.67".
std::string ratio(double a, double b) {
  if (a <= 0 || b <= 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", a / b);
  return text;
}

}  // namespace

void RatioTable::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
    // BM_<row>_<side>, with /iterations:... and /real_time after it.
    std::string name = run.run_name.function_name;
    // Splitting at the last underscore turns "BM_PageAtRandomDate_Ours" into row
    // "PageAtRandomDate" and side "Ours".
    const size_t side = name.rfind('_');
    if (name.rfind("BM_", 0) != 0 || side == std::string::npos) continue;
    const std::string row = name.substr(3, side - 3);
    const std::string what = name.substr(side + 1);
    // Checked before operator[] creates the entry, so each row enters order_ once.
    if (!rows_.count(row)) order_.push_back(row);
    Times& t = rows_[row];
    if (what == "Ours") t.ours = seconds(run);
    if (what == "Sqlite") t.sqlite = seconds(run);
    if (what == "Floor") t.floor = seconds(run);
    if (what == "Lockstep") {
      auto counter = [&](const char* name) {
        auto it = run.counters.find(name);
        // Lockstep counters are microsecond means; a missing one becomes 0 and prints as "-".
        return it == run.counters.end() ? 0.0 : double(it->second) * 1e-6;
      };
      t.ours = counter(kOursCounter);
      t.sqlite = counter(kSqliteCounter);
      t.floor = counter(kOverwriteCounter);
      t.append = counter(kAppendCounter);
    }
  }
}

void RatioTable::print(uint32_t flights) const {
  std::printf(
      "\nFLIGHTS of %u entries: our store, SQLite, and the floor (durable rows: one\n"
      "overwrite in place + fdatasync; open, rebuild and full scan: a sequential read of\n"
      "FLIGHTS.DAT)\n\n",
      flights);
  std::printf("%-22s %12s %12s %12s %12s %12s %12s\n", "row", "ours", "SQLite", "ours/SQLite",
              "floor", "ours/floor", "append");
  for (const std::string& row : order_) {
    const Times& t = rows_.at(row);
    std::printf("%-22s %12s %12s %12s %12s %12s %12s\n", row.c_str(), shown(t.ours).c_str(),
                shown(t.sqlite).c_str(), ratio(t.ours, t.sqlite).c_str(), shown(t.floor).c_str(),
                ratio(t.ours, t.floor).c_str(), shown(t.append).c_str());
  }
}
