/*
 * Converts GPS time, held as a signed nanosecond count from the GPS epoch, to and from calendar
 * time, MJD, decimal days and years, Julian date, GPS, Galileo and BeiDou weeks, TAI, UTC through
 * a leap-second list, GLONASS time, Unix nanoseconds and RINEX and IGS name fields. Every path
 * works in whole nanoseconds and gets its day numbers from civil2mjd and mjd2civil. A count is
 * split into a day and a time of day that must lie in [0, one day), including for instants before
 * the epoch. Conversions into GpsTime check their ranges before any arithmetic that could overflow
 * 64 bits, finish with IsValid, and return std::nullopt on failure.
 */
#include "gdata/TimeScale.h"

#include <iterator>

#include "gdata/detail/DigitPairs.h"
#include "gdata/detail/EpochArithmetic.h"

namespace tolmerand {

namespace {

using detail::FloorDiv;

// Nanoseconds from the GPS epoch to 00:00 of day `mjd` on the same scale.
constexpr std::int64_t DayStart(std::int32_t mjd) {
  // Day 44244 gives 0 and day 44245 gives 86400e9. The day is widened to 64 bits before the
  // multiply, so distant days do not overflow.
  return (static_cast<std::int64_t>(mjd) - kMjdGpsEpoch) * kNanosPerDay;
}

// Calendar time of day `mjd` and `nanos_of_day` in [0, 86400e9).
CivilTime DayTime(std::int32_t mjd, std::int64_t nanos_of_day) {
  const CivilDate d = mjd2civil(mjd);
  // Example: nanos_of_day 45296.5e9 gives hour 12, rest 2096.5e9 and minute 34, leaving 56.5e9
  // nanoseconds as the second field.
  const auto hour = static_cast<std::uint32_t>(nanos_of_day / (3600 * kNanosPerSecond));  // [0, 23]
  const std::int64_t rest = nanos_of_day - hour * 3600 * kNanosPerSecond;  // [0, 3600e9)
  const auto minute = static_cast<std::uint32_t>(rest / kNanosPerMinute);  // [0, 59]
  return {d.year, d.month, d.day, hour, minute, rest - minute * kNanosPerMinute};
}

// Calendar time of nanoseconds `n` counted from the GPS epoch on any scale.
CivilTime NanosToCivil(std::int64_t n) {
  // The remainder handed to DayTime must lie in [0, kNanosPerDay), which is its contract, even for
  // negative n before 1980-01-06.
  const std::int64_t days = FloorDiv(n, kNanosPerDay);  // [-28859, 80349] in the range
  return DayTime(static_cast<std::int32_t>(days + kMjdGpsEpoch), n - days * kNanosPerDay);
}

// Week and time of week of `n` nanoseconds after the numbering's week 0.
WeekTime NanosToWeek(std::int64_t n) {
  // The week is negative before the numbering's week 0, and the remainder is the time into that
  // week.
  const std::int64_t week = FloorDiv(n, kNanosPerWeek);  // [-4123, 11478] in the range
  return {static_cast<std::int32_t>(week), n - week * kNanosPerWeek};
}

// Beyond every week of the range, and small enough that week 0 (within 2000
// weeks after the GPS epoch), the weeks and the time into the week add up
// within 64 bits: 11479 weeks are 6.9e18 ns, 64 bits hold 15250 weeks.
constexpr std::int32_t kMaxWeek = static_cast<std::int32_t>(kEndGpsTime / kNanosPerWeek) + 1;
// With week0 below 2000 weeks, a week of at most kMaxWeek and nanos below one week, the sum in
// WeekToGps stays within int64.
static_assert(kMaxWeek + 2000 + 1 <= INT64_MAX / kNanosPerWeek);

// Rejects a week or time of week out of bounds before the arithmetic, so the sum cannot overflow.
// IsValid then applies the library range.
std::optional<GpsTime> WeekToGps(WeekTime w, std::int64_t week0) {
  if (w.week < 0 || w.week > kMaxWeek || w.nanos < 0 || w.nanos >= kNanosPerWeek)
    return std::nullopt;
  const GpsTime t{week0 + w.week * kNanosPerWeek + w.nanos};
  if (!IsValid(t)) return std::nullopt;
  return t;
}

// Galileo week 0 begins at 00:00 of its epoch day with no offset. BeiDou week 0 begins 14 s later
// on the GPS count, because BDT runs 14 s behind GPS.
constexpr std::int64_t kGalWeek0 = DayStart(kMjdGstEpoch);
constexpr std::int64_t kBdsWeek0 = DayStart(kMjdBdtEpoch) + kGpsMinusBdtSeconds * kNanosPerSecond;
static_assert(kGalWeek0 < 2000 * kNanosPerWeek && kBdsWeek0 < 2000 * kNanosPerWeek);  // kMaxWeek

// Writes `value` with `width` digits, leading zeros, at `out`. Contract:
// value >= 0 and below 10^width, width <= 9.
void Digits(char* out, std::int64_t value, int width) {
  // The contract keeps the value below 10^9, so the 32-bit cast loses nothing.
  detail::WriteDigits(out, static_cast<std::uint32_t>(value), width);
}

}  // namespace

// Accepts years 1..9999, wider than the library range. With leap_second_allowed, a second up to
// 60.999... passes at any hour and minute, not only at 23:59.
bool IsValidCivil(const CivilTime& c, bool leap_second_allowed) noexcept {
  if (c.year < 1 || c.year > 9999 || c.month < 1 || c.month > 12) return false;
  if (c.day < 1 || c.day > DaysInMonth(c.year, c.month)) return false;
  if (c.hour > 23 || c.minute > 59 || c.nanos < 0) return false;
  return c.nanos < (leap_second_allowed ? 61 : 60) * kNanosPerSecond;
}

// Time since midnight of the fields as given. For 23:59:60 this is 86400e9, the length of a whole
// day.
std::int64_t NanosOfDay(const CivilTime& c) noexcept {
  return (c.hour * 60 + c.minute) * kNanosPerMinute + c.nanos;
}

CivilTime gps2civil(GpsTime t) noexcept { return NanosToCivil(t.nanos); }

// Checks the fields, then the year range, then IsValid on the sum, in that order so the count is
// formed only for years that fit.
std::optional<GpsTime> civil2gps(const CivilTime& c) noexcept {
  if (!IsValidCivil(c)) return std::nullopt;
  // A valid year far from the range would overflow the count of nanoseconds.
  if (c.year < kFirstYear || c.year > kLastYear) return std::nullopt;
  const GpsTime t{DayStart(civil2mjd(c.year, c.month, c.day)) + NanosOfDay(c)};
  if (!IsValid(t)) return std::nullopt;
  return t;
}

// Uses the same day split as NanosToCivil but writes the results through the references instead of
// building a date.
void gps2mjd(GpsTime t, std::int32_t& mjd, std::int64_t& nanos_of_day) noexcept {
  const std::int64_t days = FloorDiv(t.nanos, kNanosPerDay);
  mjd = static_cast<std::int32_t>(days + kMjdGpsEpoch);
  nanos_of_day = t.nanos - days * kNanosPerDay;
}

// Unlike civil2gps, this checks the day against the library's MJD range directly and does not call
// IsValid.
std::optional<GpsTime> mjd2gps(std::int32_t mjd, std::int64_t nanos_of_day) noexcept {
  if (mjd < kMjdFirstDay || mjd > kMjdLastDay) return std::nullopt;
  if (nanos_of_day < 0 || nanos_of_day >= kNanosPerDay) return std::nullopt;
  return GpsTime{DayStart(mjd) + nanos_of_day};
}

// Example: 12:00 of MJD 58284 gives 58284.5.
long double gps2mjdDecimal(GpsTime t) noexcept {
  std::int32_t day;
  std::int64_t nanos;
  gps2mjd(t, day, nanos);
  return static_cast<long double>(day) +
         static_cast<long double>(nanos) / static_cast<long double>(kNanosPerDay);
}

// Adds 2400000.5 as a single constant so the sum is rounded once. For example, MJD 51544.5 gives
// 2451545.0.
long double gps2jd(GpsTime t) noexcept {
  return gps2mjdDecimal(t) + (static_cast<long double>(kJdOfMjdZero) + 0.5L);  // one rounding
}

// Divides by the year's own length. For example, 2016-03-29 00:00 is day 89, giving 2016 + 88/366.
long double gps2decimalYear(GpsTime t) noexcept {
  const CivilTime c = gps2civil(t);
  const auto days = static_cast<long double>(DaysInYear(c.year));
  const long double day_fraction =
      static_cast<long double>(NanosOfDay(c)) / static_cast<long double>(kNanosPerDay);
  return static_cast<long double>(c.year) +
         (static_cast<long double>(DayOfYear({c.year, c.month, c.day})) - 1 + day_fraction) / days;
}

// Each numbering subtracts its own week 0 from the GPS count before splitting it into weeks.
WeekTime gps2gpsweek(GpsTime t) noexcept { return NanosToWeek(t.nanos); }
WeekTime gps2galweek(GpsTime t) noexcept { return NanosToWeek(t.nanos - kGalWeek0); }
WeekTime gps2bdsweek(GpsTime t) noexcept { return NanosToWeek(t.nanos - kBdsWeek0); }

std::optional<GpsTime> gpsweek2gps(WeekTime w) noexcept { return WeekToGps(w, 0); }
std::optional<GpsTime> galweek2gps(WeekTime w) noexcept { return WeekToGps(w, kGalWeek0); }
std::optional<GpsTime> bdsweek2gps(WeekTime w) noexcept { return WeekToGps(w, kBdsWeek0); }

// Shows the calendar fields of GPS + 19 s, with no leap second.
CivilTime gps2tai(GpsTime t) noexcept {
  return NanosToCivil(t.nanos + kTaiMinusGpsSeconds * kNanosPerSecond);
}

// Walks back from the end of the list to the last entry whose change is not after t, so the
// entries must be in day order. change(i) is 00:00 UTC of entry i's day on the GPS count.
std::optional<UtcTime> gps2utc(GpsTime t, const LeapSecondList& leaps) noexcept {
  // Entry i holds from the GPS instant of 00:00 UTC of its day on.
  auto change = [&](std::size_t i) {
    return DayStart(leaps[i].mjd) +
           (leaps[i].tai_minus_utc - LeapSecondList::kTaiMinusGps) * kNanosPerSecond;
  };
  std::size_t i = leaps.size();
  while (i > 0 && t.nanos < change(i - 1)) --i;
  if (i == 0) return std::nullopt;  // before the first entry
  --i;
  const std::int32_t gps_utc = leaps[i].tai_minus_utc - LeapSecondList::kTaiMinusGps;
  const std::int64_t u = t.nanos - gps_utc * kNanosPerSecond;  // UTC counted as GPS time
  // The UTC count has already reached the next entry's day while t is still before that entry's
  // change, so t lies inside the inserted second.
  if (i + 1 < leaps.size() && u >= DayStart(leaps[i + 1].mjd)) {
    // Within the inserted second: 23:59:60.xxx of the day before the change.
    CivilTime c = NanosToCivil(u - kNanosPerSecond);
    c.nanos += kNanosPerSecond;
    return UtcTime{c, gps_utc};
  }
  return UtcTime{NanosToCivil(u), gps_utc};
}

// Refuses in this order: invalid fields (second 60 allowed), an empty list, a year out of range,
// and a day before the data. A second 60 needs tomorrow's GPS - UTC to be today's + 1. If
// tomorrow's is one less, 23:59:59 does not exist.
std::optional<GpsTime> utc2gps(const CivilTime& c, const LeapSecondList& leaps,
                               UtcRefusal& why) noexcept {
  auto refuse = [&why](UtcRefusal reason) -> std::optional<GpsTime> {
    why = reason;
    return std::nullopt;
  };
  if (!IsValidCivil(c, true)) return refuse(UtcRefusal::kInvalid);
  if (leaps.empty()) return refuse(UtcRefusal::kNoLeapSeconds);
  if (c.year < kFirstYear || c.year > kLastYear) return refuse(UtcRefusal::kOutOfRange);
  const std::int32_t day = civil2mjd(c.year, c.month, c.day);
  if (day < leaps[0].mjd) return refuse(UtcRefusal::kBeforeLeapData);
  const std::int32_t today = leaps.GpsMinusUtc(day);
  const std::int32_t tomorrow = leaps.GpsMinusUtc(day + 1);
  // True for both second 59 and second 60 of 23:59.
  const bool last_second = c.hour == 23 && c.minute == 59 && c.nanos >= 59 * kNanosPerSecond;
  if (c.nanos >= 60 * kNanosPerSecond && !(last_second && tomorrow == today + 1))
    return refuse(UtcRefusal::kNoLeapSecond);
  if (last_second && c.nanos < 60 * kNanosPerSecond && tomorrow == today - 1)
    return refuse(UtcRefusal::kRemovedSecond);
  // Adds today's offset, so 23:59:60.0 lands one second before the GPS instant of the next day's
  // 00:00.
  const GpsTime t{DayStart(day) + NanosOfDay(c) + today * kNanosPerSecond};
  if (!IsValid(t)) return refuse(UtcRefusal::kOutOfRange);
  return t;
}

// The same conversion for callers that do not need the reason for a refusal.
std::optional<GpsTime> utc2gps(const CivilTime& c, const LeapSecondList& leaps) noexcept {
  UtcRefusal why;
  return utc2gps(c, leaps, why);
}

// Takes out a leap second before adding three hours and puts it back afterwards. For example,
// 23:59:60.5 UTC becomes 02:59:60.5 of the next day. The sum stays below two days, so a single
// carry suffices.
CivilTime utc2glonass(const CivilTime& utc) noexcept {
  const std::int64_t leap = utc.nanos >= 60 * kNanosPerSecond ? kNanosPerSecond : 0;
  std::int32_t day = civil2mjd(utc.year, utc.month, utc.day);
  std::int64_t nanos = NanosOfDay(utc) - leap + kGlonassMinusUtcSeconds * kNanosPerSecond;
  if (nanos >= kNanosPerDay) {
    ++day;
    nanos -= kNanosPerDay;
  }
  CivilTime c = DayTime(day, nanos);
  c.nanos += leap;
  return c;
}

// Both n4 and the day count from 1. The day is counted from January 1 of the interval's first
// year, so the second year's January 1 is day 367 when the first year is a leap year.
std::optional<GlonassDay> civil2glonassDay(const CivilDate& d) noexcept {
  if (d.year < kFirstGlonassIntervalYear) return std::nullopt;
  const auto n4 = static_cast<std::int32_t>((d.year - kFirstGlonassIntervalYear) / 4 + 1);
  const std::int32_t first_year = kFirstGlonassIntervalYear + 4 * (n4 - 1);
  return GlonassDay{n4, civil2mjd(d.year, d.month, d.day) - civil2mjd(first_year, 1, 1) + 1};
}

// No leap seconds are subtracted. Second 60 gives the same count as the next day's first second.
std::int64_t utc2unixNanos(const CivilTime& utc) noexcept {
  return (static_cast<std::int64_t>(civil2mjd(utc.year, utc.month, utc.day)) - kMjdUnixEpoch) *
             kNanosPerDay +
         NanosOfDay(utc);
}

// Moves the Unix count onto the GPS-epoch count, which is negative before 1980, so the usual day
// split applies.
CivilTime unixNanos2utc(std::int64_t unix_nanos) noexcept {
  return NanosToCivil(unix_nanos + DayStart(kMjdUnixEpoch));
}

// Three digits of day of year, then the hour as a letter from 'a' for 0 to 'x' for 23. The
// zero-filled fifth char ends the string.
std::array<char, 5> civil2rinex2day(const CivilTime& c) noexcept {
  std::array<char, 5> s{};
  Digits(s.data(), DayOfYear({c.year, c.month, c.day}), 3);
  s[3] = static_cast<char>('a' + c.hour);
  return s;
}

// Writes YYYYDDDHHMM, for example 20181661230 for 2018-06-15 12:30. The twelfth char stays zero as
// the terminator.
std::array<char, 12> civil2rinexLongStart(const CivilTime& c) noexcept {
  std::array<char, 12> s{};
  Digits(s.data(), c.year, 4);
  Digits(s.data() + 4, DayOfYear({c.year, c.month, c.day}), 3);
  Digits(s.data() + 7, c.hour, 2);
  Digits(s.data() + 9, c.minute, 2);
  return s;
}

// Writes the week, then the day of week as a digit. For example, week 2005 on day 5 gives 20055,
// and the char after the digits stays zero.
std::array<char, 8> gpsweek2igs(const WeekTime& w) noexcept {
  std::array<char, 8> s{};
  const int width = w.week >= 100000 ? 6 : w.week >= 10000 ? 5 : 4;  // weeks of a 32-bit int
  Digits(s.data(), w.week, width);
  s[static_cast<std::size_t>(width)] = static_cast<char>('0' + w.nanos / kNanosPerDay);
  return s;
}

namespace {
// The words of each UtcRefusal, in the order of the enumeration.
constexpr const char* kUtcRefusals[] = {
    "is no calendar time",
    "before the leap seconds, where UTC with leap seconds begins",
    "falls outside 1901-01-01 .. 2199-12-31",
    "before the first leap-second entry, where UTC with leap seconds begins",
    "second 60 outside 00..59: no leap second ends the day",
    "does not exist: a leap second removed at the end of the day skips 23:59:59",
};
// Adding a refusal without its text fails to compile.
static_assert(std::size(kUtcRefusals) == static_cast<std::size_t>(UtcRefusal::kRemovedSecond) + 1,
              "one text per refusal");
}  // namespace

// Indexes the table by the enumerator's value, so why must be one of the enumerators.
const char* Describe(UtcRefusal why) noexcept {
  return kUtcRefusals[static_cast<std::size_t>(why)];
}

}  // namespace tolmerand
