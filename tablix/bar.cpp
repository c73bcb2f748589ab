/*
 * Draws a proportional bar as full blocks plus an optional half block.
 */
#include "tablix/bar.h"

#include <algorithm>
#include <cmath>

namespace wb::tablix {

std::string barOf(long double value, long double largest, int width) {
  if (value <= 0 || largest <= 0 || width <= 0) return "";
  const long double halves = 2.0L * width;
  // Value 3 with largest 10 and width 5 gives 3 halves, drawn as one full block and one half
  // block.
  const auto drawn = std::clamp(static_cast<long>(std::lround(value / largest * halves)), 1L,
                                static_cast<long>(halves));
  std::string bar(static_cast<size_t>(drawn / 2), kFullBlock);
  if (drawn % 2 != 0) bar += kHalfBlock;
  return bar;
}

}  // namespace wb::tablix
