// Writes DEFAULTS.DAT, the settings file that must be supplied with the program, into the folder
// named on the command line: the declared header and one record of blanks.
#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/store/data_file.h"
#include "store/defaults.h"

int main(int argc, char** argv) {
  using namespace wb;
  const std::string folder = argc > 1 ? argv[1] : ".";
  store::Status s = store::writeEmptyFile(decl::DEFAULTS_DECL, folder);
  decl::DEFAULTS.setFolder(folder);
  if (s) s = decl::DEFAULTS.open();
  if (s) {
    std::memset(&decl::DEF, ' ', sizeof decl::DEF);
    s = decl::DEFAULTS.add();
  }
  if (s) s = decl::DEFAULTS.close();
  if (!s) {
    std::fprintf(stderr, "make_defaults: %s: %.*s\n", decl::DEFAULTS.path().c_str(),
                 static_cast<int>(s.text().size()), s.text().data());
    return 1;
  }
  return 0;
}
