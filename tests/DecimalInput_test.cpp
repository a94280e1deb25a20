// Exact decimal reading of the epoch input: the scanner's grammar, and the
// scaling of a decimal fraction to whole units with one rounding (half up),
// checked against exact 128-bit integer arithmetic for up to 20 digits and
// against hand-worked values for longer ones.
#include "gdata/DateText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

using namespace tolmerand;

__extension__ typedef unsigned __int128 Uint128;

constexpr std::int64_t kDay = 86400000000000;  // nanoseconds

// round(0.digits x scale), a half up, in exact 128-bit integers: up to 20 digits.
std::int64_t Reference(const std::string& digits, std::int64_t scale) {
  Uint128 d = 0, p = 1;
  for (const char c : digits) {
    d = d * 10 + static_cast<unsigned>(c - '0');
    p *= 10;
  }
  return static_cast<std::int64_t>((2 * d * static_cast<Uint128>(scale) + p) / (2 * p));
}

TEST(DecimalInput, ScaleFractionIsExactAndRoundsOnceHalfUp) {
  struct Case {
    const char* digits;
    std::int64_t scale, expected;
  } cases[] = {
      {"", kDay, 0},
      {"5", kDay, kDay / 2},
      {"75", 86400, 64800},
      {"0000000005", 1000000000, 1},                           // half a nanosecond: up
      {"00000000049999999999999999999999999", 1000000000, 0},  // just below the half
      {"00000000050000000000000000000000001", 1000000000, 1},
      {"99999999995", 1000000000, 1000000000},          // up to the whole
      {"00000000000015625", kDay, 14},                  // 13.5 ns of a day
      {"0566504108796296250000", kDay, 4894595500000},  // not 4894596000000
      {"00000000000003125", 365 * kDay, 986},           // 985.5 ns of a year
      {"4999999999999999999999999999999999999999999999999999", 1, 0},
      {"5000000000000000000000000000000000000000000000000000", 1, 1},
      {"49999999999999999999999999999999999999999999999999", 1000000000, 500000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits);
    EXPECT_EQ(ScaleFraction(c.digits, c.scale), c.expected);
  }
  std::mt19937_64 random(47892);
  const std::int64_t scales[] = {1, 10, 1000000000, kDay, 365 * kDay, 366 * kDay};
  for (int i = 0; i < 200000; ++i) {
    std::string digits;
    for (std::uint64_t n = random() % 21; n > 0; --n)
      digits += static_cast<char>('0' + random() % 10);
    // Ties: a 5 and zeros at the end, often.
    if (!digits.empty() && random() % 4 == 0) {
      digits.back() = '5';
      for (std::uint64_t n = random() % 3; n > 0 && digits.size() < 20; --n) digits += '0';
    }
    const std::int64_t scale = scales[random() % std::size(scales)];
    ASSERT_EQ(ScaleFraction(digits, scale), Reference(digits, scale)) << digits << " x " << scale;
    // Zeros appended change nothing.
    ASSERT_EQ(ScaleFraction(digits + std::string(40, '0'), scale), Reference(digits, scale));
  }
}

TEST(DecimalInput, TruncatedNanosAndTheRoundingOfTheRest) {
  struct Case {
    const char* digits;
    std::int64_t nanos;
    bool up;
  } cases[] = {
      {"", 0, false},
      {"5", 500000000, false},
      {"123456789", 123456789, false},
      {"1234567894", 123456789, false},
      {"1234567895", 123456789, true},
      {"9999999999", 999999999, true},
      {"0000000004999", 0, false},
      {"00000000050", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits);
    EXPECT_EQ(TruncatedNanos(c.digits), c.nanos);
    EXPECT_EQ(RoundsUp(c.digits), c.up);
    EXPECT_EQ(TruncatedNanos(c.digits) + (c.up ? 1 : 0), ScaleFraction(c.digits, 1000000000));
  }
}

TEST(DecimalInput, ScanReadsTheWholeTextOrNothing) {
  struct Case {
    const char* text;
    bool allow_sign;
    bool ok;
    bool negative;
    std::int64_t whole;
    const char* fraction;
  } cases[] = {
      {"58284.5", false, true, false, 58284, "5"},
      {"58284", false, true, false, 58284, ""},
      {"58284.", false, true, false, 58284, ""},
      {".5", false, true, false, 0, "5"},
      {"-0.000", true, true, true, 0, "000"},
      {"+12.25", true, true, false, 12, "25"},
      {"-12", false, false, false, 0, ""},
      {"", true, false, false, 0, ""},
      {".", true, false, false, 0, ""},
      {"-", true, false, false, 0, ""},
      {"1e5", true, false, false, 0, ""},
      {"1.2.3", true, false, false, 0, ""},
      {" 1", true, false, false, 0, ""},
      {"999999999999999", false, true, false, 999999999999999, ""},
      {"1000000000000000", false, false, false, 0, ""},  // 16 digits before the point
      {"0.00000000000000000000000000000000000001", false, true, false, 0,
       "00000000000000000000000000000000000001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<DecimalText> d = ScanDecimal(c.text, c.allow_sign);
    ASSERT_EQ(d.has_value(), c.ok);
    if (!d) continue;
    EXPECT_EQ(d->negative, c.negative);
    EXPECT_EQ(d->whole, c.whole);
    EXPECT_EQ(d->fraction, c.fraction);
  }
  EXPECT_TRUE(IsZero(*ScanDecimal("-0.000", true)));
  EXPECT_FALSE(IsZero(*ScanDecimal("-0.0001", true)));
  EXPECT_EQ(ScanInteger("-2005"), -2005);
  EXPECT_EQ(ScanInteger("+999999999"), 999999999);
  EXPECT_FALSE(ScanInteger("1000000000").has_value());  // 10 digits
  EXPECT_FALSE(ScanInteger("20x5").has_value());
  EXPECT_FALSE(ScanInteger("-").has_value());
}

}  // namespace
