#include "gdata/GpsTimeConverse.h"

#include <cmath>

namespace tolmerand {

namespace {

// The nanoseconds nearest to `second`, a finite value in [0, 604800]; exactly
// halfway goes up. The fraction of the second times 1e9 in extended precision
// lies within 2^-35 ns of the exact product (below 2^30, 64 bits); only when
// it lies within 2^-30 ns of a half does the exact sign of fraction * 1e9 -
// (n + 0.5) decide, taken from a fused multiply-add (one rounding of the
// exact value, which is 0 only at an exact tie).
std::int64_t NearestNanos(long double second) {
  const long double whole = std::floor(second);  // exact
  const long double fraction = second - whole;   // exact, [0, 1)
  const long double scaled = fraction * 1e9L;
  const long double nanos = std::floor(scaled);  // [0, 1e9)
  const long double rest = scaled - nanos;       // exact, [0, 1)
  constexpr long double kMargin = 0x1p-30L;
  bool up;
  if (rest > 0.5L + kMargin)
    up = true;
  else if (rest < 0.5L - kMargin)
    up = false;
  else
    up = std::fma(fraction, 1e9L, -(nanos + 0.5L)) >= 0;
  return static_cast<std::int64_t>(whole) * kNanosPerSecond + static_cast<std::int64_t>(nanos) +
         (up ? 1 : 0);
}

std::optional<GpsTime> Checked(std::int64_t nanos) {
  const GpsTime t{nanos};
  if (!IsValid(t)) return std::nullopt;
  return t;
}

// The seconds of `nanos`, the nearest long double (`nanos` < 2^63 converts
// exactly; the division rounds once).
long double Seconds(std::int64_t nanos) {
  return static_cast<long double>(nanos) / static_cast<long double>(kNanosPerSecond);
}

}  // namespace

std::optional<GpsTime> GPSws2gps(const ::GPSws& gws) noexcept {
  const long double second = gws.GetSecond();
  if (!TestGPSWeek(gws.GetWeek()) || !(second >= 0 && second < tcns::SECWEEK)) return std::nullopt;
  return Checked(gws.GetWeek() * kNanosPerWeek + NearestNanos(second));
}

std::optional<GpsTime> mjd2gps(const ::mjd& m) noexcept {
  const long double second = m.GetSecond();
  // Days beyond the range are refused before their nanoseconds could
  // overflow (day 199999 is 1.3e19 ns after the GPS epoch).
  const std::uint32_t day = m.GetMJDay();
  if (day < static_cast<std::uint32_t>(kMjdFirstDay) || day > static_cast<std::uint32_t>(kMjdLastDay) ||
      !(second >= 0 && second < tcns::SECDAY))
    return std::nullopt;
  const std::int64_t days = static_cast<std::int64_t>(day) - kMjdGpsEpoch;
  return Checked(days * kNanosPerDay + NearestNanos(second));
}

std::optional<GpsTime> ymdhms2gps(const ::ymdhms& datum) noexcept {
  if (!TestYear(datum.GetYear()) || !TestMonth(datum.GetMonth()) ||
      !TestDay(datum.GetDay(), datum.GetMonth(), datum.GetYear()) || !TestHour(datum.GetHour()) ||
      !TestMinute(datum.GetMinute()) || !TestSecond(datum.GetSecond()))
    return std::nullopt;
  const std::int64_t days = civil2mjd(datum.GetYear(), datum.GetMonth(), datum.GetDay()) -
                            static_cast<std::int64_t>(kMjdGpsEpoch);
  const std::int64_t minutes = datum.GetHour() * 60 + datum.GetMinute();
  return Checked(days * kNanosPerDay + minutes * kNanosPerMinute +
                 NearestNanos(datum.GetSecond()));
}

std::optional<::GPSws> gps2GPSws(GpsTime t) noexcept {
  if (!IsValid(t) || t.nanos < 0) return std::nullopt;
  const WeekTime w = gps2gpsweek(t);  // week [0, 11478]
  return ::GPSws(static_cast<std::uint16_t>(w.week), Seconds(w.nanos));
}

std::optional<::mjd> gps2mjd(GpsTime t) noexcept {
  if (!IsValid(t)) return std::nullopt;
  std::int32_t day;
  std::int64_t nanos;
  gps2mjd(t, day, nanos);  // day [15385, 124592]
  return ::mjd(static_cast<std::uint32_t>(day), Seconds(nanos));
}

std::optional<::ymdhms> gps2ymdhms(GpsTime t) noexcept {
  if (!IsValid(t)) return std::nullopt;
  const CivilTime c = gps2civil(t);  // years 1901..2199, nanos [0, 60e9)
  return ::ymdhms(static_cast<std::uint16_t>(c.year), static_cast<std::uint16_t>(c.month),
                  static_cast<std::uint16_t>(c.day), static_cast<std::uint16_t>(c.hour),
                  static_cast<std::uint16_t>(c.minute), Seconds(c.nanos));
}

}  // namespace tolmerand
