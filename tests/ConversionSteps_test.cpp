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
