/*
 * Resets sit in a function-local static list, built on first use, so registering from any file's
 * static initialiser finds it already built.
 */
#include "runtime/pc/new_run.h"

#include <vector>

namespace wb::pc {
namespace {

std::vector<void (*)()>& resets() {
  static std::vector<void (*)()> r;
  return r;
}

}  // namespace

bool onNewRun(void (*reset)()) {
  resets().push_back(reset);
  return true;
}

void startNewRun() {
  for (auto reset : resets()) reset();
}

}  // namespace wb::pc
