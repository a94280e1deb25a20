// The conversions as shipped give the very bits of their straightforward
// steps (tests/reference_conversions.h): on every day of the calendar at
// times that reach every carry, at every week's end, at the range ends, and
// on a few million random instants.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "functions/FunConst.h"
#include "gdata/TimeConverse.h"
#include "reference_conversions.h"

namespace {

// The 80 bits of an x87 long double (the padding is not compared).
bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

std::string Show(long double x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%La", x);
  return buf;
}

#define EXPECT_SAME_YMDHMS(got, want)                              \
  do {                                                             \
    const ymdhms g_ = (got), w_ = (want);                          \
    ASSERT_EQ(g_.GetYear(), w_.GetYear());                         \
    ASSERT_EQ(g_.GetMonth(), w_.GetMonth());                       \
    ASSERT_EQ(g_.GetDay(), w_.GetDay());                           \
    ASSERT_EQ(g_.GetHour(), w_.GetHour());                         \
    ASSERT_EQ(g_.GetMinute(), w_.GetMinute());                     \
    ASSERT_TRUE(SameBits(g_.GetSecond(), w_.GetSecond()))          \
        << Show(g_.GetSecond()) << " vs " << Show(w_.GetSecond()); \
  } while (0)

#define EXPECT_SAME_MJD(got, want)                                 \
  do {                                                             \
    const mjd g_ = (got), w_ = (want);                             \
    ASSERT_EQ(g_.GetMJDay(), w_.GetMJDay());                       \
    ASSERT_TRUE(SameBits(g_.GetSecond(), w_.GetSecond()))          \
        << Show(g_.GetSecond()) << " vs " << Show(w_.GetSecond()); \
  } while (0)

#define EXPECT_SAME_GPSWS(got, want)                               \
  do {                                                             \
    const GPSws g_ = (got), w_ = (want);                           \
    ASSERT_EQ(g_.GetWeek(), w_.GetWeek());                         \
    ASSERT_TRUE(SameBits(g_.GetSecond(), w_.GetSecond()))          \
        << Show(g_.GetSecond()) << " vs " << Show(w_.GetSecond()); \
  } while (0)

constexpr std::uint32_t kFirstDay = 15385;     // 1901-01-01
constexpr std::uint32_t kLastDay = 124592;     // 2199-12-31
constexpr std::uint32_t kFirstGpsDay = 44244;  // 1980-01-06
constexpr std::uint32_t kLastGpsDay = 128243;  // last day of GPS week 11999

// Seconds of day that reach each carry: exact, a hair below a minute, an
// hour and the day (within both the 1e-10 and the 1e-5 snap), the last
// extended value below the day's end.
const long double kSecondsOfDay[] = {
    0.0L,     0.25L,    59.99999999999L, 3599.99999999995L,  43200.5L,
    66615.0L, 86340.0L, 86399.999995L,   86399.99999999995L, std::nextafter(86400.0L, 0.0L)};

// Every conversion of one instant given as day number and second of day.
void CheckInstant(std::uint32_t day, long double secday) {
  const mjd m(day, secday);
  const ymdhms from_mjd = reference::mjd2ymdhms(m);
  EXPECT_SAME_YMDHMS(mjd2ymdhms(m), from_mjd);
  EXPECT_SAME_MJD(ymdhms2mjd(from_mjd), reference::ymdhms2mjd(from_mjd));
  if (day < kFirstGpsDay || day > kLastGpsDay) return;
  const GPSws g = reference::mjd2GPSws(m);
  EXPECT_SAME_GPSWS(mjd2GPSws(m), g);
  EXPECT_SAME_GPSWS(ymdhms2GPSws(from_mjd), reference::ymdhms2GPSws(from_mjd));
  // The last extended second of 2199-12-31 rounds to 2200-01-01 in the week.
  if (g.GetWeek() > 11478 || (g.GetWeek() == 11478 && g.GetSecond() >= 259200)) return;
  EXPECT_SAME_YMDHMS(GPSws2ymdhms(g), reference::GPSws2ymdhms(g));
  EXPECT_SAME_MJD(GPSws2mjd(g), reference::GPSws2mjd(g));
}

TEST(ConversionStepsExhaustive, EveryDayAtTimesThatReachEveryCarry) {
  for (std::uint32_t day = kFirstDay; day <= kLastDay; ++day) {
    for (const long double s : kSecondsOfDay) {
      SCOPED_TRACE(std::to_string(day) + " " + Show(s));
      CheckInstant(day, s);
    }
  }
}

TEST(ConversionStepsExhaustive, EveryWeekEnd) {
  const long double ends[] = {604799.0L, 604799.999995L, 604799.99999999995L,
                              604800.0L - std::ldexp(1.0L, -40), std::nextafter(604800.0L, 0.0L)};
  for (std::uint16_t week = 0; week < 12000; ++week) {
    for (const long double s : ends) {
      SCOPED_TRACE(std::to_string(week) + " " + Show(s));
      const GPSws g(week, s);
      EXPECT_SAME_MJD(GPSws2mjd(g), reference::GPSws2mjd(g));
      if (week >= 11478) continue;  // the calendar ends on the Tuesday of week 11478
      EXPECT_SAME_YMDHMS(GPSws2ymdhms(g), reference::GPSws2ymdhms(g));
      const mjd m = reference::GPSws2mjd(g);
      EXPECT_SAME_GPSWS(mjd2GPSws(m), reference::mjd2GPSws(m));
    }
  }
}

// Values of `x` a few steps around `edge`: below and above it, in long
// double and in double steps, and around the edge less the 1e-10 and 1e-5
// carries (a time that far below the edge is carried up to it).
std::vector<long double> AroundEdge(long double edge) {
  std::vector<long double> out;
  for (const long double carry :
       {0.0L, static_cast<long double>(1e-10), static_cast<long double>(1e-5)}) {
    const long double c = edge - carry;
    long double below = c;
    long double above = c;
    out.push_back(c);
    for (int i = 0; i < 4; ++i) {
      below = std::nextafter(below, -1.0L);
      above = std::nextafter(above, 1e9L);
      out.push_back(below);
      out.push_back(above);
    }
    const double d = static_cast<double>(c);
    out.push_back(d);
    out.push_back(std::nextafter(d, -1.0));
    out.push_back(std::nextafter(d, 1e9));
  }
  return out;
}

TEST(ConversionStepsExhaustive, Sec2HMSAroundEveryMinuteOfTheDay) {
  for (int minute = 0; minute <= 1440; ++minute) {
    for (const long double s : AroundEdge(60.0L * minute)) {
      if (s < 0) continue;  // the steps are those of a valid epoch's second
      SCOPED_TRACE(Show(s));
      std::uint16_t h = 0;
      std::uint16_t m = 0;
      long double sec = 0;
      std::uint16_t h_ref = 0;
      std::uint16_t m_ref = 0;
      long double sec_ref = 0;
      Sec2HMS(s, h, m, sec);
      reference::Sec2HMS(s, h_ref, m_ref, sec_ref);
      ASSERT_EQ(h, h_ref);
      ASSERT_EQ(m, m_ref);
      ASSERT_TRUE(SameBits(sec, sec_ref)) << Show(sec) << " vs " << Show(sec_ref);
    }
  }
}

TEST(ConversionStepsExhaustive, AroundEveryMinuteOfADay) {
  // A day of each of the four years of a cycle, 2100's last day and the
  // calendar's last day.
  for (const std::uint32_t day : {58284u, 58679u, 59044u, 59409u, 88433u, kLastDay}) {
    for (int minute = 0; minute <= 1440; ++minute) {
      for (const long double s : AroundEdge(60.0L * minute)) {
        if (!(s >= 0 && s < 86400)) continue;
        SCOPED_TRACE(std::to_string(day) + " " + Show(s));
        CheckInstant(day, s);
      }
    }
  }
}

TEST(ConversionStepsExhaustive, AroundEveryMinuteOfAWeek) {
  for (const int w : {0, 1, 2005, 6000, 11477}) {
    const auto week = static_cast<std::uint16_t>(w);
    for (int minute = 0; minute <= 7 * 1440; ++minute) {
      for (const long double s : AroundEdge(60.0L * minute)) {
        if (!(s >= 0 && s < 604800)) continue;
        SCOPED_TRACE(std::to_string(week) + " " + Show(s));
        const GPSws g(week, s);
        EXPECT_SAME_MJD(GPSws2mjd(g), reference::GPSws2mjd(g));
        EXPECT_SAME_YMDHMS(GPSws2ymdhms(g), reference::GPSws2ymdhms(g));
      }
    }
  }
}

TEST(ConversionStepsExhaustive, AroundEveryDayOfEveryWeek) {
  for (std::uint16_t week = 0; week < 12000; ++week) {
    for (int wday = 1; wday <= 6; ++wday) {
      for (const long double s : AroundEdge(86400.0L * wday)) {
        SCOPED_TRACE(std::to_string(week) + " " + Show(s));
        const GPSws g(week, s);
        EXPECT_SAME_MJD(GPSws2mjd(g), reference::GPSws2mjd(g));
        if (week < 11478) EXPECT_SAME_YMDHMS(GPSws2ymdhms(g), reference::GPSws2ymdhms(g));
      }
    }
  }
}

// ymdhms2GPSws rounds the fraction of the day to double: the steps, bit for
// bit, where another way to the fraction would round the other way (a
// product for the steps' three divisions does about one time of day in
// 20 000 whose second has all 64 bits). Four million such times, and times
// placed on random midpoints between two doubles (from 2^-12 of a day, 21 s,
// to the day's end) with their neighbours 1 to 6 units in the last place of
// the second either side.
TEST(ConversionStepsExhaustive, YmdhmsToGpswsAroundDoubleMidpoints) {
  std::mt19937_64 rng(86400);
  auto check = [](std::uint16_t hour, std::uint16_t minute, long double second) {
    SCOPED_TRACE(std::to_string(hour) + ":" + std::to_string(minute) + " " + Show(second));
    const ymdhms datum(2018, 6, 15, hour, minute, second);
    EXPECT_SAME_GPSWS(ymdhms2GPSws(datum), reference::ymdhms2GPSws(datum));
  };
  for (int i = 0; i < 4000000; ++i) {
    const auto hour = static_cast<std::uint16_t>(rng() % 24);
    const auto minute = static_cast<std::uint16_t>(rng() % 60);
    const long double second = std::ldexp(static_cast<long double>(rng() >> 1), -63) * 60;
    if (second < 60) check(hour, minute, second);
  }
  for (int i = 0; i < 100000; ++i) {
    const int exponent = -1 - static_cast<int>(rng() % 12);                     // [-12, -1]
    const double d = std::ldexp(1.0 + std::ldexp(static_cast<double>(rng() >> 12), -52), exponent);
    const long double midpoint = d + std::ldexp(1.0L, exponent - 53);  // exact
    const long double secday = midpoint * 86400;
    const auto hour = static_cast<std::uint16_t>(secday / 3600);
    const auto minute = static_cast<std::uint16_t>((secday - 3600 * hour) / 60);
    const long double second = secday - 3600 * hour - 60 * minute;
    if (!(hour < 24 && minute < 60 && second >= 0 && second < 60)) continue;
    long double below = second;
    long double above = second;
    for (int k = 0; k <= 6; ++k) {
      if (below >= 0) check(hour, minute, below);
      if (above < 60) check(hour, minute, above);
      below = std::nextafter(below, 0.0L);
      above = std::nextafter(above, 60.0L);
    }
  }
}

TEST(ConversionStepsExhaustive, RandomInstants) {
  std::mt19937_64 rng(20181215);
  std::uniform_int_distribution<std::uint32_t> days(kFirstDay, kLastDay);
  for (int i = 0; i < 1000000; ++i) {
    const std::uint32_t day = days(rng);
    // Any 64-bit mantissa: a random fraction of the day.
    const long double s = std::ldexp(static_cast<long double>(rng() >> 1), -63) * 86400;
    if (!(s < 86400)) continue;
    SCOPED_TRACE(std::to_string(day) + " " + Show(s));
    CheckInstant(day, s);
    const std::uint16_t week = static_cast<std::uint16_t>(rng() % 12000);
    const long double sow = std::ldexp(static_cast<long double>(rng() >> 1), -63) * 604800;
    if (!(sow < 604800)) continue;
    const GPSws g(week, sow);
    EXPECT_SAME_MJD(GPSws2mjd(g), reference::GPSws2mjd(g));
    if (week <= 11477) EXPECT_SAME_YMDHMS(GPSws2ymdhms(g), reference::GPSws2ymdhms(g));
  }
}

}  // namespace
