// Writes the demo log into the folder named on the command line and says what it holds.
#include <cstdio>

#include "data/demo/demo_log.h"
#include "runtime/pc/dates.h"

int main(int argc, char** argv) {
  using namespace wb;
  // With no argument the log is written into the current folder.
  const std::string folder = argc > 1 ? argv[1] : ".";
  const demo::DemoResult made = demo::writeDemoLog(folder);
  if (!made.ok) {
    std::fprintf(stderr, "make_demo_log: %s\n", made.error.c_str());
    return 1;
  }
  const demo::DemoSummary& s = made.summary;
  // Formats a day number as MM/DD/YYYY; text holds those ten characters plus the terminating zero.
  auto date = [](int32_t d) {
    char text[11];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", pc::monthOf(d), pc::dayOf(d), pc::yearOf(d));
    return std::string(text);
  };
  std::printf("demo log in %s: %d entries (%d posted) from %s to %s, %d airlines, %d city pairs\n",
              folder.c_str(), s.entries, s.posted, date(s.firstDate).c_str(),
              date(s.lastDate).c_str(), s.airlines, s.cityPairs);
  // Prints one line per program, ordered by program code, since std::map keeps its keys sorted.
  for (const auto& [code, t] : s.programs) {
    std::printf("  %s  %3d entries  %8lld miles  %6lld bonus\n", code.c_str(), t.entries,
                static_cast<long long>(t.miles), static_cast<long long>(t.bonus));
  }
  return 0;
}
