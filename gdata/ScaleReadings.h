// More readings of one instant, beside those of TimeScale.h: Terrestrial
// Time, the NavIC (IRNSS) week, and the full week behind the truncated week
// field of a navigation message or a receiver's output.
//
//   TT    = TAI + 32.184 s = GPS + 51.184 s    (IAU; the time argument of ephemerides)
//   NavIC = GPS, week 0 from 1999-08-22 00:00 GPS  (IRNSS System Time; same week 0 as Galileo)
//
// The NavIC week 0 is fixed by the IRNSS Signal-in-Space ICD for the
// Standard Positioning Service (ISRO), section "IRNSS System Time": the start
// epoch is 00:00 UT on Sunday 1999-08-22, when IRNSS time was ahead of UTC by
// 13 leap seconds, i.e. 00:00:00 IRNSS time was 23:59:47 UTC of August 21: the
// instant of GPS week 1024. Its 10-bit week field rolled over first on
// 2019-04-07 00:00, with GPS's second rollover.
//
// A week field of N bits holds the week modulo 2^N: 8 bits (GPS almanac
// reference week), 10 (GPS LNAV, NavIC), 12 (Galileo I/NAV and F/NAV), 13 (GPS
// CNAV, BeiDou D1/D2). `truncweek2week` finds the full week the field stands
// for, the one nearest a reference epoch (a file's date, the epoch of a
// campaign); `truncweek2pastweek` the latest one not after the week of a
// clock that reads the field (a receiver's clock: no message is from the future).
//
//   gps2tt(*gpsweek2gps({2005, 481530500000000}));   // 2018-06-15 13:46:21.684 TT
//   gps2irnweek(*gpsweek2gps({2048, 0}));            // NavIC week 1024, second 0
//   truncweek2week(WeekSystem::kGps, 10, {981, 0}, reference);
//                                                    // GPS week 2005 for a reference in 2018
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "gdata/TimeScale.h"

namespace tolmerand {

// ---- Terrestrial Time -----------------------------------------------------

inline constexpr std::int64_t kTtMinusTaiNanos = 32184000000;  // 32.184 s
inline constexpr std::int64_t kTtMinusGpsNanos =
    kTtMinusTaiNanos + kTaiMinusGpsSeconds * kNanosPerSecond;  // 51.184 s
static_assert(kTtMinusGpsNanos == 51184000000);

// Calendar time on TT. Like TAI, TT is given from 1972-01-01 on (the day from
// which UTC counts whole leap seconds); the arithmetic holds at every instant.
CivilTime gps2tt(GpsTime t) noexcept;

// ---- Week numberings ------------------------------------------------------

inline constexpr std::int32_t kMjdIrnEpoch = 51412;  // 1999-08-22, NavIC week 0
static_assert(kMjdIrnEpoch == kMjdGstEpoch);         // the Galileo week 0 too

// NavIC (IRNSS) week and time of week, and back; the inverse refuses what
// `galweek2gps` refuses (a negative week, `nanos` outside [0, 604800e9), a
// time outside the range).
WeekTime gps2irnweek(GpsTime t) noexcept;
std::optional<GpsTime> irnweek2gps(WeekTime w) noexcept;

// The week numberings of the GNSS, for the functions that take any of them.
// QZSS counts GPS weeks.
enum class WeekSystem : std::uint8_t { kGps, kGalileo, kBeiDou, kNavic };

// Week and time of week in `n`, and back (the functions above, by numbering).
WeekTime gps2week(WeekSystem n, GpsTime t) noexcept;
std::optional<GpsTime> week2gps(WeekSystem n, WeekTime w) noexcept;

// The numberings a user names by key: the GPS, Galileo and BeiDou weeks (the
// command line's --gps, --gal, --bds, the calendar's --week-of), with their
// name in headings and messages, and the week of an instant and the instant
// of a week.
struct WeekNumberingRow {
  WeekSystem system;
  std::string_view key;   // "gps", "gal", "bds"
  std::string_view name;  // "GPS", "Galileo", "BeiDou"
  WeekTime (*week_of)(GpsTime) noexcept;
  std::optional<GpsTime> (*start_of)(WeekTime) noexcept;
};
inline constexpr std::array<WeekNumberingRow, 3> kWeekNumberings = {{
    {WeekSystem::kGps, "gps", "GPS", gps2gpsweek, gpsweek2gps},
    {WeekSystem::kGalileo, "gal", "Galileo", gps2galweek, galweek2gps},
    {WeekSystem::kBeiDou, "bds", "BeiDou", gps2bdsweek, bdsweek2gps},
}};
constexpr bool RowsInSystemOrder() {
  for (std::size_t i = 0; i < kWeekNumberings.size(); ++i)
    if (static_cast<std::size_t>(kWeekNumberings[i].system) != i) return false;
  return true;
}
static_assert(RowsInSystemOrder());

// The row of a key, for constant tables; null for another text.
constexpr const WeekNumberingRow* WeekNumberingRowOf(std::string_view key) noexcept {
  for (const WeekNumberingRow& row : kWeekNumberings)
    if (row.key == key) return &row;
  return nullptr;
}
// The row of a numbering; null for one without (NavIC).
constexpr const WeekNumberingRow* WeekNumberingRowOf(WeekSystem n) noexcept {
  const auto i = static_cast<std::size_t>(n);
  return i < kWeekNumberings.size() ? &kWeekNumberings[i] : nullptr;
}
// The last week of a numbering that begins within the range: the inverse
// (`start_of`) refuses exactly the weeks outside 0..LastWeek.
std::int32_t LastWeek(const WeekNumberingRow& n) noexcept;

// ---- Truncated weeks ------------------------------------------------------

inline constexpr std::int32_t kMinWeekBits = 8;   // the GPS almanac's reference week
inline constexpr std::int32_t kMaxWeekBits = 13;  // GPS CNAV and BeiDou

// Why `truncweek2week` refused.
enum class WeekRefusal : std::uint8_t {
  kBits,        // the bit count is outside [kMinWeekBits, kMaxWeekBits]
  kWeek,        // the truncated week is negative or not below 2^bits
  kTimeOfWeek,  // the time of week is outside [0, 604800e9) ns
  kBeforeZero,  // the nearest full week lies before the numbering's week 0
  kOutOfRange,  // the full week lies outside 1901..2199
};

// What failed, in a few words for a message ("week not below 2^bits").
const char* Describe(WeekRefusal why) noexcept;

// The full week of numbering `n` whose low `bits` bits are `truncated.week`,
// with the time of week `truncated.nanos`: of all such instants, the one in
// the window [reference - half a cycle, reference + half a cycle), a cycle
// being 2^bits weeks. At exactly half a cycle from the reference the earlier
// instant wins: a recorded week lies before the time it is read more often
// than after it. The reference is compared at the nanosecond, time of week
// included. Returns the full week and the time of week unchanged; refuses
// (setting `*why` when `why` is given) for the reasons of `WeekRefusal`.
std::optional<WeekTime> truncweek2week(WeekSystem n, std::int32_t bits, WeekTime truncated,
                                       GpsTime reference, WeekRefusal* why = nullptr) noexcept;

// The full week of numbering `n` whose low `bits` bits are `truncated.week`,
// read by a `clock` that cannot lie before it (a navigation message is never
// from the future): the latest such week that does not begin after the
// clock's week, i.e. the clock's week itself or up to 2^bits - 1 weeks
// before it, whatever the time of week. Refuses as `truncweek2week` does
// (`kBeforeZero`: that week lies before the numbering's week 0).
//   truncweek2pastweek(WeekSystem::kGps, 10, {981, 0}, clock);  // 2005 for a clock in 2018..2038
//   truncweek2pastweek(WeekSystem::kGps, 10, {676, 0}, clock);  // 1700 for a clock in 2012..2032
std::optional<WeekTime> truncweek2pastweek(WeekSystem n, std::int32_t bits, WeekTime truncated,
                                           GpsTime clock, WeekRefusal* why = nullptr) noexcept;

}  // namespace tolmerand
