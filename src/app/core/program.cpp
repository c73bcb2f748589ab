#include "app/core/program.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>

#include "mouse/aka_glyphs.h"
#include "mouse/mouse_kit.h"
#include "runtime/pc/keys.h"
#include "runtime/pc/machine.h"
#include "runtime/term/run_on_terminal.h"

namespace wb::app {
namespace {

bool localeIsUtf8() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// Until the main procedure is built, the program shows its title and ends on Esc.
void mainProcedure() {
  auto& m = pc::machine();
  m.display().fill(1, 1, 25, 80, ' ', 0x1F);
  m.display().write(12, 36, "Wingbook", 0x1F);
  m.display().write(14, 29, "Press Esc to end the run", 0x17);
  while (m.ask() != pc::key::kEsc) m.beep();
}

}  // namespace

int runWingbook() {
  mouse::setTerminalRendersUnicode(localeIsUtf8());
  return term::runOnTerminal("Wingbook", mainProcedure, [](term::TerminalBackend& backend) {
    backend.setGlyphOverride(&mouse::akaGlyphTable());
    backend.setAltTapHandler([](pc::Machine&) { mouse::altTapped(); });
  });
}

}  // namespace wb::app
