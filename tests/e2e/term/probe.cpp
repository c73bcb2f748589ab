// Runs a PC on the real terminal and writes every keyboard word and mouse report it receives to
// a log file, one line each, until 'q' is typed. The end-to-end test reads the log.
#include <cstdio>

#include "runtime/pc/keys.h"
#include "runtime/pc/machine.h"
#include "runtime/pc/runtime.h"
#include "runtime/term/run_on_terminal.h"

namespace {

const char* kindName(wb::pc::MouseReport::Kind k) {
  switch (k) {
    case wb::pc::MouseReport::Kind::kPress:
      return "press";
    case wb::pc::MouseReport::Kind::kRelease:
      return "release";
    case wb::pc::MouseReport::Kind::kMotion:
      return "motion";
  }
  return "?";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wb_term_probe LOGFILE\n");
    return 2;
  }
  std::FILE* log = std::fopen(argv[1], "w");
  if (log == nullptr) return 2;
  // One line of the log; its format is always one of the literals below.
  auto line = [&]<typename... Values>(const char* format, Values... values) {
    if constexpr (sizeof...(Values) == 0) {
      std::fputs(format, log);
    } else {
      std::fprintf(log, format, values...);
    }
    std::fputc('\n', log);
    std::fflush(log);
  };
  const int status = wb::term::runOnTerminal("Probe", [&] {
    auto& m = wb::pc::machine();
    m.display().putText(1, 1, "\xC9\xCD\xCD probe ready \xCD\xCD\xBB", 0x1E);
    m.display().setCursor(3, 1);
    wb::pc::runtime().waitTick();
    line("ready");
    for (;;) {
      while (auto r = m.takeMouseReport()) {
        line("mouse %s buttons=%d row=%d col=%d shift=%d flags=%02X", kindName(r->kind), r->buttons,
             r->row, r->col, r->shift ? 1 : 0, m.bios().flags());
      }
      while (wb::pc::runtime().keyWaiting()) {
        const uint16_t w = wb::pc::runtime().askWord();
        line("key %04X", w);
        if (w == wb::pc::wordForChar('q')) return;
      }
      wb::pc::runtime().waitTick();
    }
  });
  line("exit %d", status);
  std::fclose(log);
  return status;
}
