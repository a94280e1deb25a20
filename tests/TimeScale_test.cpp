/*
 * Checks the library's calendar and time-scale conversions against values the test works out for
 * itself, using std::chrono day arithmetic, a separate days-from-civil algorithm and published
 * epochs and UTC times. The helpers Mjd and Gps build expected day numbers and GPS nanosecond
 * counts from chrono alone, so no expected value passes through the code under test. Text renders
 * a CivilTime with nine decimal seconds so that results compare as strings. The tests cover the
 * calendar, the 1901..2199 GPS range, the GPS, Galileo and BeiDou weeks with 10-bit rollovers,
 * TAI, UTC over LeapSecondList::BuiltIn, GLONASS day numbers, POSIX time and file-name fields, and
 * the last test sits outside the anonymous namespace.
 */
#include "gdata/TimeScale.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <set>
#include <string>

#include "bulletin_c.h"
#include "gdata/DateText.h"
#include "gdata/TimeConverse.h"

namespace {

using namespace std::chrono;
using namespace tolmerand;

// Short alias so that field values such as 59 * kSec read as seconds of the library's nanosecond
// counts.
constexpr std::int64_t kSec = kNanosPerSecond;

// MJD of a std::chrono date: sys_days counts from 1970-01-01, MJD 40587.
std::int32_t Mjd(year_month_day d) {
  // sys_days counts days since 1970-01-01, and adding 40587 turns that count into an MJD:
  // 1980-01-06 is chrono day 3657 and MJD 44244.
  return static_cast<std::int32_t>(sys_days(d).time_since_epoch().count()) + 40587;
}
std::int32_t Mjd(int y, unsigned m, unsigned d) { return Mjd(year{y} / month{m} / day{d}); }

// GPS time of a GPS calendar time, counted independently of the library:
// chrono days from 1980-01-06 and the time of day.
GpsTime Gps(int y, unsigned mo, unsigned d, std::int64_t h = 0, std::int64_t mi = 0,
            std::int64_t nanos = 0) {
  // Counts days from the GPS epoch, so dates before 1980-01-06 give negative values: Gps(1980, 1,
  // 5) is -kNanosPerDay.
  const std::int64_t days = Mjd(y, mo, d) - Mjd(1980, 1, 6);
  // The nanos argument may exceed a minute, since callers pass 30500000000 for 30.5 s; it just
  // adds on, so Gps(2018, 6, 15, 13, 45, 30500000000) is 13:45:30.5.
  return GpsTime{days * kNanosPerDay + (h * 60 + mi) * 60 * kSec + nanos};
}

std::string Text(const CivilTime& c) {
  char s[48];
  // With %012.9f the seconds take two integer digits and nine decimals, so 5.25 s prints as
  // 05.250000000 and an inserted second at 60.5 s prints as 60.500000000.
  std::snprintf(s, sizeof s, "%04d-%02u-%02uT%02u:%02u:%012.9f", c.year, c.month, c.day, c.hour,
                c.minute, static_cast<double>(c.nanos) / 1e9);
  return s;
}

// Walks every MJD from 800 days before the range's first day to 800 days after its last, comparing
// the date, the weekday and the day of year with chrono's values for the same day, and the date
// back to the same MJD.
TEST(Calendar, AgreesWithChronoOnEveryDayOfTheRangeAndBeyond) {
  for (std::int32_t mjd = kMjdFirstDay - 800; mjd <= kMjdLastDay + 800; ++mjd) {
    // Undoes the 40587 offset to get back to chrono's days since 1970.
    const year_month_day want{sys_days{days{mjd - 40587}}};
    const CivilDate got = mjd2civil(mjd);
    ASSERT_EQ(got.year, static_cast<int>(want.year())) << mjd;
    ASSERT_EQ(got.month, static_cast<unsigned>(want.month())) << mjd;
    ASSERT_EQ(got.day, static_cast<unsigned>(want.day())) << mjd;
    ASSERT_EQ(civil2mjd(got.year, got.month, got.day), mjd);
    // c_encoding numbers Sunday as 0, and mjd2weekday must use the same numbering.
    ASSERT_EQ(mjd2weekday(mjd), weekday{sys_days{days{mjd - 40587}}}.c_encoding()) << mjd;
    // Day of year is the MJD distance from January 1 plus one: 2018-06-15 gives 58284 - 58119 + 1
    // = 166.
    ASSERT_EQ(DayOfYear(got), static_cast<unsigned>(mjd - Mjd(want.year() / January / 1) + 1))
        << mjd;
  }
}

// Leap years, year and month lengths and the day of year against
// std::chrono's proleptic Gregorian calendar, over every year of the range
// and on to 1..9999 (the years of a calendar time); the classic field checks
// with them. Years <= 0 count as common, where chrono runs the rule on.
TEST(Calendar, YearsAndMonthsAgreeWithChrono) {
  for (int y = 1; y <= 9999; ++y) {
    SCOPED_TRACE(y);
    const year yr{y};
    // The leap-year rule is checked in three forms: the bool IsLeapYear, the global LeapYear as a
    // 0/1 value, and the global LeapYear with a 16-bit year compared as a bool.
    ASSERT_EQ(IsLeapYear(y), yr.is_leap());
    ASSERT_EQ(::LeapYear(y), yr.is_leap() ? 1 : 0);
    ASSERT_EQ(::LeapYear(static_cast<std::uint16_t>(y)), yr.is_leap());
    // Year length is the day count between consecutive January firsts, 366 for 2016 and 365 for
    // 2018.
    const auto year_days = (sys_days{(yr + years{1}) / January / 1} - sys_days{yr / January / 1});
    ASSERT_EQ(DaysInYear(y), static_cast<unsigned>(year_days.count()));
    const auto y16 = static_cast<std::uint16_t>(y);
    // TestDOY must accept the year's last day number and refuse the next one, for example 366 but
    // not 367 in 2016.
    ASSERT_TRUE(TestDOY(static_cast<std::uint16_t>(year_days.count()), y16));
    ASSERT_FALSE(TestDOY(static_cast<std::uint16_t>(year_days.count() + 1), y16));
    for (unsigned m = 1; m <= 12; ++m) {
      // year_month_day_last gives the month's last day, which is its length: 29 for February 2016
      // and 28 for February 2100.
      const year_month_day_last last{yr / month{m} / std::chrono::last};
      const unsigned length = static_cast<unsigned>(last.day());
      ASSERT_EQ(DaysInMonth(y, m), length) << m;
      // The days before the month give the day of year of its first and last days: March 2016 has
      // 60 days before it, so these are 61 and 91.
      const auto before = sys_days{yr / month{m} / 1} - sys_days{yr / January / 1};
      ASSERT_EQ(DayOfYear({y, m, 1}), static_cast<unsigned>(before.count()) + 1) << m;
      ASSERT_EQ(DayOfYear({y, m, length}), static_cast<unsigned>(before.count()) + length) << m;
      // Days 0 and 32 lie outside every month, so TestDay is checked against chrono's ok() on both
      // sides of each month end, including 29 to 31.
      for (unsigned d = 0; d <= 32; ++d) {
        const bool ok = year_month_day{yr, month{m}, day{d}}.ok();
        ASSERT_EQ(TestDay(static_cast<std::uint16_t>(d), static_cast<std::uint16_t>(m), y16), ok)
            << m << "-" << d;
      }
    }
  }
  for (const int y : {0, -1, -4, -100, -400}) {
    EXPECT_FALSE(IsLeapYear(y)) << y;
    EXPECT_EQ(DaysInYear(y), 365u) << y;
    EXPECT_EQ(DaysInMonth(y, 2), 28u) << y;
  }
}

// JD = MJD + kJdOfMjdZero + 0.5 on published epochs: J2000.0, 2000-01-01
// 12:00 (MJD 51544.5), is JD 2451545.0 (IAU); MJD 0, 1858-11-17 00:00, is
// JD 2400000.5 (IAU 1973).
TEST(Mjd, JulianDateOfMjdZeroGivesJ2000) {
  // 51544.5 is a half-integer and so exact in long double, which lets EXPECT_EQ compare exactly.
  const long double j2000_mjd = Mjd(2000, 1, 1) + 0.5L;
  EXPECT_EQ(j2000_mjd, 51544.5L);
  // For the equality to hold, kJdOfMjdZero + 0.5 must be 2451545.0 - 51544.5 = 2400000.5.
  EXPECT_EQ(j2000_mjd + kJdOfMjdZero + 0.5L, 2451545.0L);
  EXPECT_EQ(Mjd(1858, 11, 17) + kJdOfMjdZero + 0.5L, 2400000.5L);
}

// The day arithmetic of the time scales and the classic conversions are two
// algorithms: they agree on every day 1901-01-01 .. 2199-12-31, both ways.
TEST(Calendar, AgreesWithTheClassicConversionsOnEveryDayOfTheRange) {
  // Compares day by day with the classic mjd and ymdhms classes; the classic mjd takes an unsigned
  // day, and the loop gives it only days inside the range.
  for (std::int32_t day = kMjdFirstDay; day <= kMjdLastDay; ++day) {
    const CivilDate c = mjd2civil(day);
    const ymdhms classic = mjd2ymdhms(mjd(static_cast<std::uint32_t>(day), 0));
    ASSERT_EQ(c.year, classic.GetYear()) << day;
    ASSERT_EQ(c.month, classic.GetMonth()) << day;
    ASSERT_EQ(c.day, classic.GetDay()) << day;
    // Rebuilds the classic date with three zero time fields so that ymdhms2mjd converts it back to
    // the same day.
    const ymdhms date(static_cast<std::uint16_t>(c.year), static_cast<std::uint16_t>(c.month),
                      static_cast<std::uint16_t>(c.day), 0, 0, 0);
    ASSERT_EQ(ymdhms2mjd(date).GetMJDay(), static_cast<std::uint32_t>(day));
    ASSERT_EQ(civil2mjd(c.year, c.month, c.day), day);
  }
}

// Howard Hinnant's days_from_civil and civil_from_days ("chrono-Compatible
// Low-Level Date Algorithms"), which the library used before it kept Neri
// and Schneider's alone: an independent reference over the whole contract.
struct Ymd {
  // The year is 64-bit so that dates far out in the contract fit; the month is 1..12 and the day
  // 1..31.
  std::int64_t y;
  unsigned m;
  unsigned d;
};
// Counts in years that start on March 1, so the leap day falls at a year's end, and in 400-year
// eras of 146097 days, so that every intermediate value is non-negative.
std::int64_t HinnantMjd(std::int64_t y, unsigned m, unsigned d) {
  // Moves January and February into the previous March-based year: 2018-02-10 is counted in year
  // 2017.
  y -= m <= 2;
  // Floor division for negative years: year -1 gives (-1 - 399) / 400 = era -1, not era 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // (153 * mp + 2) / 5 counts the days before month mp, counted from March: June is mp 3, giving
  // 461 / 5 = 92, so June 15 is day 106.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  // Day of era is 365 per year of the era plus that era's earlier leap days, then the day within
  // the year.
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The era's start plus the day of era gives a day count, and the final + 40587 is the same MJD
  // offset that Mjd uses.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468 + 40587;
}
// Inverse of HinnantMjd: it splits the day into a 400-year era and a day of era, finds the year of
// era, then finds the March-based month and the day.
Ymd HinnantCivil(std::int64_t mjd) {
  const std::int64_t z = mjd - 40587 + 719468;
  // Floor division again, so negative day counts fall into the era below.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the era's leap days before dividing by 365; the doe / 146096 term is 1 only on the
  // era's last day, where the 400-year leap day would otherwise push the result into year 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Inverts the 153/5 month formula, giving 0 for March through 11 for February.
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  // mp values 0..9 are March to December, and 10 and 11 are January and February.
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // January and February add back the year that HinnantMjd subtracted.
  return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

// Every day of +-2 000 000 around MJD 0, and every 997th day out to the
// contract's ends (+-536 000 000 days), both ways.
TEST(Calendar, AgreesWithHinnantsAlgorithmOverTheWholeContract) {
  // Each day must give the reference date, and that date must convert back to the same day.
  auto check = [](std::int32_t mjd) {
    const CivilDate got = mjd2civil(mjd);
    const Ymd want = HinnantCivil(mjd);
    ASSERT_EQ(got.year, want.y) << mjd;
    ASSERT_EQ(got.month, want.m) << mjd;
    ASSERT_EQ(got.day, want.d) << mjd;
    ASSERT_EQ(civil2mjd(got.year, got.month, got.day), mjd);
  };
  for (std::int32_t mjd = -2000000; mjd <= 2000000; ++mjd) check(mjd);
  // A step of 997 never lands on 536000000, so the two end points are checked separately below.
  for (std::int32_t mjd = -536000000; mjd <= 536000000; mjd += 997) check(mjd);
  check(-536000000);
  check(536000000);
  // The contract's years, first and last days.
  for (const std::int32_t y : {-1467999, -1, 0, 1, 1471000}) {
    EXPECT_EQ(civil2mjd(y, 1, 1), HinnantMjd(y, 1, 1)) << y;
    EXPECT_EQ(civil2mjd(y, 12, 31), HinnantMjd(y, 12, 31)) << y;
    EXPECT_EQ(civil2mjd(y, 2, 29), HinnantMjd(y, 2, 29)) << y;  // March 1 in a common year
  }
}

// nanos holds the whole seconds of the minute, so 59999999999 is its last value; 60 * kSec is
// refused unless the second argument admits an inserted second, which must still stay below 61 s.
TEST(Calendar, RefusesDaysPastTheMonthAndFieldsOutOfRange) {
  EXPECT_TRUE(IsValidCivil({2016, 2, 29, 23, 59, 59999999999}));
  // 2100 is divisible by 100 but not by 400, so it has no February 29, while 2000 has one.
  EXPECT_FALSE(IsValidCivil({2100, 2, 29, 0, 0, 0}));
  EXPECT_TRUE(IsValidCivil({2000, 2, 29, 0, 0, 0}));
  EXPECT_FALSE(IsValidCivil({2018, 4, 31, 0, 0, 0}));
  EXPECT_FALSE(IsValidCivil({2018, 13, 1, 0, 0, 0}));
  EXPECT_FALSE(IsValidCivil({2018, 1, 1, 24, 0, 0}));
  EXPECT_FALSE(IsValidCivil({2018, 1, 1, 0, 60, 0}));
  EXPECT_FALSE(IsValidCivil({2018, 1, 1, 0, 0, 60 * kSec}));
  EXPECT_TRUE(IsValidCivil({2016, 12, 31, 23, 59, 60 * kSec + 5}, true));
  EXPECT_FALSE(IsValidCivil({2016, 12, 31, 23, 59, 61 * kSec}, true));
  EXPECT_FALSE(IsValidCivil({2018, 1, 1, 0, 0, -1}));
}

// The range is half-open: the first nanosecond of 1901 is inside it and the first nanosecond of
// 2200 is not.
TEST(Range, RunsFrom1901To2199OnGpsTime) {
  EXPECT_EQ(kFirstGpsTime, Gps(1901, 1, 1).nanos);
  EXPECT_EQ(kEndGpsTime, Gps(2200, 1, 1).nanos);
  EXPECT_TRUE(IsValid(Gps(1901, 1, 1)));
  EXPECT_FALSE(IsValid(GpsTime{Gps(1901, 1, 1).nanos - 1}));
  EXPECT_TRUE(IsValid(GpsTime{Gps(2200, 1, 1).nanos - 1}));
  EXPECT_FALSE(IsValid(Gps(2200, 1, 1)));
  EXPECT_FALSE(civil2gps({2200, 1, 1, 0, 0, 0}).has_value());
  EXPECT_FALSE(civil2gps({1900, 12, 31, 23, 59, 59 * kSec}).has_value());
  // Valid dates far from the range, whose nanoseconds would not fit 64 bits.
  EXPECT_FALSE(civil2gps({2318, 6, 15, 0, 0, 0}).has_value());
  EXPECT_FALSE(civil2gps({9999, 12, 31, 23, 59, 59 * kSec}).has_value());
  EXPECT_FALSE(civil2gps({1, 1, 1, 0, 0, 0}).has_value());
  // The day's nanoseconds run from 0 to kNanosPerDay - 1, so a full day's count is refused even on
  // the first day.
  EXPECT_FALSE(mjd2gps(kMjdLastDay + 1, 0).has_value());
  EXPECT_FALSE(mjd2gps(kMjdFirstDay, kNanosPerDay).has_value());
  EXPECT_EQ(mjd2gps(kMjdFirstDay, 0)->nanos, kFirstGpsTime);
}

TEST(Calendar, GpsTimeRoundTripsThroughTheCalendarAndTheMjd) {
  // The cases include the last nanosecond before the GPS epoch, the last nanosecond of 2100-02-28
  // followed by March 1 (2100 has no February 29), and the range's last nanosecond.
  const GpsTime cases[] = {Gps(1901, 1, 1),
                           Gps(1980, 1, 6),
                           GpsTime{-1},
                           Gps(2018, 6, 15, 13, 45, 30500000000),
                           Gps(2100, 2, 28, 23, 59, 59999999999),
                           Gps(2100, 3, 1),
                           GpsTime{kEndGpsTime - 1}};
  for (const GpsTime t : cases) {
    SCOPED_TRACE(t.nanos);
    const CivilTime c = gps2civil(t);
    ASSERT_TRUE(IsValidCivil(c));
    EXPECT_EQ(civil2gps(c)->nanos, t.nanos);
    // gps2mjd returns the day and the nanoseconds of that day through these two references.
    std::int32_t mjd;
    std::int64_t nanos;
    gps2mjd(t, mjd, nanos);
    EXPECT_EQ(mjd, Mjd(c.year, c.month, c.day));
    EXPECT_EQ(mjd2gps(mjd, nanos)->nanos, t.nanos);
  }
  // Negative counts are floored, not truncated toward zero, so -1 ns is the last nanosecond of the
  // previous day.
  EXPECT_EQ(Text(gps2civil(GpsTime{-1})), "1980-01-05T23:59:59.999999999");
}

TEST(Mjd, DecimalMjdAndJulianDateOfKnownEpochs) {
  // JD 2451545.0 is 2000-01-01 12:00 (the J2000 epoch's calendar date); MJD = JD - 2400000.5.
  EXPECT_EQ(gps2jd(Gps(2000, 1, 1, 12)), 2451545.0L);
  EXPECT_EQ(gps2mjdDecimal(Gps(2000, 1, 1, 12)), 51544.5L);
  EXPECT_EQ(gps2mjdDecimal(Gps(1980, 1, 6)), 44244.0L);
  // Decimal MJD is the day plus its elapsed fraction, so 18:00 on MJD 58284 adds 0.75.
  EXPECT_EQ(gps2mjdDecimal(Gps(2018, 6, 15, 18)), 58284.75L);
}

TEST(DecimalYear, IsTheFractionOfTheGpsCalendarYear) {
  // The classic report's example: 2018.5 is 2018-07-02 12:00.
  EXPECT_EQ(gps2decimalYear(Gps(2018, 7, 2, 12)), 2018.5L);
  EXPECT_EQ(gps2decimalYear(Gps(2016, 7, 2)), 2016.5L);  // 183 of 366 days
  EXPECT_EQ(gps2decimalYear(Gps(2199, 1, 1)), 2199.0L);
}

TEST(Weeks, GpsWeekZeroBeginsOn19800106) {
  EXPECT_EQ(Gps(1980, 1, 6).nanos, 0);
  EXPECT_EQ(gps2gpsweek(Gps(1980, 1, 6)).week, 0);
  EXPECT_EQ(gps2gpsweek(Gps(1980, 1, 6)).nanos, 0);
  // Weeks are floored too, so -1 ns is week -1 with that week's last nanosecond.
  EXPECT_EQ(gps2gpsweek(GpsTime{-1}).week, -1);
  EXPECT_EQ(gps2gpsweek(GpsTime{-1}).nanos, kNanosPerWeek - 1);
  // IGS calendar: 2018-06-15 is GPS week 2005, day 5.
  const WeekTime w = gps2gpsweek(Gps(2018, 6, 15, 13, 45, 30500000000));
  EXPECT_EQ(w.week, 2005);
  EXPECT_EQ(w.nanos, 481530500000000);
  EXPECT_EQ(gpsweek2gps(w)->nanos, Gps(2018, 6, 15, 13, 45, 30500000000).nanos);
}

TEST(Weeks, GalileoWeekZeroIsGpsWeek1024On19990822) {
  const GpsTime start = Gps(1999, 8, 22);
  EXPECT_EQ(gps2gpsweek(start).week, 1024);
  EXPECT_EQ(gps2galweek(start).week, 0);
  EXPECT_EQ(gps2galweek(start).nanos, 0);
  EXPECT_EQ(gps2galweek(GpsTime{start.nanos - 1}).week, -1);
  EXPECT_EQ(galweek2gps({0, 0})->nanos, start.nanos);
  // Galileo week = GPS week - 1024 with the same second of week.
  const GpsTime t = Gps(2018, 6, 15, 13, 45, 30500000000);
  // 2005 - 1024 = 981.
  EXPECT_EQ(gps2galweek(t).week, 981);
  EXPECT_EQ(gps2galweek(t).nanos, gps2gpsweek(t).nanos);
}

TEST(Weeks, BeidouWeekZeroBeginsAt20060101BdtWhichIsGpsPlus14s) {
  const GpsTime start = Gps(2006, 1, 1, 0, 0, 14 * kSec);  // BDT = GPS - 14 s
  // 2006-01-01 starts GPS week 1356, and BDT week 0 starts 14 s into it.
  EXPECT_EQ(gps2gpsweek(start).week, 1356);
  EXPECT_EQ(gps2bdsweek(start).week, 0);
  EXPECT_EQ(gps2bdsweek(start).nanos, 0);
  EXPECT_EQ(gps2bdsweek(GpsTime{start.nanos - 1}).week, -1);
  // GPS midnight of 2006-01-01 is still 14 s before BDT week 0.
  EXPECT_EQ(gps2bdsweek(Gps(2006, 1, 1)).week, -1);
  EXPECT_EQ(bdsweek2gps({0, 0})->nanos, start.nanos);
  const GpsTime t = Gps(2018, 6, 15, 13, 45, 30500000000);
  // 2005 - 1356 = 649 weeks, and 481530.5 - 14 = 481516.5 s into the week.
  EXPECT_EQ(gps2bdsweek(t).week, 649);
  EXPECT_EQ(gps2bdsweek(t).nanos, 481516500000000);
}

TEST(Weeks, InversesRefuseNegativeWeeksSecondsOutsideTheWeekAndTheRangeEnd) {
  // Refuses a negative week, nanoseconds below zero or of a full week, and a week far past the
  // range.
  EXPECT_FALSE(gpsweek2gps({-1, 0}).has_value());
  EXPECT_FALSE(gpsweek2gps({0, -1}).has_value());
  EXPECT_FALSE(gpsweek2gps({0, kNanosPerWeek}).has_value());
  EXPECT_FALSE(gpsweek2gps({2000000000, 0}).has_value());
  // Every week past the range is refused, none overflowing on the way.
  for (const std::int32_t week : {11479, 15250, 15251, 18123, 20000, 20001, 2147483647}) {
    SCOPED_TRACE(week);
    EXPECT_FALSE(gpsweek2gps({week, 0}).has_value());
    EXPECT_FALSE(galweek2gps({week, kNanosPerWeek - 1}).has_value());
    EXPECT_FALSE(bdsweek2gps({week, 0}).has_value());
  }
  // 2199-12-31 is a Tuesday of GPS week 11478.
  EXPECT_EQ(gps2gpsweek(GpsTime{kEndGpsTime - 1}).week, 11478);
  // Tuesday is day 2, so the range ends exactly 3 days into week 11478, and 3 * kNanosPerDay - 1
  // is the last nanosecond accepted.
  EXPECT_TRUE(gpsweek2gps({11478, 3 * kNanosPerDay - 1}).has_value());
  EXPECT_FALSE(gpsweek2gps({11478, 3 * kNanosPerDay}).has_value());
  // BDT week 10122 is 11478 - 1356, and BDT lags GPS by 14 s, so inside that week the range ends
  // 14 s earlier.
  EXPECT_FALSE(bdsweek2gps({10122, 3 * kNanosPerDay - 14 * kSec}).has_value());
  EXPECT_TRUE(bdsweek2gps({10122, 3 * kNanosPerDay - 14 * kSec - 1}).has_value());
}

TEST(Weeks, TenBitWeekRollsOverOn19990822And20190407) {
  struct Case {
    GpsTime t;
    std::int32_t week10, rollovers;
  } cases[] = {
      {Gps(1980, 1, 6), 0, 0},  {GpsTime{Gps(1999, 8, 22).nanos - 1}, 1023, 0},
      {Gps(1999, 8, 22), 0, 1}, {GpsTime{Gps(2019, 4, 7).nanos - 1}, 1023, 1},
      {Gps(2019, 4, 7), 0, 2},  {Gps(2038, 11, 21), 0, 3},  // the third rollover, week 3072
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t.nanos);
    // The 10-bit week is the GPS week modulo 1024 and the rollovers are the quotient: week 1024 is
    // week10 0 with 1 rollover, and week 2048 is week10 0 with 2.
    const Week10 w = gpsweek2week10(gps2gpsweek(c.t).week);
    EXPECT_EQ(w.week10, c.week10);
    EXPECT_EQ(w.rollovers, c.rollovers);
  }
}

TEST(Tai, IsGpsPlus19Seconds) {
  // 41 s plus 19 s carries through the minute, the day and the year into 2017.
  EXPECT_EQ(Text(gps2tai(Gps(1980, 1, 6))), "1980-01-06T00:00:19.000000000");
  EXPECT_EQ(Text(gps2tai(Gps(2016, 12, 31, 23, 59, 41 * kSec))), "2017-01-01T00:00:00.000000000");
}

using Leap = BulletinCLeap;  // kBulletinC: tests/bulletin_c.h

TEST(Utc, MatchesAstropyAtReferenceEpochs) {
  // astropy 5.2.1: Time(gps_seconds, format='gps').utc.isot / .unix, precision 3.
  struct Case {
    std::int64_t gps_millis;
    const char* utc;
    std::int32_t gps_minus_utc;
    std::int64_t unix_millis;
  } cases[] = {
      {1213105530500, "2018-06-15T13:45:12.500000000", 18, 1529070312500},
      {0, "1980-01-06T00:00:00.000000000", 0, 315964800000},
      {619315200000, "1999-08-21T23:59:47.000000000", 13, 935279987000},
      {820108814000, "2006-01-01T00:00:00.000000000", 14, 1136073600000},
      {1167264016500, "2016-12-31T23:59:59.500000000", 17, 1483228799500},
      {1167264017500, "2016-12-31T23:59:60.500000000", 17, 1483228799500},
      {1167264018500, "2017-01-01T00:00:00.500000000", 18, 1483228800500},
      {1238630400000, "2019-04-06T23:59:42.000000000", 18, 1554595182000},
      {-252892809000, "1972-01-01T00:00:00.000000000", -9, 63072000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utc);
    // The table's milliseconds become the library's nanoseconds.
    const GpsTime t{c.gps_millis * 1000000};
    const std::optional<UtcTime> u = gps2utc(t, LeapSecondList::BuiltIn());
    ASSERT_TRUE(u.has_value());
    EXPECT_EQ(Text(u->civil), c.utc);
    EXPECT_EQ(u->gps_minus_utc, c.gps_minus_utc);
    // astropy's unix is POSIX time except inside the leap second, where it
    // runs on; POSIX (and this library) repeats the next day's first second.
    if (u->civil.nanos < 60 * kSec) {
      EXPECT_EQ(utc2unixNanos(u->civil), c.unix_millis * 1000000);
    }
    // UTC, second 60 included, must convert back to the same GPS nanosecond.
    EXPECT_EQ(utc2gps(u->civil, LeapSecondList::BuiltIn())->nanos, t.nanos);
  }
}

TEST(Utc, EveryLeapSecondOfBulletinCReadsAs235960AndRoundTrips) {
  const LeapSecondList& leaps = LeapSecondList::BuiltIn();
  // Starts at the second entry, because each change is compared with the entry before it.
  for (std::size_t i = 1; i < std::size(kBulletinC); ++i) {
    const Leap& l = kBulletinC[i];
    SCOPED_TRACE(std::to_string(l.year) + "-" + std::to_string(l.month));
    // GPS - UTC is TAI - UTC less 19 s; the table's 18 s after 2016 means 37 s of TAI - UTC.
    const std::int32_t before = kBulletinC[i - 1].tai_minus_utc - 19;
    const std::int32_t after = l.tai_minus_utc - 19;
    // The inserted second ends the day before the change date, found by stepping back one day from
    // the first of the month.
    const year_month_day last_day{sys_days(year{l.year} / month{l.month} / 1) - days{1}};
    const int y = static_cast<int>(last_day.year());
    const unsigned m = static_cast<unsigned>(last_day.month());
    const unsigned d = static_cast<unsigned>(last_day.day());
    // 00:00 UTC of the change day on GPS time, from chrono alone.
    const std::int64_t midnight =
        (Mjd(l.year, l.month, 1) - Mjd(1980, 1, 6)) * kNanosPerDay + after * kSec;
    // Offsets from that midnight: -1.5 s is 23:59:59.5 on the old offset, while -0.75 s and -1 ns
    // fall inside the inserted second 60; 0 and +0.25 s are on the new day and the new offset.
    struct Probe {
      std::int64_t offset;  // from `midnight`
      CivilTime utc;
      std::int32_t gps_minus_utc;
    } probes[] = {
        {-1500000000, {y, m, d, 23, 59, 59500000000}, before},
        {-1, {y, m, d, 23, 59, 60999999999}, before},
        {-750000000, {y, m, d, 23, 59, 60250000000}, before},
        {0, {l.year, l.month, 1, 0, 0, 0}, after},
        {250000000, {l.year, l.month, 1, 0, 0, 250000000}, after},
    };
    for (const Probe& p : probes) {
      const GpsTime t{midnight + p.offset};
      const std::optional<UtcTime> u = gps2utc(t, leaps);
      ASSERT_TRUE(u.has_value());
      EXPECT_EQ(Text(u->civil), Text(p.utc));
      EXPECT_EQ(u->gps_minus_utc, p.gps_minus_utc);
      EXPECT_EQ(utc2gps(p.utc, leaps)->nanos, t.nanos);
    }
    // No second 60 on the day before a day without a change.
    EXPECT_FALSE(utc2gps({l.year, l.month, 1, 23, 59, 60 * kSec}, leaps).has_value());
  }
}

TEST(Utc, DoesNotExistBefore1972) {
  const LeapSecondList& leaps = LeapSecondList::BuiltIn();
  // At 1972-01-01 00:00 UTC, GPS - UTC is -9 s, so the GPS time is 9 s before that midnight.
  const GpsTime first{(Mjd(1972, 1, 1) - Mjd(1980, 1, 6)) * kNanosPerDay - 9 * kSec};
  EXPECT_TRUE(gps2utc(first, leaps).has_value());
  EXPECT_FALSE(gps2utc(GpsTime{first.nanos - 1}, leaps).has_value());
  EXPECT_FALSE(utc2gps({1971, 12, 31, 23, 59, 59 * kSec}, leaps).has_value());
  // With an empty list, not even this instant has a UTC time.
  EXPECT_FALSE(gps2utc(first, LeapSecondList()).has_value());
}

TEST(Utc, RangeEndIsRefusedOnTheGpsSide) {
  const LeapSecondList& leaps = LeapSecondList::BuiltIn();
  // 2199-12-31T23:59:41.999 UTC is the last millisecond before 2200 GPS with GPS - UTC = 18 s.
  EXPECT_TRUE(utc2gps({2199, 12, 31, 23, 59, 41999000000}, leaps).has_value());
  // 42 s plus the 18 s offset reaches 2200-01-01 00:00 GPS, the first instant refused.
  EXPECT_FALSE(utc2gps({2199, 12, 31, 23, 59, 42 * kSec}, leaps).has_value());
}

// Every refusal of utc2gps carries its reason; an accepted time leaves the
// reason as it was. An invented list removes a second at the end of 2017.
TEST(Utc, EachRefusalSaysWhy) {
  // The offset drops from 10 to 9 at 2018, so the last second of 2017 does not exist and
  // 23:59:59.5 is refused.
  LeapSecondList removal;
  ASSERT_TRUE(removal.Append({Mjd(1972, 1, 1), 10}));
  ASSERT_TRUE(removal.Append({Mjd(2018, 1, 1), 9}));
  const LeapSecondList& leaps = LeapSecondList::BuiltIn();
  struct Case {
    const char* name;
    CivilTime utc;
    const LeapSecondList& list;
    std::optional<UtcRefusal> why;  // nullopt: accepted
  } cases[] = {
      {"accepted", {2018, 6, 15, 13, 45, 12 * kSec}, leaps, std::nullopt},
      {"an inserted second", {2016, 12, 31, 23, 59, 60 * kSec}, leaps, std::nullopt},
      {"February 30", {2018, 2, 30, 0, 0, 0}, leaps, UtcRefusal::kInvalid},
      {"a second 61", {2016, 12, 31, 23, 59, 61 * kSec}, leaps, UtcRefusal::kInvalid},
      {"before 1972", {1971, 12, 31, 23, 59, 59 * kSec}, leaps, UtcRefusal::kBeforeLeapData},
      {"an empty list", {2018, 6, 15, 0, 0, 0}, LeapSecondList(), UtcRefusal::kNoLeapSeconds},
      {"no second inserted", {2015, 12, 31, 23, 59, 60 * kSec}, leaps, UtcRefusal::kNoLeapSecond},
      {"60 before the last minute",
       {2016, 12, 31, 23, 58, 60 * kSec},
       leaps,
       UtcRefusal::kNoLeapSecond},
      {"the second removed",
       {2017, 12, 31, 23, 59, 59500000000},
       removal,
       UtcRefusal::kRemovedSecond},
      {"after the range", {2199, 12, 31, 23, 59, 42 * kSec}, leaps, UtcRefusal::kOutOfRange},
      {"a year after the range", {2200, 1, 1, 0, 0, 0}, leaps, UtcRefusal::kOutOfRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UtcRefusal why = UtcRefusal::kInvalid;
    // Refused cases start at kInvalid and accepted ones at kOutOfRange; the check below wants the
    // expected reason, or the starting value left untouched when the time is accepted.
    if (!c.why) why = UtcRefusal::kOutOfRange;  // must stay as it was
    const UtcRefusal before = why;
    const std::optional<GpsTime> t = utc2gps(c.utc, c.list, why);
    EXPECT_EQ(t.has_value(), !c.why.has_value());
    EXPECT_EQ(why, c.why.value_or(before));
    EXPECT_EQ(utc2gps(c.utc, c.list).has_value(), t.has_value());  // the two-argument form agrees
  }
}

TEST(Glonass, IsUtcPlus3HoursWithTheLeapSecondAt025960) {
  // Three hours ahead of UTC: 22:00 on December 31 already falls in the next year.
  EXPECT_EQ(Text(utc2glonass({2018, 6, 15, 13, 45, 12500000000})), "2018-06-15T16:45:12.500000000");
  EXPECT_EQ(Text(utc2glonass({2018, 12, 31, 22, 0, 0})), "2019-01-01T01:00:00.000000000");
  EXPECT_EQ(Text(utc2glonass({2016, 12, 31, 23, 59, 60500000000})),
            "2017-01-01T02:59:60.500000000");
}

TEST(Glonass, FourYearIntervalAndDayNumberAgreeWithChrono) {
  // N4 = 1 for 1996-1999 (GLONASS ICD); NT counts calendar days from January 1
  // of the interval's first year, chrono giving the day count.
  struct Case {
    int y;
    unsigned m, d;
    std::int32_t n4;
    int first_year;
  } cases[] = {{1996, 1, 1, 1, 1996},    {1999, 12, 31, 1, 1996}, {2000, 1, 1, 2, 2000},
               {2018, 6, 15, 6, 2016},   {2024, 2, 29, 8, 2024},  {2100, 2, 28, 27, 2100},
               {2100, 3, 1, 27, 2100},   {2103, 12, 31, 27, 2100}, {2199, 12, 31, 51, 2196}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
    // N4 counts four-year intervals from 1996: (2018 - 1996) / 4 + 1 = 6, and 2199 gives 50 + 1 =
    // 51.
    const std::optional<GlonassDay> g = civil2glonassDay({c.y, c.m, c.d});
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->n4, c.n4);
    EXPECT_EQ(g->nt, Mjd(c.y, c.m, c.d) - Mjd(c.first_year, 1, 1) + 1);
  }
  EXPECT_EQ(civil2glonassDay({2100, 3, 1})->nt, 60);  // 2100 has no February 29
  // The interval 2100..2103 has no leap day, so it is 1460 days long, one less than usual.
  EXPECT_EQ(civil2glonassDay({2103, 12, 31})->nt, 1460);
  // The intervals count from 1996 (GLONASS ICD): none before.
  for (const CivilDate d : {CivilDate{1995, 12, 31}, CivilDate{1972, 1, 1}, CivilDate{1901, 1, 1}})
    EXPECT_FALSE(civil2glonassDay(d).has_value()) << d.year << '-' << d.month << '-' << d.day;
}

TEST(Unix, IsPosixTimeOfTheUtcCalendarAsChronoCountsIt) {
  const CivilTime cases[] = {{1972, 1, 1, 0, 0, 0},
                             {2018, 6, 15, 13, 45, 12500000000},
                             {2038, 1, 19, 3, 14, 8 * kSec},
                             {2199, 12, 31, 23, 59, 59999000000}};
  for (const CivilTime& c : cases) {
    SCOPED_TRACE(Text(c));
    // The reference is chrono's system-clock time for the same fields, which counts no leap
    // seconds, as POSIX time does.
    const auto tp = sys_days(year{c.year} / month{c.month} / day{c.day}) + hours{c.hour} +
                    minutes{c.minute} + nanoseconds{c.nanos};
    EXPECT_EQ(utc2unixNanos(c), duration_cast<nanoseconds>(tp.time_since_epoch()).count());
    // Each time must also read back to the same calendar fields.
    EXPECT_EQ(Text(unixNanos2utc(utc2unixNanos(c))), Text(c));
  }
  // POSIX: the inserted second reads as the first second of the next day.
  EXPECT_EQ(utc2unixNanos({2016, 12, 31, 23, 59, 60500000000}),
            utc2unixNanos({2017, 1, 1, 0, 0, 500000000}));
}

TEST(FileNames, RinexDayLetterLongStartAndIgsWeekDay) {
  struct Case {
    CivilTime c;
    const char* rinex2;
    const char* rinex3;
  } cases[] = {
      {{2018, 6, 15, 13, 45, 30 * kSec}, "166n", "20181661345"},
      {{2012, 6, 8, 10, 0, 0},
       "160k",
       "20121601000"},  // RINEX 3.02's example name ALGO00CAN_R_20121601000
      {{2016, 12, 31, 23, 59, 59 * kSec}, "366x", "20163662359"},
      {{1901, 1, 1, 0, 0, 0}, "001a", "19010010000"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.rinex3);
    // 2018-06-15 is day 166 and hour 13 gives the letter n (a is hour 0, k is 10, x is 23); the
    // long form is year, day of year, hour and minute.
    EXPECT_STREQ(civil2rinex2day(k.c).data(), k.rinex2);
    EXPECT_STREQ(civil2rinexLongStart(k.c).data(), k.rinex3);
  }
  // IGS product names: igs20055 for 2018-06-15, igs00000 for GPS week 0 day 0.
  EXPECT_STREQ(gpsweek2igs({2005, 5 * kNanosPerDay + 1}).data(), "20055");
  EXPECT_STREQ(gpsweek2igs({0, 0}).data(), "00000");
  EXPECT_STREQ(gpsweek2igs({10000, 6 * kNanosPerDay}).data(), "100006");
}

}  // namespace

// Each UTC refusal has words of its own, and the message that names the
// refused time takes them: "UTC 2018-02-30T00:00:00 is no calendar time".
TEST(Utc, EachRefusalHasItsWordsAndTheMessageTakesThem) {
  const UtcRefusal all[] = {UtcRefusal::kInvalid,        UtcRefusal::kNoLeapSeconds,
                            UtcRefusal::kOutOfRange,     UtcRefusal::kBeforeLeapData,
                            UtcRefusal::kNoLeapSecond,   UtcRefusal::kRemovedSecond};
  std::set<std::string> seen;
  for (const UtcRefusal r : all) {
    // Each reason's text must be non-empty and different from all the others, which the set insert
    // detects.
    const std::string words = Describe(r);
    EXPECT_FALSE(words.empty());
    EXPECT_TRUE(seen.insert(words).second) << words;
  }
  // RefuseUtc builds the refusal from the reason, the refused time, two zero arguments and a list,
  // and Describe turns that refusal into the full message.
  const MessageText invalid =
      Describe(RefuseUtc(UtcRefusal::kInvalid, {2018, 2, 30, 0, 0, 0}, 0, 0,
                         LeapSecondList::BuiltIn()));
  EXPECT_STREQ(invalid.data(), "UTC 2018-02-30T00:00:00 is no calendar time");
  const MessageText none = Describe(
      RefuseUtc(UtcRefusal::kNoLeapSeconds, {2018, 6, 15, 0, 0, 0}, 0, 0, LeapSecondList()));
  EXPECT_STREQ(none.data(),
               "UTC 2018-06-15T00:00:00 before the leap seconds, where UTC with leap seconds "
               "begins");
}
