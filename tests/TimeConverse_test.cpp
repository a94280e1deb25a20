/*
 * Tests a calendar-time library with three forms of an instant: a civil ymdhms, an MJD day with
 * second of day, and a GPS week with second of week. It also tests the field checks, the GPS - UTC
 * lookup and the leap-year rule. Conversions between each pair are checked against worked rows,
 * and against std::chrono's Gregorian calendar for every day from 1901 to 2199. They are also
 * checked at the carries and range ends, where floating-point rounding decides the result.
 * Out-of-range conversions end the process with exit code 1 and an error report, which death tests
 * match through ErrorFrameRegex. TestSecond reads the process-wide bounds tcns::MinSecond and
 * tcns::MaxSecond, and the SecondBounds fixture restores them.
 */
#include "gdata/TimeConverse.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "report_frames.h"

namespace {

using std::uint16_t;
using std::uint32_t;

// The function line expected in an error report. It names the datum check that failed: ymdhms for
// calendar results, GPSws for GPS results.
constexpr const char* kYmdhmsTest = "Function:   ymdhms::TestDatum()";
constexpr const char* kGPSwsTest = "Function:   GPSws::TestDatum()";

// Calendar fields of an expected `ymdhms`.
struct Civil {
  uint16_t y, mo, d, h, mi;
  long double s;
};

// Text of a Civil for SCOPED_TRACE. The second goes through double, so the trace can show fewer
// digits than the long double that is compared.
std::string Str(const Civil& c) {
  return std::to_string(c.y) + "-" + std::to_string(c.mo) + "-" + std::to_string(c.d) + " " +
         std::to_string(c.h) + ":" + std::to_string(c.mi) + ":" +
         std::to_string(static_cast<double>(c.s));
}

ymdhms Make(const Civil& c) { return ymdhms(c.y, c.mo, c.d, c.h, c.mi, c.s); }

// Date, hour and minute exact; the second within `tol` (exact when 0).
void ExpectCivil(const ymdhms& got, const Civil& want, long double tol = 0) {
  EXPECT_EQ(got.GetYear(), want.y);
  EXPECT_EQ(got.GetMonth(), want.mo);
  EXPECT_EQ(got.GetDay(), want.d);
  EXPECT_EQ(got.GetHour(), want.h);
  EXPECT_EQ(got.GetMinute(), want.mi);
  // With tol 0 the second is compared with EXPECT_EQ on long double, so any residue, even a few
  // picoseconds, fails.
  if (tol == 0) {
    EXPECT_EQ(got.GetSecond(), want.s);
  } else {
    EXPECT_LE(std::fabs(got.GetSecond() - want.s), tol) << static_cast<double>(got.GetSecond());
  }
}

void ExpectMjd(const mjd& got, uint32_t day, long double sec, long double tol = 0) {
  EXPECT_EQ(got.GetMJDay(), day);
  if (tol == 0) {
    EXPECT_EQ(got.GetSecond(), sec);
  } else {
    EXPECT_LE(std::fabs(got.GetSecond() - sec), tol) << static_cast<double>(got.GetSecond());
  }
}

void ExpectGPSws(const GPSws& got, uint16_t week, long double sec, long double tol = 0) {
  EXPECT_EQ(got.GetWeek(), week);
  if (tol == 0) {
    EXPECT_EQ(got.GetSecond(), sec);
  } else {
    EXPECT_LE(std::fabs(got.GetSecond() - sec), tol) << static_cast<double>(got.GetSecond());
  }
}

// Restores the process-wide second bounds.
class SecondBounds : public testing::Test {
 protected:
  // Runs after the test body. The saved values were taken by the member initializers when the
  // fixture was built, before the test changed the globals.
  ~SecondBounds() override {
    tcns::MinSecond = min_;
    tcns::MaxSecond = max_;
  }

 private:
  long double min_ = tcns::MinSecond;
  long double max_ = tcns::MaxSecond;
};

// ---- Calendar rules and field checks ---------------------------------------

TEST(LeapYear, FollowsGregorianRule) {
  // Year 0 is not leap here although it is divisible by 400. 65532 is the last leap year a
  // uint16_t can hold.
  const struct {
    uint16_t yr;
    bool leap;
  } cases[] = {{2016, true},  {2000, true}, {2018, false}, {1900, false},
               {2100, false}, {400, true},  {4, true},     {1, false},
               {0, false},    {2400, true}, {65532, true}, {65535, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.yr);
    EXPECT_EQ(LeapYear(c.yr), c.leap);
  }
}

// The signed overload returns an int: 0 for any year at or below zero, INT32_MIN included.
TEST(LeapYear, SignedOverloadRejectsYearsUpToZero) {
  EXPECT_EQ(LeapYear(std::int32_t{-4}), 0);
  EXPECT_EQ(LeapYear(std::int32_t{-400}), 0);
  EXPECT_EQ(LeapYear(std::int32_t{0}), 0);
  EXPECT_EQ(LeapYear(std::numeric_limits<std::int32_t>::min()), 0);
  EXPECT_EQ(LeapYear(std::int32_t{2016}), 1);
  EXPECT_EQ(LeapYear(std::int32_t{2100}), 0);
  EXPECT_EQ(LeapYear(std::int32_t{2000}), 1);
}

// The two overloads are compared over the whole uint16_t range, year 0 included.
TEST(LeapYear, OverloadsAgreeOnEvery16BitYear) {
  for (std::int32_t y = 0; y <= 65535; ++y) {
    ASSERT_EQ(LeapYear(static_cast<uint16_t>(y)) ? 1 : 0, LeapYear(y)) << y;
  }
}

// The limits pinned here are years 1901 to 2199, months 1 to 12, hours 0 to 23, minutes 0 to 59,
// GPS weeks 0 to 11999 and days of week 0 to 6.
TEST(FieldChecks, YearMonthHourMinuteWeekAndDayOfWeekLimits) {
  const struct {
    const char* name;
    bool (*check)(uint16_t);
    uint16_t value;
    bool ok;
  } cases[] = {
      {"TestYear", TestYear, 1900, false},
      {"TestYear", TestYear, 1901, true},
      {"TestYear", TestYear, 2199, true},
      {"TestYear", TestYear, 2200, false},
      {"TestYear", TestYear, 0, false},
      {"TestYear", TestYear, 65535, false},
      {"TestMonth", TestMonth, 0, false},
      {"TestMonth", TestMonth, 1, true},
      {"TestMonth", TestMonth, 12, true},
      {"TestMonth", TestMonth, 13, false},
      {"TestHour", TestHour, 0, true},
      {"TestHour", TestHour, 23, true},
      {"TestHour", TestHour, 24, false},
      {"TestMinute", TestMinute, 59, true},
      {"TestMinute", TestMinute, 60, false},
      {"TestGPSWeek", TestGPSWeek, 0, true},
      {"TestGPSWeek", TestGPSWeek, 11999, true},
      {"TestGPSWeek", TestGPSWeek, 12000, false},
      {"TestGPSWeek", TestGPSWeek, 65535, false},
      {"TestGPSDayOfWeek", TestGPSDayOfWeek, 0, true},
      {"TestGPSDayOfWeek", TestGPSDayOfWeek, 6, true},
      {"TestGPSDayOfWeek", TestGPSDayOfWeek, 7, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "(" + std::to_string(c.value) + ")");
    EXPECT_EQ(c.check(c.value), c.ok);
  }
}

// A month outside 1 to 12 is checked as February of that year. Day 29 of month 0 passes in 2016,
// and day 29 of month 13 fails in 2018. Day 0 fails in every month from 0 to 13.
TEST(FieldChecks, TestDayKnowsMonthLengthsAndTreatsOtherMonthsAsFebruary) {
  const struct {
    uint16_t day, month, year;
    bool ok;
  } cases[] = {
      {29, 2, 2016, true},  {29, 2, 2018, false},  {30, 2, 2016, false}, {28, 2, 2018, true},
      {29, 2, 2000, true},  {29, 2, 2100, false},  {31, 4, 2018, false}, {30, 4, 2018, true},
      {31, 12, 2018, true}, {32, 1, 2018, false},  {31, 6, 2018, false}, {30, 11, 2018, true},
      {28, 13, 2018, true}, {29, 13, 2018, false}, {29, 0, 2016, true},  {30, 0, 2016, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.day) + "." + std::to_string(c.month) + "." +
                 std::to_string(c.year));
    EXPECT_EQ(TestDay(c.day, c.month, c.year), c.ok);
  }
  for (uint16_t month = 0; month <= 13; ++month) {
    EXPECT_FALSE(TestDay(0, month, 2016)) << "month " << month;
  }
}

// Day of year 366 passes only in a leap year, and 2100 is not one.
TEST(FieldChecks, TestDOYDependsOnLeapYear) {
  const struct {
    uint16_t doy, year;
    bool ok;
  } cases[] = {{366, 2016, true}, {367, 2016, false}, {366, 2018, false}, {365, 2018, true},
               {1, 2018, true},   {0, 2016, false},   {0, 2018, false},   {366, 2100, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.doy) + "/" + std::to_string(c.year));
    EXPECT_EQ(TestDOY(c.doy, c.year), c.ok);
  }
}

// Only the upper limit applies: days 0 to 199999 pass.
TEST(FieldChecks, TestMJDayHasNoLowerBound) {
  EXPECT_TRUE(TestMJDay(0));
  EXPECT_TRUE(TestMJDay(199999));
  EXPECT_FALSE(TestMJDay(200000));
  EXPECT_FALSE(TestMJDay(std::numeric_limits<uint32_t>::max()));
}

// The default bounds make the range [0, 60). -0.0 passes because it compares equal to 0, while a
// tiny negative, 60, NaN and infinity all fail.
TEST_F(SecondBounds, TestSecondAcceptsHalfOpenMinute) {
  const struct {
    long double s;
    bool ok;
  } cases[] = {{0.0L, true},
               {-0.0L, true},
               {59.999999999L, true},
               {60.0L, false},
               {-1e-300L, false},
               {-1.0L, false},
               {std::numeric_limits<long double>::quiet_NaN(), false},
               {std::numeric_limits<long double>::infinity(), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.s));
    EXPECT_EQ(TestSecond(c.s), c.ok);
  }
}

// Raising MaxSecond to 61 lets 60 through, and raising MinSecond to 1 rejects 0.5. So the bounds
// are read on each call, and the fixture puts them back afterwards.
TEST_F(SecondBounds, TestSecondReadsBoundsAtEachCall) {
  tcns::MaxSecond = 61.0L;
  EXPECT_TRUE(TestSecond(60.0L));
  tcns::MinSecond = 1.0L;
  EXPECT_FALSE(TestSecond(0.5L));
}

// ---- Conversions: worked examples ------------------------------------------

struct Epoch {
  Civil civil;
  uint32_t mjday;
  long double mjdsec;
  uint16_t week;
  long double sow;
};

// Each row gives one instant in all three forms. In the first row, MJD 58284 is 14040 days after
// 44244, which is 2005 weeks and 5 days, so the second of week is 5 * 86400 + 43200 = 475200.
const Epoch kExactRows[] = {
    {{2018, 6, 15, 12, 0, 0}, 58284, 43200, 2005, 475200},   // a Friday
    {{1980, 1, 6, 0, 0, 0}, 44244, 0, 0, 0},                 // first instant of GPS time
    {{2000, 2, 29, 12, 0, 0}, 51603, 43200, 1051, 216000},   // leap day
    {{2016, 12, 31, 12, 0, 0}, 57753, 43200, 1929, 561600},  // day 366
    {{2018, 12, 31, 0, 0, 0}, 58483, 0, 2034, 86400},        // last day of a common year
    {{2100, 12, 31, 12, 0, 0}, 88433, 43200, 6312, 475200},  // last day before 2101
    {{2101, 1, 1, 0, 0, 0}, 88434, 0, 6312, 518400},         // first day after 2100
    {{2199, 12, 31, 12, 0, 0}, 124592, 43200, 11478, 216000},
};

// Each pair of forms is checked both ways with exact equality, since ExpectMjd, ExpectGPSws and
// ExpectCivil run with tolerance 0.
TEST(Conversions, WorkedExamplesConvertExactlyInAllSixDirections) {
  for (const Epoch& e : kExactRows) {
    SCOPED_TRACE(Str(e.civil));
    const ymdhms datum = Make(e.civil);
    const mjd m(e.mjday, e.mjdsec);
    const GPSws g(e.week, e.sow);
    ExpectMjd(ymdhms2mjd(datum), e.mjday, e.mjdsec);
    ExpectGPSws(ymdhms2GPSws(datum), e.week, e.sow);
    ExpectCivil(mjd2ymdhms(m), e.civil);
    ExpectGPSws(mjd2GPSws(m), e.week, e.sow);
    ExpectCivil(GPSws2ymdhms(g), e.civil);
    ExpectMjd(GPSws2mjd(g), e.mjday, e.mjdsec);
  }
}

// For 1999-12-31 18:30:15, the MJD second is 18*3600 + 30*60 + 15 = 66615. 51543 - 44244 = 7299
// days is week 1042 plus 5 days, so the second of week is 498615. The routes from ymdhms to MJD
// and between MJD and GPSws are exact. The others are pinned with their picosecond residues so
// that any change in the arithmetic shows up.
TEST(Conversions, Row6ShowsPicosecondOffsetsOfTheDoubleSteps) {
  const Civil civil{1999, 12, 31, 18, 30, 15};
  const ymdhms datum = Make(civil);
  ExpectMjd(ymdhms2mjd(datum), 51543, 66615);
  ExpectMjd(GPSws2mjd(GPSws(1042, 498615)), 51543, 66615);
  ExpectGPSws(mjd2GPSws(mjd(51543, 66615)), 1042, 498615);

  // 498614.999999999996 s, through the double fraction of the day.
  ExpectGPSws(ymdhms2GPSws(datum), 1042, 498614.999999999996L, 5e-13L);
  // 18:30:14.999999999996
  ExpectCivil(GPSws2ymdhms(GPSws(1042, 498615)), {1999, 12, 31, 18, 30, 14.999999999996L}, 5e-13L);
  // 18:30:15 plus about 3e-15 s left by the hour/minute split.
  const ymdhms back = mjd2ymdhms(mjd(51543, 66615));
  ExpectCivil(back, {1999, 12, 31, 18, 30, 15.000000000000003L}, 1e-15L);
  EXPECT_GT(back.GetSecond(), 15.0L);
}

// The 3e-12 s residue leaves both results just above the whole second. EXPECT_GT pins the
// direction, which the tolerance alone would not.
TEST(Conversions, WholeSecondBeforeWeekEndKeepsPicosecondResidue) {
  const GPSws g = ymdhms2GPSws(Make({2016, 12, 31, 23, 59, 59}));
  ExpectGPSws(g, 1929, 604799.000000000003L, 1e-12L);
  EXPECT_GT(g.GetSecond(), 604799.0L);
  const ymdhms d = GPSws2ymdhms(GPSws(1929, 604799));
  ExpectCivil(d, {2016, 12, 31, 23, 59, 59.000000000003L}, 1e-12L);
  EXPECT_GT(d.GetSecond(), 59.0L);
}

// GPSws2ymdhms turns 478799.999995, which is 5e-6 s before 13:00, into exactly 13:00:00, but keeps
// 12:59:59.98. mjd2ymdhms keeps 5e-6 s before the hour and rounds up only at 5e-11 s before it.
TEST(Conversions, GPSToCalendarRoundsUpWithin1e5AndMjdWithin1e10) {
  ExpectCivil(GPSws2ymdhms(GPSws(2005, 478799.999995L)), {2018, 6, 15, 13, 0, 0});
  ExpectCivil(GPSws2ymdhms(GPSws(2005, 478799.98L)), {2018, 6, 15, 12, 59, 59.98L}, 1e-10L);
  ExpectCivil(mjd2ymdhms(mjd(58284, 46799.999995L)), {2018, 6, 15, 12, 59, 59.999995L}, 1e-10L);
  ExpectCivil(mjd2ymdhms(mjd(58284, 46799.99999999995L)), {2018, 6, 15, 13, 0, 0});
}

// A second 5e-11 s short of midnight becomes day 58285 second 0, but 2e-10 s short stays on day
// 58284.
TEST(Conversions, YmdhmsToMjdMovesAHairBeforeMidnightToNextDay) {
  ExpectMjd(ymdhms2mjd(Make({2018, 6, 15, 23, 59, 59.99999999995L})), 58285, 0);
  ExpectMjd(ymdhms2mjd(Make({2018, 6, 15, 23, 59, 59.9999999998L})), 58284, 86399.9999999998L,
            1e-11L);
  // ymdhms2GPSws keeps the same time in its own day (Friday).
  ExpectGPSws(ymdhms2GPSws(Make({2018, 6, 15, 23, 59, 59.99999999995L})), 2005, 518399.99999999995L,
              1e-10L);
}

// These are the bounds of the civil range, 1901-01-01 at MJD 15385, and of the GPS range, the last
// second of week 11999 at MJD 128243 second 86399.
TEST(Conversions, RangeEndsConvertBack) {
  ExpectMjd(ymdhms2mjd(Make({1901, 1, 1, 0, 0, 0})), 15385, 0);
  ExpectCivil(mjd2ymdhms(mjd(15385, 0)), {1901, 1, 1, 0, 0, 0});
  ExpectMjd(GPSws2mjd(GPSws(11999, 604799)), 128243, 86399);
  ExpectGPSws(mjd2GPSws(mjd(128243, 86399)), 11999, 604799);
  ExpectMjd(GPSws2mjd(GPSws(0, 0)), 44244, 0);
  // 65536 days after GPS week 0: the day count does not wrap in 16 bits.
  ExpectGPSws(mjd2GPSws(mjd(109780, 43200)), 9362, 216000);
  ExpectCivil(GPSws2ymdhms(GPSws(11478, 259199)), {2199, 12, 31, 23, 59, 59}, 1e-10L);
}

// Midnights on both sides of the end of February, in leap years and in the non-leap 2100, and on
// the first and last days of the range convert each way with no fraction.
TEST(Conversions, DayNumbersAroundFebruaryAndTheCentury) {
  const struct {
    uint16_t y, mo, d;
    uint32_t mjday;
  } cases[] = {
      {2018, 3, 1, 58178},    {2016, 3, 1, 57448},   {2016, 2, 29, 57447}, {2100, 2, 28, 88127},
      {2100, 3, 1, 88128},    {2100, 12, 31, 88433}, {2101, 1, 1, 88434},  {2104, 2, 29, 89588},
      {2199, 12, 31, 124592}, {1901, 1, 1, 15385},   {1904, 2, 29, 16539}, {1980, 1, 6, 44244},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.mo) + "-" + std::to_string(c.d));
    ExpectMjd(ymdhms2mjd(ymdhms(c.y, c.mo, c.d, 0, 0, 0)), c.mjday, 0);
    ExpectCivil(mjd2ymdhms(mjd(c.mjday, 0)), {c.y, c.mo, c.d, 0, 0, 0});
  }
}

// Week 6312 starts on MJD 88428, 2100-12-26, so its day 6 is 2101-01-01 and the expected date
// rolls the year.
TEST(Conversions, Week6312EndsIn2101NotInMonth13) {
  ExpectCivil(GPSws2ymdhms(GPSws(6312, 518400)), {2101, 1, 1, 0, 0, 0});
  ExpectCivil(GPSws2ymdhms(GPSws(6312, 604799)), {2101, 1, 1, 23, 59, 59}, 1e-10L);
  ExpectGPSws(ymdhms2GPSws(Make({2101, 1, 1, 12, 0, 0})), 6312, 561600);
}

// ---- Conversions: carries at the end of a day or week ----------------------

TEST(Carries, GPSToCalendarCarriesHour24IntoNextDay) {
  // 23:59:59.999995 of Friday 2018-06-15 rounds up to the next day.
  ExpectCivil(GPSws2ymdhms(GPSws(2005, 518399.999995L)), {2018, 6, 16, 0, 0, 0});
  // ... and from Saturday into Sunday, the first day of the next week.
  ExpectCivil(GPSws2ymdhms(GPSws(2005, 604799.999995L)), {2018, 6, 17, 0, 0, 0});
  // ... but not out of the calendar's last day, 2199-12-31: the time stays there.
  ExpectCivil(GPSws2ymdhms(GPSws(11478, 259199.999995L)), {2199, 12, 31, 23, 59, 59.999995L},
              1e-9L);
}

// 2^-40 below 518400 is less than half a double step there, as the asserts confirm, so in double
// it lands on 518400 itself. Day and time of day are rounded together, giving 2018-06-16 00:00:00
// and MJD 58285 second 0, not the old day with second 86400.
TEST(Carries, SecondOfWeekRoundingToDayBoundaryTakesDayAndTimeTogether) {
  // Seconds below a boundary by less than half a double step round onto it.
  const long double before_saturday = 518400.0L - std::ldexp(1.0L, -40);
  const long double before_sunday = 604800.0L - std::ldexp(1.0L, -40);
  ASSERT_LT(before_saturday, 518400.0L);
  ASSERT_EQ(static_cast<double>(before_saturday), 518400.0);
  ExpectCivil(GPSws2ymdhms(GPSws(2005, before_saturday)), {2018, 6, 16, 0, 0, 0});
  ExpectMjd(GPSws2mjd(GPSws(2005, before_saturday)), 58285, 0);
  ExpectCivil(GPSws2ymdhms(GPSws(2005, before_sunday)), {2018, 6, 17, 0, 0, 0});
  ExpectMjd(GPSws2mjd(GPSws(2005, before_sunday)), 58286, 0);
}

// The carry crosses a year end at 58483 and a century end at 88433. At 124592, 2199-12-31, it
// would leave the calendar, so the time stays 23:59:59.99999999995.
TEST(Carries, MjdToCalendarCarriesHour24IntoNextDay) {
  ExpectCivil(mjd2ymdhms(mjd(58284, 86399.99999999995L)), {2018, 6, 16, 0, 0, 0});
  ExpectCivil(mjd2ymdhms(mjd(58483, 86399.99999999995L)), {2019, 1, 1, 0, 0, 0});
  ExpectCivil(mjd2ymdhms(mjd(88433, 86399.99999999995L)), {2101, 1, 1, 0, 0, 0});
  // No carry out of the calendar's last day, 2199-12-31.
  ExpectCivil(mjd2ymdhms(mjd(124592, 86399.99999999995L)), {2199, 12, 31, 23, 59, 59.99999999995L},
              1e-15L);
}

TEST(Carries, SaturdayMidnightRoundedUpGoesToNextWeek) {
  // The double fraction of the day rounds to 1.
  ExpectGPSws(ymdhms2GPSws(Make({2018, 6, 16, 23, 59, 59.999999999999L})), 2006, 0);
  // On a Friday the same rounding stays within the week.
  ExpectGPSws(ymdhms2GPSws(Make({2018, 6, 15, 23, 59, 59.999999999999L})), 2005, 518400);
  // The largest second of a Saturday below 86400 sums to the week's end.
  const long double last = 86400.0L - std::ldexp(1.0L, -47);
  ASSERT_LT(last, 86400.0L);
  // The expected week 2006 second 0 shows that a second of week equal to 604800 is carried into
  // the next week.
  ExpectGPSws(mjd2GPSws(mjd(58285, last)), 2006, 0);
}

// ---- Conversions: the last instants of the range ---------------------------

TEST(RangeEnds, LastInstantsOfTheCalendarConvertToTheLastDay) {
  // The second of the minute up to 60, exclusive.
  const Civil day_end{2199, 12, 31, 23, 59, 60};
  // Within the carry tolerance of the day's end.
  ExpectCivil(mjd2ymdhms(mjd(124592, 86399.99999999999L)), {2199, 12, 31, 23, 59, 59.99999999999L},
              1e-14L);
  ExpectCivil(GPSws2ymdhms(GPSws(11478, 259199.999999L)), {2199, 12, 31, 23, 59, 59.999999L},
              1e-9L);
  // The last extended second of the day, which rounds to the day's end in double.
  const long double last_sow = std::nextafter(259200.0L, 0.0L);
  ASSERT_EQ(static_cast<double>(last_sow), 259200.0);
  // The asserted double rounding puts last_sow on 259200, which is the start of 2200, yet the
  // result must stay on 2199-12-31 with a second below 60. day_end, with second 60, is only the
  // reference for the 1e-10 tolerance.
  const ymdhms from_gps = GPSws2ymdhms(GPSws(11478, last_sow));
  ExpectCivil(from_gps, day_end, 1e-10L);
  EXPECT_LT(from_gps.GetSecond(), 60.0L);
  const ymdhms from_mjd = mjd2ymdhms(mjd(124592, std::nextafter(86400.0L, 0.0L)));
  ExpectCivil(from_mjd, day_end, 1e-10L);
  EXPECT_LT(from_mjd.GetSecond(), 60.0L);
}

// Three seconds within a hair of 60 on the last day round-trip through MJD and GPSws. Each stays
// strictly below the day's end: 86400 s, and 259200 s of week 11478.
TEST(RangeEnds, LastInstantsOfTheCalendarMakeTheRoundTrip) {
  const long double seconds[] = {59.999999999995L, 59.99999999999999L, std::nextafter(60.0L, 0.0L)};
  for (const long double s : seconds) {
    SCOPED_TRACE(Str({2199, 12, 31, 23, 59, s}));
    const ymdhms datum(2199, 12, 31, 23, 59, s);
    const mjd m = ymdhms2mjd(datum);
    ExpectMjd(m, 124592, 86400, 1e-10L);
    EXPECT_LT(m.GetSecond(), 86400.0L);
    ExpectCivil(mjd2ymdhms(m), {2199, 12, 31, 23, 59, s}, 1e-10L);
    const GPSws g = ymdhms2GPSws(datum);
    ExpectGPSws(g, 11478, 259200, 1e-10L);
    EXPECT_LT(g.GetSecond(), 259200.0L);
    ExpectCivil(GPSws2ymdhms(g), {2199, 12, 31, 23, 59, s}, 1e-10L);
  }
}

// On the last day of week 11999, the largest second below 86400 stays below 604800, since there is
// no next week. On day 128242 the same second carries to the next day's start, 518400.
TEST(RangeEnds, LastInstantOfWeek11999StaysInThatWeek) {
  const long double last = std::nextafter(86400.0L, 0.0L);
  const GPSws g = mjd2GPSws(mjd(128243, last));
  ExpectGPSws(g, 11999, 604800, 1e-10L);
  EXPECT_LT(g.GetSecond(), 604800.0L);
  // One day earlier the same time still carries into the next day's start.
  ExpectGPSws(mjd2GPSws(mjd(128242, last)), 11999, 518400);
}

// ---- Conversions: results outside the target's range -----------------------

TEST(ConversionFailures, YmdhmsBeforeGPSTimeEndsWithGPSReport) {
  const struct {
    Civil civil;
    const char* msg;
  } cases[] = {
      {{1980, 1, 5, 23, 59, 59}, "Input GPS SECOND not valid!"},
      {{1979, 12, 31, 0, 0, 0}, "Input GPS SECOND not valid!"},
      {{1979, 12, 30, 12, 0, 0}, "Input GPS WEEK not valid!"},
      {{1901, 1, 1, 0, 0, 0}, "Input GPS WEEK not valid!"},
  };
  // 1980-01-06 00:00 converts to week 0 second 0, the first instant that passes. Among the failing
  // cases, the six days from 1980-01-05 back to 1979-12-31 report the second, and earlier days
  // report the week.
  ExpectGPSws(ymdhms2GPSws(Make({1980, 1, 6, 0, 0, 0})), 0, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(Str(c.civil));
    const ymdhms datum = Make(c.civil);
    EXPECT_EXIT(ymdhms2GPSws(datum), testing::ExitedWithCode(1),
                ErrorFrameRegex(kGPSwsTest, c.msg));
  }
}

// By MJD: days 44238 to 44243 report the second. Day 44237 and below, and days from 128244 past
// week 11999, report the week.
TEST(ConversionFailures, MjdOutsideGPSWeeksEndsWithGPSReport) {
  const struct {
    uint32_t day;
    const char* msg;
  } cases[] = {
      {44243, "Input GPS SECOND not valid!"}, {44238, "Input GPS SECOND not valid!"},
      {44237, "Input GPS WEEK not valid!"},   {0, "Input GPS WEEK not valid!"},
      {128244, "Input GPS WEEK not valid!"},  {199999, "Input GPS WEEK not valid!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.day);
    const mjd m(c.day, 0);
    EXPECT_EXIT(mjd2GPSws(m), testing::ExitedWithCode(1), ErrorFrameRegex(kGPSwsTest, c.msg));
  }
}

// GPSws 11478 259200 is 2200-01-01 00:00, just past the calendar. Week 11999 passes as a GPS week
// but falls in a year the calendar refuses.
TEST(ConversionFailures, GPSwsFrom2200EndsWithYearReport) {
  const GPSws cases[] = {GPSws(11478, 259200), GPSws(11478, 604799), GPSws(11999, 0)};
  for (const GPSws& g : cases) {
    SCOPED_TRACE(std::to_string(g.GetWeek()) + " " +
                 std::to_string(static_cast<double>(g.GetSecond())));
    EXPECT_EXIT(GPSws2ymdhms(g), testing::ExitedWithCode(1),
                ErrorFrameRegex(kYmdhmsTest, "Input YEAR not valid!"));
  }
}

// 124593 is 2200-01-01. Days 15384 and 15353 lie just before 1901 and report the day, while 15352
// and lower report the year.
TEST(ConversionFailures, MjdOutsideCalendarEndsWithCalendarReport) {
  const struct {
    uint32_t day;
    const char* msg;
  } cases[] = {
      {124593, "Input YEAR not valid!"}, {199999, "Input YEAR not valid!"},
      {15384, "Input DAY not valid!"},   {15353, "Input DAY not valid!"},
      {15352, "Input YEAR not valid!"},  {15020, "Input YEAR not valid!"},
      {0, "Input YEAR not valid!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.day);
    const mjd m(c.day, 43200);
    EXPECT_EXIT(mjd2ymdhms(m), testing::ExitedWithCode(1), ErrorFrameRegex(kYmdhmsTest, c.msg));
  }
}

TEST(ConversionFailures, WrappedMjdDayEndsWithYearReport) {
  // Shifts do not validate: one day before day 0 wraps to 2^32 - 1.
  mjd m(0, 0);
  m -= 1;
  ASSERT_EQ(m.GetMJDay(), std::numeric_limits<uint32_t>::max());
  EXPECT_EXIT(mjd2ymdhms(m), testing::ExitedWithCode(1),
              ErrorFrameRegex(kYmdhmsTest, "Input YEAR not valid!"));
  mjd far(0, 0);
  // Subtracting 2^31 - 1 from day 0 leaves 2^32 - (2^31 - 1) = 2^31 + 1, far past the calendar.
  far -= static_cast<std::int32_t>(std::numeric_limits<std::int32_t>::max());  // 2^31 + 1
  EXPECT_EXIT(mjd2ymdhms(far), testing::ExitedWithCode(1),
              ErrorFrameRegex(kYmdhmsTest, "Input YEAR not valid!"));
}

// ---- Conversions: every day of the calendar range --------------------------

TEST(Conversions, EveryDayFrom1901To2199AgreesWithGregorianCalendar) {
  using namespace std::chrono;
  // std::chrono's proleptic Gregorian calendar is the reference. A sys_days count from 1970-01-01,
  // plus 40587, gives the MJD.
  const sys_days first = year{1901} / January / 1;
  const sys_days last = year{2199} / December / 31;
  constexpr std::int32_t kUnixEpochMjd = 40587;  // MJD of 1970-01-01
  std::int32_t i = 0;
  for (sys_days day = first; day <= last; day += days{1}, ++i) {
    const year_month_day ymd(day);
    const auto mjday = static_cast<uint32_t>(day.time_since_epoch().count() + kUnixEpochMjd);
    // A time of day that walks through hours, minutes and seconds.
    const Civil civil{static_cast<uint16_t>(static_cast<int>(ymd.year())),
                      static_cast<uint16_t>(static_cast<unsigned>(ymd.month())),
                      static_cast<uint16_t>(static_cast<unsigned>(ymd.day())),
                      static_cast<uint16_t>(i % 24),
                      static_cast<uint16_t>(i * 7 % 60),
                      static_cast<long double>(i % 60) + (i % 2 == 0 ? 0.0L : 0.25L)};
    SCOPED_TRACE(Str(civil));
    // Odd days add .25 s, which long double holds exactly, so the MJD second is compared with
    // ASSERT_EQ. Only the routes between ymdhms and GPSws, and back from MJD to ymdhms, get a 1e-9
    // tolerance.
    const long double secday = civil.h * 3600 + civil.mi * 60 + civil.s;
    const ymdhms datum = Make(civil);

    const mjd m = ymdhms2mjd(datum);
    ASSERT_EQ(m.GetMJDay(), mjday);
    ASSERT_EQ(m.GetSecond(), secday);
    const ymdhms from_mjd = mjd2ymdhms(m);
    ASSERT_EQ(from_mjd.GetYear(), civil.y);
    ASSERT_EQ(from_mjd.GetMonth(), civil.mo);
    ASSERT_EQ(from_mjd.GetDay(), civil.d);
    ASSERT_EQ(from_mjd.GetHour(), civil.h);
    ASSERT_EQ(from_mjd.GetMinute(), civil.mi);
    ASSERT_NEAR(static_cast<double>(from_mjd.GetSecond()), static_cast<double>(civil.s), 1e-9);

    // GPS weeks start at tcns::JAN61980, MJD 44244, so days before it have no GPSws form and are
    // skipped.
    if (mjday < static_cast<uint32_t>(tcns::JAN61980)) continue;
    const auto week = static_cast<uint16_t>((mjday - tcns::JAN61980) / 7);
    // The reference second of week is the remainder of days since GPS time, times 86400, plus the
    // second of day.
    const long double sow = (mjday - tcns::JAN61980) % 7 * 86400 + secday;
    const GPSws g = ymdhms2GPSws(datum);
    ASSERT_EQ(g.GetWeek(), week);
    ASSERT_NEAR(static_cast<double>(g.GetSecond()), static_cast<double>(sow), 1e-9);
    // mjd2GPSws and GPSws2mjd are exact, so they are compared with ASSERT_EQ.
    const GPSws g_exact = mjd2GPSws(m);
    ASSERT_EQ(g_exact.GetWeek(), week);
    ASSERT_EQ(g_exact.GetSecond(), sow);
    const ymdhms from_gps = GPSws2ymdhms(g);
    ASSERT_EQ(from_gps.GetYear(), civil.y);
    ASSERT_EQ(from_gps.GetMonth(), civil.mo);
    ASSERT_EQ(from_gps.GetDay(), civil.d);
    ASSERT_EQ(from_gps.GetHour(), civil.h);
    ASSERT_EQ(from_gps.GetMinute(), civil.mi);
    ASSERT_NEAR(static_cast<double>(from_gps.GetSecond()), static_cast<double>(civil.s), 1e-9);
    const mjd m_from_gps = GPSws2mjd(g_exact);
    ASSERT_EQ(m_from_gps.GetMJDay(), mjday);
    ASSERT_EQ(m_from_gps.GetSecond(), secday);
  }
}

// ---- GPS - UTC -------------------------------------------------------------

TEST(LeapSecond, ValueOfLastTableRowNotAfterTheDay) {
  // LeapSecond returns the GPS - UTC value of the last table entry on or before the MJD day. It is
  // -9 before the table and 18 after the last change. The second of day is not used: 57753 at
  // 86399.9 s still gives 17.
  const struct {
    uint32_t day;
    long double sec;
    std::int32_t gps_utc;
  } cases[] = {
      {0, 0, -9},         {41316, 0, -9},  {41317, 0, -9},
      {41498, 0, -9},     {41499, 0, -8},  {44238, 0, -1},
      {44239, 0, 0},      {44244, 0, 0},   {51178, 0, 12},
      {51179, 0, 13},     {53735, 0, 13},  {53736, 0, 14},
      {56108, 0, 15},     {56109, 0, 16},  {57203, 0, 16},
      {57204, 0, 17},     {57753, 0, 17},  {57754, 0, 18},
      {58284, 43200, 18}, {199999, 0, 18}, {57753, 86399.9L, 17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.day);
    EXPECT_EQ(LeapSecond(mjd(c.day, c.sec)), c.gps_utc);
  }
}

// Every change of TAI - UTC since 1972, as published in IERS Bulletin C
// (and USNO's tai-utc.dat): the date from which the new value holds and
// TAI - UTC from then on. GPS - UTC is TAI - UTC - 19 s.
TEST(LeapSecond, EveryPublishedChangeOnTheDayBeforeAndTheDayOf) {
  using namespace std::chrono;
  struct Change {
    int year;
    unsigned month;
    std::int32_t tai_utc;
  };
  // Each change takes effect on the first of January or July. The 10 s of TAI - UTC in 1972 is -9
  // s of GPS - UTC.
  const Change changes[] = {
      {1972, 1, 10}, {1972, 7, 11}, {1973, 1, 12}, {1974, 1, 13}, {1975, 1, 14}, {1976, 1, 15},
      {1977, 1, 16}, {1978, 1, 17}, {1979, 1, 18}, {1980, 1, 19}, {1981, 7, 20}, {1982, 7, 21},
      {1983, 7, 22}, {1985, 7, 23}, {1988, 1, 24}, {1990, 1, 25}, {1991, 1, 26}, {1992, 7, 27},
      {1993, 7, 28}, {1994, 7, 29}, {1996, 1, 30}, {1997, 7, 31}, {1999, 1, 32}, {2006, 1, 33},
      {2009, 1, 34}, {2012, 7, 35}, {2015, 7, 36}, {2017, 1, 37},
  };
  constexpr std::int32_t kUnixEpochMjd = 40587;  // MJD of 1970-01-01
  constexpr std::int32_t kTaiMinusGps = 19;
  // Before the first change the first value holds as well.
  std::int32_t before = changes[0].tai_utc - kTaiMinusGps;
  for (const Change& c : changes) {
    const sys_days first = year{c.year} / month{c.month} / 1;
    const auto day = static_cast<uint32_t>(first.time_since_epoch().count() + kUnixEpochMjd);
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-01, MJD " +
                 std::to_string(day));
    // Checked at 86399 s of the day before and at 0 s of the day itself, so a table entry off by
    // one day fails one of the two.
    EXPECT_EQ(LeapSecond(mjd(day - 1, 86399)), before);
    EXPECT_EQ(LeapSecond(mjd(day, 0)), c.tai_utc - kTaiMinusGps);
    before = c.tai_utc - kTaiMinusGps;
  }
}

}  // namespace
