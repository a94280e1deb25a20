// General numeric helpers of the time library.
//
//   std::uint16_t h, m;
//   long double s;
//   Sec2HMS(12345.678L, h, m, s);          // h == 3, m == 25, s ~ 45.678
//   Sec2HMS(86400.0L, h, m, s);            // h == 24, m == 0, s == 0
#pragma once

#include <cstdint>

// Pi rounded to double precision, held in extended precision.
inline constexpr long double pi = 3.141592653589793;

// Splits a second of day into whole hours `h`, whole minutes `m` (0..59) and
// the second of the minute `s` (0 <= s < 60), all steps in extended precision.
// A second within 1e-10 s below a full minute is carried into the minute and a
// minute of 60 into the hour; the hour is not reduced modulo 24, so 86400 s
// gives 24 h.
// Inputs outside [0, 65536 h): the hour keeps the low 16 bits of the whole
// hours; a NaN or infinite `second` gives h = m = 0 and s = second.
void Sec2HMS(long double second, std::uint16_t& h, std::uint16_t& m, long double& s);
