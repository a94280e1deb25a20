// Fuzzes the arithmetic of the epoch values: the shifts of mjd and GPSws by
// seconds, days and weeks, the comparisons and the difference of two mjd,
// and the GPS-UTC leap-second lookup.
//
// Each result is compared with an independent model:
// - shifts: the instant before plus the shift, in 113-bit arithmetic
//   (__float128), where the value's second must land in its period, [0, 86400)
//   or [0, 604800), and the shifted value must name that instant within the
//   rounding of the shift (a few units in the last place of the larger of the
//   shift and the period) or the 1e-12 s by which a second at the very end of
//   its period moves to the next; days wrap modulo 2^32, weeks modulo 2^16;
//   a NaN or infinite shift leaves the day or week and makes the second NaN;
// - comparisons: days as unsigned numbers, then seconds: `==` within 1e-13 s,
//   `>=` and `<=` within 1e-14 s, `<` and `>` exact; the difference exact but
//   for the rounding of the seconds' difference and the sum;
// - the leap seconds: GPS - UTC from IERS Bulletin C's TAI - UTC less 19 s, on
//   the dates of the published table (std::chrono calendar), -9 before 1972
//   and for days that read as negative 32-bit numbers.
#include <fuzzer/FuzzedDataProvider.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "fuzz/harness.h"
#include "gdata/GPSws.h"
#include "gdata/TimeConverse.h"
#include "gdata/mjd.h"

namespace {

using namespace std::chrono;
using Quad = __float128;

[[noreturn]] void Broken(const std::string& what, long double a = 0, long double b = 0) {
  char text[160];
  std::snprintf(text, sizeof text, " (%.21Lg, %.21Lg)", a, b);
  fuzzing::Fail(what + text);
}

// A second of a period: any value in [0, period), often at its ends.
long double SecondIn(FuzzedDataProvider& in, long double period) {
  const long double top = std::nextafter(period, 0.0L);
  switch (in.ConsumeIntegralInRange<int>(0, 4)) {
    case 0:
      return static_cast<long double>(
          in.ConsumeIntegralInRange<std::uint32_t>(0, static_cast<std::uint32_t>(period) - 1));
    case 1: {  // just below the end
      long double s = top;
      for (int k = in.ConsumeIntegralInRange<int>(0, 20); k > 0; --k) s = std::nextafter(s, 0.0L);
      return s;
    }
    case 2:
      return static_cast<long double>(in.ConsumeIntegralInRange<std::uint16_t>(0, 1000)) * 1e-13L;
    default: {
      const long double s = static_cast<long double>(in.ConsumeIntegral<std::uint64_t>()) /
                            18446744073709551616.0L * period;
      return s < period ? s : top;
    }
  }
}

// A shift in seconds: small, whole periods, fractions, huge, NaN, infinite.
long double Shift(FuzzedDataProvider& in, long double period) {
  const long double sign = in.ConsumeBool() ? -1.0L : 1.0L;
  switch (in.ConsumeIntegralInRange<int>(0, 6)) {
    case 0:
      return sign * static_cast<long double>(in.ConsumeIntegral<std::int32_t>());
    case 1:
      return sign * period * static_cast<long double>(in.ConsumeIntegral<std::uint16_t>());
    case 2:
      return sign * (period * static_cast<long double>(in.ConsumeIntegral<std::uint16_t>()) +
                     SecondIn(in, period));
    case 3:
      return sign * std::ldexp(static_cast<long double>(in.ConsumeIntegral<std::uint64_t>()),
                               in.ConsumeIntegralInRange<int>(-80, 0));
    case 4:
      return sign * 1e-13L * in.ConsumeIntegralInRange<int>(0, 30);
    case 5:
      return sign * (in.ConsumeBool() ? std::numeric_limits<long double>::infinity()
                                      : std::numeric_limits<long double>::quiet_NaN());
    default:
      return sign * 0.0L;
  }
}

Quad FloorQ(Quad x) {
  Quad t = static_cast<Quad>(static_cast<long long>(x));
  if (t > x) t -= 1;
  return t;
}

// Checks a value (`unit`, `second`) shifted by `dsec` from (`unit0`,
// `second0`); units count modulo `wrap`.
void CheckShift(const char* what, std::uint64_t unit0, long double second0, long double dsec,
                std::uint64_t unit, long double second, long double period, std::uint64_t wrap) {
  const std::string name = what;
  if (!std::isfinite(dsec)) {
    if (unit != unit0 || !std::isnan(second))
      Broken(name + ": NaN or infinite shift", dsec, second);
    return;
  }
  if (!(second >= 0 && second < period)) Broken(name + ": second outside its period", dsec, second);
  // The precision of the model: the shift's whole periods below 2^62.
  if (std::fabs(dsec) >= 0x1p62L) return;
  const Quad p = static_cast<Quad>(period);
  const Quad t = static_cast<Quad>(second0) + static_cast<Quad>(dsec);
  const Quad whole = FloorQ(t / p);
  const Quad rest = t - whole * p;
  // The unit the model reaches, modulo the wrap.
  const long long moved = static_cast<long long>(whole);
  const std::uint64_t want =
      (unit0 + static_cast<std::uint64_t>(moved) % wrap + wrap) % wrap;  // wraps as unsigned
  long long units = static_cast<long long>((unit + wrap - want) % wrap);
  if (units > static_cast<long long>(wrap / 2)) units -= static_cast<long long>(wrap);
  const Quad off = static_cast<Quad>(units) * p + static_cast<Quad>(second) - rest;
  const long double scale = std::fmax(std::fabs(dsec), period);
  const long double tolerance = std::fmax(8 * scale * 0x1p-64L, 1.5e-12L);
  if (!(std::fabs(static_cast<long double>(off)) <= tolerance))
    Broken(name + ": shifted value names another instant", dsec, static_cast<long double>(off));
}

// GPS - UTC from the dates of IERS Bulletin C (TAI - UTC - 19 s).
std::int32_t LeapModel(std::uint32_t day) {
  struct Row {
    year_month_day from;
    int taiUtc;
  };
  static const Row rows[] = {
      {year{1972} / 1 / 1, 10}, {year{1972} / 7 / 1, 11}, {year{1973} / 1 / 1, 12},
      {year{1974} / 1 / 1, 13}, {year{1975} / 1 / 1, 14}, {year{1976} / 1 / 1, 15},
      {year{1977} / 1 / 1, 16}, {year{1978} / 1 / 1, 17}, {year{1979} / 1 / 1, 18},
      {year{1980} / 1 / 1, 19}, {year{1981} / 7 / 1, 20}, {year{1982} / 7 / 1, 21},
      {year{1983} / 7 / 1, 22}, {year{1985} / 7 / 1, 23}, {year{1988} / 1 / 1, 24},
      {year{1990} / 1 / 1, 25}, {year{1991} / 1 / 1, 26}, {year{1992} / 7 / 1, 27},
      {year{1993} / 7 / 1, 28}, {year{1994} / 7 / 1, 29}, {year{1996} / 1 / 1, 30},
      {year{1997} / 7 / 1, 31}, {year{1999} / 1 / 1, 32}, {year{2006} / 1 / 1, 33},
      {year{2009} / 1 / 1, 34}, {year{2012} / 7 / 1, 35}, {year{2015} / 7 / 1, 36},
      {year{2017} / 1 / 1, 37},
  };
  const auto signedDay = static_cast<std::int64_t>(static_cast<std::int32_t>(day));
  int value = rows[0].taiUtc;
  for (const Row& r : rows)
    if ((sys_days{r.from} - fuzzing::MjdZero()).count() <= signedDay) value = r.taiUtc;
  return value - 19;
}

// Any day, valid or not: the default value is day 0, and a shift by days
// wraps without a check.
void SetAny(mjd& m, std::uint32_t day, long double second) {
  m.SetSecond(second);
  m += static_cast<std::int32_t>(day);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  switch (in.ConsumeIntegralInRange<int>(0, 5)) {
    case 0: {  // mjd shifted by seconds
      const auto day = in.ConsumeIntegralInRange<std::uint32_t>(0, 199999);
      const long double s0 = SecondIn(in, 86400);
      const long double dsec = Shift(in, 86400);
      const bool minus = in.ConsumeBool();
      mjd m(day, s0);
      if (minus)
        m -= dsec;
      else
        m += dsec;
      CheckShift(minus ? "mjd -= seconds" : "mjd += seconds", day, s0, minus ? -dsec : dsec,
                 m.GetMJDay(), m.GetSecond(), 86400, std::uint64_t{1} << 32);
      break;
    }
    case 1: {  // mjd shifted by days
      const auto day = in.ConsumeIntegralInRange<std::uint32_t>(0, 199999);
      const long double s0 = SecondIn(in, 86400);
      const auto dday = in.ConsumeIntegral<std::int32_t>();
      const bool minus = in.ConsumeBool();
      mjd m(day, s0);
      if (minus)
        m -= dday;
      else
        m += dday;
      const std::uint32_t want =
          minus ? day - static_cast<std::uint32_t>(dday) : day + static_cast<std::uint32_t>(dday);
      if (m.GetMJDay() != want || m.GetSecond() != s0) Broken("mjd shifted by days", dday);
      break;
    }
    case 2: {  // GPSws shifted by seconds
      const auto week = in.ConsumeIntegralInRange<std::uint16_t>(0, 11999);
      const long double s0 = SecondIn(in, 604800);
      const long double dsec = Shift(in, 604800);
      GPSws g(week, s0);
      g += dsec;
      // Whole weeks of 2^16 or more count modulo 2^16.
      CheckShift("GPSws += seconds", week, s0, dsec, g.GetWeek(), g.GetSecond(), 604800,
                 std::uint64_t{1} << 16);
      break;
    }
    case 3: {  // GPSws shifted by weeks
      const auto week = in.ConsumeIntegralInRange<std::uint16_t>(0, 11999);
      const long double s0 = SecondIn(in, 604800);
      const auto dweek = in.ConsumeIntegral<std::uint16_t>();
      GPSws g(week, s0);
      g += dweek;
      if (g.GetWeek() != static_cast<std::uint16_t>(week + dweek) || g.GetSecond() != s0)
        Broken("GPSws += weeks", dweek);
      break;
    }
    case 4: {  // comparisons and difference of two mjd
      const auto d1 = in.ConsumeIntegral<std::uint32_t>();
      const long double s1 = SecondIn(in, 86400);
      std::uint32_t d2 = d1;
      long double s2 = s1;
      switch (in.ConsumeIntegralInRange<int>(0, 3)) {
        case 0:  // the same day, a second nearby
          s2 = std::fmin(std::fmax(s1 + 1e-15L * in.ConsumeIntegralInRange<int>(-200, 200), 0.0L),
                         std::nextafter(86400.0L, 0.0L));
          break;
        case 1:  // a neighbouring day
          d2 = d1 + (in.ConsumeBool() ? 1u : 0xffffffffu);
          s2 = SecondIn(in, 86400);
          break;
        case 2:
          d2 = in.ConsumeIntegral<std::uint32_t>();
          s2 = SecondIn(in, 86400);
          break;
        default:
          break;
      }
      mjd a, b;
      SetAny(a, d1, s1);
      SetAny(b, d2, s2);
      if (a.GetMJDay() != d1 || b.GetMJDay() != d2) Broken("day set by shifts", d1, d2);
      const long double ds = s1 - s2;
      const bool sameDay = d1 == d2;
      auto check = [&](const char* op, bool got, bool want) {
        if (got != want) Broken(std::string("mjd ") + op + " disagrees", s1, s2);
      };
      check("==", a == b, sameDay && std::fabs(ds) < static_cast<long double>(1e-13));
      check("<", a < b, d1 < d2 || (sameDay && s1 < s2));
      check(">", a > b, d1 > d2 || (sameDay && s1 > s2));
      check("<=", a <= b, d1 < d2 || (sameDay && ds < static_cast<long double>(1e-14)));
      check(">=", a >= b, d1 > d2 || (sameDay && ds > -static_cast<long double>(1e-14)));
      check("== itself", a == a, true);
      check("< itself", a < a, false);
      check(">= itself", a >= a, true);
      // The difference: exact but for two roundings.
      const Quad exact = (static_cast<Quad>(d1) - static_cast<Quad>(d2)) * 86400 +
                         (static_cast<Quad>(s1) - static_cast<Quad>(s2));
      const long double got = a - b;
      const long double err = std::fabs(static_cast<long double>(static_cast<Quad>(got) - exact));
      if (!(err <= 2 * std::fmax(std::fabs(got), 86400.0L) * 0x1p-64L))
        Broken("mjd difference", got, err);
      break;
    }
    default: {  // leap seconds on any day, whatever the second
      const auto day = in.ConsumeBool() ? in.ConsumeIntegralInRange<std::uint32_t>(40000, 60000)
                                        : in.ConsumeIntegral<std::uint32_t>();
      mjd m;
      SetAny(m, day, SecondIn(in, 86400));
      if (LeapSecond(m) != LeapModel(day)) Broken("LeapSecond", day, LeapSecond(m));
      break;
    }
  }
  return 0;
}
