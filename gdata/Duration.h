// Durations: a step of time added to an instant, exactly, to the nanosecond.
//
// A duration has two parts, applied in this order:
//   months  calendar months (a year is 12): the same day of the month and
//           time of day, months later or earlier on a calendar; a day past
//           the end of the target month is clamped to its last day
//           (2018-01-31 + 1 month = 2018-02-28; 2016-02-29 + 12 months = 2017-02-28)
//   nanos   SI nanoseconds on the continuous GPS time scale: a day is exactly
//           86400 s and a week 604800 s, so a step across a leap second of
//           UTC counts it (2016-12-31T23:59:59 UTC + 2 s = 2017-01-01T00:00:00 UTC)
// The months move on the calendar of GPS time (`AddDuration(t, d)`) or of
// UTC (`AddDuration(t, d, leaps)`); the nanoseconds are the same on every scale.
// Nothing here allocates: a result outside the range, 1901-01-01 to
// 2199-12-31 on GPS time, is refused with std::nullopt.
//
//   const GpsTime t = *civil2gps({2018, 1, 31, 12, 0, 0});
//   AddDuration(t, {1, 0});                        // 2018-02-28T12:00 GPS
//   AddDuration(t, {0, -kNanosPerDay});            // 2018-01-30T12:00 GPS
//   AddMonths({2016, 2, 29, 0, 0, 0}, 12);         // 2017-02-28T00:00
//   AddNanos(t, 200 * 365 * kNanosPerDay);         // nullopt: past 2199
//   ElapsedNanos(t, *civil2gps({2018, 1, 31, 12, 0, 1}));   // {false, 1000000000}
//   PeriodStart(t, kNanosPerDay);                  // 2018-01-31T00:00 GPS
//   PeriodStart(t, kNanosPerWeek);                 // 2018-01-28T00:00 GPS (a Sunday)
//   PeriodStart(t, 7 * kNanosPerHour);             // nullopt: 7 h does not divide a day
#pragma once

#include <cstdint>
#include <optional>

#include "gdata/LeapSecondList.h"
#include "gdata/TimeScale.h"

namespace tolmerand {

// A step of `months` calendar months, then `nanos` nanoseconds; either may be
// negative (the two need not share a sign).
//   months  [-kMaxDurationMonths, kMaxDurationMonths]
//   nanos   any int64: +-292 years
struct Duration {
  std::int32_t months;
  std::int64_t nanos;
};

// More months than the range holds (its 299 years): a larger step always
// leaves the range.
inline constexpr std::int32_t kMaxDurationMonths = 12 * 300;
static_assert(kMaxDurationMonths > 12 * (2199 - 1901 + 1) - 1);

// Calendar time `months` later (earlier when negative) on the same calendar:
// the same time of day, the day of the month clamped to the target month's
// last day; a second 60 is kept as it is. Refuses `months` outside
// [-kMaxDurationMonths, kMaxDurationMonths] and a year outside [1, 9999].
// Contract: `c.month` in [1, 12].
std::optional<CivilTime> AddMonths(const CivilTime& c, std::int32_t months) noexcept;

// `t` moved by `nanos` nanoseconds; refuses an invalid `t` and a result
// outside the range, for every `nanos` (no overflow).
std::optional<GpsTime> AddNanos(GpsTime t, std::int64_t nanos) noexcept;

// `t` + `d`: the months on the calendar of GPS time, then the nanoseconds.
std::optional<GpsTime> AddDuration(GpsTime t, const Duration& d) noexcept;

// `t` + `d`: the months on the calendar of UTC (`leaps`), then the
// nanoseconds: 2016-12-01T00:00:00 UTC + 1 month = 2017-01-01T00:00:00 UTC
// although the month held a leap second. Without months, the same as
// `AddDuration(t, d)`. With months, refuses an instant before UTC begins
// (1972-01-01) and a 23:59:60 that lands on a day without a leap second.
std::optional<GpsTime> AddDuration(GpsTime t, const Duration& d,
                                   const LeapSecondList& leaps) noexcept;

// The time from `from` to `to` in SI nanoseconds (leap seconds counted, as
// every GPS nanosecond is one), as a sign and a magnitude: the range spans
// more than 2^63 ns, about 299 years, but less than 2^64.
struct Elapsed {
  bool negative;        // `to` lies before `from`
  std::uint64_t nanos;  // [0, kEndGpsTime - kFirstGpsTime)
};
// Contract: IsValid(from) and IsValid(to).
Elapsed ElapsedNanos(GpsTime from, GpsTime to) noexcept;

// Periods aligned on GPS time, as the files of GNSS archives are: a length
// that divides a day (15 min, 1 h, 6 h, 1 d; also 30 s or 1 ns) repeats
// from 00:00 GPS of every day, a week from the start of each GPS week
// (Sunday 00:00 GPS). A period holds its start and not its end.
constexpr bool IsAlignedPeriod(std::int64_t length) noexcept {
  return length == kNanosPerWeek || (length > 0 && kNanosPerDay % length == 0);
}

// The start of the period of `length` nanoseconds that holds `t`. Refuses a
// length that IsAlignedPeriod refuses, an invalid `t`, and a start before
// the range (1901-01-01 is a Tuesday: its GPS week began on 1900-12-30).
std::optional<GpsTime> PeriodStart(GpsTime t, std::int64_t length) noexcept;

}  // namespace tolmerand
