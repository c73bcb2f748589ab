// All Companies and Year by Year of an N-entry log (WB_BENCH_N, default 1,000,000) to a file:
// the tablix program
// started on a control file, as the application starts it. Reports the seconds from start to end
// (manual time), the child's processor time (cpu_s: user and system, the steadier figure on a
// machine shared with other work; the least of the runs) and its peak resident memory
// (maxrss_mb). The log is written once under
// the temporary folder and reused by later runs. The report's grand total must equal the sums
// over the entries (a million entries total billions of miles): a run whose total differs fails.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/pc/dates.h"
#include "runtime/store/data_header.h"
#include "runtime/store/fields.h"
#include "store/flights.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace wb;

uint32_t entries() {
  const char* n = std::getenv("WB_BENCH_N");
  return n ? static_cast<uint32_t>(std::strtoul(n, nullptr, 10)) : 1'000'000;
}

struct Sums {
  int64_t entries = 0, miles = 0, bonus = 0, unposted = 0;
};

// Records written straight into a new file (an add each would wait for the disk); the sums of
// the entries, whether written or not (the same entries every time).
Sums writeLog(const fs::path& folder, uint32_t n, bool write) {
  const store::FileDecl& d = decl::FLIGHTS_DECL;
  std::vector<uint8_t> bytes = store::encodeHeader(d);
  const size_t header = bytes.size();
  const size_t slot = d.recordLength + store::kSlotPrefix;
  bytes.resize(header + size_t(n) * slot, 0);
  std::mt19937 random(42);
  const char* programs[] = {"AA", "UA", "DL", "NW", "CO", "TW", "US", "AS"};
  decl::FlightsRecord r{};
  Sums sums;
  for (uint32_t i = 0; i < n; ++i) {
    r.FLIGHTDATE = pc::dateOf(1, 1 + random() % 3650, 2000);
    store::assign(r.AIRPROGRAM, programs[random() % 8]);
    store::assign(r.TYPE, "A");
    store::assign(r.COMPANY, "Company " + std::to_string(random() % 200));
    store::assign(r.FROM, "BOS");
    store::assign(r.DESTINATION, "ORD");
    r.MILES = static_cast<int32_t>(random() % 5000);
    r.BONUS = static_cast<int32_t>(random() % 1000);
    const bool posted = random() % 2;
    store::assign(r.POSTED, posted ? "Y" : "N");
    ++sums.entries;
    sums.miles += r.MILES;
    sums.bonus += r.BONUS;
    if (!posted) sums.unposted += r.MILES + r.BONUS;
    std::memcpy(bytes.data() + header + i * slot + store::kSlotPrefix, &r, d.recordLength);
  }
  if (!write) return sums;
  const auto counters = store::encodeCounters(bytes, store::Counters{n, n, 0, 1});
  std::memcpy(bytes.data() + store::kCountersOffset, counters.data(), counters.size());
  std::ofstream(folder / "FLIGHTS.DAT", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return sums;
}

// A report run, with the label of its grand total line and the figures that line must show.
struct BenchedReport {
  const char* definition;
  const char* totalLabel;
  std::vector<int64_t> (*figures)(const Sums&);
};

const BenchedReport kAllCompanies{
    "RPT00001.DEF", "All programs", [](const Sums& s) {
      return std::vector<int64_t>{s.miles, s.bonus, s.miles + s.bonus};
    }};
const BenchedReport kYearByYear{
    "RPT00006.DEF", "All years", [](const Sums& s) {
      return std::vector<int64_t>{s.entries, s.miles, s.bonus, s.miles + s.bonus, s.unposted};
    }};

// The numbers of a total line after its label.
std::vector<int64_t> figuresOf(const std::string& line, const std::string& label) {
  std::istringstream in(line.substr(label.size()));
  std::vector<int64_t> out;
  std::string word;
  while (in >> word) {
    std::erase(word, ',');
    out.push_back(std::strtoll(word.c_str(), nullptr, 10));
  }
  return out;
}

fs::path prepare(uint32_t n, const BenchedReport& benched, Sums& sums) {
  const fs::path folder = fs::temp_directory_path() / ("wb_bench_tablix_" + std::to_string(n));
  const bool write = !fs::exists(folder / "FLIGHTS.DAT");
  if (write) fs::create_directories(folder);
  sums = writeLog(folder, n, write);
  std::ofstream(folder / "SPECS.ARF", std::ios::binary)
      << "D=DBS00001.DEF\r\nR=" << benched.definition << "\r\nO=F\r\nV=\"SELECTED\" \"  \"\r\n";
  // The report of the run before is replaced.
  std::ofstream(folder / "answer.txt") << "REPORT.TXT\ny\n";
  return folder;
}

void ReportToAFile(benchmark::State& state, const BenchedReport& benched) {
  const uint32_t n = entries();
  Sums sums;
  const fs::path folder = prepare(n, benched, sums);
  const fs::path program =
      fs::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() / "src" /
      "tablix";
  double maxrss = 0;
  double cpu = 0;
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, (folder / "answer.txt").c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const fs::path old = fs::current_path();
    fs::current_path(folder);
    std::string path = program.string(), arg = "A=SPECS.ARF";
    char* argv[] = {path.data(), arg.data(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ) != 0) {
      state.SkipWithError("tablix could not be started");
      break;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    fs::current_path(old);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("tablix failed");
      break;
    }
    std::ifstream report(folder / "REPORT.TXT");
    std::string line, last;
    while (std::getline(report, line))
      if (line.starts_with(benched.totalLabel)) last = line;
    if (figuresOf(last, benched.totalLabel) != benched.figures(sums)) {
      state.SkipWithError(("the grand total is not the sums over the entries: " + last).c_str());
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    maxrss = std::max(maxrss, usage.ru_maxrss / 1024.0);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    const double used = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    cpu = cpu == 0 ? used : std::min(cpu, used);
  }
  state.counters["entries"] = n;
  state.counters["maxrss_mb"] = maxrss;
  state.counters["cpu_s"] = cpu;
  state.counters["report_mb"] =
      static_cast<double>(fs::file_size(folder / "REPORT.TXT")) / (1024.0 * 1024.0);
}
BENCHMARK_CAPTURE(ReportToAFile, AllCompanies, kAllCompanies)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(ReportToAFile, YearByYear, kYearByYear)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
