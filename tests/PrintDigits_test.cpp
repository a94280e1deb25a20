#include "functions/detail/PrintDigits.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>

namespace {

using tolmerand::detail::RoundsToLimit;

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
    SCOPED_TRACE(Show(c.value) + " with " + std::to_string(c.ndec) + " decimals vs " +
                 Show(c.limit));
    EXPECT_EQ(RoundsToLimit(c.value, c.ndec, c.limit), c.want);
  }
}

}  // namespace
