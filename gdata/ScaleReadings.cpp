#include "gdata/ScaleReadings.h"

#include <array>
#include <cstddef>

#include "gdata/detail/EpochArithmetic.h"

namespace tolmerand {

namespace {

// The week functions of each numbering, in the order of `WeekSystem`.
struct Numbering {
  WeekTime (*from_gps)(GpsTime) noexcept;
  std::optional<GpsTime> (*to_gps)(WeekTime) noexcept;
};
constexpr std::array<Numbering, 4> kNumberings = {{
    {gps2gpsweek, gpsweek2gps},
    {gps2galweek, galweek2gps},
    {gps2bdsweek, bdsweek2gps},
    {gps2irnweek, irnweek2gps},
}};
static_assert(static_cast<std::size_t>(WeekSystem::kNavic) + 1 == kNumberings.size());

const Numbering& Of(WeekSystem n) { return kNumberings[static_cast<std::size_t>(n)]; }

// The reasons of `WeekRefusal`, in its order.
constexpr std::array<const char*, 5> kWeekRefusals = {
    "bit count not within 8..13",
    "week not below 2^bits",
    "time of week not within [0, 604800) s",
    "nearest full week before week 0",
    "full week outside the range of years",
};
static_assert(static_cast<std::size_t>(WeekRefusal::kOutOfRange) + 1 == kWeekRefusals.size());

std::optional<WeekTime> Refuse(WeekRefusal reason, WeekRefusal* why) {
  if (why != nullptr) *why = reason;
  return std::nullopt;
}

// The checks of a truncated week's inputs: the reason, or nullopt when they hold.
std::optional<WeekRefusal> CheckTruncated(std::int32_t bits, WeekTime truncated) {
  if (bits < kMinWeekBits || bits > kMaxWeekBits) return WeekRefusal::kBits;
  if (truncated.week < 0 || truncated.week >= (std::int32_t{1} << bits)) return WeekRefusal::kWeek;
  if (truncated.nanos < 0 || truncated.nanos >= kNanosPerWeek) return WeekRefusal::kTimeOfWeek;
  return std::nullopt;
}

// Weeks from `week` to the first week after or at it whose low `bits` bits
// are `field`: [0, 2^bits).
std::int32_t WeeksUpTo(std::int32_t week, std::int32_t field, std::int32_t bits) {
  const std::int32_t cycle = std::int32_t{1} << bits;
  return field - week - static_cast<std::int32_t>(detail::FloorDiv(field - week, cycle)) * cycle;
}

// The full week found, within week 0 and the range.
std::optional<WeekTime> Resolved(WeekSystem n, WeekTime full, WeekRefusal* why) {
  if (full.week < 0) return Refuse(WeekRefusal::kBeforeZero, why);
  if (!week2gps(n, full)) return Refuse(WeekRefusal::kOutOfRange, why);
  return full;
}

}  // namespace

CivilTime gps2tt(GpsTime t) noexcept { return gps2civil(GpsTime{t.nanos + kTtMinusGpsNanos}); }

// NavIC counts the weeks of Galileo: both start at GPS week 1024 (see the header).
WeekTime gps2irnweek(GpsTime t) noexcept { return gps2galweek(t); }
std::optional<GpsTime> irnweek2gps(WeekTime w) noexcept { return galweek2gps(w); }

WeekTime gps2week(WeekSystem n, GpsTime t) noexcept { return Of(n).from_gps(t); }
std::optional<GpsTime> week2gps(WeekSystem n, WeekTime w) noexcept { return Of(n).to_gps(w); }

const char* Describe(WeekRefusal why) noexcept {
  return kWeekRefusals[static_cast<std::size_t>(why)];
}

std::optional<WeekTime> truncweek2week(WeekSystem n, std::int32_t bits, WeekTime truncated,
                                       GpsTime reference, WeekRefusal* why) noexcept {
  if (const std::optional<WeekRefusal> bad = CheckTruncated(bits, truncated))
    return Refuse(*bad, why);
  const std::int32_t cycle = std::int32_t{1} << bits;  // [256, 8192] weeks
  const WeekTime ref = gps2week(n, reference);
  // Weeks from the reference's week to a candidate, first in [-cycle/2, cycle/2).
  std::int32_t delta = WeeksUpTo(ref.week, truncated.week, bits);  // [0, cycle)
  if (delta >= cycle / 2) delta -= cycle;
  // The same at the nanosecond: a candidate at -cycle/2 weeks whose time of
  // week lies before the reference's is more than half a cycle away.
  const std::int64_t half = std::int64_t{cycle / 2} * kNanosPerWeek;
  if (delta * kNanosPerWeek + (truncated.nanos - ref.nanos) < -half) delta += cycle;
  return Resolved(n, {ref.week + delta, truncated.nanos}, why);
}

std::optional<WeekTime> truncweek2pastweek(WeekSystem n, std::int32_t bits, WeekTime truncated,
                                           GpsTime clock, WeekRefusal* why) noexcept {
  if (const std::optional<WeekRefusal> bad = CheckTruncated(bits, truncated))
    return Refuse(*bad, why);
  const std::int32_t cycle = std::int32_t{1} << bits;
  const std::int32_t week = gps2week(n, clock).week;
  // The first candidate at or after the clock's week, less a cycle unless it is that week.
  const std::int32_t ahead = WeeksUpTo(week, truncated.week, bits);  // [0, cycle)
  return Resolved(n, {week + ahead - (ahead == 0 ? 0 : cycle), truncated.nanos}, why);
}

std::int32_t LastWeek(const WeekNumberingRow& n) noexcept {
  return n.week_of(GpsTime{kEndGpsTime - 1}).week;
}

}  // namespace tolmerand
