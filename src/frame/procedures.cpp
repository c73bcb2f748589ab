#include "frame/procedures.h"

namespace wb::frame {

Procedures& procedures() {
  static Procedures p;
  return p;
}

void call(const std::function<void()>& slot) {
  if (slot) slot();
}

}  // namespace wb::frame
