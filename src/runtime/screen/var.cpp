/*
 * Reads and writes a Var through its variant reference: a fixed-width char span at index 1, or a
 * pointer to uint8_t, int16_t, int32_t or double at indexes 2 to 5, with any other index treated
 * as unbound. Text and numbers are converted both ways with the pc number helpers. The setters
 * return false when a value cannot be stored, and then leave the variable unchanged.
 */
#include "runtime/screen/var.h"

#include <cmath>
#include <limits>

#include "runtime/pc/numbers.h"

namespace wb::screen {
namespace {

// Truncates toward zero and refuses non-finite or out-of-range values without writing: 300.7 into
// a uint8_t fails, while -2.9 into an int16_t stores -2.
template <class Int>
bool storeWhole(Int* p, double value) {
  if (!std::isfinite(value)) return false;
  const double t = std::trunc(value);
  if (t < static_cast<double>(std::numeric_limits<Int>::min()) ||
      t > static_cast<double>(std::numeric_limits<Int>::max())) {
    return false;
  }
  *p = static_cast<Int>(t);
  return true;
}

}  // namespace

std::string Var::text() const {
  // A text variable returns all its bytes, trailing blanks included.
  if (auto* s = std::get_if<std::span<char>>(&ref_)) return std::string(s->data(), s->size());
  if (!bound()) return {};
  return pc::numberToText(number());
}

double Var::number() const {
  switch (ref_.index()) {
    case 1: {
      const auto s = std::get<std::span<char>>(ref_);
      return pc::textToReal(std::string_view(s.data(), s.size()));
    }
    case 2:
      return *std::get<uint8_t*>(ref_);
    case 3:
      return *std::get<int16_t*>(ref_);
    case 4:
      return *std::get<int32_t*>(ref_);
    case 5:
      return *std::get<double*>(ref_);
    default:
      return 0;
  }
}

bool Var::setText(std::string_view text) const {
  if (auto* s = std::get_if<std::span<char>>(&ref_)) {
    // Pads with blanks or cuts to the span's width: "ab" into four characters becomes "ab  ".
    for (size_t i = 0; i < s->size(); ++i) (*s)[i] = i < text.size() ? text[i] : ' ';
    return true;
  }
  // An unbound variable accepts any text and keeps nothing.
  if (!bound()) return true;
  return setNumber(pc::textToReal(text));
}

bool Var::setNumber(double value) const {
  switch (ref_.index()) {
    case 1:
      // The number goes in as text, so this store always succeeds.
      return setText(pc::numberToText(value));
    case 2:
      return storeWhole(std::get<uint8_t*>(ref_), value);
    case 3:
      return storeWhole(std::get<int16_t*>(ref_), value);
    case 4:
      return storeWhole(std::get<int32_t*>(ref_), value);
    case 5:
      if (!std::isfinite(value)) return false;
      *std::get<double*>(ref_) = value;
      return true;
    default:
      return true;
  }
}

}  // namespace wb::screen
