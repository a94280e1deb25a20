// Time constants, the Gregorian calendar rules and the field checks of the
// epoch values. Every check is a plain predicate: it never reports.
//
//   LeapYear(std::uint16_t{2100});          // false: a century not divisible by 400
//   month_day[LeapYear(2016)][2] + 29;      // 89: day of year of 2016-03-29
//   TestDay(29, 2, 2016);                   // true
//   TestDOY(366, 2018);                     // false
#pragma once

#include <cstdint>

namespace tcns {

inline constexpr std::int32_t JAN61980 = 44244;       // MJD of 1980-01-06, GPS week 0
inline constexpr std::int32_t JAN11901 = 15385;       // MJD of 1901-01-01
inline constexpr long double SECDAY = 86400.0L;       // seconds in a day
inline constexpr long double SECWEEK = 604800.0L;     // seconds in a week
inline constexpr std::uint16_t MAX_GPS_WEEK = 12000;  // first invalid GPS week
inline constexpr std::int32_t MAX_MJD_DAY = 200000;   // first invalid MJD
inline constexpr std::uint16_t MinYear = 1900;        // last invalid year below
inline constexpr std::uint16_t MaxYear = 2200;        // first invalid year above
inline constexpr std::uint16_t MaxMonth = 12;         // highest valid month
inline constexpr std::uint16_t MaxHour = 24;          // first invalid hour
inline constexpr std::uint16_t MaxMinute = 60;        // first invalid minute
extern long double MinSecond;                         // lowest valid second, 0.0
extern long double MaxSecond;                         // first invalid second, 60.0
inline constexpr std::uint16_t MaxDOY = 366;          // highest day of year

static_assert(SECWEEK == 7 * SECDAY);

}  // namespace tcns

// Days of the year before the first day of month k + 1 (k = 0..11); entry 12
// is the length of the year. Row 0: common year, row 1: leap year. Index the
// row with `LeapYear(year)`.
inline constexpr std::int32_t month_day[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};

static_assert(month_day[0][12] == 365 && month_day[1][12] == tcns::MaxDOY);
static_assert(month_day[1][2] - month_day[0][2] == 1);

// Gregorian leap year; year 0 is taken as a common year.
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

inline bool LeapYear(std::uint16_t yr) {
  if (yr == 0) return false;
  if (yr % 4 != 0) return false;
  if (yr % 100 != 0) return true;
  return yr % 400 == 0;
}

inline std::int32_t LeapYear(std::int32_t year) {
  if (year <= 0) return 0;
  if (year % 4 != 0) return 0;
  if (year % 100 != 0) return 1;
  return year % 400 == 0 ? 1 : 0;
}

inline bool TestYear(std::uint16_t year) { return year > tcns::MinYear && year < tcns::MaxYear; }

inline bool TestMonth(std::uint16_t month) { return month != 0 && month <= tcns::MaxMonth; }

inline bool TestDay(std::uint16_t day, std::uint16_t month, std::uint16_t year) {
  bool ok = true;
  switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
      if (day == 0 || day > 31) ok = false;
      break;
    case 4:
    case 6:
    case 9:
    case 11:
      if (day == 0 || day > 30) ok = false;
      break;
    default:  // February, and every month outside 1..12
      if (LeapYear(year)) {
        if (day == 0 || day > 29) ok = false;
      } else if (day == 0 || day > 28) {
        ok = false;
      }
  }
  return ok;
}

inline bool TestHour(std::uint16_t hour) { return hour < tcns::MaxHour; }

inline bool TestMinute(std::uint16_t minute) { return minute < tcns::MaxMinute; }

inline bool TestSecond(long double second) {
  return second >= tcns::MinSecond && second < tcns::MaxSecond;  // false for NaN
}

inline bool TestDOY(std::uint16_t doy, std::uint16_t year) {
  if (doy == 0) return false;
  return LeapYear(year) ? doy <= tcns::MaxDOY : doy <= tcns::MaxDOY - 1;
}

inline bool TestMJDay(std::uint32_t mjday) {
  return mjday < static_cast<std::uint32_t>(tcns::MAX_MJD_DAY);
}

inline bool TestGPSWeek(std::uint16_t week) { return week < tcns::MAX_GPS_WEEK; }

inline bool TestGPSDayOfWeek(std::uint16_t dw) { return dw < 7; }
