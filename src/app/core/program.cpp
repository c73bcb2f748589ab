/*
 * Reads the command line and does one of six things: prints help or the version, makes a log
 * folder, imports, computes a distance, reports a usage error, or runs the program on the
 * terminal. A run picks Unicode or text glyphs from the locale and TERM, fills the frame's
 * procedure slots, then runs the WINGBOOK frame with the kit's glyph table and Alt-tap handler
 * installed. Once the terminal is given back, it closes the data files, reports any close
 * failures, and tells how to make a log folder when DEFAULTS.DAT is missing.
 */
#include "app/core/program.h"

#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "app/core/command_line.h"
#include "app/core/distance_command.h"
#include "app/core/import_command.h"
#include "app/core/new_folder.h"
#include "frame/open_files.h"
#include "frame/procedures.h"
#include "frame/startup.h"
#include "geo/airport_file.h"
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
  // Setting LC_CTYPE from the environment is needed first; until then nl_langinfo reports the C
  // locale's codeset whatever the user's settings are. Both spellings of the UTF-8 codeset name
  // are accepted.
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// The Linux console draws from its font's 256 or 512 glyphs: the PC's box lines, shades and
// arrows are there, the ballot boxes and radio marks are not, so it keeps the text glyphs.
bool terminalIsLinuxConsole() {
  const char* term = std::getenv("TERM");
  return term && std::strcmp(term, "linux") == 0;
}

// Exit status for a bad command line, kept apart from the 1 that every other failure returns.
constexpr int kUsageStatus = 2;

// The working folder becomes the log folder, so the data files open relative to it. If chdir
// fails, the program prints errno's reason and the --new suggestion and returns 1 without touching
// the terminal.
int startIn(const std::string& folder) {
  if (::chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "wingbook: %s: %s (make a log folder with: wingbook --new %s)\n",
                 folder.c_str(), std::strerror(errno), folder.c_str());
    return 1;
  }
  return runWingbook(folder);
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

int runWingbook(const std::string& folder) {
  // Unicode glyphs are used only when the locale encodes UTF-8 and the terminal is not the Linux
  // console, whose font lacks them.
  mouse::setTerminalRendersUnicode(localeIsUtf8() && !terminalIsLinuxConsole());
  registerProcedures();
  screen::setShareFolder("wingbook");
  const int status =
      term::runOnTerminal("Wingbook", frame::WINGBOOK, [](term::TerminalBackend& backend) {
        backend.setGlyphOverride(&mouse::akaGlyphTable());
        backend.setAltTapHandler([](pc::Machine&) { mouse::altTapped(); });
      });
  // A close failure turns a clean run's status 0 into 1 and keeps any other status. The not-a-log
  // hint is then skipped.
  if (const std::string failed = frame::G_CLOSEFILES(); !failed.empty()) {
    std::fprintf(stderr, "wingbook: %s\n", failed.c_str());
    return status == 0 ? 1 : status;
  }
  // The stop box said what is missing; this says what to do, once the shell has its terminal.
  if (const std::string hint = notALogFolderHint(".", folder); !hint.empty()) {
    std::fprintf(stderr, "wingbook: %s\n", hint.c_str());
  }
  return status;
}

int wingbookMain(std::span<const std::string> args) {
  const CommandLine line = parseCommandLine(args);
  switch (line.mode) {
    case RunMode::kHelp:
      std::fputs(usageText().c_str(), stdout);
      return 0;
    case RunMode::kVersion:
      std::printf("wingbook %s\n", WB_VERSION);
      return 0;
    case RunMode::kNewFolder: {
      const NewFolderResult made = makeLogFolder(line.operands[0], installedShareFolder());
      // On success the message goes to stdout bare; on failure it goes to stderr with the
      // program's prefix.
      std::fprintf(made.ok ? stdout : stderr, "%s%s\n",
                   made.ok ? "" : "wingbook: ", made.message.c_str());
      return made.ok ? 0 : 1;
    }
    case RunMode::kImport: {
      pc::SystemTimeSource clock;
      // Any choice other than skip or keep refuses duplicates. A missing second operand is passed
      // as an empty string.
      const importer::Duplicates duplicates =
          line.choice == kSkipDuplicates   ? importer::Duplicates::kSkip
          : line.choice == kKeepDuplicates ? importer::Duplicates::kKeep
                                           : importer::Duplicates::kRefuse;
      return runImport(line.operands[0], line.operands.size() > 1 ? line.operands[1] : "",
                       std::cerr, clock, duplicates);
    }
    case RunMode::kDistance: {
      // The airport table is read from the installed share folder, not from the log folder.
      const geo::AirportTable table =
          geo::AirportTable::read(installedShareFolder() / geo::kAirportFileName);
      return runDistance(line.operands[0], line.operands[1], table, std::cout, std::cerr);
    }
    case RunMode::kUsageError:
      std::fprintf(stderr, "wingbook: %s\n%s", line.error.c_str(), usageText().c_str());
      return kUsageStatus;
    case RunMode::kRun:
      break;
  }
  // With no operand the run uses the current folder as it is; otherwise startIn changes into the
  // named folder first.
  return line.operands.empty() ? runWingbook(".") : startIn(line.operands[0]);
}

}  // namespace wb::app
