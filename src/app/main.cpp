#include <string>
#include <vector>

#include "app/core/program.h"

int main(int argc, char** argv) {
  // Drops argv[0] when there is one; argc 0 gives an empty list.
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return wb::app::wingbookMain(args);
}
