// The airport table: loading the shipped file (which the first use of the table pays), and
// 1,000,000 random pairs of its codes looked up alone and looked up with their miles. Reports
// time per load and per pair.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "geo/airport_table.h"

namespace {

using namespace wb;

constexpr int kPairs = 1'000'000;

const geo::AirportTable& table() {
  static const geo::AirportTable loaded = geo::AirportTable::read(WB_AIRPORT_FILE);
  return loaded;
}

// Codes as the forms hand them over: copies, not views into the table.
std::vector<std::string> randomCodes() {
  std::vector<std::string> known;
  for (const char a : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
    for (const char b : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
      for (const char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
        if (table().find(std::string{a, b, c})) known.push_back(std::string{a, b, c});
  std::mt19937 random(26);
  std::uniform_int_distribution<size_t> pick(0, known.size() - 1);
  std::vector<std::string> codes(2 * kPairs);
  for (std::string& code : codes) code = known[pick(random)];
  return codes;
}

void BM_LoadTable(benchmark::State& state) {
  for (auto _ : state) {
    const geo::AirportTable t = geo::AirportTable::read(WB_AIRPORT_FILE);
    if (!t.problem().empty()) state.SkipWithError(t.problem().c_str());
    benchmark::DoNotOptimize(t.size());
  }
}
BENCHMARK(BM_LoadTable)->Unit(benchmark::kMicrosecond);

void BM_LookUpPairs(benchmark::State& state) {
  const std::vector<std::string> codes = randomCodes();
  for (auto _ : state) {
    for (size_t i = 0; i < codes.size(); i += 2) {
      benchmark::DoNotOptimize(table().find(codes[i]));
      benchmark::DoNotOptimize(table().find(codes[i + 1]));
    }
  }
  state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_LookUpPairs)->Unit(benchmark::kMillisecond);

void BM_MilesOfPairs(benchmark::State& state) {
  const std::vector<std::string> codes = randomCodes();
  for (auto _ : state) {
    int64_t total = 0;
    for (size_t i = 0; i < codes.size(); i += 2) total += *table().miles(codes[i], codes[i + 1]);
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_MilesOfPairs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
