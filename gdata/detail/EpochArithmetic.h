// Steps shared by the epoch classes and the conversions: the quotient
// rounded toward minus infinity and the shift of a (period count, second)
// epoch by a number of seconds. Internal to the library; not installed.
//
//   using namespace tolmerand::detail;
//   FloorDiv(-1, 7);                        // -1 (C++ division gives 0)
//   std::uint16_t week = 2005;
//   long double sow = 475200;
//   ShiftSeconds(week, sow, 200000.0L, tcns::SECWEEK);   // week 2006, sow 70400
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "gdata/TimeRules.h"

namespace tolmerand::detail {

// Quotient a / b rounded toward minus infinity. Contract: b > 0.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return q * b > a ? q - 1 : q;
}
static_assert(FloorDiv(-1, 7) == -1 && FloorDiv(-7, 7) == -1 && FloorDiv(6, 7) == 0);

// Moves the epoch (`count` whole periods of `period` seconds, `second` into
// the period) by `dsec` seconds: the whole periods of the shift in the
// unsigned arithmetic of `Count` (modulo 2^16 or 2^32), the rest with one
// borrow, one carry and one end-of-period snap (1e-12 s below the period's
// end counts as the next period). From a second in [0, period) the second
// stays in [0, period). A NaN or infinite shift leaves the count and makes
// the second NaN. Nothing is validated.
template <class Count>
void ShiftSeconds(Count& count, long double& second, long double dsec, long double period) {
  static_assert(std::is_unsigned_v<Count> && std::numeric_limits<Count>::digits <= 32);
  // 2^16 or 2^32: the whole periods of a shift are counted modulo this.
  constexpr long double kWrap = static_cast<long double>(std::numeric_limits<Count>::max()) + 1;
  if (!std::isfinite(dsec)) {
    second = std::nanl("");
    return;
  }
  const std::int16_t sign = dsec < 0 ? -1 : 1;
  long double adsec = std::fabs(dsec);
  const long double wrap_seconds = kWrap * period;                    // exact for a week or a day
  if (adsec >= wrap_seconds) adsec = std::fmod(adsec, wrap_seconds);  // exact
  const long double whole = std::trunc(adsec / period);               // [0, kWrap]
  const long double rest = adsec - whole * period;
  const auto dcount = static_cast<Count>(std::fmod(whole, kWrap));
  count = static_cast<Count>(sign < 0 ? count - dcount : count + dcount);
  second += sign * rest;
  if (second < 0) {
    count = static_cast<Count>(count - 1u);
    second += period;
  }
  if (second > period) {
    count = static_cast<Count>(count + 1u);
    second -= period;
  }
  if (std::fabs(second - period) < static_cast<long double>(1e-12)) {
    count = static_cast<Count>(count + 1u);
    second = 0;
  }
}

}  // namespace tolmerand::detail
