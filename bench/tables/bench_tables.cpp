// The flight log on logs of 10,000 and 1,000,000 flights, end to end through the headless
// program: the time from a key (or a mouse drag) sent to the program until it waits for the next
// key with the screen drawn. "Key round trip" is a key that the log takes and ignores: the cost
// of the harness itself.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "frame/globals.h"
#include "frame/procedures.h"
#include "frame/startup.h"
#include "log/flight_log.h"
#include "runtime/headless/scenario.h"
#include "runtime/pc/dates.h"
#include "runtime/pc/new_run.h"
#include "runtime/store/data_header.h"
#include "runtime/store/fields.h"
#include "store/airlines.h"
#include "store/cities.h"
#include "store/defaults.h"
#include "store/flights.h"
#include "tables/tag_table.h"

namespace {

using namespace wb;

// The screen column of the scroll bar for these benchmarks: thumbRow searches it, and every drag
// starts and ends in it.
constexpr int kScrollCol = 79;

// A log of n flights, its dates shuffled against the record numbers, in a folder of its own
// under the temporary folder; built the first time and reused afterwards.
std::string logFolder(uint32_t n) {
  // The folder name carries n, so each size has its own log. Reuse needs both the data file and
  // the key file, so a log whose key was never built is written again.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("wingbook-bench-log-" + std::to_string(n));
  if (std::filesystem::exists(folder / "FLIGHTS.DAT") &&
      std::filesystem::exists(folder / "FLIGHTS.KEY"))
    return folder.string();
  std::filesystem::create_directories(folder);
  const store::FileDecl& d = decl::FLIGHTS_DECL;
  // The whole data file is laid out in memory: the encoded header, then n zeroed slots, each of
  // kSlotPrefix bytes followed by one record.
  std::vector<uint8_t> bytes = store::encodeHeader(d);
  const size_t header = bytes.size();
  const size_t slot = d.recordLength + store::kSlotPrefix;
  bytes.resize(header + size_t(n) * slot, 0);
  const int32_t first = pc::dateOf(1, 1, 1990);
  // About 30 flights share each day, so 10,000 flights spread over 333 days. The floor of 1 keeps
  // the modulo below from dividing by zero when n is under 30.
  const uint32_t days = std::max<uint32_t>(1, n / 30);
  static const char* const kCompanies[] = {"American", "Delta", "Hertz", "Marriott", "United"};
  decl::FlightsRecord r{};
  for (uint32_t i = 0; i < n; ++i) {
    // Multiplying by 7919 scatters dates against record order. The product is taken in 64 bits
    // because i times 7919 passes 2^32 for i near 1,000,000. For 10,000 flights, record 1 gets
    // 7919 mod 333 = 260 days after the first date.
    r.FLIGHTDATE = first + int32_t((uint64_t(i) * 7919) % days);
    store::assign(r.AIRPROGRAM, "AA");
    store::assign(r.TYPE, "A");
    store::assign(r.COMPANY, kCompanies[i % 5]);
    store::assign(r.FROM, "BOS");
    store::assign(r.DESTINATION, "LAX");
    r.MILES = int32_t(500 + i % 3000);
    store::assign(r.POSTED, "N");
    r.BONUS = int32_t(i % 4 * 250);
    std::memcpy(bytes.data() + header + i * slot + store::kSlotPrefix, &r, d.recordLength);
  }
  // The counters are encoded from the filled buffer, so this step must follow the record loop. The
  // result overwrites the header bytes at kCountersOffset.
  const auto counters = store::encodeCounters(bytes, store::Counters{n, n, 0, 1});
  std::memcpy(bytes.data() + store::kCountersOffset, counters.data(), counters.size());
  std::ofstream(folder / "FLIGHTS.DAT", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // The key file is built through the shared FLIGHTS file, which is then closed and given an empty
  // folder again. A failed build aborts the process.
  decl::FLIGHTS.setFolder(folder.string());
  if (!decl::FLIGHTS.build()) std::abort();
  decl::FLIGHTS.close();
  decl::FLIGHTS.setFolder("");
  if (!store::writeEmptyFile(decl::DEFAULTS_DECL, folder.string())) std::abort();
  return folder.string();
}

// A new run, with the flight log as the main procedure.
void freshRun() {
  // The main procedure is set after the new run begins, so every run started here runs the flight
  // log.
  pc::startNewRun();
  frame::procedures().MTMAIN = log::MTMAIN;
}

// Wingbook started in the log's folder, past the splash, on the first page.
class Run {
 public:
  // Building the scenario calls logFolder, so a missing log for this size is written inside the
  // constructor.
  explicit Run(uint32_t flights) {
    freshRun();
    scenario_ = std::make_unique<headless::Scenario>(
        [] { frame::WINGBOOK(); }, headless::Scenario::Options{.folder = logFolder(flights)});
    scenario_->start();
    scenario_->key("Enter");
  }
  // The scenario is destroyed before the four shared data files are closed, and a fresh run
  // follows, so the next Run starts with nothing open.
  ~Run() {
    scenario_.reset();
    for (store::DataFile* f : {&decl::CITIES, &decl::FLIGHTS, &decl::AIRLINES, &decl::DEFAULTS})
      f->close();
    freshRun();
  }
  headless::Scenario& s() { return *scenario_; }
  bool showsLog() const { return scenario_->text(3, 13, 7) == "Company"; }
  // Returns 0 when no row from 5 to 23 holds 0x07 in the column, and 0 never equals the row the
  // thumb benchmark expects.
  int thumbRow() const {
    for (int r = 5; r <= 23; ++r)
      if (scenario_->cell(r, kScrollCol).ch == 0x07) return r;
    return 0;
  }

 private:
  std::unique_ptr<headless::Scenario> scenario_;
};

uint32_t flights(const benchmark::State& state) {
  return static_cast<uint32_t>(state.range(0));
}

// Only the start-up is timed; the check and the teardown run with the clock paused. The log is
// made before the loop, so its writing is never timed.
void BM_StartupToFirstPage(benchmark::State& state) {
  logFolder(flights(state));
  for (auto _ : state) {
    auto run = std::make_unique<Run>(flights(state));
    state.PauseTiming();
    if (!run->showsLog()) state.SkipWithError("the log is not shown");
    run.reset();
    state.ResumeTiming();
  }
}

void BM_KeyRoundTrip(benchmark::State& state) {
  Run run(flights(state));
  for (auto _ : state) run.s().key("x");
}

void BM_PageDown(benchmark::State& state) {
  Run run(flights(state));
  for (auto _ : state) run.s().key("PgDn");
  // After the last press, row 4 must show something at columns 13 to 15, or the run is reported as
  // an error.
  if (run.s().text(4, 13, 3) == "   ") state.SkipWithError("empty page");
}

void BM_PageUp(benchmark::State& state) {
  Run run(flights(state));
  // Sent once, untimed, so every timed PgUp starts from where Ctrl-PgDn left the log.
  run.s().key("Ctrl-PgDn");
  for (auto _ : state) run.s().key("PgUp");
}

void BM_CtrlPageDown(benchmark::State& state) {
  Run run(flights(state));
  for (auto _ : state) run.s().key("Ctrl-PgDn");
}

void BM_LineDownAtPageEnd(benchmark::State& state) {
  Run run(flights(state));
  run.s().key("End");
  for (auto _ : state) run.s().key("Down");
}

void BM_ThumbReleaseAtMiddle(benchmark::State& state) {
  Run run(flights(state));
  for (auto _ : state) {
    state.PauseTiming();
    // The start row is found again, untimed, on every pass, because each drag moves the thumb.
    const int from = run.thumbRow();
    state.ResumeTiming();
    run.s().drag(from, kScrollCol, 14, kScrollCol);
  }
  if (run.thumbRow() != 14) state.SkipWithError("the thumb is not in the middle");
}

void BM_TagAll(benchmark::State& state) {
  Run run(flights(state));
  for (auto _ : state) {
    run.s().key("Ctrl-A");
    // The check that every flight is tagged, and the Ctrl-U after it, run with the clock paused.
    state.PauseTiming();
    if (tables::TAGTABLE.count() != flights(state)) state.SkipWithError("not all tagged");
    run.s().key("Ctrl-U");
    state.ResumeTiming();
  }
}

void sizes(benchmark::internal::Benchmark* b) {
  b->Arg(10'000)->Arg(1'000'000)->UseRealTime();
}

// Where Iterations is given, each size runs exactly that many passes; otherwise the library
// chooses the count.
BENCHMARK(BM_StartupToFirstPage)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_KeyRoundTrip)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageDown)->Apply(sizes)->Unit(benchmark::kMicrosecond)->Iterations(5000);
BENCHMARK(BM_PageUp)->Apply(sizes)->Unit(benchmark::kMicrosecond)->Iterations(5000);
BENCHMARK(BM_CtrlPageDown)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineDownAtPageEnd)->Apply(sizes)->Unit(benchmark::kMicrosecond)->Iterations(5000);
BENCHMARK(BM_ThumbReleaseAtMiddle)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TagAll)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
