// The split of a second of day into hours, minutes and seconds behind
// Sec2HMS, inline so that a conversion keeps its extended values in
// registers. Internal to the library; not installed.
//
//   std::uint16_t h, m;
//   long double s;
//   tolmerand::detail::SplitSecondOfDay(12345.678L, h, m, s);   // 3, 25, ~45.678
#pragma once

#include <cmath>
#include <cstdint>

namespace tolmerand::detail {

// The x87 conversion of a long double to an integer truncates by switching
// the control word twice (slow on current processors) unless SSE3's fisttp is
// there. On x86-64 without SSE3 the steps below go through double instead,
// whose conversion to an integer is one SSE2 instruction.
#if defined(__x86_64__) && !defined(__SSE3__)
inline constexpr bool kAvoidX87Truncation = true;
#else
inline constexpr bool kAvoidX87Truncation = false;
#endif

// An integral long double of magnitude below 2^53 as an integer, exactly.
inline std::int64_t WholeToInt(long double whole) {
  if constexpr (kAvoidX87Truncation) {
    return static_cast<std::int64_t>(static_cast<double>(whole));
  } else {
    return static_cast<std::int64_t>(whole);
  }
}

// Low 16 bits of a whole (integral) floating-point count, without any
// out-of-range float-to-integer conversion.
inline std::uint16_t Low16(long double whole) {
  if (whole >= 0 && whole < 65536.0L) return static_cast<std::uint16_t>(WholeToInt(whole));
  const long double r = std::fmod(whole, 65536.0L);  // (-65536, 65536)
  const auto v = static_cast<std::int32_t>(r);
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(v));
}

// floor(x), exact, without std::floor, which reloads the x87 control word
// twice: x truncated toward zero, directly or after rounding to double (which
// may round up onto the next integer), is floor(x) or floor(x) + 1; one step
// down when above x.
inline long double Floor(long double x) {
  if constexpr (kAvoidX87Truncation) {
    if (!(std::fabs(x) < 0x1p52L)) return std::floor(x);
    const auto t = static_cast<long double>(static_cast<std::int64_t>(static_cast<double>(x)));
    return t > x ? t - 1 : t;
  } else {
    if (!(std::fabs(x) < 0x1p62L)) return std::floor(x);
    const auto t = static_cast<long double>(static_cast<std::int64_t>(x));
    return t > x ? t - 1 : t;
  }
}

// The whole part of a non-negative x below 2^53, as an integer.
inline std::int64_t TruncNonNegative(long double x) {
  if constexpr (kAvoidX87Truncation) {
    return WholeToInt(Floor(x));
  } else {
    return static_cast<std::int64_t>(x);  // truncation is the floor here
  }
}

// A second within 1e-10 s below a full minute becomes 0 of the next minute,
// and a minute of 60 becomes 0 of the next hour; the hour is not reduced
// modulo 24.
inline void CarryIntoMinute(std::uint16_t& h, std::uint16_t& m, long double& s) {
  if (std::fabs(s - 60) < static_cast<long double>(1e-10)) {
    s = 0;
    m = static_cast<std::uint16_t>(m + 1);
  }
  if (m == 60) {
    m = 0;
    h = static_cast<std::uint16_t>(h + 1);
  }
}

// Sec2HMS: see functions/FunConst.h.
inline void SplitSecondOfDay(long double second, std::uint16_t& h, std::uint16_t& m,
                             long double& s) {
  if (second > 0 && second < 86400) {
    // The whole hours and minutes guessed from the whole seconds, in integer
    // steps that run alongside the division, instead of two floors after it:
    // the guess `mn` is floor(u) exactly when mn <= u < mn + 1, and then `hr`
    // is floor(q) too (q - hr outside [0, 1) gives a u below 0 or from 60
    // on). So s is the very value of the steps below; a wrong guess (a
    // second rounded up to the next whole second by the conversion to
    // double, or a quotient rounded onto the next minute) takes those steps.
    const auto whole = static_cast<std::uint32_t>(static_cast<double>(second));  // [0, 86400]
    const std::uint32_t minutes = whole / 60;                                    // [0, 1440]
    const std::uint32_t hr_guess = minutes / 60;                                 // [0, 24]
    const std::uint32_t mn_guess = minutes - 60 * hr_guess;                      // [0, 59]
    const long double q = second / 3600;
    const auto hr = static_cast<long double>(hr_guess);
    const auto mn = static_cast<long double>(mn_guess);
    const long double u = (q - hr) * 60;
    if (mn <= u && u < mn + 1) {
      s = (u - mn) * 60;  // [0, 60)
      h = static_cast<std::uint16_t>(hr_guess);
      m = static_cast<std::uint16_t>(mn_guess);
      CarryIntoMinute(h, m, s);
      return;
    }
  }
  if (!std::isfinite(second)) {
    h = 0;
    m = 0;
    s = second;
    return;
  }
  const long double q = second / 3600;          // hours
  const long double hr = Floor(q);              // whole hours
  const long double mn = Floor((q - hr) * 60);  // [0, 60]
  s = ((q - hr) * 60 - mn) * 60;                // [0, 60)
  h = Low16(hr);
  m = static_cast<std::uint16_t>(WholeToInt(mn));
  CarryIntoMinute(h, m, s);
}

}  // namespace tolmerand::detail
