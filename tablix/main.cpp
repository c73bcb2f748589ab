#include <string>
#include <vector>

#include "tablix/run_report.h"

int main(int argc, char** argv) {
  return wb::tablix::runTablix(std::vector<std::string>(argv, argv + argc));
}
