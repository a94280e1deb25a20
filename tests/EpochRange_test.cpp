#include "Tolmerand/batch/EpochRange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "gdata/FilePeriod.h"
#include "tests/bulletin_c.h"
#include "tests/chrono_calendar.h"

namespace {

using chrono_calendar::Gps;

using namespace std::chrono;
using namespace tolmerand;

constexpr std::int64_t kSec = 1000000000;
constexpr std::int64_t kDay = 86400 * kSec;

std::string Text(const CivilTime& c) {
  char s[48];
  std::snprintf(s, sizeof s, "%04d-%02u-%02uT%02u:%02u:%02lld", c.year, c.month, c.day, c.hour,
                c.minute, static_cast<long long>(c.nanos / kSec));
  return s;
}

// Every epoch of the range, as GPS calendar times (or UTC with `leaps`).
std::vector<std::string> Walk(GpsTime first, GpsTime end, Duration step,
                              const LeapSecondList* leaps = nullptr) {
  std::string error;
  std::optional<EpochRange> r = EpochRange::Make(first, end, step, leaps, error);
  EXPECT_TRUE(r.has_value()) << error;
  std::vector<std::string> out;
  if (!r) return out;
  for (GpsTime t; r->Next(t);)
    out.push_back(Text(leaps ? gps2utc(t, *leaps)->civil : gps2civil(t)));
  return out;
}

using Texts = std::vector<std::string>;

TEST(EpochRange, DailyFilesOfAWeekUpToAndIncludingTheLastEpochNotAfterTheEnd) {
  std::vector<std::string> names;
  std::string error;
  std::optional<EpochRange> r =
      EpochRange::Make(Gps(2018, 6, 10), Gps(2018, 6, 16), {0, kDay}, nullptr, error);
  ASSERT_TRUE(r.has_value());
  for (GpsTime t; r->Next(t);)
    names.push_back("algo" +
                    std::string(civil2rinex2Period(gps2civil(t), FilePeriod::kDay).data()) + "o");
  EXPECT_EQ(names, (Texts{"algo1610.18o", "algo1620.18o", "algo1630.18o", "algo1640.18o",
                          "algo1650.18o", "algo1660.18o", "algo1670.18o"}));
  // An end between two steps: the last epoch is the one before it.
  EXPECT_EQ(Walk(Gps(2018, 6, 10), Gps(2018, 6, 16, 12), {0, kDay}).size(), 7u);
  EXPECT_EQ(Walk(Gps(2018, 6, 10), GpsTime{Gps(2018, 6, 16).nanos - 1}, {0, kDay}).size(), 6u);
  // A range of one epoch, and a step longer than the range.
  EXPECT_EQ(Walk(Gps(2018, 6, 10), Gps(2018, 6, 10), {0, kDay}), (Texts{"2018-06-10T00:00:00"}));
  EXPECT_EQ(Walk(Gps(2018, 6, 10), Gps(2018, 6, 11), {0, 7 * kDay}),
            (Texts{"2018-06-10T00:00:00"}));
}

TEST(EpochRange, HourlyFilesOfADay) {
  std::string letters;
  std::string error;
  std::optional<EpochRange> r = EpochRange::Make(
      Gps(2018, 6, 15), Gps(2018, 6, 15, 23, 59, 59 * kSec), {0, 3600 * kSec}, nullptr, error);
  ASSERT_TRUE(r.has_value());
  for (GpsTime t; r->Next(t);) letters += civil2rinex2Period(gps2civil(t), FilePeriod::kHour)[3];
  EXPECT_EQ(letters, "abcdefghijklmnopqrstuvwx");
}

TEST(EpochRange, CrossesAMonthEndAYearEndAndALeapDay) {
  EXPECT_EQ(Walk(Gps(2018, 6, 28), Gps(2018, 7, 3), {0, kDay}),
            (Texts{"2018-06-28T00:00:00", "2018-06-29T00:00:00", "2018-06-30T00:00:00",
                   "2018-07-01T00:00:00", "2018-07-02T00:00:00", "2018-07-03T00:00:00"}));
  EXPECT_EQ(Walk(Gps(2016, 12, 30, 6), Gps(2017, 1, 2, 6), {0, kDay}),
            (Texts{"2016-12-30T06:00:00", "2016-12-31T06:00:00", "2017-01-01T06:00:00",
                   "2017-01-02T06:00:00"}));
  EXPECT_EQ(Walk(Gps(2016, 2, 27, 23, 30), Gps(2016, 3, 1, 1), {0, 12 * 3600 * kSec}),
            (Texts{"2016-02-27T23:30:00", "2016-02-28T11:30:00", "2016-02-28T23:30:00",
                   "2016-02-29T11:30:00", "2016-02-29T23:30:00"}));
}

// Monthly steps count from the first epoch: the clamped day of February does
// not carry into March.
TEST(EpochRange, MonthlyStepsCountFromTheFirstEpoch) {
  EXPECT_EQ(Walk(Gps(2018, 1, 31, 12), Gps(2018, 6, 30, 12), {1, 0}),
            (Texts{"2018-01-31T12:00:00", "2018-02-28T12:00:00", "2018-03-31T12:00:00",
                   "2018-04-30T12:00:00", "2018-05-31T12:00:00", "2018-06-30T12:00:00"}));
  EXPECT_EQ(Walk(Gps(2015, 12, 31), Gps(2020, 12, 31), {12, kDay}),
            (Texts{"2015-12-31T00:00:00", "2017-01-01T00:00:00", "2018-01-02T00:00:00",
                   "2019-01-03T00:00:00", "2020-01-04T00:00:00"}));
  EXPECT_EQ(Walk(Gps(1901, 1, 1), Gps(2199, 12, 31), {1200, 0}),
            (Texts{"1901-01-01T00:00:00", "2001-01-01T00:00:00", "2101-01-01T00:00:00"}));
  // On the UTC calendar the month holding the leap second of 2016-12-31
  // still steps from midnight to midnight UTC.
  const LeapSecondList& leaps = LeapSecondList::BuiltIn();
  const GpsTime nov = *utc2gps({2016, 11, 1, 0, 0, 0}, leaps);
  const GpsTime mar = *utc2gps({2017, 3, 1, 0, 0, 0}, leaps);
  EXPECT_EQ(Walk(nov, mar, {1, 0}, &leaps),
            (Texts{"2016-11-01T00:00:00", "2016-12-01T00:00:00", "2017-01-01T00:00:00",
                   "2017-02-01T00:00:00", "2017-03-01T00:00:00"}));
}

// A yearly range of UTC from a leap second: the steps that land on a
// 23:59:60 without a leap second (IERS Bulletin C: a year ends with one when
// TAI - UTC changes on January 1 of the next) are reported with their UTC
// time, and the range goes on to its end.
TEST(EpochRange, AStepToAUtcSecondThatDoesNotExistIsReportedAndTheRangeGoesOn) {
  const LeapSecondList& leaps = LeapSecondList::BuiltIn();
  const auto leap_second_ends = [](int year) {
    for (const BulletinCLeap& b : kBulletinC)
      if (b.year == year + 1 && b.month == 1) return true;
    return false;
  };
  const auto walk = [&](GpsTime first, GpsTime end, Duration step) {
    std::string error;
    std::optional<EpochRange> r = EpochRange::Make(first, end, step, &leaps, error);
    EXPECT_TRUE(r.has_value()) << error;
    std::vector<std::string> out;
    GpsTime t{};
    CivilTime missing{};
    for (EpochRange::Step s; r && (s = r->Next(t, missing)) != EpochRange::kEnd;) {
      const bool epoch = s == EpochRange::kEpoch;
      out.push_back(std::to_string(r->number()) + (epoch ? " " : " no ") +
                    Text(epoch ? gps2utc(t, leaps)->civil : missing));
    }
    return out;
  };
  const GpsTime first = *utc2gps({1972, 12, 31, 23, 59, 60 * kSec}, leaps);
  const GpsTime end = *utc2gps({1995, 12, 31, 23, 59, 60 * kSec}, leaps);
  Texts expected;
  for (int year = 1972; year <= 1995; ++year)
    expected.push_back(std::to_string(year - 1971) + (leap_second_ends(year) ? " " : " no ") +
                       std::to_string(year) + "-12-31T23:59:60");
  const Texts got = walk(first, end, {12, 0});
  EXPECT_EQ(got, expected);
  EXPECT_EQ(std::count_if(got.begin(), got.end(),
                          [](const std::string& s) { return s.find(" no ") == std::string::npos; }),
            12);
  // Next(t) passes over the steps that do not exist.
  EXPECT_EQ(Walk(first, end, {12, 0}, &leaps).size(), 12u);
  // A missing step has its place one second after 23:59:59: an end at
  // 23:59:59 leaves it out, an end at 00:00:00 of the next day takes it.
  const GpsTime before = *utc2gps({1980, 12, 31, 23, 59, 59 * kSec}, leaps);
  EXPECT_EQ(walk(first, before, {12, 0}).size(), 8u);
  EXPECT_EQ(walk(first, GpsTime{before.nanos + kSec}, {12, 0}).back(), "9 no 1980-12-31T23:59:60");
  // A step of a month and a half second from 1981-06-30T23:59:60: no month
  // of the year after has a leap second on its 30th.
  const Texts half = walk(*utc2gps({1981, 6, 30, 23, 59, 60 * kSec}, leaps),
                          *utc2gps({1981, 9, 1, 0, 0, 0}, leaps), {1, kSec / 2});
  EXPECT_EQ(half, (Texts{"1 1981-06-30T23:59:60", "2 no 1981-07-30T23:59:60",
                         "3 no 1981-08-30T23:59:60"}));
}

TEST(EpochRange, StopsAtTheEndOfTheTimeRange) {
  const GpsTime last{Gps(2199, 12, 31).nanos + kDay - 1};
  std::string error;
  std::optional<EpochRange> r =
      EpochRange::Make(GpsTime{last.nanos - 2}, last, {0, 1}, nullptr, error);
  ASSERT_TRUE(r.has_value());
  std::vector<std::int64_t> got;
  for (GpsTime t; r->Next(t);) got.push_back(last.nanos - t.nanos);
  EXPECT_EQ(got, (std::vector<std::int64_t>{2, 1, 0}));
  // A step past the range's end after the first epoch.
  EXPECT_EQ(Walk(Gps(2199, 12, 31), last, {0, 7 * kDay}), (Texts{"2199-12-31T00:00:00"}));
  EXPECT_EQ(Walk(Gps(2199, 12, 31), last, {1, 0}), (Texts{"2199-12-31T00:00:00"}));
  const GpsTime first = Gps(1901, 1, 1);
  EXPECT_EQ(Walk(first, last, {0, std::numeric_limits<std::int64_t>::max()}).size(), 2u);
}

TEST(EpochRange, AMillionEpochsOfOneSecond) {
  std::string error;
  const GpsTime first = Gps(2018, 1, 1);
  std::optional<EpochRange> r =
      EpochRange::Make(first, GpsTime{first.nanos + 999999 * kSec}, {0, kSec}, nullptr, error);
  ASSERT_TRUE(r.has_value());
  std::int64_t count = 0;
  GpsTime last{};
  for (GpsTime t; r->Next(t); ++count) {
    ASSERT_EQ(t.nanos, first.nanos + count * kSec);
    last = t;
  }
  EXPECT_EQ(count, 1000000);
  EXPECT_EQ(Text(gps2civil(last)), "2018-01-12T13:46:39");  // 999999 s = 11 d 13:46:39
}

TEST(EpochRange, RefusesABackwardRangeAndAStepThatIsNotPositive) {
  struct Case {
    GpsTime first;
    GpsTime end;
    Duration step;
    const char* error;
  } cases[] = {
      {Gps(2018, 6, 16),
       Gps(2018, 6, 10),
       {0, kDay},
       "empty range: the end lies before the first epoch"},
      {Gps(2018, 6, 10),
       GpsTime{Gps(2018, 6, 10).nanos - 1},
       {0, 1},
       "empty range: the end lies before the first epoch"},
      {Gps(2018, 6, 10), Gps(2018, 6, 16), {0, 0}, "the step must be positive"},
      {Gps(2018, 6, 10), Gps(2018, 6, 16), {0, -kDay}, "the step must be positive"},
      {Gps(2018, 6, 10), Gps(2018, 6, 16), {-1, 0}, "the step must be positive"},
      {Gps(2018, 6, 10), Gps(2018, 6, 16), {1, -1}, "the step must be positive"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.error);
    std::string error;
    EXPECT_FALSE(EpochRange::Make(k.first, k.end, k.step, nullptr, error).has_value());
    EXPECT_EQ(error, k.error);
  }
}

}  // namespace
