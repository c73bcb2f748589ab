// A progress line for work that may take a while: nothing while it is quick, then, once a second
// has passed, "<what> 42%" rewritten in place (carriage return) a few times a second, ended with
// a line break when the work is done.
#pragma once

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

  // How far the work has come: done units of total.
  void update(uint64_t done, uint64_t total);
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
  int percent_ = 0;
};

}  // namespace wb::importer
