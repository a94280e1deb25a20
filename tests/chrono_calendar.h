// Reference instants for the library's tests, counted with std::chrono's
// calendar (Howard Hinnant's algorithms, in the standard library since
// C++20), independent of the library's own day numbers.
//
//   Gps(2018, 6, 15, 13, 45, 30'500'000'000)  // 2018-06-15T13:45:30.5 GPS
//   Text(gps2civil(t))                        // "2018-06-15T13:45:30.500000000"
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "gdata/TimeScale.h"

namespace chrono_calendar {

// The instant of a GPS calendar time: the days since 1980-01-06 by
// std::chrono, then the hours, minutes and nanoseconds.
inline tolmerand::GpsTime Gps(int y, unsigned mo, unsigned d, std::int64_t h = 0,
                              std::int64_t mi = 0, std::int64_t nanos = 0) {
  using namespace std::chrono;
  constexpr std::int64_t kSec = tolmerand::kNanosPerSecond;
  const std::int64_t days =
      (sys_days{year{y} / month{mo} / day{d}} - sys_days{year{1980} / January / 6}).count();
  return tolmerand::GpsTime{days * 86400 * kSec + (h * 60 + mi) * 60 * kSec + nanos};
}

// A calendar time as ISO 8601 with nine decimals of the second.
inline std::string Text(const tolmerand::CivilTime& c) {
  constexpr std::int64_t kSec = tolmerand::kNanosPerSecond;
  char s[48];
  std::snprintf(s, sizeof s, "%04d-%02u-%02uT%02u:%02u:%02lld.%09lld", c.year, c.month, c.day,
                c.hour, c.minute, static_cast<long long>(c.nanos / kSec),
                static_cast<long long>(c.nanos % kSec));
  return s;
}

}  // namespace chrono_calendar
