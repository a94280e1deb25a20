#include "gdata/TimeConverse.h"

#include <cmath>
#include <iterator>

#include "functions/FunConst.h"
#include "functions/detail/DaySplit.h"
#include "functions/detail/PrintDigits.h"
#include "gdata/LeapSecondList.h"
#include "gdata/detail/EpochArithmetic.h"

// ---- Conversions ----------------------------------------------------------

namespace {

// Calendar date of a day number, as handed to `ymdhms::Set`.
struct CalendarDate {
  std::uint16_t year;
  std::uint16_t month;
  std::uint16_t mday;
};

// Last day number the calendar value can hold: 2199-12-31.
constexpr std::int32_t kLastCalendarDay = tolmerand::kMjdLastDay;
// The last long double below the end of a day and of a week (their ulp is
// 2^-47 and 2^-44): where a rounding carry would leave the range, the result
// stays there instead.
constexpr long double kLastSecondOfDay = tcns::SECDAY - 0x1p-47L;
constexpr long double kLastSecondOfWeek = tcns::SECWEEK - 0x1p-44L;
static_assert(kLastSecondOfDay < tcns::SECDAY && tcns::SECDAY - kLastSecondOfDay == 0x1p-47L);
static_assert(kLastSecondOfWeek < tcns::SECWEEK && tcns::SECWEEK - kLastSecondOfWeek == 0x1p-44L);
// Second of day at which the last minute of a day begins.
constexpr long double kLastMinute = tcns::SECDAY - 60;

// Day number (MJD) of `year`-`month`-`mday`: the calendar's one day-number
// algorithm (TimeRules.h). Expects a month of 1..12, which every live
// `ymdhms` holds (its setters end the process otherwise).
inline std::int32_t DayNumber(std::uint16_t year, std::uint16_t month, std::uint16_t mday) {
  return tolmerand::civil2mjd(year, month, mday);  // [15385, 124592]
}

// Calendar date of day number `n`, Gregorian from 1901-01-01 (15385) to
// 2199-12-31 (124592). Other day numbers give a date that `ymdhms::Set`
// rejects: 15353 to 15384 give January 1901 with a day of 0 or a day wrapped
// to 65505..65535 (the DAY report), lower ones year 1900 and higher ones year
// 2200 (the YEAR report).
#if defined(__GNUC__)
[[gnu::always_inline]]
#endif
inline CalendarDate
DayNumberToDate(std::int32_t n) {
  if (n < tcns::JAN11901 - 32) return {tcns::MinYear, 1, 1};
  if (n > kLastCalendarDay) return {tcns::MaxYear, 1, 1};
  if (n < tcns::JAN11901) {
    return {static_cast<std::uint16_t>(tolmerand::kFirstYear), 1,
            static_cast<std::uint16_t>(n - (tcns::JAN11901 - 1))};
  }
  const tolmerand::CivilDate d = tolmerand::mjd2civil(n);  // years 1901..2199
  return {static_cast<std::uint16_t>(d.year), static_cast<std::uint16_t>(d.month),
          static_cast<std::uint16_t>(d.day)};
}

// Whole days and the rest of a second of week, both taken from its rounding
// to double so that they agree: `rest` in [0, 86400). Returns false when the
// rounded second lies outside [0, 604800] (never for a valid `GPSws`); the
// outputs are then 0 and the rounded second.
bool SplitWeekSecond(long double sec_of_week, std::int32_t& days, double& rest) {
  const double sow = static_cast<double>(sec_of_week);
  if (!(sow >= 0 && sow <= static_cast<double>(tcns::SECWEEK))) {
    days = 0;
    rest = sow;
    return false;
  }
  // The remainder of sow / 86400 as fmod gives it, without the library call
  // or a division: the whole days guessed by a multiply may be one too many
  // or one too few just beside a day boundary and are corrected once. Each
  // step is exact: days * 86400 is an integer below 2^20, and the rest,
  // before and after the correction, lies on the grid of sow and below
  // 2 * 86400.
  constexpr double kDay = static_cast<double>(tcns::SECDAY);
  days = static_cast<std::int32_t>(sow * (1 / kDay));  // [0, 7]
  rest = sow - days * kDay;
  if (rest < 0) {
    --days;
    rest += kDay;
  } else if (rest >= kDay) {
    ++days;
    rest -= kDay;
  }
  return true;
}

// Second of week from a day offset within the week and a time of day; a sum
// that reaches the week's end (a Saturday time rounded up to midnight) moves
// to second 0 of the next week, except out of the last valid week 11999,
// where it stays on that week's last second.
void SetWeekSecond(GPSws& gws, std::uint16_t gps_week, long double sec_of_week) {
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
void StayInLastMinute(long double secday, std::uint16_t& hour, std::uint16_t& minute,
                      long double& second) {
  hour = 23;
  minute = 59;
  second = secday - kLastMinute;
}

// The clock of the second of day `secday` in [0, 86400): its hour, minute
// and second; true when the minute carried into the next day.
bool DayClock(double secday, std::uint16_t& hour, std::uint16_t& minute, long double& second) {
  // Fraction of the day, rounded to double. Divided in double precision it
  // is the same number as secday / 86400 in extended precision rounded to
  // double: 86400 = 2^7 * 675, so a quotient that is not itself a midpoint
  // of the double grid lies at least 2^-62.4 of its magnitude away from
  // one, beyond the extended rounding error (2^-64): the double rounding
  // never lands on a midpoint.
  const double fmjd = secday / static_cast<double>(tcns::SECDAY);  // [0, 1)
  // x = fmjd * 86400 is exact (53 + 10 bits, 86400 = 2^7 * 675), and so is
  // x - 60 * minutes for the whole minutes of the day, floor(x / 60) (the
  // whole minutes divided by 60 are the whole hours): that difference is
  // the second of the minute, as x - 3600 * hour - 60 * minute gives it.
  // The whole minutes are guessed from secday, alongside the division; the
  // guess is right exactly when the difference lies in [0, 60) (a wrong
  // one gives a negative difference or one of 60 or more), and otherwise
  // they are taken from x itself.
  const long double x = static_cast<long double>(fmjd) * 86400;   // [0, 86400]
  auto minutes = static_cast<std::int32_t>(secday * (1.0 / 60));  // [0, 1440]
  second = x - minutes * 60;
  if (!(second >= 0 && second < 60)) {
    minutes = static_cast<std::int32_t>(
        tolmerand::detail::TruncNonNegative(static_cast<long double>(fmjd) * 1440));
    second = x - minutes * 60;  // [0, 60)
  }
  hour = static_cast<std::uint16_t>(minutes / 60);           // [0, 24]
  minute = static_cast<std::uint16_t>(minutes - 60 * hour);  // [0, 59]
  if (std::fabs(second - 60) < static_cast<long double>(1e-5)) {
    second = 0;
    ++minute;
  }
  return tolmerand::detail::CarryClock(hour, minute);
}

// A day `mjd` carried (or rounded to double) out of 2199-12-31: the instant
// itself, taken from the extended second of week, may still lie on that
// day, and then stays there.
void KeepLastDay(std::int32_t& mjd, std::uint16_t gps_week, long double sec_of_week,
                 std::uint16_t& hour, std::uint16_t& minute, long double& second) {
  const std::int32_t last_wday = kLastCalendarDay - tcns::JAN61980 - 7 * gps_week;
  const long double secday_true = sec_of_week - last_wday * tcns::SECDAY;  // exact
  if (secday_true >= kLastMinute && secday_true < tcns::SECDAY) {
    mjd = kLastCalendarDay;
    StayInLastMinute(secday_true, hour, minute, second);
  }
}

}  // namespace

ymdhms GPSws2ymdhms(const GPSws& gws) {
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
    if (DayClock(secday, hour, minute, second)) ++mjd;
    if (mjd == kLastCalendarDay + 1) KeepLastDay(mjd, gps_week, sec_of_week, hour, minute, second);
  }
  const CalendarDate date = DayNumberToDate(mjd);
  ymdhms datum;
  datum.Set(date.year, date.month, date.mday, hour, minute, second);
  return datum;
}

mjd GPSws2mjd(const GPSws& gws) {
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

GPSws ymdhms2GPSws(const ymdhms& datum) {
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

mjd ymdhms2mjd(const ymdhms& datum) {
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

ymdhms mjd2ymdhms(const mjd& mjdd) {
  std::uint32_t mjday = mjdd.GetMJDay();
  const long double secday = mjdd.GetSecond();
  std::uint16_t hour;
  std::uint16_t minute;
  long double second;
  // Sec2HMS, inline. hour in [0, 24], minute in [0, 59]
  tolmerand::detail::SplitSecondOfDay(secday, hour, minute, second);
  if (hour == 24 && mjday == kLastCalendarDay) {
    StayInLastMinute(secday, hour, minute, second);
  } else if (tolmerand::detail::CarryClock(hour, minute)) {
    ++mjday;  // an hour of 24
  }
  // Day numbers from 2^31 on read as negative, before the calendar.
  const CalendarDate date = DayNumberToDate(static_cast<std::int32_t>(mjday));
  ymdhms datum;
  datum.Set(date.year, date.month, date.mday, hour, minute, second);
  return datum;
}

GPSws mjd2GPSws(const mjd& dt) {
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

// ---- GPS - UTC --------------------------------------------------------------

namespace {

// The library's one table of leap seconds (LeapSecondList.h): the first day
// of each value of TAI - UTC, 19 s more than GPS - UTC.
constexpr const auto& tls = tolmerand::kLeapSecondTable;
constexpr std::int32_t nls = static_cast<std::int32_t>(std::size(tolmerand::kLeapSecondTable));
constexpr std::int32_t GpsMinusUtc(const tolmerand::LeapSecondEntry& e) {
  return e.tai_minus_utc - tolmerand::LeapSecondList::kTaiMinusGps;
}
// The lookup's figures: 28 rows, GPS - UTC from -9 s on 1972-01-01 (MJD
// 41317) to 18 s from 2017-01-01 (MJD 57754). A new leap second changes them.
static_assert(nls == 28);
static_assert(tls[0].mjd == 41317 && GpsMinusUtc(tls[0]) == -9);
static_assert(tls[nls - 1].mjd == 57754 && GpsMinusUtc(tls[nls - 1]) == 18);

}  // namespace

std::int32_t LeapSecond(const mjd& mjdd) {
  const auto mjdall = static_cast<std::int32_t>(mjdd.GetMJDay());
  if (mjdall < tls[0].mjd) return GpsMinusUtc(tls[0]);
  if (mjdall >= tls[nls - 1].mjd) return GpsMinusUtc(tls[nls - 1]);
  std::int32_t i = 0;
  while (i < nls - 2 && !(tls[i].mjd <= mjdall && mjdall < tls[i + 1].mjd)) ++i;
  return GpsMinusUtc(tls[i]);  // row nls - 2 when no earlier row holds
}
