/*
 * Checks ParseDuration, which reads a signed run of NUMBER UNIT pairs into a Duration of whole
 * months and nanoseconds, and the unit list its messages quote. The units mo and y add to months,
 * and ns through w add to nanoseconds, so "1mo1d" gives 1 month and 86400 s. One table lists
 * accepted texts with their exact parts. The other lists refused texts with the exact words
 * written to the error out-parameter.
 */
#include "Tolmerand/input/DurationText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using tolmerand::Duration;
using tolmerand::ParseDuration;

// Expected values below are built from it: 1h30m is 5400 * kS.
constexpr std::int64_t kS = 1000000000;  // nanoseconds in a second, written out here

TEST(ParseDuration, ReadsEveryUnitExactlyToTheNanosecond) {
  struct Case {
    const char* text;
    std::int32_t months;
    std::int64_t nanos;
  } cases[] = {
      {"90s", 0, 90 * kS},
      {"-1d", 0, -86400 * kS},
      {"2w", 0, 2 * 604800 * kS},
      {"1h30m", 0, 5400 * kS},
      {"1h30min", 0, 5400 * kS},
      {"0.000001s", 0, 1000},
      {"1ns", 0, 1},
      {"1us", 0, 1000},
      {"1ms", 0, 1000000},
      {"1.5h", 0, 5400 * kS},
      {"-1d12h", 0, -129600 * kS},
      {"+5m", 0, 300 * kS},
      {"1m30s", 0, 90 * kS},
      {"30ms", 0, 30000000},
      {"1.s", 0, kS},
      {".5s", 0, kS / 2},
      {"0.25d", 0, 21600 * kS},
      {"1.000000000000000000000000s", 0, kS},
      {"0.000000001s", 0, 1},
      {"1w2d3h4m5s6ms7us8ns", 0, 788645006007008},
      {"0s", 0, 0},
      {"00000000000000000000000001s", 0, kS},
      {"1mo", 1, 0},
      {"1y", 12, 0},
      {"1y6mo", 18, 0},
      {"1.5y", 18, 0},
      {"0.25y", 3, 0},
      {"-1y2d", -12, -172800 * kS},
      {"1mo1d", 1, 86400 * kS},
      {"300y", 3600, 0},
      {"9223372036854775807ns", 0, std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775807ns", 0, -std::numeric_limits<std::int64_t>::max()},
      {"106751d", 0, 106751 * (86400 * kS)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    std::string error;
    const std::optional<Duration> d = ParseDuration(k.text, error);
    ASSERT_TRUE(d.has_value()) << error;
    EXPECT_EQ(d->months, k.months);
    EXPECT_EQ(d->nanos, k.nanos);
    // A successful parse leaves the error text empty.
    EXPECT_EQ(error, "");
  }
}

TEST(ParseDuration, RefusesWhatIsNoDurationNamingThePart) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "no duration: write a number and a unit, e.g. 90s, -1d, 1h30m"},
      {"-", "no duration: write a number and a unit, e.g. 90s, -1d, 1h30m"},
      {"5", "missing unit after 5 (units: ns us ms s m min h d w mo y)"},
      {"1h30", "missing unit after 30 (units: ns us ms s m min h d w mo y)"},
      {"1.5.5s", "missing unit after 1.5 (units: ns us ms s m min h d w mo y)"},
      {"h", "missing number before 'h'"},
      {"5x", "unknown unit 'x' in 5x (units: ns us ms s m min h d w mo y)"},
      {"5S", "unknown unit 'S' in 5S (units: ns us ms s m min h d w mo y)"},
      {"2days", "unknown unit 'days' in 2days (units: ns us ms s m min h d w mo y)"},
      {"1h 30m", "unexpected ' ' (a duration is NUMBER UNIT..., e.g. 1h30m)"},
      {"--1d", "unexpected '-' (a duration is NUMBER UNIT..., e.g. 1h30m)"},
      {"1d-2h", "unexpected '-' (a duration is NUMBER UNIT..., e.g. 1h30m)"},
      {"0.1ns", "0.1ns is not a whole number of nanoseconds"},
      {"0.0000000001s", "0.0000000001s is not a whole number of nanoseconds"},
      {"0.000000000000000001w", "0.000000000000000001w is not a whole number of nanoseconds"},
      {"0.0000000000000000000001s",
       "0.0000000000000000000001s is not a whole number of nanoseconds"},
      {"0.5mo", "0.5mo is not a whole number of months"},
      {"0.1y", "0.1y is not a whole number of months"},
      {"9223372036854775808ns",
       "duration too long at 9223372036854775808ns (at most 292 years of fixed units and 300 "
       "years of months)"},
      {"106752d",
       "duration too long at 106752d (at most 292 years of fixed units and 300 years of months)"},
      {"106751d1d",
       "duration too long at 1d (at most 292 years of fixed units and 300 years of months)"},
      {"301y",
       "duration too long at 301y (at most 292 years of fixed units and 300 years of months)"},
      {"300y1mo",
       "duration too long at 1mo (at most 292 years of fixed units and 300 years of months)"},
      {"99999999999999999999999s",
       "duration too long at 99999999999999999999999s (at most 292 years of fixed units and 300 "
       "years of months)"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    std::string error;
    EXPECT_FALSE(ParseDuration(k.text, error).has_value());
    EXPECT_EQ(error, k.error);
  }
}

TEST(ParseDuration, UnitListNamesEveryUnitOnce) {
  // The units appear in one fixed order, and the refusal messages above quote this same list.
  EXPECT_EQ(tolmerand::DurationUnits(), "ns us ms s m min h d w mo y");
}

}  // namespace
