/*
 * Defines the three request fields, which start as all blanks and are set back to blanks by
 * blankRequest at each new run.
 */
#include "reports/report_request.h"

#include "runtime/pc/new_run.h"

namespace wb::reports {
namespace {

// Returns N spaces; being constexpr, it can fill the globals during static initialization.
template <size_t N>
constexpr std::array<char, N> blanks() {
  std::array<char, N> a{};
  a.fill(' ');
  return a;
}

}  // namespace

std::array<char, 12> REPORTFILE = blanks<12>();
std::array<char, 1> REPORTDEST = blanks<1>();
std::array<char, 2> SELECTEDPROGRAM = blanks<2>();

namespace {

void blankRequest() {
  REPORTFILE.fill(' ');
  REPORTDEST.fill(' ');
  SELECTEDPROGRAM.fill(' ');
}
[[maybe_unused]] const bool reportRequestRegistered = pc::onNewRun(blankRequest);

}  // namespace

}  // namespace wb::reports
