// Conversions between the instant of the time scales (`GpsTime`, a count of
// nanoseconds, TimeScale.h) and the classic epoch values (`GPSws`, `mjd`,
// `ymdhms`), both ways. Both sides read GPS time: the classic values name
// an instant on GPS time, as their own conversions (TimeConverse.h) do; no
// leap second is applied here. To read a classic value as UTC, convert it
// and use `gps2utc`.
//
// Rounding:
//   classic -> GpsTime  the classic second (a long double) is rounded to the
//                       nearest nanosecond, exactly: the result is the
//                       nanosecond nearest to the value's own binary number;
//                       a value exactly halfway (such as 1/1024 s, 976562.5 ns)
//                       goes to the later nanosecond. The carry goes on into
//                       the minute, day and week.
//   GpsTime -> classic  the nanoseconds become the long double nearest to
//                       them in seconds (one exact conversion and one
//                       division); no rounding carry can reach the next minute,
//                       day or week.
// A `GpsTime` converted to a classic value and back is the same instant, to
// the nanosecond.
//
// Range: every conversion refuses (std::nullopt) an instant outside the
// library's range, 1901-01-01 00:00 to the end of 2199-12-31 on GPS time:
// a GPSws after 2199-12-31 (Tuesday of week 11478), an mjd outside days
// 15385 to 124592, a value whose rounding reaches 2200-01-01, and a
// `GpsTime` for which `IsValid` is false; `gps2GPSws` also refuses an
// instant before GPS week 0 (1980-01-06). A classic value its class would
// refuse (a shift or a single-field setter can leave one, e.g. a NaN
// second) is refused as well.
// Nothing here ends the process or allocates.
//
//   const ymdhms d(2018, 6, 15, 13, 45, 30.5L);
//   const GpsTime t = *ymdhms2gps(d);       // 1213105530500000000 ns
//   gps2utc(t, LeapSecondList::BuiltIn());  // 2018-06-15 13:45:12.5 UTC
//   *gps2GPSws(t);                          // week 2005, second 481530.5
#pragma once

#include <optional>

#include "gdata/GPSws.h"
#include "gdata/TimeScale.h"
#include "gdata/mjd.h"
#include "gdata/ymdhms.h"

namespace tolmerand {

// Classic value -> instant.
std::optional<GpsTime> GPSws2gps(const ::GPSws& gws) noexcept;
std::optional<GpsTime> mjd2gps(const ::mjd& m) noexcept;
std::optional<GpsTime> ymdhms2gps(const ::ymdhms& datum) noexcept;

// Instant -> classic value.
std::optional<::GPSws> gps2GPSws(GpsTime t) noexcept;
std::optional<::mjd> gps2mjd(GpsTime t) noexcept;
std::optional<::ymdhms> gps2ymdhms(GpsTime t) noexcept;

}  // namespace tolmerand
