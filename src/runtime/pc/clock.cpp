/*
 * Turns a TimeSource's day number and microseconds into the PC's tick counts and hundredths.
 * ManualTimeSource moves only through its advance methods, which carry whole days into the day
 * number.
 */
#include "runtime/pc/clock.h"

#include <ctime>

#include "runtime/pc/dates.h"

namespace wb::pc {

LocalTime SystemTimeSource::now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  LocalTime t;
  t.day = dateOf(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
  t.micros = ((local.tm_hour * 60LL + local.tm_min) * 60LL + local.tm_sec) * 1'000'000LL +
             ts.tv_nsec / 1000;
  return t;
}

void ManualTimeSource::advanceMicros(int64_t micros) {
  int64_t total = now_.micros + micros;
  // At 86,399,000,000 microseconds plus 2,000,000, the day goes up by one and 1,000,000
  // microseconds remain.
  now_.day += static_cast<int32_t>(total / kMicrosPerDay);
  now_.micros = total % kMicrosPerDay;
}

void ManualTimeSource::advanceTicks(int64_t ticks) {
  advanceMicros(ticks * kMicrosPerTick);
}

int64_t Clock::ticksToday() const {
  const LocalTime t = source_->now();
  // Noon, at 43,200,000,000 microseconds, gives half of kTicksPerDay: 786,520.
  return t.micros * kTicksPerDay / kMicrosPerDay;
}

int64_t Clock::ticks() const {
  const LocalTime t = source_->now();
  return static_cast<int64_t>(t.day) * kTicksPerDay + t.micros * kTicksPerDay / kMicrosPerDay;
}

int32_t Clock::clock() const {
  return static_cast<int32_t>(source_->now().micros / 10'000);
}

int32_t Clock::today() const {
  return source_->now().day;
}

}  // namespace wb::pc
