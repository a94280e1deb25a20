#include "gdata/Duration.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>

#include "bulletin_c.h"
#include "tests/chrono_calendar.h"

namespace {

using chrono_calendar::Gps;
using chrono_calendar::Text;

using namespace std::chrono;
using namespace tolmerand;

constexpr std::int64_t kSec = kNanosPerSecond;

std::int32_t Mjd(int y, unsigned m, unsigned d) {
  return static_cast<std::int32_t>(
             sys_days(year{y} / month{m} / day{d}).time_since_epoch().count()) +
         40587;
}

std::string Utc(GpsTime t) { return Text(gps2utc(t, LeapSecondList::BuiltIn())->civil); }

// The month arithmetic of std::chrono, with the day clamped to the month's
// last day: the reference for AddMonths.
year_month_day ChronoAddMonths(year_month_day d, int n) {
  const year_month_day moved = d + months{n};
  if (moved.ok()) return moved;
  return year_month_day{moved.year() / moved.month() / last};
}

TEST(AddMonths, ClampsTheDayToTheEndOfTheTargetMonth) {
  struct Case {
    CivilTime from;
    std::int32_t months;
    CivilTime want;
  } cases[] = {
      {{2018, 1, 31, 12, 0, 0}, 1, {2018, 2, 28, 12, 0, 0}},
      {{2016, 1, 31, 12, 0, 0}, 1, {2016, 2, 29, 12, 0, 0}},
      {{2016, 2, 29, 0, 0, 0}, 12, {2017, 2, 28, 0, 0, 0}},
      {{2016, 2, 29, 0, 0, 0}, 48, {2020, 2, 29, 0, 0, 0}},
      {{2018, 3, 31, 0, 0, 0}, -1, {2018, 2, 28, 0, 0, 0}},
      {{2018, 12, 15, 6, 7, 8 * kSec}, 1, {2019, 1, 15, 6, 7, 8 * kSec}},
      {{2019, 1, 15, 0, 0, 1}, -1, {2018, 12, 15, 0, 0, 1}},
      {{2019, 1, 15, 0, 0, 0}, -13, {2017, 12, 15, 0, 0, 0}},
      {{2018, 5, 31, 0, 0, 0}, 0, {2018, 5, 31, 0, 0, 0}},
      {{2100, 1, 29, 0, 0, 0}, 1, {2100, 2, 28, 0, 0, 0}},  // 2100 is no leap year
      // A second 60 is kept: the leap second of 2012-06-30, 36 months on, is
      // the leap second of 2015-06-30.
      {{2012, 6, 30, 23, 59, 60 * kSec}, 36, {2015, 6, 30, 23, 59, 60 * kSec}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(Text(k.from) + " + " + std::to_string(k.months) + " months");
    const std::optional<CivilTime> got = AddMonths(k.from, k.months);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(Text(*got), Text(k.want));
  }
}

TEST(AddMonths, AgreesWithChronoOnEveryDayOfFourYearsAndFiveYearsOfSteps) {
  for (sys_days d = sys_days(year{1999} / 1 / 1); d < sys_days(year{2003} / 1 / 1); d += days{1}) {
    const year_month_day ymd{d};
    const CivilTime c{static_cast<int>(ymd.year()),
                      static_cast<unsigned>(ymd.month()),
                      static_cast<unsigned>(ymd.day()),
                      23,
                      59,
                      59999999999};
    for (int n = -30; n <= 30; ++n) {
      const year_month_day want = ChronoAddMonths(ymd, n);
      const std::optional<CivilTime> got = AddMonths(c, n);
      ASSERT_TRUE(got.has_value());
      ASSERT_EQ(got->year, static_cast<int>(want.year())) << Text(c) << " " << n;
      ASSERT_EQ(got->month, static_cast<unsigned>(want.month())) << Text(c) << " " << n;
      ASSERT_EQ(got->day, static_cast<unsigned>(want.day())) << Text(c) << " " << n;
      ASSERT_EQ(got->nanos, c.nanos);
    }
  }
}

TEST(AddMonths, RefusesStepsBeyond300YearsAndYearsOutside1To9999) {
  const CivilTime c{2018, 6, 15, 0, 0, 0};
  EXPECT_TRUE(AddMonths(c, kMaxDurationMonths).has_value());
  EXPECT_TRUE(AddMonths(c, -kMaxDurationMonths).has_value());
  EXPECT_FALSE(AddMonths(c, kMaxDurationMonths + 1).has_value());
  EXPECT_FALSE(AddMonths(c, std::numeric_limits<std::int32_t>::min()).has_value());
  EXPECT_FALSE(AddMonths({9999, 12, 1, 0, 0, 0}, 1).has_value());
  EXPECT_FALSE(AddMonths({1, 1, 1, 0, 0, 0}, -1).has_value());
  EXPECT_EQ(Text(*AddMonths({1, 2, 1, 0, 0, 0}, -1)), Text({1, 1, 1, 0, 0, 0}));
}

TEST(AddNanos, ReachesBothEndsOfTheRangeAndNeverOverflows) {
  const GpsTime first{kFirstGpsTime};
  const GpsTime last{kEndGpsTime - 1};
  EXPECT_EQ(AddNanos(last, 0)->nanos, last.nanos);
  EXPECT_FALSE(AddNanos(last, 1).has_value());
  EXPECT_EQ(AddNanos(first, -0)->nanos, first.nanos);
  EXPECT_FALSE(AddNanos(first, -1).has_value());
  EXPECT_EQ(AddNanos(GpsTime{0}, last.nanos)->nanos, last.nanos);
  EXPECT_EQ(AddNanos(GpsTime{0}, first.nanos)->nanos, first.nanos);
  // The range spans more than 2^63 ns: the extreme steps reach across most of it.
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  EXPECT_EQ(AddNanos(first, kMax)->nanos, first.nanos + kMax);
  EXPECT_EQ(AddNanos(last, kMin)->nanos, last.nanos + kMin);
  EXPECT_FALSE(AddNanos(first, kMin).has_value());
  EXPECT_FALSE(AddNanos(last, kMax).has_value());
  EXPECT_FALSE(AddNanos(GpsTime{0}, kMax).has_value());
  EXPECT_FALSE(AddNanos(GpsTime{0}, kMin).has_value());
  EXPECT_FALSE(AddNanos(GpsTime{kEndGpsTime - kNanosPerDay}, kMax).has_value());
  EXPECT_FALSE(AddNanos(GpsTime{kEndGpsTime}, -1).has_value());  // an invalid start
}

// Fixed steps count SI seconds on the continuous scale: a UTC minute with a
// leap second holds 61 of them. Every leap second of IERS Bulletin C.
TEST(AddDuration, CountsEveryLeapSecondOfBulletinC) {
  const LeapSecondList& leaps = LeapSecondList::BuiltIn();
  for (std::size_t i = 1; i < std::size(kBulletinC); ++i) {
    const BulletinCLeap& l = kBulletinC[i];
    const year_month_day eve{sys_days(year{l.year} / month{l.month} / 1) - days{1}};
    const CivilTime last_second{static_cast<int>(eve.year()),
                                static_cast<unsigned>(eve.month()),
                                static_cast<unsigned>(eve.day()),
                                23,
                                59,
                                59 * kSec};
    SCOPED_TRACE(Text(last_second));
    const GpsTime t = *utc2gps(last_second, leaps);
    const std::string midnight = Text({l.year, l.month, 1, 0, 0, 0});
    EXPECT_EQ(Utc(*AddDuration(t, {0, kSec})),
              Text({last_second.year, last_second.month, last_second.day, 23, 59, 60 * kSec}));
    EXPECT_EQ(Utc(*AddDuration(t, {0, 2 * kSec})), midnight);
    EXPECT_EQ(Utc(*AddDuration(t, {0, 2 * kSec}, leaps)), midnight);
    // And back: midnight - 2 s is 23:59:59 of the day before.
    EXPECT_EQ(Utc(*AddDuration(*utc2gps({l.year, l.month, 1, 0, 0, 0}, leaps), {0, -2 * kSec})),
              Text(last_second));
    // A day of 86400 s from 12:00 UTC ends at 11:59:59 UTC next day.
    const GpsTime noon =
        *utc2gps({last_second.year, last_second.month, last_second.day, 12, 0, 0}, leaps);
    EXPECT_EQ(Utc(*AddDuration(noon, {0, kNanosPerDay})),
              Text({l.year, l.month, 1, 11, 59, 59 * kSec}));
  }
}

TEST(AddDuration, MonthsMoveOnTheCalendarOfGpsTimeOrOfUtc) {
  const LeapSecondList& leaps = LeapSecondList::BuiltIn();
  // 2016-12-01T00:00:00 UTC: one month later on the UTC calendar is
  // 2017-01-01T00:00:00 UTC; on the GPS-time calendar (00:00:17 GPS to
  // 2017-01-01T00:00:17 GPS) it is the leap second, 23:59:60 UTC.
  const GpsTime t = *utc2gps({2016, 12, 1, 0, 0, 0}, leaps);
  EXPECT_EQ(Utc(*AddDuration(t, {1, 0}, leaps)), "2017-01-01T00:00:00.000000000");
  EXPECT_EQ(Utc(*AddDuration(t, {1, 0})), "2016-12-31T23:59:60.000000000");
  EXPECT_EQ(Text(gps2civil(*AddDuration(t, {1, 0}))), "2017-01-01T00:00:17.000000000");
  // Months first, then the nanoseconds.
  EXPECT_EQ(Text(gps2civil(*AddDuration(Gps(2018, 1, 31, 12), {1, kNanosPerDay}))),
            "2018-03-01T12:00:00.000000000");
  EXPECT_EQ(Text(gps2civil(*AddDuration(Gps(2018, 1, 31, 12), {-1, -1}))),
            "2017-12-31T11:59:59.999999999");
  // A leap second a month on lands on a day without one: refused.
  const GpsTime leap = *utc2gps({2016, 12, 31, 23, 59, 60 * kSec}, leaps);
  EXPECT_FALSE(AddDuration(leap, {1, 0}, leaps).has_value());
  EXPECT_EQ(Utc(*AddDuration(leap, {-18, 0}, leaps)), "2015-06-30T23:59:60.000000000");
  // UTC begins in 1972: months on its calendar need it.
  EXPECT_FALSE(AddDuration(Gps(1971, 6, 1), {1, 0}, leaps).has_value());
  EXPECT_EQ(AddDuration(Gps(1971, 6, 1), {0, kSec}, leaps)->nanos, Gps(1971, 6, 1).nanos + kSec);
  EXPECT_EQ(Text(gps2civil(*AddDuration(Gps(1971, 6, 1), {1, 0}))),
            "1971-07-01T00:00:00.000000000");
}

TEST(AddDuration, CrossesTheGpsWeekRolloversAndTheYearEnds) {
  struct Case {
    GpsTime from;
    Duration d;
    const char* want;  // GPS time
  } cases[] = {
      // Week 1023 to 1024 (1999-08-22) and week 2047 to 2048 (2019-04-07).
      {*gpsweek2gps({1023, 604799 * kSec}), {0, kSec}, "1999-08-22T00:00:00.000000000"},
      {*gpsweek2gps({2047, 604799999999999}), {0, 1}, "2019-04-07T00:00:00.000000000"},
      {*gpsweek2gps({2048, 0}), {0, -1}, "2019-04-06T23:59:59.999999999"},
      {Gps(2016, 12, 31, 23, 59, 59500000000), {0, 500000000}, "2017-01-01T00:00:00.000000000"},
      {Gps(2000, 12, 31, 12), {0, kNanosPerDay}, "2001-01-01T12:00:00.000000000"},
      {Gps(2000, 2, 28, 12), {0, kNanosPerDay}, "2000-02-29T12:00:00.000000000"},
      {Gps(2018, 6, 10), {0, kNanosPerWeek}, "2018-06-17T00:00:00.000000000"},
      {Gps(2018, 12, 31), {12, 0}, "2019-12-31T00:00:00.000000000"},
      {Gps(1901, 1, 1), {0, 0}, "1901-01-01T00:00:00.000000000"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.want);
    const std::optional<GpsTime> got = AddDuration(k.from, k.d);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(Text(gps2civil(*got)), k.want);
  }
  EXPECT_EQ(gps2gpsweek(*AddDuration(*gpsweek2gps({1023, 604799 * kSec}), {0, kSec})).week, 1024);
  EXPECT_FALSE(AddDuration(Gps(2199, 12, 31), {1, 0}).has_value());
  // Months far past the range land on valid calendar dates whose
  // nanoseconds would not fit 64 bits: refused, no overflow.
  EXPECT_FALSE(AddDuration(Gps(2018, 6, 15), {kMaxDurationMonths, 0}).has_value());
  EXPECT_FALSE(AddDuration(Gps(2018, 6, 15), {-kMaxDurationMonths, 0}).has_value());
  EXPECT_FALSE(AddDuration(Gps(2018, 6, 15), {kMaxDurationMonths, 0}, LeapSecondList::BuiltIn())
                   .has_value());
  EXPECT_FALSE(AddDuration(Gps(1901, 1, 31), {-1, 0}).has_value());
}

TEST(ElapsedNanos, CountsLeapSecondsBothWaysAndSpansTheWholeRange) {
  const LeapSecondList& leaps = LeapSecondList::BuiltIn();
  const GpsTime before = *utc2gps({2016, 12, 31, 23, 59, 59 * kSec}, leaps);
  const GpsTime after = *utc2gps({2017, 1, 1, 0, 0, 0}, leaps);
  EXPECT_EQ(ElapsedNanos(before, after).nanos, 2 * static_cast<std::uint64_t>(kSec));
  EXPECT_FALSE(ElapsedNanos(before, after).negative);
  EXPECT_EQ(ElapsedNanos(after, before).nanos, 2 * static_cast<std::uint64_t>(kSec));
  EXPECT_TRUE(ElapsedNanos(after, before).negative);
  EXPECT_EQ(ElapsedNanos(after, after).nanos, 0u);
  EXPECT_FALSE(ElapsedNanos(after, after).negative);
  // 1972-01-01 to 2017-01-01 UTC: 45 years of days plus the 27 leap seconds
  // between them (TAI - UTC from 10 s to 37 s).
  const GpsTime utc1972 = *utc2gps({1972, 1, 1, 0, 0, 0}, leaps);
  const std::uint64_t days = static_cast<std::uint64_t>(Mjd(2017, 1, 1) - Mjd(1972, 1, 1));
  EXPECT_EQ(ElapsedNanos(utc1972, after).nanos, (days * 86400 + 27) * 1000000000u);
  // The whole range, 1901-01-01 to the last nanosecond of 2199, more than 2^63 ns.
  const GpsTime first = Gps(1901, 1, 1);
  const GpsTime last{Gps(2199, 12, 31).nanos + kNanosPerDay - 1};
  const std::uint64_t span =
      static_cast<std::uint64_t>(Mjd(2200, 1, 1) - Mjd(1901, 1, 1)) * 86400000000000u - 1;
  EXPECT_GT(span, static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));
  EXPECT_EQ(ElapsedNanos(first, last).nanos, span);
  EXPECT_EQ(ElapsedNanos(last, first).nanos, span);
  EXPECT_TRUE(ElapsedNanos(last, first).negative);
}

// The start of the period holding `t` by std::chrono's calendar: the day by
// floor<days> of the GPS calendar time read as sys_time, the week back to its
// Sunday by weekday, the time of day cut to a multiple of the length.
GpsTime ChronoPeriodStart(GpsTime t, std::int64_t length) {
  const CivilTime c = gps2civil(t);
  const sys_days date = sys_days{year{c.year} / month{c.month} / day{c.day}};
  const std::int64_t of_day =
      (static_cast<std::int64_t>(c.hour) * 60 + c.minute) * 60 * kSec + c.nanos;
  const std::int64_t from_epoch =
      (date - sys_days{year{1980} / January / 6}).count() * kNanosPerDay;
  if (length == kNanosPerWeek)
    return GpsTime{from_epoch - (weekday{date} - Sunday).count() * kNanosPerDay};
  return GpsTime{from_epoch + of_day / length * length};
}

TEST(PeriodStart, AlignsOnTheGpsDayAndWeekLikeChrono) {
  const std::int64_t lengths[] = {1,
                                  kSec,
                                  30 * kSec,
                                  15 * 60 * kSec,
                                  30 * 60 * kSec,
                                  kNanosPerHour,
                                  2 * kNanosPerHour,
                                  3 * kNanosPerHour,
                                  6 * kNanosPerHour,
                                  12 * kNanosPerHour,
                                  kNanosPerDay,
                                  kNanosPerWeek};
  const GpsTime instants[] = {
      Gps(1901, 1, 6),                       // the first Sunday of the range
      Gps(1979, 12, 31, 23, 59, 59 * kSec),  // before the GPS epoch
      Gps(1980, 1, 6),
      Gps(1980, 1, 5, 23, 59, 59999999999),
      Gps(1999, 8, 21, 23, 59, 59 * kSec),  // week 1023's last second
      Gps(2016, 12, 31, 23, 59, 59 * kSec),
      Gps(2018, 6, 15, 13, 45, 30500000000),
      Gps(2019, 4, 6, 23, 59, 59999999999),  // week 2047's last nanosecond
      Gps(2019, 4, 7),
      Gps(2023, 12, 31, 22),
      Gps(2024, 2, 29, 12, 7, 1),
      Gps(2199, 12, 31, 23, 59, 59999999999),
  };
  for (const std::int64_t length : lengths)
    for (const GpsTime t : instants) {
      SCOPED_TRACE(std::to_string(length) + " " + Text(gps2civil(t)));
      const std::optional<GpsTime> got = PeriodStart(t, length);
      ASSERT_TRUE(got.has_value());
      EXPECT_EQ(got->nanos, ChronoPeriodStart(t, length).nanos);
      EXPECT_LE(got->nanos, t.nanos);
      EXPECT_GT(got->nanos + length, t.nanos);
    }
  // A few by hand: 2018-06-15 is a Friday; its week began on Sunday 06-10.
  const GpsTime t = Gps(2018, 6, 15, 13, 45, 30500000000);
  EXPECT_EQ(Text(gps2civil(*PeriodStart(t, kNanosPerWeek))), "2018-06-10T00:00:00.000000000");
  EXPECT_EQ(Text(gps2civil(*PeriodStart(t, 3 * kNanosPerHour))), "2018-06-15T12:00:00.000000000");
  EXPECT_EQ(Text(gps2civil(*PeriodStart(t, 15 * 60 * kSec))), "2018-06-15T13:45:00.000000000");
  // A start belongs to its own period.
  EXPECT_EQ(PeriodStart(Gps(2024, 1, 1), kNanosPerDay)->nanos, Gps(2024, 1, 1).nanos);
}

TEST(PeriodStart, RefusesLengthsThatDoNotTileTheDayAndStartsBeforeTheRange) {
  const GpsTime t = Gps(2018, 6, 15, 13);
  for (const std::int64_t length :
       {std::int64_t{0}, std::int64_t{-kNanosPerDay}, 7 * kNanosPerHour, 2 * kNanosPerDay,
        14 * kNanosPerDay, 7 * kSec, std::numeric_limits<std::int64_t>::max()}) {
    SCOPED_TRACE(length);
    EXPECT_FALSE(IsAlignedPeriod(length));
    EXPECT_FALSE(PeriodStart(t, length).has_value());
  }
  // 1901-01-01 is a Tuesday: its week began in 1900, outside the range; its day did not.
  EXPECT_FALSE(PeriodStart(Gps(1901, 1, 1, 12), kNanosPerWeek).has_value());
  EXPECT_EQ(PeriodStart(Gps(1901, 1, 1, 12), kNanosPerDay)->nanos, Gps(1901, 1, 1).nanos);
  EXPECT_EQ(PeriodStart(Gps(1901, 1, 6, 12), kNanosPerWeek)->nanos, Gps(1901, 1, 6).nanos);
  EXPECT_FALSE(PeriodStart(GpsTime{kEndGpsTime}, kNanosPerDay).has_value());
  EXPECT_FALSE(PeriodStart(GpsTime{kFirstGpsTime - 1}, kNanosPerDay).has_value());
}

}  // namespace
