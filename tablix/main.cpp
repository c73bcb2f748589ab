#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tablix/run_report.h"

namespace {

constexpr const char* kUsage =
    "Usage:\n"
    "  tablix A=CONTROLFILE   run the report the control file names\n"
    "                         (for example tablix A=SPECS.ARF)\n"
    "  tablix -h, --help      show this help and exit\n"
    "  tablix --version       show the version and exit\n"
    "\nThe control file names the database definition (D=), the report (R=), where it\n"
    "goes (O=S screen, P printer, F file) and runtime values (V=); see tablix(1).\n";

}  // namespace

int main(int argc, char** argv) {
  // Answered before anything touches the terminal.
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::printf("tablix %s\n", WB_VERSION);
    return 0;
  }
  const int status = wb::tablix::runTablix(std::vector<std::string>(argv, argv + argc));
  // Wingbook always names a control file: a command line without one was typed by a person,
  // who reads the usage in the shell.
  if (status != 0 && status != wb::tablix::kExitUsage) wb::tablix::letTheMessageBeRead();
  return status;
}
