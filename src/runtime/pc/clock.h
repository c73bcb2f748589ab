// The PC's clock: timer ticks at 18.2 per second, CLOCK and TODAY, from a time source that tests
// replace.
#pragma once

#include <cstdint>

namespace wb::pc {

// Local date and time: the day number (days since 28 December 1800) and microseconds since
// midnight.
struct LocalTime {
  int32_t day = 0;
  int64_t micros = 0;
};

class TimeSource {
 public:
  virtual ~TimeSource() = default;
  virtual LocalTime now() = 0;
};

// The wall clock in the local time zone.
class SystemTimeSource : public TimeSource {
 public:
  LocalTime now() override;
};

// A clock that moves only when told to; scenario tests drive the program with it.
class ManualTimeSource : public TimeSource {
 public:
  explicit ManualTimeSource(LocalTime start) : now_(start) {}
  LocalTime now() override { return now_; }
  void set(LocalTime t) { now_ = t; }
  void advanceMicros(int64_t micros);
  void advanceTicks(int64_t ticks);

 private:
  LocalTime now_;
};

inline constexpr int64_t kTicksPerDay = 0x1800B0;  // 1,573,040: the PC timer's count of a day
inline constexpr int64_t kMicrosPerDay = 86'400'000'000;
// One timer tick, rounded up, in microseconds (about 54.9 ms).
inline constexpr int64_t kMicrosPerTick = (kMicrosPerDay + kTicksPerDay - 1) / kTicksPerDay;

class Clock {
 public:
  explicit Clock(TimeSource& source) : source_(&source) {}
  // Ticks since midnight, as the BIOS counts them.
  int64_t ticksToday() const;
  // Ticks counted from day 0: goes on over midnight, for timeouts.
  int64_t ticks() const;
  // Hundredths of a second since midnight.
  int32_t clock() const;
  // Today's day number.
  int32_t today() const;

 private:
  TimeSource* source_;
};

}  // namespace wb::pc
