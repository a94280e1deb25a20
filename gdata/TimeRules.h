// The facts every epoch value rests on, defined once: the units of time,
// the Gregorian calendar on day numbers (MJD) with its one day-number
// algorithm, its years and months (leap years, month and year lengths, day
// of year), the epochs of the time scales and the Julian date of MJD 0, the range of the library
// (1901-01-01 to 2199-12-31) and, for the classic epoch values, their named
// constants and field checks. Every other range, epoch or unit of the
// library is derived from these. Every check is a plain predicate: it never
// reports.
//
//   tolmerand::civil2mjd(2018, 6, 15);      // 58284
//   tolmerand::mjd2civil(58284);            // {2018, 6, 15}
//   tolmerand::kMjdLastDay;                 // 124592: 2199-12-31
//   tolmerand::IsLeapYear(2100);            // false: a century not divisible by 400
//   tolmerand::DaysInMonth(2016, 2);        // 29
//   tolmerand::DaysInYear(2018);            // 365
//   tolmerand::DayOfYear({2016, 3, 29});    // 89
//   tolmerand::kJdOfMjdZero;                // 2400000: JD = MJD + 2400000 + 0.5
//   LeapYear(std::uint16_t{2100});          // false: the classic form of IsLeapYear
//   month_day[LeapYear(2016)][2] + 29;      // 89: day of year of 2016-03-29
//   TestDay(29, 2, 2016);                   // true
//   TestDOY(366, 2018);                     // false
#pragma once

#include <cstdint>

namespace tolmerand {

// ---- Units ------------------------------------------------------------------

inline constexpr std::int64_t kNanosPerSecond = 1000000000;
inline constexpr std::int32_t kSecondsPerDay = 86400;
inline constexpr std::int32_t kDaysPerWeek = 7;
inline constexpr std::int64_t kNanosPerMinute = 60 * kNanosPerSecond;
inline constexpr std::int64_t kNanosPerHour = 60 * kNanosPerMinute;
inline constexpr std::int64_t kNanosPerDay = kSecondsPerDay * kNanosPerSecond;
inline constexpr std::int64_t kNanosPerWeek = kDaysPerWeek * kNanosPerDay;
static_assert(kNanosPerDay == 24 * kNanosPerHour);

// ---- The proleptic Gregorian calendar on day numbers (MJD) -------------------

// A calendar date. `year` any (see the contracts below), `month` [1, 12],
// `day` [1, length of the month].
struct CivilDate {
  std::int32_t year;
  std::uint32_t month;
  std::uint32_t day;
};

namespace detail {
// The day arithmetic counts days from 0000-03-01 (the day after a leap day,
// so that the year's varying month comes last), moved on by whole 400-year
// eras until every count of the contract is positive and 4 * count + 3 fits
// 32 bits: MJD 0 (1858-11-17) is day 678881 of that count.
inline constexpr std::uint32_t kCalendarEras = 3670;
inline constexpr std::uint32_t kDaysPerEra = 146097;  // 400 Gregorian years
inline constexpr std::int64_t kMjdToDayCount = 678881 + std::int64_t{kCalendarEras} * kDaysPerEra;
}  // namespace detail

// Contract: `m` in [1, 12], `d` in [1, 31], `y` in [-1 467 999, 1 471 000]
// (every year of mjd2civil's contract).
// Returns the MJD of y-m-d (0 is 1858-11-17); a day past the month's end
// counts on into the next month.
//
// Neri and Schneider's calendar algorithm ("Euclidean affine functions and
// their application to calendar algorithms", 2022): every division is by a
// constant or a power of two, without a table or a branch on the month.
constexpr std::int32_t civil2mjd(std::int32_t y, std::uint32_t m, std::uint32_t d) noexcept {
  const std::uint32_t jan_feb = m <= 2 ? 1 : 0;  // counted with the year before
  const std::uint32_t year = static_cast<std::uint32_t>(
      y + static_cast<std::int32_t>(400 * detail::kCalendarEras)) - jan_feb;  // [0, 2 939 000]
  const std::uint32_t month = m + 12 * jan_feb;                               // [3, 14], March = 3
  const std::uint32_t century = year / 100;
  const std::uint32_t year_days = 1461 * year / 4 - century + century / 4;  // to year-03-01
  const std::uint32_t month_days = (979 * month - 2919) / 32;               // [0, 337]
  const std::uint32_t count = year_days + month_days + d - 1;
  return static_cast<std::int32_t>(static_cast<std::int64_t>(count) - detail::kMjdToDayCount);
}
constexpr std::int32_t civil2mjd(const CivilDate& date) noexcept {
  return civil2mjd(date.year, date.month, date.day);
}

// Contract: `mjd` in [-536 000 000, 536 000 000], the years -1 465 660 to
// 1 469 377. Returns its calendar date. Neri and Schneider's algorithm, as
// above.
constexpr CivilDate mjd2civil(std::int32_t mjd) noexcept {
  const auto count = static_cast<std::uint32_t>(mjd + detail::kMjdToDayCount);
  const std::uint32_t n1 = 4 * count + 3;
  const std::uint32_t century = n1 / detail::kDaysPerEra;
  const std::uint32_t day_of_century = n1 % detail::kDaysPerEra / 4;  // [0, 36524]
  const std::uint64_t n2 = std::uint64_t{2939745} * (4 * day_of_century + 3);
  const auto year_of_century = static_cast<std::uint32_t>(n2 >> 32);               // [0, 99]
  const std::uint32_t day_of_year = static_cast<std::uint32_t>(n2) / 2939745 / 4;  // [0, 365]
  const std::uint32_t n3 = 2141 * day_of_year + 197913;
  const std::uint32_t month = n3 >> 16;                      // [3, 14], March = 3
  const std::uint32_t day = (n3 & 0xffffu) / 2141 + 1;       // [1, 31]
  const std::uint32_t jan_feb = day_of_year >= 306 ? 1 : 0;  // January or February
  const std::uint32_t year = 100 * century + year_of_century + jan_feb;
  return {static_cast<std::int32_t>(year) - static_cast<std::int32_t>(400 * detail::kCalendarEras),
          month - 12 * jan_feb, day};
}

// Day of the week of an MJD: 0 = Sunday .. 6 = Saturday (MJD 0 was a Wednesday).
constexpr std::uint32_t mjd2weekday(std::int32_t mjd) noexcept {
  const std::int32_t r = (mjd + 3) % kDaysPerWeek;  // [-6, 6]
  return static_cast<std::uint32_t>(r < 0 ? r + kDaysPerWeek : r);
}

// ---- Epochs and offsets of the time scales -----------------------------------

inline constexpr std::int64_t kTaiMinusGpsSeconds = 19;           // TAI = GPS + 19 s
inline constexpr std::int64_t kGpsMinusBdtSeconds = 14;           // BDT = GPS - 14 s
inline constexpr std::int64_t kGlonassMinusUtcSeconds = 3 * 3600;  // Moscow time

inline constexpr std::int32_t kMjdUnixEpoch = civil2mjd(1970, 1, 1);  // Unix time 0
inline constexpr std::int32_t kMjdGpsEpoch = civil2mjd(1980, 1, 6);   // GPS week 0
inline constexpr std::int32_t kMjdGstEpoch = civil2mjd(1999, 8, 22);  // Galileo week 0
inline constexpr std::int32_t kMjdBdtEpoch = civil2mjd(2006, 1, 1);   // BeiDou week 0 (BDT)
inline constexpr std::int32_t kGpsWeeksPerRollover = 1024;  // weeks of the 10-bit week field

// The Julian date of MJD 0 (1858-11-17 00:00) less half a day: a Julian day
// begins at noon, so JD = MJD + kJdOfMjdZero + 0.5 (MJD 0 is JD 2400000.5).
// Whole days here keep the day counts integers; each use adds the half day.
inline constexpr std::int64_t kJdOfMjdZero = 2400000;

static_assert(kMjdUnixEpoch == 40587 && kMjdGpsEpoch == 44244);  // as IERS and the ICDs give them
static_assert(kMjdGstEpoch - kMjdGpsEpoch == kDaysPerWeek * kGpsWeeksPerRollover);  // GPS 1024
static_assert(mjd2weekday(kMjdGpsEpoch) == 0 && mjd2weekday(kMjdBdtEpoch) == 0);  // Sundays
// J2000.0, 2000-01-01 12:00, is JD 2451545.0 (IAU): MJD 51544 and half a day.
static_assert(civil2mjd(2000, 1, 1) == 51544 && 51544 + kJdOfMjdZero + 1 == 2451545);

// ---- The range of the library ------------------------------------------------

// The first and the last day of every epoch the library holds; whole years.
inline constexpr CivilDate kFirstDay{1901, 1, 1};
inline constexpr CivilDate kLastDay{2199, 12, 31};
inline constexpr std::int32_t kFirstYear = kFirstDay.year;
inline constexpr std::int32_t kLastYear = kLastDay.year;
inline constexpr std::int32_t kMjdFirstDay = civil2mjd(kFirstDay);  // 15385
inline constexpr std::int32_t kMjdLastDay = civil2mjd(kLastDay);    // 124592
static_assert(kFirstDay.month == 1 && kFirstDay.day == 1 && kLastDay.month == 12 &&
              kLastDay.day == 31);
static_assert(mjd2civil(kMjdLastDay + 1).year == kLastYear + 1);

}  // namespace tolmerand

// The named constants of the classic epoch values; the calendar's are the
// library's range above, the classic figures tied to it.
namespace tcns {

inline constexpr std::int32_t JAN61980 = tolmerand::kMjdGpsEpoch;  // MJD of 1980-01-06, GPS week 0
inline constexpr std::int32_t JAN11901 = tolmerand::kMjdFirstDay;  // MJD of 1901-01-01
inline constexpr long double SECDAY = tolmerand::kSecondsPerDay;   // seconds in a day
inline constexpr long double SECWEEK = tolmerand::kDaysPerWeek * SECDAY;  // seconds in a week
inline constexpr std::uint16_t MAX_GPS_WEEK = 12000;  // first invalid GPS week
inline constexpr std::int32_t MAX_MJD_DAY = 200000;   // first invalid MJD
inline constexpr std::uint16_t MinYear = tolmerand::kFirstYear - 1;  // last invalid year below
inline constexpr std::uint16_t MaxYear = tolmerand::kLastYear + 1;   // first invalid year above
inline constexpr std::uint16_t MaxMonth = 12;         // highest valid month
inline constexpr std::uint16_t MaxHour = 24;          // first invalid hour
inline constexpr std::uint16_t MaxMinute = 60;        // first invalid minute
extern long double MinSecond;                         // lowest valid second, 0.0
extern long double MaxSecond;                         // first invalid second, 60.0
inline constexpr std::uint16_t MaxDOY = 366;          // highest day of year

// The classic figures: 44244, 15385, 86400.0, 604800.0, 1900 and 2200.
static_assert(JAN61980 == 44244 && JAN11901 == 15385);
static_assert(SECDAY == 86400.0L && SECWEEK == 604800.0L);
static_assert(MinYear == 1900 && MaxYear == 2200);

}  // namespace tcns

// Days of the year before the first day of month k + 1 (k = 0..11); entry 12
// is the length of the year. Row 0: common year, row 1: leap year. Index the
// row with `LeapYear(year)`.
inline constexpr std::int32_t month_day[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};

static_assert(month_day[0][12] == 365 && month_day[1][12] == tcns::MaxDOY);
static_assert(month_day[1][2] - month_day[0][2] == 1);

// ---- The Gregorian year and its months ----------------------------------------

namespace tolmerand {

// Contract: any year. True for a Gregorian leap year: divisible by 4, and a
// century only when divisible by 400. A year <= 0 counts as common (unlike
// `civil2mjd`, which runs the rule on): the epoch values have no year 0.
constexpr bool IsLeapYear(std::int32_t year) noexcept {
  return year > 0 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Days of a common and of a leap year: the last entries of month_day's rows.
inline constexpr std::uint32_t kDaysPerCommonYear = month_day[0][12];  // 365
inline constexpr std::uint32_t kDaysPerLeapYear = month_day[1][12];    // 366

// Contract: any year (as `IsLeapYear`). Days of the year, [365, 366].
constexpr std::uint32_t DaysInYear(std::int32_t year) noexcept {
  return IsLeapYear(year) ? kDaysPerLeapYear : kDaysPerCommonYear;
}

// Contract: any year (as `IsLeapYear`), `month` in [1, 12]. Days of the
// month, [28, 31].
constexpr std::uint32_t DaysInMonth(std::int32_t year, std::uint32_t month) noexcept {
  const std::int32_t* const row = month_day[IsLeapYear(year) ? 1 : 0];
  return static_cast<std::uint32_t>(row[month] - row[month - 1]);
}

// Contract: `d.month` in [1, 12]; any year (as `IsLeapYear`). Day of year,
// 1 = January 1: the days of the year before the month plus `d.day`, so
// [1, 366] for a valid date.
constexpr std::uint32_t DayOfYear(const CivilDate& d) noexcept {
  return static_cast<std::uint32_t>(month_day[IsLeapYear(d.year) ? 1 : 0][d.month - 1]) + d.day;
}

namespace detail {
// True when the rules above agree with the day numbers of `civil2mjd` on
// every month of the years [first, last] (all positive).
constexpr bool YearsAgreeWithDayNumbers(std::int32_t first, std::int32_t last) {
  for (std::int32_t y = first; y <= last; ++y) {
    const std::int32_t jan1 = civil2mjd(y, 1, 1);
    if (civil2mjd(y + 1, 1, 1) - jan1 != static_cast<std::int32_t>(DaysInYear(y))) return false;
    for (std::uint32_t m = 1; m <= 12; ++m) {
      const std::uint32_t length = DaysInMonth(y, m);
      const std::int32_t last_day = civil2mjd(y, m, length);
      if (DayOfYear({y, m, length}) != static_cast<std::uint32_t>(last_day - jan1 + 1)) return false;
      if (mjd2civil(last_day + 1).day != 1) return false;  // the month ends there
    }
  }
  return true;
}
}  // namespace detail

static_assert(detail::YearsAgreeWithDayNumbers(kFirstYear, kLastYear));
static_assert(DaysInMonth(2000, 2) == 29 && DaysInMonth(2100, 2) == 28 && !IsLeapYear(0));

}  // namespace tolmerand

// Gregorian leap year (`tolmerand::IsLeapYear`); year 0 is taken as a common year.
inline bool LeapYear(std::uint16_t yr);
// The same rule for a signed year: 1 for a leap year, else 0 (also for year <= 0).
inline std::int32_t LeapYear(std::int32_t year);

// Field checks; true when valid. They never report.
inline bool TestYear(std::uint16_t year);    // 1901..2199
inline bool TestMonth(std::uint16_t month);  // 1..12
// 1..length of the month; a month outside 1..12 follows February's rule.
inline bool TestDay(std::uint16_t day, std::uint16_t month, std::uint16_t year);
inline bool TestHour(std::uint16_t hour);                    // 0..23
inline bool TestMinute(std::uint16_t minute);                // 0..59
inline bool TestSecond(long double second);                  // [MinSecond, MaxSecond), not NaN
inline bool TestDOY(std::uint16_t doy, std::uint16_t year);  // 1..365 or 366
inline bool TestMJDay(std::uint32_t mjday);                  // 0..199999
inline bool TestGPSWeek(std::uint16_t week);                 // 0..11999
inline bool TestGPSDayOfWeek(std::uint16_t dw);              // 0 (Sunday)..6

namespace tolmerand {

// A second as the epoch values store it: a zero second is +0 (a -0 would
// print as "-0.0"); every other value, NaN included, unchanged.
inline long double StoredSecond(long double s) { return s == 0 ? 0.0L : s; }

}  // namespace tolmerand

// ---- Definitions: each check is a compare or two, inline where it is used.

inline bool LeapYear(std::uint16_t yr) { return tolmerand::IsLeapYear(yr); }

inline std::int32_t LeapYear(std::int32_t year) { return tolmerand::IsLeapYear(year) ? 1 : 0; }

inline bool TestYear(std::uint16_t year) { return year > tcns::MinYear && year < tcns::MaxYear; }

inline bool TestMonth(std::uint16_t month) { return month != 0 && month <= tcns::MaxMonth; }

inline bool TestDay(std::uint16_t day, std::uint16_t month, std::uint16_t year) {
  const std::uint32_t m = month >= 1 && month <= tcns::MaxMonth ? month : 2;  // else February's
  return day != 0 && day <= tolmerand::DaysInMonth(year, m);
}

inline bool TestHour(std::uint16_t hour) { return hour < tcns::MaxHour; }

inline bool TestMinute(std::uint16_t minute) { return minute < tcns::MaxMinute; }

inline bool TestSecond(long double second) {
  return second >= tcns::MinSecond && second < tcns::MaxSecond;  // false for NaN
}

inline bool TestDOY(std::uint16_t doy, std::uint16_t year) {
  return doy != 0 && doy <= tolmerand::DaysInYear(year);
}

inline bool TestMJDay(std::uint32_t mjday) {
  return mjday < static_cast<std::uint32_t>(tcns::MAX_MJD_DAY);
}

inline bool TestGPSWeek(std::uint16_t week) { return week < tcns::MAX_GPS_WEEK; }

inline bool TestGPSDayOfWeek(std::uint16_t dw) { return dw < 7; }
