#include "app/core/program.h"

#include <cstdio>

namespace wb::app {

int runWingbook() {
  std::fputs("wingbook: the terminal layer is not built yet\n", stderr);
  return 1;
}

}  // namespace wb::app
