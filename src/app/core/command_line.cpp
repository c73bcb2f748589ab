#include "app/core/command_line.h"

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/import_command.h"
#include "app/core/program.h"

namespace wb::app {

int wingbookMain(std::span<char* const> args) {
  const std::vector<std::string> words(args.begin() + (args.empty() ? 0 : 1), args.end());
  if (words.empty()) return runWingbook();
  if (words[0] == "--import" && (words.size() == 2 || words.size() == 3)) {
    pc::SystemTimeSource clock;
    return runImport(words[1], words.size() == 3 ? words[2] : "", std::cerr, clock);
  }
  std::cerr << "wingbook: usage: wingbook [--import FILE.csv [FOLDER]]\n";
  return 2;
}

}  // namespace wb::app
