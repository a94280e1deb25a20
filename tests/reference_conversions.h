// The conversions between the epoch forms in their straightforward steps:
// a long-double month guess for the calendar date, std::floor for the split
// of a second of day, every step in its own statement. The library's
// conversions must give the very same bits; the tests compare them on every
// day of the calendar and every week end.
#pragma once

#include <cmath>
#include <cstdint>

#include "gdata/GPSws.h"
#include "gdata/TimeRules.h"
#include "gdata/mjd.h"
#include "gdata/ymdhms.h"

namespace reference {

// Sec2HMS for the seconds of a valid epoch, [0, 86400).
inline void Sec2HMS(long double second, std::uint16_t& h, std::uint16_t& m, long double& s) {
  if (!std::isfinite(second)) {
    h = 0;
    m = 0;
    s = second;
    return;
  }
  const long double q = second / 3600;
  const long double hr = std::floor(q);
  const long double mn = std::floor((q - hr) * 60);
  s = ((q - hr) * 60 - mn) * 60;
  h = static_cast<std::uint16_t>(
      static_cast<std::uint32_t>(static_cast<std::int64_t>(std::fmod(hr, 65536.0L))));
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

// Calendar date of a day number, as handed to `ymdhms::Set`.
struct CalendarDate {
  std::uint16_t year;
  std::uint16_t month;
  std::uint16_t mday;
};

// Last day number the calendar value can hold: 2199-12-31.
constexpr std::int32_t kLastCalendarDay = 124592;
// The last long double below the end of a day and of a week (their ulp is
// 2^-47 and 2^-44): where a rounding carry would leave the range, the result
// stays there instead.
constexpr long double kLastSecondOfDay = tcns::SECDAY - 0x1p-47L;
constexpr long double kLastSecondOfWeek = tcns::SECWEEK - 0x1p-44L;
static_assert(kLastSecondOfDay < tcns::SECDAY && tcns::SECDAY - kLastSecondOfDay == 0x1p-47L);
static_assert(kLastSecondOfWeek < tcns::SECWEEK && tcns::SECWEEK - kLastSecondOfWeek == 0x1p-44L);
// Second of day at which the last minute of a day begins.
constexpr long double kLastMinute = tcns::SECDAY - 60;
// The four-year cycle counted from 1901 also gives 2100 a 366th day; from this
// day number (2101-01-01) on the cycle runs one day ahead of the calendar.
constexpr std::int32_t kJan12101 = 88434;

// Day number (MJD) of `year`-`month`-`mday`, Gregorian for the years 1901 to
// 2199. Expects a month of 1..12, which every live `ymdhms` holds (its
// setters end the process otherwise).
inline std::int32_t DayNumber(std::uint16_t year, std::uint16_t month, std::uint16_t mday) {
  const std::int32_t leap = LeapYear(year) ? 1 : 0;
  const std::int32_t yday = month_day[leap][month - 1] + mday;  // [1, 366]
  const std::int32_t years = year - 1901;                       // [0, 298]
  std::int32_t n = yday + (years / 4) * 1461 + (years % 4) * 365 + 15384;
  if (year > 2100) --n;  // drop the cycle's 2100-12-31 (day 366)
  return n;              // [15385, 124592]
}

// Calendar date of day number `n`, Gregorian from 1901-01-01 (15385) to
// 2199-12-31 (124592). Other day numbers give a date that `ymdhms::Set`
// rejects: 15353 to 15384 give January 1901 with a day of 0 or a day wrapped
// to 65505..65535 (the DAY report), lower ones year 1900 and higher ones year
// 2200 (the YEAR report).
inline CalendarDate DayNumberToDate(std::int32_t n) {
  if (n < tcns::JAN11901 - 32) return {tcns::MinYear, 1, 1};
  if (n > kLastCalendarDay) return {tcns::MaxYear, 1, 1};
  if (n >= kJan12101) ++n;                                     // skip the cycle's 2100-12-31
  const std::int32_t days_fr_jan1_1901 = n - tcns::JAN11901;   // [-32, 109208]
  const std::int32_t num_four_yrs = days_fr_jan1_1901 / 1461;  // [0, 74]
  const std::int32_t years_so_far = 4 * num_four_yrs + 1901;
  const std::int32_t days_left = days_fr_jan1_1901 - 1461 * num_four_yrs;  // [-32, 1460]
  const std::int32_t delta_yrs = days_left / 365 - days_left / 1460;       // [0, 3]
  const auto year = static_cast<std::uint16_t>(years_so_far + delta_yrs);
  const std::int32_t yday = days_left - 365 * delta_yrs + 1;  // [-31, 366]
  const std::int32_t leap = LeapYear(year) ? 1 : 0;
  const auto guess = static_cast<std::int32_t>(yday * static_cast<long double>(0.032));  // [0, 11]
  const std::int32_t more = yday - month_day[leap][guess + 1] > 0 ? 1 : 0;
  return {year, static_cast<std::uint16_t>(guess + more + 1),
          static_cast<std::uint16_t>(yday - month_day[leap][guess + more])};
}

// Whole days and the rest of a second of week, both taken from its rounding
// to double so that they agree: `rest` in [0, 86400). Returns false when the
// rounded second lies outside [0, 604800] (never for a valid `GPSws`); the
// outputs are then 0 and the rounded second.
inline bool SplitWeekSecond(long double sec_of_week, std::int32_t& days, double& rest) {
  const double sow = static_cast<double>(sec_of_week);
  if (!(sow >= 0 && sow <= static_cast<double>(tcns::SECWEEK))) {
    days = 0;
    rest = sow;
    return false;
  }
  // The remainder of sow / 86400 as fmod gives it, without the library call:
  // the quotient may round up to the next day just below a day boundary and
  // is corrected; each subtraction is exact (operands within a factor of 2).
  constexpr double kDay = static_cast<double>(tcns::SECDAY);
  days = static_cast<std::int32_t>(sow / kDay);  // [0, 7]
  rest = sow - days * kDay;
  if (rest < 0) {
    --days;
    rest += kDay;
  }
  return true;
}

// Second of week from a day offset within the week and a time of day; a sum
// that reaches the week's end (a Saturday time rounded up to midnight) moves
// to second 0 of the next week, except out of the last valid week 11999,
// where it stays on that week's last second.
inline void SetWeekSecond(GPSws& gws, std::uint16_t gps_week, long double sec_of_week) {
  if (sec_of_week >= tcns::SECWEEK) {
    if (gps_week + 1 == tcns::MAX_GPS_WEEK) {
      sec_of_week = kLastSecondOfWeek;
    } else {
      gps_week = static_cast<std::uint16_t>(gps_week + 1);
      sec_of_week = 0;
    }
  }
  gws.Set(gps_week, sec_of_week);
}

// A time on the calendar's last day whose rounding carry would leave the
// calendar stays on that day: 23:59 and the second of the minute it is,
// `secday` - 86340 (exact, in [0, 60) for `secday` in [86340, 86400)).
inline void StayInLastMinute(long double secday, std::uint16_t& hour, std::uint16_t& minute,
                             long double& second) {
  hour = 23;
  minute = 59;
  second = secday - kLastMinute;
}

inline ymdhms GPSws2ymdhms(const GPSws& gws) {
  const std::uint16_t gps_week = gws.GetWeek();
  const long double sec_of_week = gws.GetSecond();
  std::int32_t days;
  double secday;
  const bool in_week = SplitWeekSecond(sec_of_week, days, secday);
  std::int32_t mjd = 7 * gps_week + days + tcns::JAN61980;  // [44244, 503000]

  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
  long double second = secday;  // passed on for Set to reject when not in the week
  if (in_week) {
    // Fraction of the day, rounded to double; the products below are exact.
    const double fmjd = static_cast<double>(secday / tcns::SECDAY);          // [0, 1)
    hour = static_cast<std::uint16_t>(static_cast<long double>(fmjd) * 24);  // [0, 23]
    minute = static_cast<std::uint16_t>(
        static_cast<std::int32_t>(static_cast<long double>(fmjd) * 1440) - 60 * hour);
    second = static_cast<long double>(fmjd) * 86400 - hour * 3600 - minute * 60;  // [0, 60)
    if (std::fabs(second - 60) < static_cast<long double>(1e-5)) {
      second = 0;
      ++minute;
    }
    if (minute == 60) {
      minute = 0;
      ++hour;
    }
    if (hour == 24) {
      hour = 0;
      ++mjd;
    }
    if (mjd == kLastCalendarDay + 1) {
      // Carried (or rounded to double) out of 2199-12-31: the instant itself,
      // taken from the extended second of week, may still lie on that day.
      const std::int32_t last_wday = kLastCalendarDay - tcns::JAN61980 - 7 * gps_week;
      const long double secday_true = sec_of_week - last_wday * tcns::SECDAY;  // exact
      if (secday_true >= kLastMinute && secday_true < tcns::SECDAY) {
        mjd = kLastCalendarDay;
        StayInLastMinute(secday_true, hour, minute, second);
      }
    }
  }
  const CalendarDate date = DayNumberToDate(mjd);
  ymdhms datum;
  datum.Set(date.year, date.month, date.mday, hour, minute, second);
  return datum;
}

inline mjd GPSws2mjd(const GPSws& gws) {
  const std::uint16_t gps_week = gws.GetWeek();
  const long double sec_of_week = gws.GetSecond();
  std::int32_t days;
  double fmjd;
  SplitWeekSecond(sec_of_week, days, fmjd);
  const std::uint32_t mjdy = 7u * gps_week + static_cast<std::uint32_t>(days) + tcns::JAN61980;
  mjd result;
  result.Set(mjdy, fmjd);
  return result;
}

inline GPSws ymdhms2GPSws(const ymdhms& datum) {
  const std::uint16_t year = datum.GetYear();
  const std::uint16_t month = datum.GetMonth();
  const std::uint16_t mday = datum.GetDay();
  const std::uint16_t hour = datum.GetHour();
  const std::uint16_t minute = datum.GetMinute();
  const long double second = datum.GetSecond();

  const std::int32_t mjd = DayNumber(year, month, mday);
  const double fmjd = static_cast<double>(((second / 60 + minute) / 60 + hour) / 24);
  // Days before GPS week 0 give a negative quotient that wraps to weeks 61414..65535.
  const auto gps_week = static_cast<std::uint16_t>((mjd - tcns::JAN61980) / 7);
  const std::int32_t dday = mjd - tcns::JAN61980 - 7 * gps_week;
  long double sec_of_week = (dday + static_cast<long double>(fmjd)) * 86400;
  // The fraction of the calendar's last day rounded up to 1 would name
  // 2200-01-01: keep the last second below that day's end.
  if (mjd == kLastCalendarDay && fmjd >= 1) {
    sec_of_week = (dday + 1) * tcns::SECDAY - 0x1p-46L;  // 259200 - ulp
  }
  GPSws gws;
  SetWeekSecond(gws, gps_week, sec_of_week);
  return gws;
}

inline mjd ymdhms2mjd(const ymdhms& datum) {
  const std::uint16_t year = datum.GetYear();
  const std::uint16_t month = datum.GetMonth();
  const std::uint16_t mday = datum.GetDay();
  const std::uint16_t hour = datum.GetHour();
  const std::uint16_t minute = datum.GetMinute();
  const long double second = datum.GetSecond();

  auto mjday = static_cast<std::uint32_t>(DayNumber(year, month, mday));
  long double secday = (minute * 60 + second) + hour * 3600;
  if (std::fabs(secday - tcns::SECDAY) < static_cast<long double>(1e-10)) {
    if (mjday == kLastCalendarDay) {
      // No day after 2199-12-31 converts back to a calendar value: stay.
      if (secday >= tcns::SECDAY) secday = kLastSecondOfDay;
    } else {
      secday = 0;
      ++mjday;
    }
  }
  mjd result;
  result.Set(mjday, secday);
  return result;
}

inline ymdhms mjd2ymdhms(const mjd& mjdd) {
  std::uint32_t mjday = mjdd.GetMJDay();
  const long double secday = mjdd.GetSecond();
  std::uint16_t hour;
  std::uint16_t minute;
  long double second;
  Sec2HMS(secday, hour, minute, second);  // hour in [0, 24], minute in [0, 59]
  if (hour == 24 && mjday == kLastCalendarDay) {
    StayInLastMinute(secday, hour, minute, second);
  } else if (hour == 24) {
    hour = 0;
    ++mjday;
  }
  // Day numbers from 2^31 on read as negative, before the calendar.
  const CalendarDate date = DayNumberToDate(static_cast<std::int32_t>(mjday));
  ymdhms datum;
  datum.Set(date.year, date.month, date.mday, hour, minute, second);
  return datum;
}

inline GPSws mjd2GPSws(const mjd& dt) {
  const std::uint32_t mjdd = dt.GetMJDay();
  const long double second = dt.GetSecond();
  // Differences wrap in unsigned arithmetic; for day numbers below 2^31 + 44244
  // they equal the signed ones.
  const auto days = static_cast<std::int32_t>(mjdd - static_cast<std::uint32_t>(tcns::JAN61980));
  const auto gps_week = static_cast<std::uint16_t>(days / 7);
  const auto dday = static_cast<std::int32_t>(static_cast<std::uint32_t>(days) - 7u * gps_week);
  const long double sec_of_week = dday * tcns::SECDAY + second;
  GPSws gws;
  SetWeekSecond(gws, gps_week, sec_of_week);
  return gws;
}

}  // namespace reference
