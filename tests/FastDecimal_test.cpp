// FixedDigits and InsertFixed: the fixed-notation digits of an extended-
// precision number written without printf, checked byte for byte against
// snprintf("%.*Lf") and against the stream's own insertion.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iomanip>
#include <ios>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>

#include "functions/detail/PrintDigits.h"
#include "gdata/ymdhms.h"

namespace {

using tolmerand::detail::FixedDigits;
using tolmerand::detail::InsertFixed;
using tolmerand::detail::kFixedDigitsMax;
using tolmerand::detail::kFixedMaxPrecision;

// Reference digits from the C library; the length that snprintf returns, not a terminator, sizes
// the string, as Fast does with its count.
std::string Printf(long double v, int p) {
  char buf[128];
  const int n = std::snprintf(buf, sizeof buf, "%.*Lf", p, v);
  return std::string(buf, static_cast<std::size_t>(n));
}

// Builds the string from the count FixedDigits returns; a count of 0 gives an empty string, which
// is how rejected input shows in a comparison.
std::string Fast(long double v, int p) {
  char buf[kFixedDigitsMax];
  const int n = FixedDigits(v, p, buf);
  return std::string(buf, static_cast<std::size_t>(n));
}

// The exact binary value, for failure messages.
std::string Hex(long double v) {
  // %La prints the bits as a hexadecimal float, so a failing value can be rebuilt exactly.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%La", v);
  return buf;
}

// ASSERT, not EXPECT: the first mismatch ends the test, so loops over millions of values report
// one failure with its exact value and precision instead of a flood.
#define EXPECT_SAME_DIGITS(v, p) \
  ASSERT_EQ(Fast((v), (p)), Printf((v), (p))) << "value " << Hex(v) << " precision " << (p)

TEST(FixedDigits, DecimalYearOfEveryNoonAtEveryPrecision) {
  for (std::uint16_t y = 1901; y <= 2199; ++y) {
    // Gregorian leap rule: 2000 is a leap year, while 1900, 2100 and 2200 are not, so 2100 gets
    // 365 days.
    const std::uint16_t days = (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ? 366 : 365;
    for (std::uint16_t doy = 1; doy <= days; ++doy) {
      ymdhms d;
      d.SetDayOfYear(y, doy);
      // Noon of each day, so every day from 1901 to 2199 gives one decimal year, checked at each
      // precision from 0 to kFixedMaxPrecision inclusive.
      d.SetHMS(12, 0, 0);
      const long double v = d.GetYearDec();
      for (int p = 0; p <= kFixedMaxPrecision; ++p) EXPECT_SAME_DIGITS(v, p);
    }
  }
}

TEST(FixedDigits, DecimalYearOfEverySecondOfFourDays) {
  const std::uint16_t dates[][3] = {{2018, 6, 15}, {2016, 12, 31}, {2100, 2, 28}, {1901, 1, 1}};
  for (const auto& date : dates) {
    // SetDaySecond steps through all 86400 seconds of the day; the dates cover an ordinary day, a
    // leap year's last day, 28 February of the non-leap 2100 and the first day of the range.
    for (std::int32_t s = 0; s < 86400; ++s) {
      ymdhms d(date[0], date[1], date[2], 0, 0, 0);
      d.SetDaySecond(s);
      const long double v = d.GetYearDec();
      for (int p : {0, 6, 7, 10, 13, 19}) EXPECT_SAME_DIGITS(v, p);
    }
  }
}

// All 64 mantissa bits random, years 1900 to 2200, a random precision each.
TEST(FixedDigits, RandomYearsWithFullMantissas) {
  std::mt19937_64 rng(20180615);
  for (int i = 0; i < 2000000; ++i) {
    // Forcing bit 63 gives a 64-bit significand with every bit in play, so mant lies in [2^63,
    // 2^64).
    const std::uint64_t mant = rng() | std::uint64_t{1} << 63;
    // Odd i scales mant by 2^-53 into [1024, 2048), even i by 2^-52 into [2048, 4096); the filter
    // below keeps 1900 to 2047 from the first and 2048 to 2199 from the second, so both binary
    // exponents of the year range are drawn.
    const long double v = static_cast<long double>(mant) * ((i & 1) ? 0x1p-53L : 0x1p-52L);
    if (!(v >= 1900 && v < 2200)) continue;
    // A random precision from 0 to kFixedMaxPrecision, plus precision 7 on every value.
    const int p = static_cast<int>(rng() % (kFixedMaxPrecision + 1));
    EXPECT_SAME_DIGITS(v, p);
    EXPECT_SAME_DIGITS(v, 7);
  }
}

// Every binary exponent of the range down to values whose digits are all 0,
// where the fraction lies beyond 64 and 128 bits.
TEST(FixedDigits, RandomValuesOfEveryMagnitude) {
  std::mt19937_64 rng(44244);
  for (int e = -140; e <= 14; ++e) {
    for (int i = 0; i < 2000; ++i) {
      const std::uint64_t mant = rng() | std::uint64_t{1} << 63;
      // mant in [2^63, 2^64) times 2^(e-63) lies in [2^e, 2^(e+1)); at e = 14 that reaches just
      // under 2^15, the top of the accepted range.
      const long double v = std::ldexp(static_cast<long double>(mant), e - 63);
      for (int p = 0; p <= kFixedMaxPrecision; ++p) EXPECT_SAME_DIGITS(v, p);
    }
  }
}

// A 5 right after the last decimal, exactly: I + odd / 2^(p+1) has p + 1
// decimals, the last a 5. Ties go to the even last digit; one unit of the
// last place either side leaves the tie.
TEST(FixedDigits, ExactHalfwayCasesRoundToEven) {
  std::mt19937_64 rng(1980);
  for (int p = 0; p <= kFixedMaxPrecision; ++p) {
    for (int i = 0; i < 20000; ++i) {
      const auto whole = static_cast<long double>(rng() % 32768);
      // odd runs over the odd numbers 1 to 2^(p+1) - 1, so odd / 2^(p+1) is a fraction in (0, 1)
      // whose last decimal, at place p + 1, is a 5; for p = 2 the fractions are 0.125, 0.375,
      // 0.625 and 0.875.
      const std::uint64_t odd = (rng() % (std::uint64_t{1} << p)) * 2 + 1;
      const long double v = whole + std::ldexp(static_cast<long double>(odd), -(p + 1));
      if (v >= 0x1p15L) continue;
      EXPECT_SAME_DIGITS(v, p);
      EXPECT_SAME_DIGITS(std::nextafter(v, 0.0L), p);
      EXPECT_SAME_DIGITS(std::nextafter(v, 0x1p15L), p);
    }
  }
  // Hand-picked ties: at 0 decimals 2.5 stays 2 and 32767.5 goes to 32768, because the kept digit
  // is even or odd. At 4 decimals 1999.96875 ends in an odd 7 and rises to 1999.9688. 0.52e-19
  // lies above half a unit of the 19th decimal and rounds up to a 1 there, while 0x1p-16445 lies
  // far below it and gives all zeros.
  const struct {
    long double v;
    int p;
    const char* want;
  } cases[] = {
      {0.5L, 0, "0"},
      {1.5L, 0, "2"},
      {2.5L, 0, "2"},
      {32766.5L, 0, "32766"},
      {32767.5L, 0, "32768"},
      {0.125L, 2, "0.12"},
      {0.375L, 2, "0.38"},
      {2018.0625L, 3, "2018.062"},
      {1999.96875L, 4, "1999.9688"},
      {9.5L, 0, "10"},
      {0.52e-19L, 19, "0.0000000000000000001"},
      {0x1p-16445L, 19, "0.0000000000000000000"},
  };
  // Each expected string is checked against snprintf as well, so the table also pins the reference
  // that the loops compare with.
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.v));
    EXPECT_EQ(Fast(c.v, c.p), c.want);
    EXPECT_EQ(Printf(c.v, c.p), c.want);
  }
}

TEST(FixedDigits, CarriesIntoTheWholePart) {
  // The eighth decimal, a 9, rounds up, and the carry runs through all seven decimal 9s and three
  // 9s of the whole part, so 1999.99999999 becomes 2000.0000000.
  EXPECT_EQ(Fast(1999.99999999L, 7), "2000.0000000");
  // One unit of the last place below 2^15 is 2^-49, about 1.8e-15.
  EXPECT_EQ(Fast(std::nextafter(0x1p15L, 0.0L), 14), "32768.00000000000000");
  // At 15 decimals the gap stays visible: 32768 minus about 1.78e-15 is
  // 32767.999999999999998224..., which rounds to ...998, whereas at 14 decimals it rounded up to
  // 32768.
  EXPECT_EQ(Fast(std::nextafter(0x1p15L, 0.0L), 15), "32767.999999999999998");
  // Zero at precision 0 prints no decimal point; at precision 3 it prints a point and three zeros.
  EXPECT_EQ(Fast(0.0L, 0), "0");
  EXPECT_EQ(Fast(0.0L, 3), "0.000");
}

// Accepted input is a non-negative value below 2^15 with a precision from 0 to kFixedMaxPrecision.
// The cases reach past each edge, -0.0 included by its sign bit, and each must return 0 with the
// buffer untouched.
TEST(FixedDigits, WritesNothingOutsideItsRange) {
  const long double inf = std::numeric_limits<long double>::infinity();
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const struct {
    long double v;
    int p;
  } cases[] = {{-0.0L, 3}, {-1.0L, 3},    {0x1p15L, 3},
               {inf, 3},   {-inf, 3},     {nan, 3},
               {-nan, 3},  {2018.5L, -1}, {2018.5L, kFixedMaxPrecision + 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << Hex(c.v) << " precision " << c.p);
    // Only buf[0] starts as '#' and the rest are zero; an unchanged first byte shows that the
    // rejected call wrote nothing where output would begin.
    char buf[kFixedDigitsMax] = {'#'};
    EXPECT_EQ(FixedDigits(c.v, c.p, buf), 0);
    EXPECT_EQ(buf[0], '#');
  }
}

// ---------------------------------------------------------------- InsertFixed

// A stream's whole state after an insertion, with its text.
std::string State(const std::ostringstream& os) {
  // Text, format flags, width, precision, fill as a number and error state go into one string, so
  // a single comparison catches any difference and prints all of it.
  std::ostringstream s;
  s << '[' << os.str() << "] flags " << os.flags() << " width " << os.width() << " precision "
    << os.precision() << " fill " << static_cast<int>(os.fill()) << " state " << os.rdstate();
  return s.str();
}

// InsertFixed against the stream's insertion, on two streams set up alike.
void ExpectSameAsStream(long double v, std::ios::fmtflags flags, std::streamsize width,
                        std::streamsize precision, char fill,
                        const std::locale& loc = std::locale::classic()) {
  std::ostringstream fast, stream;
  // Both streams get the same locale, the same leading text and the same settings, so any
  // difference in the end state comes from the two insertions alone.
  for (std::ostringstream* os : {&fast, &stream}) {
    os->imbue(loc);
    *os << "x";
    os->flags(flags);
    // The width is set just before the insertion, so it applies to the value, and both insertions
    // must leave it reset to 0 alike.
    os->width(width);
    os->precision(precision);
    os->fill(fill);
  }
  // One stream goes through InsertFixed, the other through the stream's own operator<< for long
  // double.
  InsertFixed(fast, v);
  stream << v;
  ASSERT_EQ(State(fast), State(stream))
      << Hex(v) << " flags " << flags << " width " << width << " precision " << precision;
}

TEST(InsertFixed, WritesWhatTheStreamWrites) {
  const long double values[] = {2018.4534246575342466L,
                                1999.99999999L,
                                0.0L,
                                0.5L,
                                2.5L,
                                32767.96L,
                                -2018.5L,
                                -0.0L,
                                0x1p15L,
                                1e30L,
                                std::numeric_limits<long double>::infinity(),
                                std::numeric_limits<long double>::quiet_NaN()};
  // uppercase changes how infinity and NaN are spelled, basefield and showbase take no part in
  // floating output, and left together with right is neither left nor internal, so the standard
  // pads it before the value.
  const std::ios::fmtflags flag_sets[] = {
      std::ios::fixed,
      std::ios::fixed | std::ios::right,
      std::ios::fixed | std::ios::uppercase | std::ios::hex | std::ios::showbase,
      std::ios::fixed | std::ios::left | std::ios::right,
      // Left to the stream:
      std::ios::fixed | std::ios::showpos,
      std::ios::fixed | std::ios::showpoint,
      std::ios::fixed | std::ios::left,
      std::ios::fixed | std::ios::internal,
      std::ios::fixed | std::ios::scientific,
      std::ios::scientific,
      std::ios::fmtflags{},
  };
  for (long double v : values) {
    for (std::ios::fmtflags f : flag_sets) {
      // Widths from none to wider than any value written, each with fills '*' and ' ', so the
      // placement of padding shows in the text.
      for (std::streamsize w : {0, 1, 5, 13, 25, 64, 65, 100}) {
        // The precisions include -1 and values past 19; whichever path InsertFixed takes for each,
        // the result must match the stream's.
        for (std::streamsize p : {-1, 0, 1, 6, 7, 13, 19, 20, 30}) {
          ExpectSameAsStream(v, f, w, p, '*');
          ExpectSameAsStream(v, f, w, p, ' ');
        }
      }
    }
  }
}

// A decimal comma and grouping of thousands: the stream's insertion does it.
struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // One group of three, repeated: 2018 becomes 2.018 before the decimal comma.
  std::string do_grouping() const override { return "\3"; }
};

TEST(InsertFixed, OtherLocalesGoThroughTheStream) {
  const std::locale comma(std::locale::classic(), new CommaPunct);
  ExpectSameAsStream(2018.4534247L, std::ios::fixed, 13, 7, ' ', comma);
  std::ostringstream os;
  os.imbue(comma);
  os.setf(std::ios::fixed);
  os.precision(3);
  InsertFixed(os, 2018.4534247L);
  // 2018.4534247 at 3 decimals is 2018.453, which grouping and the comma turn into 2.018,453.
  EXPECT_EQ(os.str(), "2.018,453");
}

TEST(InsertFixed, FailedStreamWritesNothingAndKeepsTheWidth) {
  std::ostringstream os;
  os.setf(std::ios::fixed);
  os.setstate(std::ios::failbit);
  os.width(13);
  InsertFixed(os, 2018.5L);
  EXPECT_EQ(os.str(), "");
  // The failed stream writes nothing, and its width of 13 stays set rather than being reset to 0.
  EXPECT_EQ(os.width(), 13);
}

// A buffer that takes only a few characters.
class ShortBuf : public std::streambuf {
 public:
  // Every character the stream managed to hand over.
  std::string text;

 protected:
  // No put area is ever set, so each character arrives here one at a time.
  int_type overflow(int_type c) override {
    // End of file and every character past the fourth are refused, so the fifth character of the
    // output fails.
    if (traits_type::eq_int_type(c, traits_type::eof()) || text.size() >= 4)
      return traits_type::eof();
    text.push_back(traits_type::to_char_type(c));
    return c;
  }
};

TEST(InsertFixed, ShortWriteSetsBadbitAsTheStreamDoes) {
  ShortBuf fast_buf, stream_buf;
  std::ostream fast(&fast_buf), stream(&stream_buf);
  for (std::ostream* os : {&fast, &stream}) *os << std::fixed << std::setprecision(7);
  InsertFixed(fast, 2018.4534247L);
  stream << 2018.4534247L;
  // Both buffers hold the first four characters, 2018 of 2018.4534247, and both streams must end
  // in the same state with badbit set.
  EXPECT_EQ(fast_buf.text, stream_buf.text);
  EXPECT_EQ(fast.rdstate(), stream.rdstate());
  EXPECT_TRUE(fast.bad());
}

}  // namespace
