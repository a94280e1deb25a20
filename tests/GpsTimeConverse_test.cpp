#include "gdata/GpsTimeConverse.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "gdata/TimeConverse.h"
#include "tests/chrono_calendar.h"

namespace {

using chrono_calendar::Gps;

using namespace std::chrono;
using namespace tolmerand;

constexpr std::int64_t kSec = 1000000000;

std::string Fields(const ymdhms& d) {
  return std::to_string(d.GetYear()) + "-" + std::to_string(d.GetMonth()) + "-" +
         std::to_string(d.GetDay()) + " " + std::to_string(d.GetHour()) + ":" +
         std::to_string(d.GetMinute()) + ":" + std::to_string(static_cast<double>(d.GetSecond()));
}

// The published example of the GPS week: 2018-06-15 13:45:30.5 GPS is week
// 2005, second of week 481530.5 (Friday), MJD 58284 + 49530.5 s.
TEST(GpsTimeConverse, KnownEpochInEveryClassicForm) {
  const GpsTime t = Gps(2018, 6, 15, 13, 45, 30500000000);
  const GPSws g = *gps2GPSws(t);
  EXPECT_EQ(g.GetWeek(), 2005);
  EXPECT_EQ(g.GetSecond(), 481530.5L);
  const mjd m = *gps2mjd(t);
  EXPECT_EQ(m.GetMJDay(), 58284u);
  EXPECT_EQ(m.GetSecond(), 49530.5L);
  EXPECT_EQ(Fields(*gps2ymdhms(t)), "2018-6-15 13:45:30.500000");
  EXPECT_EQ(gps2ymdhms(t)->GetSecond(), 30.5L);
  EXPECT_EQ(GPSws2gps(GPSws(2005, 481530.5L))->nanos, t.nanos);
  EXPECT_EQ(mjd2gps(mjd(58284, 49530.5L))->nanos, t.nanos);
  EXPECT_EQ(ymdhms2gps(ymdhms(2018, 6, 15, 13, 45, 30.5L))->nanos, t.nanos);
}

// Seconds that are not whole: the long double nearest to the nanoseconds, and
// back to the very nanosecond.
TEST(GpsTimeConverse, SecondsAreTheNearestLongDoubleOfTheNanoseconds) {
  const GpsTime t = Gps(2016, 12, 31, 23, 59, 59123456789);
  EXPECT_EQ(gps2ymdhms(t)->GetSecond(), 59.123456789L);
  EXPECT_EQ(gps2mjd(t)->GetSecond(), 86399.123456789L);
  EXPECT_EQ(gps2GPSws(t)->GetSecond(), 604799.123456789L);  // the Saturday's end
  EXPECT_EQ(gps2GPSws(t)->GetWeek(), 1929);
}

TEST(GpsTimeConverse, RangeEndsAndWhatLiesOutside) {
  const GpsTime first{kFirstGpsTime};
  const GpsTime last{kEndGpsTime - 1};
  EXPECT_EQ(first.nanos, Gps(1901, 1, 1).nanos);
  EXPECT_EQ(last.nanos, Gps(2200, 1, 1).nanos - 1);
  EXPECT_EQ(Fields(*gps2ymdhms(first)), "1901-1-1 0:0:0.000000");
  EXPECT_EQ(gps2mjd(first)->GetMJDay(), 15385u);
  EXPECT_EQ(gps2ymdhms(last)->GetSecond(), 59.999999999L);
  EXPECT_EQ(gps2mjd(last)->GetMJDay(), 124592u);
  EXPECT_EQ(gps2mjd(last)->GetSecond(), 86399.999999999L);
  EXPECT_EQ(gps2GPSws(last)->GetWeek(), 11478);  // 2199-12-31 is the week's Tuesday
  EXPECT_EQ(gps2GPSws(last)->GetSecond(), 259199.999999999L);
  EXPECT_FALSE(gps2ymdhms(GpsTime{kFirstGpsTime - 1}));
  EXPECT_FALSE(gps2mjd(GpsTime{kEndGpsTime}));
  EXPECT_FALSE(gps2ymdhms(GpsTime{kEndGpsTime}));
  // GPS weeks begin on 1980-01-06: no GPSws before.
  EXPECT_EQ(gps2GPSws(GpsTime{0})->GetWeek(), 0);
  EXPECT_EQ(gps2GPSws(GpsTime{0})->GetSecond(), 0.0L);
  EXPECT_FALSE(gps2GPSws(GpsTime{-1}));

  EXPECT_EQ(ymdhms2gps(ymdhms(1901, 1, 1, 0, 0, 0))->nanos, kFirstGpsTime);
  EXPECT_EQ(mjd2gps(mjd(15385, 0))->nanos, kFirstGpsTime);
  EXPECT_FALSE(mjd2gps(mjd(15384, 86399.9L)));
  EXPECT_FALSE(mjd2gps(mjd(124593, 0)));
  EXPECT_FALSE(mjd2gps(mjd(0, 0)));
  EXPECT_FALSE(mjd2gps(mjd(199999, 86399.9L)));  // its nanoseconds would not fit 64 bits
  EXPECT_EQ(GPSws2gps(GPSws(11478, 259199.999999999L))->nanos, kEndGpsTime - 1);
  EXPECT_FALSE(GPSws2gps(GPSws(11478, 259200)));
  EXPECT_FALSE(GPSws2gps(GPSws(11999, 0)));
  // Values left invalid by a shift or a single-field setter.
  GPSws shifted(2005, 0);
  shifted += std::numeric_limits<long double>::quiet_NaN();
  EXPECT_FALSE(GPSws2gps(shifted));
  GPSws before_week0(0, 0);
  before_week0 += -1.0L;  // week 65535
  EXPECT_FALSE(GPSws2gps(before_week0));
  mjd late(124592, 0);
  late += std::int32_t{100000};  // day 224592
  EXPECT_FALSE(mjd2gps(late));
  ymdhms feb31(2018, 1, 31, 0, 0, 0);
  feb31.SetMonth(2);
  EXPECT_FALSE(ymdhms2gps(feb31));
  // Rounding to the nanosecond may reach 2200-01-01: refused.
  EXPECT_EQ(ymdhms2gps(ymdhms(2199, 12, 31, 23, 59, 59.9999999994L))->nanos, kEndGpsTime - 1);
  EXPECT_FALSE(ymdhms2gps(ymdhms(2199, 12, 31, 23, 59, 59.9999999996L)));
  EXPECT_FALSE(mjd2gps(mjd(124592, 86399.9999999996L)));
}

// The rounding to the nanosecond is exact. 1/1024 s is 976562.5 ns exactly,
// a tie, which goes to the later nanosecond; one unit in the last place of
// the long double either side decides for the nearer one, also where the
// product's own rounding could not tell (a second below 8 s).
TEST(GpsTimeConverse, SecondsRoundToTheNearestNanosecondTiesUp) {
  struct Case {
    long double second;
    std::int64_t nanos;
  } cases[] = {
      {0.0L, 0},
      {1.0L / 1024, 976563},
      {std::nextafter(1.0L / 1024, 0.0L), 976562},
      {std::nextafter(1.0L / 1024, 1.0L), 976563},
      {3 + 3.0L / 1024, 3 * kSec + 2929688},  // 2929687.5
      {std::nextafter(3 + 3.0L / 1024, 0.0L), 3 * kSec + 2929687},
      {std::nextafter(3 + 3.0L / 1024, 4.0L), 3 * kSec + 2929688},
      {59 + 1023.0L / 1024, 59 * kSec + 999023438},  // 999023437.5
      {std::nextafter(59 + 1023.0L / 1024, 0.0L), 59 * kSec + 999023437},
      {59.9999999994L, 59999999999},
      {59.9999999996L, 60 * kSec},  // carried into the next minute
      {std::nextafter(60.0L, 0.0L), 60 * kSec},
  };
  // The same second as a second of minute, of day and of week, from the
  // start of 2018-06-15 13:45, 2018-06-15 and GPS week 2005.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.second));
    EXPECT_EQ(ymdhms2gps(ymdhms(2018, 6, 15, 13, 45, c.second))->nanos,
              Gps(2018, 6, 15, 13, 45).nanos + c.nanos);
    EXPECT_EQ(mjd2gps(mjd(58284, c.second))->nanos, Gps(2018, 6, 15).nanos + c.nanos);
    EXPECT_EQ(GPSws2gps(GPSws(2005, c.second))->nanos, 2005 * kNanosPerWeek + c.nanos);
  }
}

// Every instant read back through each classic value is the same instant:
// random instants over the whole range, and the ends of the days and weeks
// around the rollovers and 2100's missing leap day.
TEST(GpsTimeConverse, EveryFormRoundTripsToTheNanosecond) {
  std::vector<GpsTime> instants = {GpsTime{kFirstGpsTime},
                                   GpsTime{kEndGpsTime - 1},
                                   GpsTime{0},
                                   GpsTime{kNanosPerWeek - 1},
                                   Gps(1999, 8, 21, 23, 59, 59999999999),
                                   Gps(1999, 8, 22),
                                   Gps(2019, 4, 6, 23, 59, 59999999999),
                                   Gps(2100, 2, 28, 23, 59, 59999999999),
                                   Gps(2100, 3, 1),
                                   Gps(2016, 12, 31, 23, 59, 59999999999)};
  std::mt19937_64 gen(20260706);
  std::uniform_int_distribution<std::int64_t> any(kFirstGpsTime, kEndGpsTime - 1);
  for (int i = 0; i < 200000; ++i) instants.push_back(GpsTime{any(gen)});
  for (const GpsTime t : instants) {
    SCOPED_TRACE(t.nanos);
    ASSERT_EQ(ymdhms2gps(*gps2ymdhms(t))->nanos, t.nanos);
    ASSERT_EQ(mjd2gps(*gps2mjd(t))->nanos, t.nanos);
    if (t.nanos >= 0) {
      ASSERT_EQ(GPSws2gps(*gps2GPSws(t))->nanos, t.nanos);
    }
  }
}

// The classic conversions between the values agree with the way through the
// instant, within their own double-precision time of day (about 1e-11 s of a
// day, 1e-10 s of a week).
TEST(GpsTimeConverse, AgreesWithTheClassicConversions) {
  std::mt19937_64 gen(58284);
  std::uniform_int_distribution<std::int64_t> any(0, kEndGpsTime - 1);
  for (int i = 0; i < 20000; ++i) {
    const GpsTime t{any(gen)};
    SCOPED_TRACE(t.nanos);
    const GPSws g = *gps2GPSws(t);
    const std::int64_t via_mjd = mjd2gps(GPSws2mjd(g))->nanos;
    const std::int64_t via_ymdhms = ymdhms2gps(GPSws2ymdhms(g))->nanos;
    ASSERT_LE(std::llabs(via_mjd - t.nanos), 1);
    ASSERT_LE(std::llabs(via_ymdhms - t.nanos), 1);
  }
}

}  // namespace
