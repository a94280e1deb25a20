/*
 * Checks Sec2HMS, which splits a count of seconds into hours, minutes and the second of the minute
 * through three output references. The cases pin its rules. A value within 1e-10 s of a full
 * minute carries into the minute and on into the hour. The hour is not reduced modulo 24 but keeps
 * its low 16 bits, and -1 s gives 65535:59:59. Minutes and seconds stay in range for any finite
 * input. A non-finite input gives 0 hours and 0 minutes and comes back as the second.
 */
#include "functions/FunConst.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

namespace {

// Prints with 21 significant digits, so a trace shows inputs such as 59.99999999995 in full rather
// than rounded to six digits.
std::string Show(long double x) {
  std::ostringstream os;
  os.precision(21);
  os << x;
  return os.str();
}

// ---------------------------------------------------------------- Sec2HMS

TEST(Sec2HMS, SplitsSecondOfDayIntoHoursMinutesSeconds) {
  struct Case {
    long double second;
    std::uint16_t h, m;
    long double s;    // expected second of the minute
    long double tol;  // allowed |s - expected|
  };
  // The unsuffixed literals are doubles, a rounded neighbour of the long double value, and must
  // carry the same way; a tolerance of 0 demands an exact second of 0 after a carry.
  const Case cases[] = {
      {0.0L, 0, 0, 0.0L, 0.0L},
      {43200.0L, 12, 0, 0.0L, 0.0L},
      {12345.678L, 3, 25, 45.678L, 1e-9L},
      // Within 1e-10 s below a full minute: carried into the minute ...
      {59.99999999995L, 0, 1, 0.0L, 0.0L},
      {59.99999999995, 0, 1, 0.0L, 0.0L},
      // ... and a minute of 60 into the hour.
      {3599.99999999995L, 1, 0, 0.0L, 0.0L},
      {3599.99999999995, 1, 0, 0.0L, 0.0L},
      // 1e-7 s below the day's end is too far for the carry.
      {86399.9999999L, 23, 59, 59.9999999L, 1e-9L},
      // The hour is not reduced modulo 24.
      {86399.99999999995L, 24, 0, 0.0L, 0.0L},
      {86399.99999999995, 24, 0, 0.0L, 0.0L},
      {86400.0L, 24, 0, 0.0L, 0.0L},
      {90000.0L, 25, 0, 0.0L, 0.0L},
      {59.5L, 0, 0, 59.5L, 1e-12L},
      {3660.25L, 1, 1, 0.25L, 1e-12L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.second));
    // Sentinels outside every expected result, so an output that Sec2HMS leaves unset fails the
    // checks.
    std::uint16_t h = 999, m = 999;
    long double s = -1;
    Sec2HMS(c.second, h, m, s);
    EXPECT_EQ(h, c.h);
    EXPECT_EQ(m, c.m);
    EXPECT_LE(std::fabs(s - c.s), c.tol) << Show(s);
  }
}

TEST(Sec2HMS, EveryWholeMinuteOfTheDayComesOutExact) {
  // k = 1440 is 86400 s, the end of the day, which must give hour 24 rather than 0.
  for (int k = 0; k <= 1440; ++k) {
    SCOPED_TRACE(k);
    std::uint16_t h = 999, m = 999;
    long double s = -1;
    Sec2HMS(static_cast<long double>(k) * 60, h, m, s);
    EXPECT_EQ(h, k / 60);
    EXPECT_EQ(m, k % 60);
    EXPECT_GE(s, 0.0L);
    EXPECT_LT(s, 1e-9L) << Show(s);
  }
}

TEST(Sec2HMS, HoursBeyond16BitsKeepTheLowBits) {
  // 65536 h + 5 h 7 min 30 s
  std::uint16_t h = 999, m = 999;
  long double s = -1;
  // 65541 h is 65536 + 5, so a 16-bit hour keeps 5 while minute and second come out as 7 and 30.
  Sec2HMS(65541.0L * 3600 + 7 * 60 + 30, h, m, s);
  EXPECT_EQ(h, 5);
  EXPECT_EQ(m, 7);
  EXPECT_NEAR(static_cast<double>(s), 30.0, 1e-6);
}

TEST(Sec2HMS, NegativeAndHugeInputsStayInRange) {
  // Inputs run from -max to max and include denormals of either sign; whatever hour comes out, the
  // minute must stay below 60 and the second in [0, 60).
  const long double inputs[] = {-1.0L,
                                -1e-30L,
                                -59.99999999995L,
                                -86400.0L,
                                -1e30L,
                                65536.0L * 3600,
                                1e30L,
                                1e4000L,
                                std::numeric_limits<long double>::max(),
                                -std::numeric_limits<long double>::max(),
                                std::numeric_limits<long double>::denorm_min(),
                                -std::numeric_limits<long double>::denorm_min()};
  for (const long double x : inputs) {
    SCOPED_TRACE(Show(x));
    std::uint16_t h = 999, m = 999;
    long double s = -1;
    Sec2HMS(x, h, m, s);
    EXPECT_LT(m, 60);
    EXPECT_GE(s, 0.0L);
    EXPECT_LT(s, 60.0L);
  }
}

TEST(Sec2HMS, MinusOneSecondIsTheLastSecondOfHour65535) {
  std::uint16_t h = 999, m = 999;
  long double s = -1;
  // -1 s lands one second before the 16-bit hour count wraps: hour 65535, minute 59, second 59.
  Sec2HMS(-1.0L, h, m, s);
  EXPECT_EQ(h, 65535);
  EXPECT_EQ(m, 59);
  EXPECT_NEAR(static_cast<double>(s), 59.0, 1e-9);
}

TEST(Sec2HMS, NonFiniteGivesZeroHoursMinutesAndPassesSecondThrough) {
  const long double inf = std::numeric_limits<long double>::infinity();
  for (const long double x : {std::numeric_limits<long double>::quiet_NaN(), inf, -inf}) {
    SCOPED_TRACE(Show(x));
    std::uint16_t h = 999, m = 999;
    long double s = -1;
    Sec2HMS(x, h, m, s);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(m, 0);
    // NaN never equals itself, so a NaN input is checked with isnan, while the infinities must
    // come back unchanged.
    if (std::isnan(x))
      EXPECT_TRUE(std::isnan(s));
    else
      EXPECT_EQ(s, x);
  }
}

}  // namespace
