// An import of an N-row CSV file (WB_BENCH_N, default 100,000), all the way from the file's bytes
// to the switched files on disk, as wingbook --import does it: into a new folder, and into a
// folder whose log already holds WB_BENCH_LOG entries (default 1,000,000; the import looks each
// row up among them, copies the log and rebuilds its keys). Reports seconds per import (manual
// time) and rows per second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "import/flight_import.h"
#include "runtime/pc/clock.h"

namespace {

namespace fs = std::filesystem;
using namespace wb;

uint32_t fromEnvironment(const char* name, uint32_t fallback) {
  const char* n = std::getenv(name);
  return n ? static_cast<uint32_t>(std::strtoul(n, nullptr, 10)) : fallback;
}

// Rows as the reports export them, with a few hundred companies.
std::string csvOf(uint32_t rows, uint32_t seed) {
  const char* programs[] = {"AA", "UA", "DL", "NW", "CO", "TW", "US", "AS"};
  std::string csv = "date,program,type,company,from,to,miles,bonus,posted\r\n";
  csv.reserve(size_t(rows) * 56);
  char line[128];
  for (uint32_t i = 0; i < rows; ++i) {
    const uint32_t r = (i + seed) * 2654435761u;
    std::snprintf(line, sizeof line, "%02u/%02u/%04u,%s,A,Company %u,BOS,ORD,%u,%u,%c\r\n",
                  1 + r % 12, 1 + (r >> 4) % 28, 1990 + (r >> 9) % 35, programs[(r >> 3) % 8],
                  (r >> 11) % 300, (r >> 7) % 5000, (r >> 13) % 1000, r % 2 ? 'Y' : 'N');
    csv += line;
  }
  return csv;
}

double importSeconds(const std::string& csv, const fs::path& folder,
                     importer::Duplicates duplicates = importer::Duplicates::kRefuse) {
  pc::SystemTimeSource clock;
  importer::ProgressLine progress(
      clock, [](std::string_view) {}, "Importing");
  const auto start = std::chrono::steady_clock::now();
  const importer::ImportReport report =
      importer::importFlights(csv, folder.string(), progress, duplicates);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!report.ok()) std::abort();
  return seconds;
}

fs::path scratch(const std::string& name) {
  const fs::path folder = fs::temp_directory_path() / ("wb_bench_import_" + name);
  fs::remove_all(folder);
  return folder;
}

void BM_ImportIntoNewFolder(benchmark::State& state) {
  const uint32_t rows = fromEnvironment("WB_BENCH_N", 100'000);
  const std::string csv = csvOf(rows, 1);
  double total = 0;
  for (auto _ : state) {
    const fs::path folder = scratch("new");
    const double seconds = importSeconds(csv, folder);
    state.SetIterationTime(seconds);
    total += seconds;
    fs::remove_all(folder);
  }
  state.counters["rows"] = rows;
  state.counters["rows_per_s"] = double(rows) * double(state.iterations()) / total;
}

void BM_ImportIntoLargeLog(benchmark::State& state) {
  const uint32_t rows = fromEnvironment("WB_BENCH_N", 100'000);
  const uint32_t logged = fromEnvironment("WB_BENCH_LOG", 1'000'000);
  // Rows past the log's own (its rows are those of seeds 3 to logged + 2), each looked up among
  // the log's entries; one that happens to equal an entry is left out.
  const std::string csv = csvOf(rows, logged + 3);
  // The large log is itself made by an import, once.
  const fs::path base =
      fs::temp_directory_path() / ("wb_bench_import_log_" + std::to_string(logged));
  if (!fs::exists(base / "FLIGHTS.DAT")) {
    fs::remove_all(base);
    importSeconds(csvOf(logged, 3), base);
  }
  for (auto _ : state) {
    const fs::path folder = scratch("log");
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(base)) {
      fs::copy_file(entry.path(), folder / entry.path().filename());
    }
    state.SetIterationTime(importSeconds(csv, folder, importer::Duplicates::kSkip));
    fs::remove_all(folder);
  }
  state.counters["rows"] = rows;
  state.counters["log"] = logged;
}

BENCHMARK(BM_ImportIntoNewFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportIntoLargeLog)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
