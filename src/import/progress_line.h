// A progress line for work that may take a while: nothing while it is quick, then, once a second
// has passed, "<what> n of m" rewritten in place (carriage return) a few times a second, ended
// with a line break when the work is done.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/pc/clock.h"

namespace wb::importer {

class ProgressLine {
 public:
  using Writer = std::function<void(std::string_view)>;

  ProgressLine(pc::TimeSource& clock, Writer write, std::string what);
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void update(size_t done, size_t total);
  // Shows the last count and ends the line, when a line was shown.
  void finish();

 private:
  int64_t elapsedMicros();
  std::string text() const;

  pc::TimeSource& clock_;
  Writer write_;
  std::string what_;
  pc::LocalTime start_;
  int64_t shownAt_ = -1;  // micros since the start when the line was last written
  size_t done_ = 0, total_ = 0;
};

// "12,345": counts in progress lines and messages.
std::string withSeparators(size_t n);

}  // namespace wb::importer
