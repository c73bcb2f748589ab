// Whether a file of the current folder can be opened for reading. Names are matched without
// regard to case, as DOS did, so that "debug" counts as DEBUG.
#pragma once

#include <string_view>

namespace wb::mouse {

bool fileExists(std::string_view name);

}  // namespace wb::mouse
