/*
 * Holds the one Procedures instance and empties every slot whenever a new run begins, through
 * onNewRun.
 */
#include "frame/procedures.h"

#include "runtime/pc/new_run.h"

namespace wb::frame {

Procedures& procedures() {
  static Procedures p;
  return p;
}

bool call(const std::function<void()>& slot) {
  if (!slot) return false;
  slot();
  return true;
}

namespace {
[[maybe_unused]] const bool proceduresRegistered =
    pc::onNewRun([] { procedures() = Procedures{}; });
}  // namespace

}  // namespace wb::frame
