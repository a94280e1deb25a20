// The day of a year, as SINEX epochs and RINEX and IGS file names write it
// (YYYY:DDD, YYYYDDD): its MJD, when the year has that day. Internal to the
// library; not installed.
//
//   tolmerand::detail::YearDay2Mjd(2018, 166);   // 58284 (2018-06-15)
//   tolmerand::detail::YearDay2Mjd(2018, 366);   // nullopt: 2018 has 365 days
#pragma once

#include <cstdint>
#include <optional>

#include "gdata/TimeScale.h"

namespace tolmerand::detail {

// Contract: `year` within +-5 000 000 years (that of `civil2mjd`).
inline std::optional<std::int32_t> YearDay2Mjd(std::int32_t year, std::int32_t doy) {
  const std::int32_t jan1 = civil2mjd(year, 1, 1);
  if (doy < 1 || doy > civil2mjd(year + 1, 1, 1) - jan1) return std::nullopt;
  return jan1 + doy - 1;
}

}  // namespace tolmerand::detail
