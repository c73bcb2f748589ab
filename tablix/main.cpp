#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "tablix/run_report.h"

int main(int argc, char** argv) {
  const int status = wb::tablix::runTablix(std::vector<std::string>(argv, argv + argc));
  // Started from Wingbook, the terminal goes back to it as soon as this ends, and the message
  // on stderr would vanish under its screen unread: on a terminal, wait until it has been read.
  if (status != 0 && isatty(STDIN_FILENO) && isatty(STDERR_FILENO)) {
    std::fprintf(stderr, "Press Enter to go back.");
    std::string line;
    std::getline(std::cin, line);
  }
  return status;
}
