// Time constants, calendar rules, field checks, conversions between the three
// epoch forms and the GPS-UTC leap-second lookup.
//
// The three epoch classes name one time scale: GPS week and second (`GPSws`),
// MJD and second of day (`mjd`) and calendar date and time (`ymdhms`) are
// converted without any offset; leap seconds are available through
// `LeapSecond` only.
//
//   ymdhms d(2018, 6, 15, 12, 0, 0);
//   mjd m = ymdhms2mjd(d);         // day 58284, second 43200
//   GPSws g = ymdhms2GPSws(d);     // week 2005, second 475200
//   LeapSecond(m);                 // 18
#pragma once

#include <cstdint>

#include "gdata/GPSws.h"
#include "gdata/mjd.h"
#include "gdata/ymdhms.h"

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
bool LeapYear(std::uint16_t yr);
// The same rule for a signed year: 1 for a leap year, else 0 (also for year <= 0).
std::int32_t LeapYear(std::int32_t year);

// Field checks; true when valid. They never report.
bool TestYear(std::uint16_t year);    // 1901..2199
bool TestMonth(std::uint16_t month);  // 1..12
// 1..length of the month; a month outside 1..12 follows February's rule.
bool TestDay(std::uint16_t day, std::uint16_t month, std::uint16_t year);
bool TestHour(std::uint16_t hour);                    // 0..23
bool TestMinute(std::uint16_t minute);                // 0..59
bool TestSecond(long double second);                  // [MinSecond, MaxSecond), not NaN
bool TestDOY(std::uint16_t doy, std::uint16_t year);  // 1..365 or 366
bool TestMJDay(std::uint32_t mjday);                  // 0..199999
bool TestGPSWeek(std::uint16_t week);                 // 0..11999
bool TestGPSDayOfWeek(std::uint16_t dw);              // 0 (Sunday)..6

// Conversions. The argument is read through its getters; the result is built
// through the target's `Set`, so a result outside the target's range ends the
// process with the target class's report. Calendar dates follow the Gregorian
// calendar from 1901-01-01 to 2199-12-31 (MJD 15385 to 124592).
ymdhms GPSws2ymdhms(const GPSws& gws);
mjd GPSws2mjd(const GPSws& gws);
GPSws ymdhms2GPSws(const ymdhms& datum);
mjd ymdhms2mjd(const ymdhms& datum);
ymdhms mjd2ymdhms(const mjd& mjdd);
GPSws mjd2GPSws(const mjd& dt);

// GPS - UTC in whole seconds on the day of `mjdd` (its second plays no part):
// -9 before 1972-01-01, 18 from 2017-01-01 on.
std::int32_t LeapSecond(const mjd& mjdd);
