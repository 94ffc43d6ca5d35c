// The local date-time with its UTC offset, and its ISO 8601 text form:
//   2026-12-23T08:05:23.1234567+01:00  (up to seven fractional digits, trailing zeros dropped)
// The clock can be moved on for tests and the headless runner.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qy {

struct DateTime {
  // 100-nanosecond ticks since 1970-01-01T00:00:00 UTC.
  int64_t utcTicks = 0;
  // Minutes east of UTC in which the date-time is shown.
  int offsetMinutes = 0;

  static constexpr int64_t kTicksPerSecond = 10'000'000;

  static DateTime Now();  // local, with the clock offset applied
  std::string ToIso() const;
  static std::optional<DateTime> ParseIso(std::string_view text);

  // Seconds from a to b (b - a), fractions kept.
  static double SecondsBetween(const DateTime& a, const DateTime& b) {
    return double(b.utcTicks - a.utcTicks) / kTicksPerSecond;
  }
  DateTime AddSeconds(double s) const { return {utcTicks + int64_t(s * kTicksPerSecond), offsetMinutes}; }
  bool operator==(const DateTime&) const = default;
};

class Clock {
 public:
  struct Range { double min, max; };
  // The offsets, in seconds, that keep Now() within the years 1 to 9999 (a day's margin each
  // side for the UTC offset): the dates the ISO form writes and reads back.
  static Range OffsetRange();
  // Shifts every Now() by this many seconds (negative allowed). Outside OffsetRange() nothing
  // changes and the answer is false.
  static bool SetOffset(double seconds);
  static bool MoveBy(double seconds);
  static double offset();
};

}  // namespace qy
