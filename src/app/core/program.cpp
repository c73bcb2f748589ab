#include "app/core/program.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>

#include "frame/procedures.h"
#include "frame/startup.h"
#include "log/entry_form.h"
#include "log/flight_log.h"
#include "log/posting.h"
#include "mouse/aka_glyphs.h"
#include "mouse/mouse_kit.h"
#include "reference/airline_list.h"
#include "reference/city_pairs.h"
#include "reports/report_menus.h"
#include "runtime/pc/machine.h"
#include "runtime/screen/help.h"
#include "runtime/term/run_on_terminal.h"
#include "tools/calc_screen.h"
#include "tools/calendar_screen.h"
#include "tools/color_setup.h"

namespace wb::app {
namespace {

bool localeIsUtf8() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

}  // namespace

void registerProcedures() {
  auto& slots = frame::procedures();
  slots.SET_COLOR = tools::SET_COLOR;
  slots.MTCAL = tools::MTCAL;
  slots.MTMAIN = log::MTMAIN;
  slots.ADDCITIES = reference::ADDCITIES;
  slots.PLACEMILES = reference::PLACEMILES;
  slots.PRINTRPTS = reports::PRINTRPTS;
  slots.ADDDATA = [] { log::ADDDATA(); };
  slots.AIRLIST = reference::AIRLIST;
  slots.MTCALC = tools::MTCALC;
}

int runWingbook() {
  mouse::setTerminalRendersUnicode(localeIsUtf8());
  registerProcedures();
  screen::setShareFolder("wingbook");
  return term::runOnTerminal("Wingbook", frame::WINGBOOK, [](term::TerminalBackend& backend) {
    backend.setGlyphOverride(&mouse::akaGlyphTable());
    backend.setAltTapHandler([](pc::Machine&) { mouse::altTapped(); });
  });
}

}  // namespace wb::app
