// All Companies (as text and as CSV) and Year by Year of an N-entry log (WB_BENCH_N, default
// 1,000,000) to a file: the tablix program started on a control file, as the application starts
// it. Each replaces the report of the run before; All Companies to text goes to a new file too.
// Reports the seconds from start to end (manual time), the child's processor time (cpu_s: user and
// system, the steadier figure on a machine shared with other work; the least of the runs), its peak
// resident memory (maxrss_mb), and beside them the floor: the seconds that reading the data file
// alone takes, in 1 MB blocks, measured before every run (floor_s, the least; x_floor, the least
// run over it). The log is written once under the temporary folder and reused by later runs.
// WB_BENCH_TABLIX names another tablix program to measure instead (an older build, to set beside
// this one in the same minutes). Each run starts on a disk with nothing left to write (sync). The
// report's grand total (for CSV: the sums over its rows) must equal the sums over the entries (a
// million entries total billions of miles): a run that differs fails.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// A report run: the file it is written to (a name ending in .csv gives the CSV form), the
// label of its grand total line (none for CSV), the figures the report must show, and whether
// it replaces the report of the run before (as a user's second report does: the file system
// then frees the old file's blocks in the run's time) or goes to a new file.
struct BenchedReport {
  const char* definition;
  const char* output;
  const char* totalLabel;
  std::vector<int64_t> (*figures)(const Sums&);
  bool replacesOld = true;
};

const BenchedReport kAllCompanies{
    "RPT00001.DEF", "REPORT.TXT", "All programs", [](const Sums& s) {
      return std::vector<int64_t>{s.miles, s.bonus, s.miles + s.bonus};
    }};
const BenchedReport kAllCompaniesToANewFile{
    "RPT00001.DEF", "REPORT.TXT", "All programs",
    [](const Sums& s) {
      return std::vector<int64_t>{s.miles, s.bonus, s.miles + s.bonus};
    },
    false};
// The rows of entries, and the sums of their miles and bonus columns.
const BenchedReport kAllCompaniesCsv{"RPT00001.DEF", "REPORT.CSV", nullptr, [](const Sums& s) {
                                       return std::vector<int64_t>{s.entries, s.miles, s.bonus};
                                     }};
const BenchedReport kYearByYear{
    "RPT00006.DEF", "REPORT.TXT", "All years", [](const Sums& s) {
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

// The fields of a CSV row (the bench's log has no quoted ones).
std::vector<std::string> fieldsOf(const std::string& row) {
  std::vector<std::string> out;
  std::istringstream in(row);
  std::string field;
  while (std::getline(in, field, ',')) out.push_back(field);
  return out;
}

// What the report shows of the figures: its grand total line, or the sums over a CSV's rows.
std::vector<int64_t> shownFigures(const fs::path& report, const BenchedReport& benched) {
  std::ifstream in(report);
  std::string line, last;
  if (benched.totalLabel) {
    while (std::getline(in, line))
      if (line.starts_with(benched.totalLabel)) last = line;
    return figuresOf(last, benched.totalLabel);
  }
  std::getline(in, line);
  const std::vector<std::string> names = fieldsOf(line.substr(0, line.find('\r')));
  const auto column = [&](const std::string& name) {
    return static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
  };
  const size_t miles = column("miles"), bonus = column("bonus");
  std::vector<int64_t> sums(3, 0);
  while (std::getline(in, line)) {
    const std::vector<std::string> fields = fieldsOf(line.substr(0, line.find('\r')));
    if (fields.size() != names.size()) return {};
    ++sums[0];
    sums[1] += std::strtoll(fields[miles].c_str(), nullptr, 10);
    sums[2] += std::strtoll(fields[bonus].c_str(), nullptr, 10);
  }
  return sums;
}

// The floor: the data file read whole, as the report writer finds it (in the page cache).
double secondsToRead(const fs::path& file) {
  const auto start = std::chrono::steady_clock::now();
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  std::vector<char> block(1 << 20);
  while (::read(fd, block.data(), block.size()) > 0) {
  }
  ::close(fd);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

fs::path prepare(uint32_t n, const BenchedReport& benched, Sums& sums) {
  const fs::path folder = fs::temp_directory_path() / ("wb_bench_tablix_" + std::to_string(n));
  const bool write = !fs::exists(folder / "FLIGHTS.DAT");
  if (write) fs::create_directories(folder);
  sums = writeLog(folder, n, write);
  std::ofstream(folder / "SPECS.ARF", std::ios::binary)
      << "D=DBS00001.DEF\r\nR=" << benched.definition << "\r\nO=F\r\nV=\"SELECTED\" \"  \"\r\n";
  // The report of the run before is replaced.
  std::ofstream(folder / "answer.txt") << benched.output << "\ny\n";
  return folder;
}

void ReportToAFile(benchmark::State& state, const BenchedReport& benched) {
  const uint32_t n = entries();
  Sums sums;
  const fs::path folder = prepare(n, benched, sums);
  // The build's own program, or another build's to set beside it (WB_BENCH_TABLIX).
  const char* other = std::getenv("WB_BENCH_TABLIX");
  const fs::path program =
      other ? fs::path(other)
            : fs::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() / "src" /
                  "tablix";
  double maxrss = 0;
  double cpu = 0;
  double floor = 0;
  double fastest = 0;
  for (auto _ : state) {
    if (!benched.replacesOld) fs::remove(folder / benched.output);
    // The disk's queue emptied first, as between a user's reports: the run before left the
    // file system to discard its old report's blocks at its next commit, in this run's time.
    ::sync();
    const double read = secondsToRead(folder / "FLIGHTS.DAT");
    floor = floor == 0 ? read : std::min(floor, read);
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
    if (shownFigures(folder / benched.output, benched) != benched.figures(sums)) {
      state.SkipWithError("the report's figures are not the sums over the entries");
      break;
    }
    const double wall = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(wall);
    fastest = fastest == 0 ? wall : std::min(fastest, wall);
    maxrss = std::max(maxrss, usage.ru_maxrss / 1024.0);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    const double used = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    cpu = cpu == 0 ? used : std::min(cpu, used);
  }
  state.counters["entries"] = n;
  state.counters["maxrss_mb"] = maxrss;
  state.counters["cpu_s"] = cpu;
  state.counters["floor_s"] = floor;
  state.counters["x_floor"] = floor > 0 ? fastest / floor : 0;
  state.counters["report_mb"] =
      static_cast<double>(fs::file_size(folder / benched.output)) / (1024.0 * 1024.0);
}
BENCHMARK_CAPTURE(ReportToAFile, AllCompanies, kAllCompanies)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(ReportToAFile, AllCompaniesToANewFile, kAllCompaniesToANewFile)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(ReportToAFile, AllCompaniesCsv, kAllCompaniesCsv)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(ReportToAFile, YearByYear, kYearByYear)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
