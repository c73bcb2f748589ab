// The style bits of SHADOW's window decoration.
#pragma once

namespace wb::mouse::style {

inline constexpr int kShadowColumn = 1;  // the window's last column is its shadow column
inline constexpr int kShadowRow = 2;     // the window's last row is its shadow row
inline constexpr int kFrameOnBlank = 32;
inline constexpr int kOkBox = 64;
inline constexpr int kNoGhost = 128;  // leave the group below as it is

// A window over another, with its shadow column and row.
inline constexpr int kShadowed = kShadowColumn | kShadowRow;

}  // namespace wb::mouse::style
