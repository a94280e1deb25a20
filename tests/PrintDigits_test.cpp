/*
 * Tests two rounding helpers. RoundsToLimit is checked against a table of value, decimal count and
 * limit, covering exact halves, negative and very large counts, and values that are not finite.
 * ClockForPrint and WriteClock are checked to treat a decimal count above kMaxDecimals as
 * kMaxDecimals.
 */
#include "functions/detail/PrintDigits.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <ios>
#include <limits>
#include <sstream>
#include <string>

namespace {

using tolmerand::detail::ClockForPrint;
using tolmerand::detail::ClockText;
using tolmerand::detail::kMaxDecimals;
using tolmerand::detail::RoundsToLimit;
using tolmerand::detail::WriteClock;

// Twenty-one significant digits keep values such as 59.999999999999999 apart from 60 in failure
// traces.
std::string Show(long double x) {
  std::ostringstream os;
  os.precision(21);
  os << x;
  return os.str();
}

// ---------------------------------------------------------- RoundsToLimit

TEST(RoundsToLimit, TrueWhenFixedNotationPrintsTheLimit) {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const long double inf = std::numeric_limits<long double>::infinity();
  struct Case {
    long double value;
    int ndec;
    long double limit;
    bool want;
  };
  // Each expected result follows from fixed notation at ndec decimals printing the limit exactly.
  const Case cases[] = {
      {59.96L, 1, 60.0L, true},   // "60.0"
      {59.94L, 1, 60.0L, false},  // "59.9"
      {59.5L, 0, 60.0L, true},    // exact half, to even: "60"
      {58.5L, 0, 59.0L, false},   // exact half, to even: "58"
      {59.49L, 0, 60.0L, false},  // "59"
      {86399.96L, 1, 86400.0L, true},
      {86399.94L, 1, 86400.0L, false},
      {0.99999999999996L, 13, 1.0L, true},
      {0.99999999999996L, 14, 1.0L, false},
      {59.9999999L, -1, 60.0L, true},  // negative decimals: 6, "60.000000"
      // Many decimals print the value itself; no buffer is overrun.
      {59.96L, 400, 60.0L, false},
      {59.999999999999999L, 400, 60.0L, false},
      {1e30L, 400, 1e31L, false},
      // Not below the limit, or below zero, or not a number.
      {60.0L, 1, 60.0L, false},
      {61.0L, 1, 60.0L, false},
      {-0.01L, 1, 0.0L, false},
      {nan, 1, 60.0L, false},
      {59.96L, 1, nan, false},
      {inf, 1, 60.0L, false},
  };
  for (const Case& c : cases) {
    // The trace names the failing row, since all rows share one assertion.
    SCOPED_TRACE(Show(c.value) + " with " + std::to_string(c.ndec) + " decimals vs " +
                 Show(c.limit));
    EXPECT_EQ(RoundsToLimit(c.value, c.ndec, c.limit), c.want);
  }
}

// ---------------------------------------------------- bounded decimal counts

TEST(DecimalCount, CountsBeyondAnyPrintSettingWriteAsTheLargestOne) {
  std::ostringstream fixed;
  fixed.setf(std::ios::fixed);
  const ClockText most = ClockForPrint(fixed, 86399.5L, kMaxDecimals);
  // INT_MAX must give the same fields as kMaxDecimals, so the count is clamped before rounding.
  const ClockText huge = ClockForPrint(fixed, 86399.5L, INT_MAX);
  EXPECT_EQ(huge.hour, most.hour);
  EXPECT_EQ(huge.minute, most.minute);
  EXPECT_EQ(huge.second, most.second);
  EXPECT_EQ(huge.next_day, most.next_day);

  std::ostringstream want;
  WriteClock(want, most, kMaxDecimals);
  std::ostringstream got;
  // The written text must also match, with exactly kMaxDecimals digits after the point.
  WriteClock(got, huge, INT_MAX);
  EXPECT_EQ(got.str(), want.str());
  EXPECT_EQ(got.str().size(), std::string("23:59:59.").size() + kMaxDecimals);
  // WriteClock leaves the stream's precision at the clamped count, not at INT_MAX.
  EXPECT_EQ(got.precision(), kMaxDecimals);
  EXPECT_EQ(RoundsToLimit(59.999L, INT_MAX, 60.0L), false);
  // At the clamped count, the largest long double below 60 is not reported as rounding to 60.
  EXPECT_EQ(RoundsToLimit(std::nextafter(60.0L, 0.0L), INT_MAX, 60.0L), false);
}

}  // namespace
