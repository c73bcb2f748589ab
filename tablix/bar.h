// A horizontal bar of block characters (code page 437) for a number among others: the largest
// fills the width, the others in proportion to half a character (a full block, then a left half
// block); zero and less draw nothing, and more than zero at least the half block.
#pragma once

#include <string>

namespace wb::tablix {

constexpr char kFullBlock = '\xDB';
constexpr char kHalfBlock = '\xDD';

std::string barOf(long double value, long double largest, int width);

}  // namespace wb::tablix
