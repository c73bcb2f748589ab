/*
 * Writes "<what> N%" through the writer, carriage return first so that it overwrites itself. It
 * writes only once a second has passed, and at most every 200 ms after that.
 */
#include "import/progress_line.h"

#include <algorithm>

namespace wb::importer {

namespace {
constexpr int64_t kQuietMicros = 1'000'000;  // work shorter than this shows no line
constexpr int64_t kRedrawMicros = 200'000;
}  // namespace

ProgressLine::ProgressLine(pc::TimeSource& clock, Writer write, std::string what)
    : clock_(clock), write_(std::move(write)), what_(std::move(what)), start_(clock.now()) {}

int64_t ProgressLine::elapsedMicros() {
  const pc::LocalTime now = clock_.now();
  // Whole days are counted in, so the elapsed time stays right across midnight.
  return (int64_t{now.day} - start_.day) * pc::kMicrosPerDay + now.micros - start_.micros;
}

std::string ProgressLine::text() const {
  return what_ + " " + std::to_string(percent_) + "%";
}

void ProgressLine::update(uint64_t done, uint64_t total) {
  // Set before the quiet checks so that finish shows the latest figure; done is capped at total,
  // and a zero total reads 100%.
  percent_ = total == 0 ? 100 : static_cast<int>(std::min(done, total) * 100 / total);
  const int64_t elapsed = elapsedMicros();
  if (elapsed < kQuietMicros) return;
  if (shownAt_ >= 0 && elapsed - shownAt_ < kRedrawMicros) return;
  shownAt_ = elapsed;
  write_("\r" + text());
}

void ProgressLine::finish() {
  if (shownAt_ < 0) return;
  write_("\r" + text() + "\n");
  shownAt_ = -1;
}

}  // namespace wb::importer
