#include "functions/FunConst.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ios>
#include <ostream>

namespace {

// Low 16 bits of a whole (integral) floating-point count, without any
// out-of-range float-to-integer conversion.
std::uint16_t Low16(long double whole) {
  if (whole >= 0 && whole < 65536.0L) return static_cast<std::uint16_t>(whole);
  const long double r = std::fmod(whole, 65536.0L);  // (-65536, 65536)
  const auto v = static_cast<std::int32_t>(r);
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(v));
}

// floor(x), exact, through a truncating conversion: std::floor on long double
// reloads the x87 control word twice.
long double Floor(long double x) {
  if (!(std::fabs(x) < 0x1p62L)) return std::floor(x);
  const auto t = static_cast<long double>(static_cast<std::int64_t>(x));
  return t > x ? t - 1 : t;
}

}  // namespace

void Sec2HMS(long double second, std::uint16_t& h, std::uint16_t& m, long double& s) {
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
  m = static_cast<std::uint16_t>(mn);
  if (std::fabs(s - 60) < static_cast<long double>(1e-10)) {
    s = 0;
    m = static_cast<std::uint16_t>(m + 1);
  }
  if (m == 60) {
    m = 0;
    h = static_cast<std::uint16_t>(h + 1);
  }
}

bool RoundsToLimit(long double value, int ndec, long double limit) {
  if (!(value >= 0 && value < limit)) return false;
  // The integer part, all that decides here, stays within the buffer; the
  // decimals beyond it are cut off by snprintf, which rounds first.
  char buf[128];
  std::snprintf(buf, sizeof buf, "%.*Lf", ndec < 0 ? 6 : ndec, value);
  return std::strtold(buf, nullptr) >= limit;
}

bool RoundsToLimit(const std::ios_base& stream, long double value, int ndec, long double limit) {
  return (stream.flags() & std::ios::floatfield) == std::ios::fixed &&
         RoundsToLimit(value, ndec, limit);
}

ClockText ClockForPrint(const std::ios_base& stream, long double secday, int ndec) {
  std::uint16_t h = 0;
  std::uint16_t m = 0;
  long double s = 0;
  Sec2HMS(secday, h, m, s);  // h in [0, 24] for secday in [0, 86400)
  ClockText clock{h, m, s, false};
  if (RoundsToLimit(stream, clock.second, ndec, 60.0L)) {
    clock.second = 0;
    ++clock.minute;
  }
  if (clock.minute >= 60) {
    clock.minute -= 60;
    ++clock.hour;
  }
  if (clock.hour >= 24) {
    clock.hour -= 24;
    clock.next_day = true;
  }
  return clock;
}

void WriteClock(std::ostream& output, const ClockText& clock, int ndec) {
  output.fill('0');
  output.width(2);
  output << clock.hour;
  output.write(":", 1);
  output.width(2);
  output << clock.minute;
  output.write(":", 1);
  output.width(ndec + 3);
  output.precision(ndec);
  output << clock.second;
}
