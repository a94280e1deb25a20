#include "gdata/Duration.h"

#include "gdata/detail/EpochArithmetic.h"

namespace tolmerand {

std::optional<CivilTime> AddMonths(const CivilTime& c, std::int32_t months) noexcept {
  if (months < -kMaxDurationMonths || months > kMaxDurationMonths) return std::nullopt;
  // Months since year 0, January: within +-(12 * 10000 + kMaxDurationMonths).
  const std::int64_t index = static_cast<std::int64_t>(c.year) * 12 + (c.month - 1) + months;
  const std::int64_t year = detail::FloorDiv(index, 12);
  if (year < 1 || year > 9999) return std::nullopt;
  CivilTime r = c;
  r.year = static_cast<std::int32_t>(year);
  r.month = static_cast<std::uint32_t>(index - year * 12 + 1);  // [1, 12]
  const std::uint32_t last = DaysInMonth(r.year, r.month);
  if (r.day > last) r.day = last;
  return r;
}

std::optional<GpsTime> AddNanos(GpsTime t, std::int64_t nanos) noexcept {
  if (!IsValid(t)) return std::nullopt;
  // Each bound minus `nanos` is representable: the bounds lie within
  // +-7e18 of zero on the side that `nanos` moves away from.
  if (nanos >= 0 ? t.nanos >= kEndGpsTime - nanos : t.nanos < kFirstGpsTime - nanos)
    return std::nullopt;
  return GpsTime{t.nanos + nanos};
}

std::optional<GpsTime> AddDuration(GpsTime t, const Duration& d) noexcept {
  if (d.months != 0) {
    if (!IsValid(t)) return std::nullopt;
    const std::optional<CivilTime> c = AddMonths(gps2civil(t), d.months);
    if (!c) return std::nullopt;
    const std::optional<GpsTime> moved = civil2gps(*c);
    if (!moved) return std::nullopt;
    t = *moved;
  }
  return AddNanos(t, d.nanos);
}

std::optional<GpsTime> AddDuration(GpsTime t, const Duration& d,
                                   const LeapSecondList& leaps) noexcept {
  if (d.months != 0) {
    if (!IsValid(t)) return std::nullopt;
    const std::optional<UtcTime> utc = gps2utc(t, leaps);
    if (!utc) return std::nullopt;
    const std::optional<CivilTime> c = AddMonths(utc->civil, d.months);
    if (!c) return std::nullopt;
    const std::optional<GpsTime> moved = utc2gps(*c, leaps);
    if (!moved) return std::nullopt;
    t = *moved;
  }
  return AddNanos(t, d.nanos);
}

Elapsed ElapsedNanos(GpsTime from, GpsTime to) noexcept {
  // The difference of two counts within the range lies in (-2^64, 2^64):
  // modulo 2^64 the unsigned difference is its magnitude exactly.
  const auto a = static_cast<std::uint64_t>(from.nanos);
  const auto b = static_cast<std::uint64_t>(to.nanos);
  return to.nanos < from.nanos ? Elapsed{true, a - b} : Elapsed{false, b - a};
}

std::optional<GpsTime> PeriodStart(GpsTime t, std::int64_t length) noexcept {
  if (!IsAlignedPeriod(length) || !IsValid(t)) return std::nullopt;
  // The GPS epoch, 1980-01-06T00:00 GPS, begins a day and a week: counted
  // from it, a period starts at every multiple of its length.
  const GpsTime start{detail::FloorDiv(t.nanos, length) * length};
  if (!IsValid(start)) return std::nullopt;
  return start;
}

}  // namespace tolmerand
