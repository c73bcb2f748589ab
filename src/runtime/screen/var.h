// A field's variable, bound by reference: a fixed-length text (a char array, std::array<char, n>
// or any fixed buffer with data() and size()), a BYTE, SHORT, LONG or REAL. Record buffer fields
// bind directly, and a screen table can hold the binding as a constant.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace wb::screen {

template <class T>
concept FixedText = !std::same_as<std::remove_cv_t<T>, std::string> && requires(T & t) {
  { t.data() } -> std::same_as<char*>;
  { t.size() } -> std::convertible_to<size_t>;
};

class Var {
 public:
  constexpr Var() = default;
  template <size_t N>
  constexpr Var(char (&text)[N]) : ref_(std::span<char>(text, N)) {}  // NOLINT: binds in tables
  template <FixedText T>
  constexpr Var(T& text) : ref_(std::span<char>(text.data(), text.size())) {}  // NOLINT
  constexpr Var(uint8_t& v) : ref_(&v) {}                                      // NOLINT
  constexpr Var(int16_t& v) : ref_(&v) {}                                      // NOLINT
  constexpr Var(int32_t& v) : ref_(&v) {}                                      // NOLINT
  constexpr Var(double& v) : ref_(&v) {}                                       // NOLINT

  constexpr bool bound() const { return ref_.index() != 0; }
  constexpr bool isText() const { return ref_.index() == 1; }

  // The text (blank-padded as stored) or the number, whichever the variable holds; a text
  // variable reads as a number through its digits and a number as its plain text.
  std::string text() const;
  double number() const;
  // Stores a value; false (and nothing stored) when a number does not fit the variable's type.
  // Text is cut or blank-padded to the variable's length; a REAL stored into a whole number is
  // truncated toward zero.
  bool setText(std::string_view text) const;
  bool setNumber(double value) const;

 private:
  std::variant<std::monostate, std::span<char>, uint8_t*, int16_t*, int32_t*, double*> ref_;
};

}  // namespace wb::screen
