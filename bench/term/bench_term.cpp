// Bytes written to the terminal for a full repaint, one changed cell and a one-row scroll of a
// 21-row table; decoding speed; processor time used while the program waits for a key.
#include <benchmark/benchmark.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/pc/clock.h"
#include "runtime/pc/keys.h"
#include "runtime/pc/machine.h"
#include "runtime/pc/runtime.h"
#include "runtime/term/input_decoder.h"
#include "runtime/term/screen_writer.h"
#include "runtime/term/terminal_backend.h"

namespace {

using wb::pc::Display;
using wb::term::ColorMode;
using wb::term::ScreenWriter;

// Log entries as the flight log lists them: each row differs from the next in most fields.
std::string tableRow(int n) {
  static const char* const kCompanies[] = {"American Airlines", "Hertz",           "Marriott",
                                           "Delta Air Lines",   "United Airlines", "Avis"};
  static const char* const kCities[] = {"LAX", "JFK", "ORD", "SFO", "BOS", "DFW", "SEA"};
  char row[96];
  std::snprintf(row, sizeof row, " %02d/%02d/97  %c%c  %-20s  %s  %s  %5d  %5d  %c  %c",
                1 + n / 28 % 12, 1 + n % 28, 'A' + n % 5, 'A' + n % 3, kCompanies[n % 6],
                kCities[n % 7], kCities[(n + 3) % 7], 300 + (n * 379) % 4000, (n % 4) * 250,
                "FCHO"[n % 4], n % 3 ? 'Y' : 'N');
  std::string s(row);
  s.resize(76, ' ');
  return s;
}

// A screen like the flight log: title, heading, 21 table rows with a bar, menu, status line.
void drawLog(Display& d, int firstRow) {
  d.clear({' ', 0x17});
  d.putText(1, 1, std::string(80, '\xCD'), 0x1E);
  d.putText(1, 30, " Wingbook flight log ", 0x1F);
  d.putText(2, 2, "Date      Pgm Company               From To    Miles  Bonus T P", 0x1B);
  for (int r = 0; r < 21; ++r) {
    d.putText(3 + r, 2, tableRow(firstRow + r), r == 5 ? 0x70 : 0x17);
    d.put(3 + r, 80, {0xB1, 0x13});
  }
  d.putText(24, 1, " Add  Copy  Change  Delete  Post  Cities  Reports  Colors  Tools  Quit", 0x30);
  d.putText(25, 1, "Total miles: 1,234,567", 0x4F);
}

ColorMode modeOf(const benchmark::State& state) {
  return state.range(0) ? ColorMode::kTrueColor : ColorMode::k16;
}
void label(benchmark::State& state) {
  state.SetLabel(state.range(0) ? "truecolor" : "16 colours");
}

void FullRepaint(benchmark::State& state) {
  Display d;
  drawLog(d, 0);
  std::string out;
  for (auto _ : state) {
    ScreenWriter w(modeOf(state));
    out.clear();
    w.render(d, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
  label(state);
}
BENCHMARK(FullRepaint)->Arg(0)->Arg(1);

void OneChangedCell(benchmark::State& state) {
  Display d;
  drawLog(d, 0);
  d.showCursor(false);
  ScreenWriter w(modeOf(state));
  std::string out;
  w.render(d, out);
  int n = 0;
  for (auto _ : state) {
    // Each flush has one changed cell, somewhere else each time.
    const int row = 3 + n % 21, col = 5 + (n * 7) % 70;
    d.put(row, col, {static_cast<uint8_t>(d.cell(row, col).ch ^ 1), 0x17});
    ++n;
    out.clear();
    w.render(d, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
  label(state);
}
BENCHMARK(OneChangedCell)->Arg(0)->Arg(1);

void ScrollTableOneRow(benchmark::State& state) {
  Display a, b;
  drawLog(a, 0);
  drawLog(b, 1);  // rows 3-23 moved up by one, the bar stays on its row
  a.showCursor(false);
  b.showCursor(false);
  int changedCells = 0;
  for (int i = 0; i < Display::kRows * Display::kCols; ++i) {
    changedCells += !(a.cells()[i] == b.cells()[i]);
  }
  ScreenWriter w(modeOf(state));
  std::string out;
  w.render(a, out);
  bool forward = true;
  size_t bytes = 0;
  for (auto _ : state) {
    out.clear();
    w.render(forward ? b : a, out);
    bytes = out.size();
    forward = !forward;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["changed_cells"] = changedCells;
  label(state);
}
BENCHMARK(ScrollTableOneRow)->Arg(0)->Arg(1);

void DecodeInput(benchmark::State& state) {
  std::string input;
  for (int i = 0; i < 200; ++i) {
    input += "Flight 42\r\x1b[1;5P\x1b[<0;10;5M\x1b[<32;11;5M\x1b[<0;11;5m\xC3\xA9\x14\x1b[6;5~";
  }
  std::vector<wb::term::InputEvent> out;
  for (auto _ : state) {
    wb::term::InputDecoder d;
    out.clear();
    d.feed(input, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}
BENCHMARK(DecodeInput);

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The program waits for a key (ASK with an idle procedure, as every screen does) on a real
// terminal device, a pseudo-terminal here; nobody types for WB_IDLE_SECONDS (10) seconds.
void WaitForKeyCpu(benchmark::State& state) {
  const char* env = std::getenv("WB_IDLE_SECONDS");
  const double seconds = env ? std::atof(env) : 10.0;
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  winsize ws{};
  ws.ws_col = 80;
  ws.ws_row = 25;
  ioctl(master, TIOCSWINSZ, &ws);
  double used = 0, idleCalls = 0;
  for (auto _ : state) {
    wb::term::Tty tty(slave, false);
    wb::term::TerminalOptions options;
    options.programName = "Bench";
    wb::term::TerminalBackend backend(tty, options);
    wb::pc::SystemTimeSource time;
    wb::pc::Machine machine(backend, time);
    wb::pc::Runtime runtime(machine);
    backend.start();
    drawLog(machine.display(), 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    runtime.setIdle([&] {
      ++idleCalls;
      if (std::chrono::steady_clock::now() >= until) machine.typeAhead(wb::pc::word::kEnter);
    });
    const double before = cpuSeconds();
    runtime.ask();
    used = cpuSeconds() - before;
    backend.stop();
  }
  close(slave);
  close(master);
  state.counters["wait_s"] = seconds;
  state.counters["cpu_s"] = used;
  state.counters["idle_calls"] = idleCalls;
}
BENCHMARK(WaitForKeyCpu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
