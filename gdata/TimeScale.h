// Time scales and week numberings of the GNSS: one instant on GPS time, read
// as a calendar time on GPS time, TAI, UTC or GLONASS time, as a week and
// second of the GPS, Galileo or BeiDou week, as a (Modified) Julian date,
// Unix time, and as the epoch fields of RINEX and IGS file names.
//
// The instant (`GpsTime`) counts nanoseconds on GPS time from the GPS epoch,
// 1980-01-06 00:00:00 GPS; negative counts reach back to the start of the
// calendar range, 1901-01-01. The scales are tied to GPS time by:
//   TAI     = GPS + 19 s                              (constant)
//   GST     = GPS, week 0 from 1999-08-22 00:00 GPS   (Galileo System Time, GPS week 1024)
//   BDT     = GPS - 14 s, week 0 from 2006-01-01 00:00 BDT   (BeiDou Time)
//   UTC     = GPS - (GPS - UTC), the leap seconds of a `LeapSecondList`, from 1972-01-01
//   GLONASS = UTC + 3 h                               (Moscow time, with UTC's leap seconds)
//   Unix    = UTC seconds since 1970-01-01 counted as POSIX does, 86400 to every day
// Nothing here allocates, reports or ends the process: a value outside its
// range is refused with `std::nullopt` or `false`.
//
//   const GpsTime t = *gpsweek2gps({2005, 481530500000000});  // week 2005, second 481530.5
//   gps2civil(t);           // 2018-06-15 13:45:30.5
//   gps2bdsweek(t);         // week 649, second 481516.5 (nanoseconds in the fields)
//   gps2utc(t, LeapSecondList::BuiltIn())->civil;      // 2018-06-15 13:45:12.5
//   civil2rinex2day(gps2civil(t)).data();              // "166n"
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "gdata/LeapSecondList.h"
#include "gdata/TimeRules.h"

namespace tolmerand {

// The units, the calendar (with `DayOfYear`, `DaysInMonth`, `DaysInYear`), the
// epochs and offsets of the scales, the Julian date of MJD 0 and the range are
// in gdata/TimeRules.h.

// ---- Calendar time --------------------------------------------------------

// A date and time of day on one time scale.
//   year, month, day  a valid Gregorian date (see `CivilDate`)
//   hour              [0, 23]
//   minute            [0, 59]
//   nanos             nanoseconds into the minute, [0, 60e9); up to 61e9 in a
//                     UTC (or GLONASS) minute that ends with an inserted leap second
struct CivilTime {
  std::int32_t year;
  std::uint32_t month;
  std::uint32_t day;
  std::uint32_t hour;
  std::uint32_t minute;
  std::int64_t nanos;
};

// True when every field lies in its range, `nanos` below 60e9 (61e9 with
// `leap_second_allowed`); a day past the month's end is refused.
bool IsValidCivil(const CivilTime& c, bool leap_second_allowed = false) noexcept;

// Nanoseconds since the start of the day, [0, 86401e9).
std::int64_t NanosOfDay(const CivilTime& c) noexcept;

// ---- The instant ----------------------------------------------------------

// An instant on GPS time.
//   nanos  nanoseconds since 1980-01-06 00:00:00 GPS, negative before;
//          valid [kFirstGpsTime, kEndGpsTime): 1901-01-01 00:00 to the end of 2199-12-31, GPS
struct GpsTime {
  std::int64_t nanos;
};

inline constexpr std::int64_t kFirstGpsTime = (kMjdFirstDay - kMjdGpsEpoch) * kNanosPerDay;
inline constexpr std::int64_t kEndGpsTime = (kMjdLastDay + 1 - kMjdGpsEpoch) * kNanosPerDay;

constexpr bool IsValid(GpsTime t) noexcept {
  return t.nanos >= kFirstGpsTime && t.nanos < kEndGpsTime;
}

// Calendar time on GPS time, and back. `civil2gps` expects `IsValidCivil(c)`
// and refuses a time outside the range.
CivilTime gps2civil(GpsTime t) noexcept;
std::optional<GpsTime> civil2gps(const CivilTime& c) noexcept;

// MJD day and nanoseconds of the day on GPS time, and back.
// `mjd2gps` refuses a time outside the range and `nanos_of_day` outside [0, 86400e9).
void gps2mjd(GpsTime t, std::int32_t& mjd, std::int64_t& nanos_of_day) noexcept;
std::optional<GpsTime> mjd2gps(std::int32_t mjd, std::int64_t nanos_of_day) noexcept;

// Decimal MJD and Julian date (JD = MJD + kJdOfMjdZero + 0.5); long double: about 1e-9 s.
long double gps2mjdDecimal(GpsTime t) noexcept;
long double gps2jd(GpsTime t) noexcept;

// Decimal year on the GPS-time calendar: year + (day of year - 1 + second of
// day / 86400) / days of the year.
long double gps2decimalYear(GpsTime t) noexcept;

// ---- Weeks ----------------------------------------------------------------

// A week number and the time into that week.
//   week   weeks since the numbering's week 0; may be negative before it
//   nanos  nanoseconds into the week, [0, 604800e9); day of week = nanos / 86400e9, 0 = Sunday
struct WeekTime {
  std::int32_t week;
  std::int64_t nanos;
};

// GPS week (from 1980-01-06 00:00 GPS), Galileo week (from 1999-08-22 00:00
// GST = GPS) and BeiDou week (from 2006-01-01 00:00 BDT = 00:00:14 GPS).
// The week is negative before the numbering begins.
WeekTime gps2gpsweek(GpsTime t) noexcept;
WeekTime gps2galweek(GpsTime t) noexcept;
WeekTime gps2bdsweek(GpsTime t) noexcept;
// The inverses: refuse a week below 0, `nanos` outside [0, 604800e9) and a
// time outside the range.
std::optional<GpsTime> gpsweek2gps(WeekTime w) noexcept;
std::optional<GpsTime> galweek2gps(WeekTime w) noexcept;
std::optional<GpsTime> bdsweek2gps(WeekTime w) noexcept;

// The 10-bit week of the GPS navigation message and its rollovers:
// week = rollovers * 1024 + week10. Contract: `gps_week` >= 0.
struct Week10 {
  std::int32_t week10;     // [0, 1023]
  std::int32_t rollovers;  // 0 before 1999-08-22, 1 to 2019-04-06, 2 from 2019-04-07 ...
};
constexpr Week10 gpsweek2week10(std::int32_t gps_week) noexcept {
  return {gps_week % kGpsWeeksPerRollover, gps_week / kGpsWeeksPerRollover};
}

// ---- TAI, UTC, GLONASS and Unix time --------------------------------------

// Calendar time on TAI (GPS + 19 s). TAI is given from 1972-01-01 on, with UTC.
CivilTime gps2tai(GpsTime t) noexcept;

// UTC of an instant with the GPS - UTC in force.
//   civil          UTC; a second of 60 during an inserted leap second
//   gps_minus_utc  whole seconds; during an inserted second the value before it
struct UtcTime {
  CivilTime civil;
  std::int32_t gps_minus_utc;
};

// UTC from 1972-01-01 00:00:00 UTC on (the first day of whole leap seconds);
// nullopt before. The instants of an inserted second read 23:59:60.xxx of the
// day before the change; an instant one second later reads 00:00:00.xxx.
std::optional<UtcTime> gps2utc(GpsTime t, const LeapSecondList& leaps) noexcept;
// The inverse: refuses a UTC before the list's first day (1972-01-01), a
// second 60 where no leap second was inserted, the second a negative leap
// second removes, and a result outside the range; `why` (the second form)
// says which (in the order of the checks; left as it was on success).
enum class UtcRefusal : std::uint8_t {
  kInvalid,         // fields out of range: IsValidCivil(c, true) is false
  kNoLeapSeconds,   // the list is empty
  kOutOfRange,      // a year outside 1901..2199, or the GPS time outside the range
  kBeforeLeapData,  // a day before the list's first entry, where UTC begins
  kNoLeapSecond,    // a second 60 at the end of a day no leap second was inserted into
  kRemovedSecond,   // 23:59:59 of a day whose last second a negative leap second removed
};
std::optional<GpsTime> utc2gps(const CivilTime& c, const LeapSecondList& leaps) noexcept;
std::optional<GpsTime> utc2gps(const CivilTime& c, const LeapSecondList& leaps,
                               UtcRefusal& why) noexcept;
// What failed, in words that follow the refused time ("is no calendar time",
// "falls outside 1901-01-01 .. 2199-12-31"); the message that names the
// time, the day and the first leap second is `Describe(const UtcRefused&)`
// (gdata/DateText.h), which takes the words of kInvalid and kNoLeapSeconds
// from here.
const char* Describe(UtcRefusal why) noexcept;

// GLONASS time (UTC + 3 h), with its leap second at 02:59:60 Moscow time.
CivilTime utc2glonass(const CivilTime& utc) noexcept;

// GLONASS four-year interval N4 (1 for 1996 to 1999) and day number NT in it
// (1 = January 1 of the interval's first year), from a GLONASS calendar date.
// NT counts the days of the calendar: the interval 2100-2103 has no February 29.
// The intervals count from 1996 (GLONASS ICD): a date before 1996-01-01 has
// none (nullopt).
struct GlonassDay {
  std::int32_t n4;  // 1 for 1996-1999, 8 for 2024-2027
  std::int32_t nt;  // [1, 1461]
};
inline constexpr std::int32_t kFirstGlonassIntervalYear = 1996;
std::optional<GlonassDay> civil2glonassDay(const CivilDate& d) noexcept;

// Unix time of a UTC calendar time, in nanoseconds: POSIX counts 86400 s in
// every day, so 23:59:60.5 reads as 00:00:00.5 of the next day.
std::int64_t utc2unixNanos(const CivilTime& utc) noexcept;
// The UTC calendar time of a Unix time (never a second 60).
CivilTime unixNanos2utc(std::int64_t unix_nanos) noexcept;

// ---- File-name epochs -----------------------------------------------------

// RINEX 2 file name day: day of year and hour letter a (00h) .. x (23h),
// "166n" for 2018-06-15 13:45.
std::array<char, 5> civil2rinex2day(const CivilTime& c) noexcept;
// RINEX 3/4 long file name start YYYYDDDHHMM, "20181661345" for 2018-06-15 13:45.
// Contract: year in [0, 9999].
std::array<char, 12> civil2rinexLongStart(const CivilTime& c) noexcept;
// IGS product name week and day wwwwd ("20055"; five and six digits of week
// from week 10000). Contract: week in [0, 999999].
std::array<char, 8> gpsweek2igs(const WeekTime& w) noexcept;

}  // namespace tolmerand
