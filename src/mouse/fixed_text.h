// Fixed-length, blank-padded text fields (STRING(n)) inside the kit's shared data areas.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace wb::mouse {

template <size_t N>
constexpr std::array<char, N> blanks() {
  std::array<char, N> a{};
  for (auto& c : a) c = ' ';
  return a;
}

template <size_t N>
constexpr std::array<char, N> fixedText(std::string_view text) {
  auto a = blanks<N>();
  for (size_t i = 0; i < N && i < text.size(); ++i) a[i] = text[i];
  return a;
}

template <size_t N>
void setText(std::array<char, N>& field, std::string_view text) {
  field = fixedText<N>(text);
}

template <size_t N>
std::string_view textOf(const std::array<char, N>& field) {
  return std::string_view(field.data(), N);
}

// The text without its trailing blanks.
inline std::string_view trimmedRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace wb::mouse
