// The table bench_store prints at the end: each row's time in our store, in SQLite and on the
// floor (what the disk or the page cache allows), with our ratio to each.
//
// Rows come from benchmarks named BM_<row>_Ours, BM_<row>_Sqlite and BM_<row>_Floor, and from
// lockstep benchmarks (BM_<row>_Lockstep) that carry the mean time of every side as counters.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The counters of a lockstep row, in microseconds.
inline constexpr const char* kOursCounter = "ours_us";
inline constexpr const char* kSqliteCounter = "sqlite_us";
inline constexpr const char* kOverwriteCounter = "overwrite_us";
inline constexpr const char* kAppendCounter = "append_us";

class RatioTable : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  // Prints the table for a log of flights entries.
  void print(uint32_t flights) const;

 private:
  struct Times {
    double ours = 0, sqlite = 0, floor = 0, append = 0;  // seconds, 0 when not measured
  };
  std::map<std::string, Times> rows_;
  std::vector<std::string> order_;
};
