#include "gdata/TimeRules.h"

namespace tcns {
long double MinSecond = 0.0L;
long double MaxSecond = 60.0L;
}  // namespace tcns

bool LeapYear(std::uint16_t yr) {
  if (yr == 0) return false;
  if (yr % 4 != 0) return false;
  if (yr % 100 != 0) return true;
  return yr % 400 == 0;
}

std::int32_t LeapYear(std::int32_t year) {
  if (year <= 0) return 0;
  if (year % 4 != 0) return 0;
  if (year % 100 != 0) return 1;
  return year % 400 == 0 ? 1 : 0;
}

bool TestYear(std::uint16_t year) { return year > tcns::MinYear && year < tcns::MaxYear; }

bool TestMonth(std::uint16_t month) { return month != 0 && month <= tcns::MaxMonth; }

bool TestDay(std::uint16_t day, std::uint16_t month, std::uint16_t year) {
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

bool TestHour(std::uint16_t hour) { return hour < tcns::MaxHour; }

bool TestMinute(std::uint16_t minute) { return minute < tcns::MaxMinute; }

bool TestSecond(long double second) {
  return second >= tcns::MinSecond && second < tcns::MaxSecond;  // false for NaN
}

bool TestDOY(std::uint16_t doy, std::uint16_t year) {
  if (doy == 0) return false;
  return LeapYear(year) ? doy <= tcns::MaxDOY : doy <= tcns::MaxDOY - 1;
}

bool TestMJDay(std::uint32_t mjday) {
  return mjday < static_cast<std::uint32_t>(tcns::MAX_MJD_DAY);
}

bool TestGPSWeek(std::uint16_t week) { return week < tcns::MAX_GPS_WEEK; }

bool TestGPSDayOfWeek(std::uint16_t dw) { return dw < 7; }
