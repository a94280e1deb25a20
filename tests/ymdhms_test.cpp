/*
 * Tests for the ymdhms calendar date-and-time value. They cover construction, copying, the
 * single-field setters, day-of-year and decimal-year conversions, and stream input. Every invalid
 * value is expected to end the process with exit code 1, checked through EXPECT_EXIT. The expected
 * output is an error frame that names the reporting function, built by ErrorFrameRegex. Which
 * function reports shows the path a value takes: whole-value checks report from TestDatum, and
 * decimal years report through SetDayOfYear. One test changes the shared print settings in
 * ymdhmsns and restores them before it ends.
 */
#include "gdata/ymdhms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "gdata/TimeConverse.h"
#include "report_frames.h"

namespace {

// Reporting-function text that the error frame must contain when the whole-value check rejects a
// value.
constexpr const char* kTestDatum = "Function:   ymdhms::TestDatum()";
// Reporting-function text expected for failures of SetDayOfYear, including those reached from
// SetYDec.
constexpr const char* kSetDayOfYear = "Function:   ymdhms::SetDayOfYear()";

// Compares every field exactly, the long double second included, so a stored 7.3L must come back
// bit for bit.
void ExpectFields(const ymdhms& d, std::uint16_t y, std::uint16_t m, std::uint16_t dd,
                  std::uint16_t h, std::uint16_t mn, long double s) {
  EXPECT_EQ(d.GetYear(), y);
  EXPECT_EQ(d.GetMonth(), m);
  EXPECT_EQ(d.GetDay(), dd);
  EXPECT_EQ(d.GetHour(), h);
  EXPECT_EQ(d.GetMinute(), mn);
  EXPECT_EQ(d.GetSecond(), s);
}

// Used to show that the second check rejects NaN, which fails every ordered comparison.
const long double kNaN = std::numeric_limits<long double>::quiet_NaN();

// ---- Construction, copy, whole-value checks --------------------------------

TEST(YmdhmsConstruction, DefaultIs1980January1Midnight) {
  ymdhms d;
  ExpectFields(d, 1980, 1, 1, 0, 0, 0);
}

TEST(YmdhmsConstruction, StoresSixFieldsAndCopiesThem) {
  ymdhms d(2005, 3, 7, 9, 5, 7.3L);
  ExpectFields(d, 2005, 3, 7, 9, 5, 7.3L);
  ymdhms c(d);
  ExpectFields(c, 2005, 3, 7, 9, 5, 7.3L);
  ymdhms a;
  a = d;
  ExpectFields(a, 2005, 3, 7, 9, 5, 7.3L);
  a.Set(2016, 2, 29, 23, 59, 59.999L);
  ExpectFields(a, 2016, 2, 29, 23, 59, 59.999L);
}

struct Datum {
  std::uint16_t y, m, d, h, mn;
  long double s;
};

TEST(YmdhmsConstruction, AcceptsEveryLimitOfTheValidRange) {
  // Covers the year ends 1901 and 2199, leap days in 2016 and in 2000 (a multiple of 400),
  // month-end days, and a second of -0.0 that must be accepted.
  const Datum ok[] = {
      {1901, 1, 1, 0, 0, 0},     {2199, 12, 31, 23, 59, 59.999L}, {2016, 2, 29, 0, 0, 0},
      {2000, 2, 29, 0, 0, 0},    {2018, 2, 28, 0, 0, 0},          {2018, 4, 30, 0, 0, 0},
      {2018, 1, 1, 0, 0, -0.0L},
  };
  for (const Datum& t : ok) {
    SCOPED_TRACE(testing::Message() << t.y << "-" << t.m << "-" << t.d << " " << t.h << ":" << t.mn
                                    << ":" << static_cast<double>(t.s));
    // Built only so that a constructor exit would fail the test; its fields are not compared.
    ymdhms d(t.y, t.m, t.d, t.h, t.mn, t.s);
    ymdhms e;
    e.Set(t.y, t.m, t.d, t.h, t.mn, t.s);
    ExpectFields(e, t.y, t.m, t.d, t.h, t.mn, t.s);
  }
}

// One invalid input paired with the message text the error frame must show.
struct BadDatum {
  Datum v;
  const char* msg;
};

// Each just outside one limit; the first failing check in field order reports.
const BadDatum kBad[] = {
    {{1900, 1, 1, 0, 0, 0}, "Input YEAR not valid!"},
    {{2200, 1, 1, 0, 0, 0}, "Input YEAR not valid!"},
    {{1900, 13, 0, 24, 60, 60}, "Input YEAR not valid!"},
    {{2018, 0, 1, 0, 0, 0}, "Input MONT not valid!"},
    {{2018, 13, 1, 0, 0, 0}, "Input MONT not valid!"},
    {{2018, 13, 40, 0, 0, 0}, "Input MONT not valid!"},
    {{2018, 1, 0, 0, 0, 0}, "Input DAY not valid!"},
    {{2018, 1, 32, 0, 0, 0}, "Input DAY not valid!"},
    {{2018, 4, 31, 0, 0, 0}, "Input DAY not valid!"},
    {{2018, 2, 29, 0, 0, 0}, "Input DAY not valid!"},
    {{2016, 2, 30, 0, 0, 0}, "Input DAY not valid!"},
    {{2100, 2, 29, 0, 0, 0}, "Input DAY not valid!"},
    {{2018, 1, 1, 24, 0, 0}, "Input HOUR not valid!"},
    {{2018, 1, 1, 0, 60, 0}, "Input MINUTE not valid!"},
    {{2018, 1, 1, 0, 0, 60}, "Input SECOND not valid!"},
    {{2018, 1, 1, 0, 0, -0.001L}, "Input SECOND not valid!"},
    {{2018, 1, 1, 0, 0, kNaN}, "Input SECOND not valid!"},
};

// EXPECT_EXIT runs each constructor call in a child process, so one case exiting does not stop the
// rest of the loop.
TEST(YmdhmsConstructionDeathTest, ConstructorReportsFirstInvalidFieldFromTestDatum) {
  for (const BadDatum& t : kBad) {
    SCOPED_TRACE(t.msg);
    const Datum& v = t.v;
    EXPECT_EXIT(ymdhms(v.y, v.m, v.d, v.h, v.mn, v.s), testing::ExitedWithCode(1),
                ErrorFrameRegex(kTestDatum, t.msg));
  }
}

// Set is expected to go through the same TestDatum check as the constructor, with the same
// first-failure order.
TEST(YmdhmsConstructionDeathTest, SetReportsFirstInvalidFieldFromTestDatum) {
  for (const BadDatum& t : kBad) {
    SCOPED_TRACE(t.msg);
    const Datum& v = t.v;
    ymdhms d;
    EXPECT_EXIT(d.Set(v.y, v.m, v.d, v.h, v.mn, v.s), testing::ExitedWithCode(1),
                ErrorFrameRegex(kTestDatum, t.msg));
  }
}

// The copy constructor and assignment both re-check the source, so a date left invalid by SetYear
// cannot be copied.
TEST(YmdhmsConstructionDeathTest, CopyAndAssignmentOfInvalidDateReportDay) {
  ymdhms d(2020, 2, 29, 12, 0, 0);
  d.SetYear(2019);  // accepted: only the year is checked
  ExpectFields(d, 2019, 2, 29, 12, 0, 0);
  // 2019 is not a leap year, so February 29 fails at the day check after year and month pass.
  EXPECT_EXIT({ ymdhms c(d); }, testing::ExitedWithCode(1),
              ErrorFrameRegex(kTestDatum, "Input DAY not valid!"));
  ymdhms a;
  EXPECT_EXIT(a = d, testing::ExitedWithCode(1),
              ErrorFrameRegex(kTestDatum, "Input DAY not valid!"));
}

// Self-assignment is expected to skip the whole-value check, since this invalid date would
// otherwise end the process.
TEST(YmdhmsConstruction, SelfAssignmentCopiesAndChecksNothing) {
  ymdhms d(2020, 2, 29, 12, 0, 0);
  d.SetYear(2019);  // an invalid date that any check would reject
  ymdhms& same = d;
  d = same;
  ExpectFields(d, 2019, 2, 29, 12, 0, 0);
}

// ---- Single-field setters ------------------------------------------------

struct FieldCase {
  // Label shown by SCOPED_TRACE when a case fails.
  const char* name;
  // Applies one setter call to a valid base date.
  std::function<void(ymdhms&)> set;
  // Reporting-function text expected in the error frame.
  const char* prog;
  const char* msg;
};

TEST(YmdhmsSetterDeathTest, EachSetterReportsItsOwnNameAndMessage) {
  // The SetHMS cases show it checks hour, then minute, then second, and reports under the single
  // setter's name; for example (24, 60, 60) reports SetHour and (23, 59, 60) reports SetSecond.
  const FieldCase cases[] = {
      {"year 1900", [](ymdhms& d) { d.SetYear(1900); }, "Function:   ymdhms::SetYear()",
       "Input YEAR not valid!"},
      {"year 2200", [](ymdhms& d) { d.SetYear(2200); }, "Function:   ymdhms::SetYear()",
       "Input YEAR not valid!"},
      {"month 0", [](ymdhms& d) { d.SetMonth(0); }, "Function:   ymdhms::SetMonth()",
       "Input MONTH not valid!"},
      {"month 13", [](ymdhms& d) { d.SetMonth(13); }, "Function:   ymdhms::SetMonth()",
       "Input MONTH not valid!"},
      {"day 0", [](ymdhms& d) { d.SetDay(0); }, "Function:   ymdhms::SetDay()",
       "Input DAY not valid!"},
      {"day 31 of April", [](ymdhms& d) { d.SetDay(31); }, "Function:   ymdhms::SetDay()",
       "Input DAY not valid!"},
      {"hour 24", [](ymdhms& d) { d.SetHour(24); }, "Function:   ymdhms::SetHour()",
       "Input HOUR not valid!"},
      {"minute 60", [](ymdhms& d) { d.SetMinute(60); }, "Function:   ymdhms::SetMinute()",
       "Input MINUTE not valid!"},
      {"second 60", [](ymdhms& d) { d.SetSecond(60); }, "Function:   ymdhms::SetSecond()",
       "Input SECOND not valid!"},
      {"second -0.001", [](ymdhms& d) { d.SetSecond(-0.001L); }, "Function:   ymdhms::SetSecond()",
       "Input SECOND not valid!"},
      {"second NaN", [](ymdhms& d) { d.SetSecond(kNaN); }, "Function:   ymdhms::SetSecond()",
       "Input SECOND not valid!"},
      {"HMS hour first", [](ymdhms& d) { d.SetHMS(24, 60, 60); }, "Function:   ymdhms::SetHour()",
       "Input HOUR not valid!"},
      {"HMS minute second", [](ymdhms& d) { d.SetHMS(23, 60, 60); },
       "Function:   ymdhms::SetMinute()", "Input MINUTE not valid!"},
      {"HMS second last", [](ymdhms& d) { d.SetHMS(23, 59, 60); },
       "Function:   ymdhms::SetSecond()", "Input SECOND not valid!"},
  };
  for (const FieldCase& t : cases) {
    SCOPED_TRACE(t.name);
    // April was chosen as the base month so that SetDay(31) fails against a 30-day month.
    ymdhms d(2018, 4, 1, 0, 0, 0);
    EXPECT_EXIT(t.set(d), testing::ExitedWithCode(1), ErrorFrameRegex(t.prog, t.msg));
  }
}

TEST(YmdhmsSetter, AcceptsEachFieldAtItsLimits) {
  // Each setter checks only its own field, so the limits can be applied one after another on one
  // object.
  ymdhms d(2018, 1, 1, 0, 0, 0);
  d.SetYear(1901);
  d.SetYear(2199);
  d.SetMonth(1);
  d.SetMonth(12);
  d.SetDay(31);
  d.SetHour(23);
  d.SetMinute(59);
  d.SetSecond(59.999L);
  ExpectFields(d, 2199, 12, 31, 23, 59, 59.999L);
  d.SetSecond(0);
  d.SetHMS(9, 5, 7.3L);
  ExpectFields(d, 2199, 12, 31, 9, 5, 7.3L);
}

// SetDay checks the day against the month and year already held, so the same call passes in 2016
// and fails in 2018.
TEST(YmdhmsSetter, SetDayJudgesAgainstHeldMonthAndYear) {
  ymdhms d(2016, 2, 1, 0, 0, 0);
  d.SetDay(29);  // 2016 is a leap year
  EXPECT_EQ(d.GetDay(), 29);
  ymdhms c(2018, 2, 1, 0, 0, 0);
  EXPECT_EXIT(c.SetDay(29), testing::ExitedWithCode(1),
              ErrorFrameRegex("Function:   ymdhms::SetDay()", "Input DAY not valid!"));
}

TEST(YmdhmsSetter, SetMonthDoesNotLookAtTheDay) {
  ymdhms d(2018, 1, 31, 0, 0, 0);
  // SetMonth accepts February while the held day is 31, leaving a date that only a later
  // whole-value check would reject.
  d.SetMonth(2);
  ExpectFields(d, 2018, 2, 31, 0, 0, 0);
}

// ---- Day of year ---------------------------------------------------------

TEST(YmdhmsDayOfYear, SetsDateAndMidnightInCommonAndLeapYears) {
  struct Case {
    std::uint16_t y, doy, m, d;
  };
  // 2100 is a century year that is not divisible by 400, so day 60 is March 1; 2000 is divisible
  // by 400, so day 60 is February 29.
  const Case cases[] = {
      {2018, 1, 1, 1},  {2018, 31, 1, 31},   {2018, 32, 2, 1},  {2018, 59, 2, 28},
      {2018, 60, 3, 1}, {2018, 365, 12, 31}, {2016, 1, 1, 1},   {2016, 60, 2, 29},
      {2016, 61, 3, 1}, {2016, 366, 12, 31}, {2000, 60, 2, 29}, {2100, 60, 3, 1},
      {1901, 1, 1, 1},  {2199, 365, 12, 31},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(testing::Message() << t.y << " day " << t.doy);
    // The starting time is nonzero, to show that SetDayOfYear resets the time to midnight as well
    // as replacing the date.
    ymdhms d(2005, 3, 7, 9, 5, 7.3L);
    d.SetDayOfYear(t.y, t.doy);
    ExpectFields(d, t.y, t.m, t.d, 0, 0, 0);
    EXPECT_EQ(d.GetDayOfYear(), t.doy);
  }
}

TEST(YmdhmsDayOfYearDeathTest, RejectsYearAndDaysOutsideTheYear) {
  struct Case {
    std::uint16_t y, doy;
    const char* msg;
  };
  // Day 0, day 366 in a common year and day 367 in a leap year all report MONTH. A bad year
  // reports YEAR first, even when the day is also 0.
  const Case cases[] = {
      {2018, 0, "Input MONTH not valid!"},     {2016, 0, "Input MONTH not valid!"},
      {2018, 366, "Input MONTH not valid!"},   {2016, 367, "Input MONTH not valid!"},
      {2018, 65535, "Input MONTH not valid!"}, {1900, 1, "Input YEAR not valid!"},
      {2200, 1, "Input YEAR not valid!"},      {1900, 0, "Input YEAR not valid!"},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(testing::Message() << t.y << " day " << t.doy);
    ymdhms d;
    EXPECT_EXIT(d.SetDayOfYear(t.y, t.doy), testing::ExitedWithCode(1),
                ErrorFrameRegex(kSetDayOfYear, t.msg));
  }
}

// Every day of every valid year: consecutive days of year give consecutive
// calendar days, and GetDayOfYear gives the day of year back.
TEST(YmdhmsDayOfYear, EveryDayOfEveryYearRoundTrips) {
  // LeapYear sets each year's length. Each day is compared with the one before it, so no skip or
  // repeat can pass.
  for (std::uint16_t y = 1901; y <= 2199; ++y) {
    const std::uint16_t len = LeapYear(y) ? 366 : 365;
    ymdhms prev;
    prev.SetDayOfYear(y, 1);
    ASSERT_EQ(prev.GetMonth(), 1);
    ASSERT_EQ(prev.GetDay(), 1);
    for (std::uint16_t doy = 2; doy <= len; ++doy) {
      ymdhms d;
      d.SetDayOfYear(y, doy);
      // The next day either follows in the same month or is the first of the next month.
      const bool same_month = d.GetMonth() == prev.GetMonth() && d.GetDay() == prev.GetDay() + 1;
      const bool next_month = d.GetMonth() == prev.GetMonth() + 1 && d.GetDay() == 1;
      ASSERT_TRUE(same_month || next_month) << y << " day " << doy;
      ASSERT_EQ(d.GetDayOfYear(), doy) << y;
      prev.SetDayOfYear(y, doy);
    }
    // Ending on December 31 confirms that the last day of the year maps to the last calendar day.
    ASSERT_EQ(prev.GetMonth(), 12) << y;
    ASSERT_EQ(prev.GetDay(), 31) << y;
  }
}

TEST(YmdhmsDayOfYear, GetDayOfYearCountsLeapDay) {
  EXPECT_EQ(ymdhms(2016, 12, 31, 0, 0, 0).GetDayOfYear(), 366);
  EXPECT_EQ(ymdhms(2018, 12, 31, 0, 0, 0).GetDayOfYear(), 365);
  EXPECT_EQ(ymdhms(2016, 3, 1, 0, 0, 0).GetDayOfYear(), 61);
  EXPECT_EQ(ymdhms(2018, 3, 1, 0, 0, 0).GetDayOfYear(), 60);
  // 31+28+31+30+31 = 151 days before June, plus 15 gives day 166.
  EXPECT_EQ(ymdhms(2018, 6, 15, 12, 0, 0).GetDayOfYear(), 166);
}

// ---- Second of day and decimal year --------------------------------------

TEST(YmdhmsDaySecond, AddsWholeSecondsOfHourAndMinuteToSecond) {
  // 9 h × 3600 + 5 min × 60 = 32700 whole seconds, plus the stored 7.3.
  EXPECT_EQ(ymdhms(2005, 3, 7, 9, 5, 7.3L).GetDaySecond(), 32700 + 7.3L);
  EXPECT_EQ(ymdhms(2018, 1, 1, 23, 59, 59.5L).GetDaySecond(), 86399.5L);
  EXPECT_EQ(ymdhms(2018, 1, 1, 0, 0, 0).GetDaySecond(), 0.0L);
}

TEST(YmdhmsDaySecond, SetDaySecondSetsTimeAndKeepsDateUnchecked) {
  struct Case {
    long double s;
    std::uint16_t h, m;
    long double sec;
  };
  // SetDaySecond does not cap the hour: 86400 s gives hour 24 and 90000 s gives 90000/3600 = 25,
  // with no report.
  const Case cases[] = {
      {45000, 12, 30, 0}, {0, 0, 0, 0},      {32707.5L, 9, 5, 7.5L},
      {86400, 24, 0, 0},  {90000, 25, 0, 0},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(static_cast<double>(t.s));
    // The date is December 31, to show it is kept unchanged even when the hour goes past 23.
    ymdhms d(2018, 12, 31, 1, 2, 3);
    d.SetDaySecond(t.s);
    EXPECT_EQ(d.GetYear(), 2018);
    EXPECT_EQ(d.GetMonth(), 12);
    EXPECT_EQ(d.GetDay(), 31);
    EXPECT_EQ(d.GetHour(), t.h);
    EXPECT_EQ(d.GetMinute(), t.m);
    // EXPECT_NEAR is used because the second comes from splitting a long double, which need not be
    // exact.
    EXPECT_NEAR(static_cast<double>(d.GetSecond()), static_cast<double>(t.sec), 1e-9);
  }
}

TEST(YmdhmsYearDec, GetYearDecIsYearPlusElapsedFractionOfItsLength) {
  // July 2 is day 183 in 2018: (182 + 0.5) / 365 = 0.5. In 2020 it is day 184: 183 / 366 = 0.5.
  EXPECT_EQ(ymdhms(2018, 7, 2, 12, 0, 0).GetYearDec(), 2018.5L);
  EXPECT_EQ(ymdhms(2020, 7, 2, 0, 0, 0).GetYearDec(), 2020.5L);
  EXPECT_EQ(ymdhms(2018, 1, 1, 0, 0, 0).GetYearDec(), 2018.0L);
  // Elapsed time is day of year minus one plus the fraction of the day: 165 + 0.5 = 165.5 days
  // over 365.
  EXPECT_EQ(ymdhms(2018, 6, 15, 12, 0, 0).GetYearDec(), 2018 + 165.5L / 365);
  EXPECT_NEAR(static_cast<double>(ymdhms(2018, 6, 15, 12, 0, 0).GetYearDec()), 2018.4534247, 1e-7);
  EXPECT_EQ(ymdhms(2016, 12, 31, 0, 0, 0).GetYearDec(), 2016 + 365.0L / 366);
}

TEST(YmdhmsYearDec, SetYDecGivesDateAndTime) {
  struct Case {
    double ydec;
    std::uint16_t y, m, d, h, mn;
    double s;
  };
  // For 2018.4534247: 0.4534247 × 365 = 165.5000155 days. That is noon of June 15 plus 0.0000155 ×
  // 86400 ≈ 1.34 s.
  const Case cases[] = {
      {2018.5, 2018, 7, 2, 12, 0, 0},
      {2020.5, 2020, 7, 2, 0, 0, 0},
      {2018.0, 2018, 1, 1, 0, 0, 0},
      {2018.4534247, 2018, 6, 15, 12, 0, 1.34},
      {2016.5, 2016, 7, 2, 0, 0, 0},
      {67437.5, 1901, 7, 2, 12, 0, 0},  // whole part kept in 16 bits: 67437 - 65536
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(testing::Message() << std::fixed << t.ydec);
    ymdhms d(2005, 3, 7, 9, 5, 7.3L);
    d.SetYDec(t.ydec);
    EXPECT_EQ(d.GetYear(), t.y);
    EXPECT_EQ(d.GetMonth(), t.m);
    EXPECT_EQ(d.GetDay(), t.d);
    EXPECT_EQ(d.GetHour(), t.h);
    EXPECT_EQ(d.GetMinute(), t.mn);
    EXPECT_NEAR(static_cast<double>(d.GetSecond()), t.s, 0.005);
  }
}

TEST(YmdhmsYearDec, SetYDecInvertsGetYearDecOnHalfYear) {
  ymdhms d;
  // Half of 2018 converted to a decimal year and back must give exactly the same fields.
  d.SetYDec(static_cast<double>(ymdhms(2018, 7, 2, 12, 0, 0).GetYearDec()));
  ExpectFields(d, 2018, 7, 2, 12, 0, 0);
}

TEST(YmdhmsYearDecDeathTest, InvalidYearsReportAsSetDayOfYear) {
  const double inf = std::numeric_limits<double>::infinity();
  // The cases include NaN, infinities and values beyond the 32-bit range. Each is expected to
  // report YEAR from SetDayOfYear, the step SetYDec hands the year to.
  const double cases[] = {
      1900.5,       2200.0,        -1.5,        0.5, std::numeric_limits<double>::quiet_NaN(),
      inf,          -inf,          1e300,       3e9, -3e9,
      2147483647.5, -2147483648.5, 2147483648.0};
  for (double ydec : cases) {
    SCOPED_TRACE(testing::Message() << ydec);
    ymdhms d;
    EXPECT_EXIT(d.SetYDec(ydec), testing::ExitedWithCode(1),
                ErrorFrameRegex(kSetDayOfYear, "Input YEAR not valid!"));
  }
}

TEST(YmdhmsYearDecDeathTest, NegativeFractionReportsMonth) {
  // -63635 wraps to the year 1901; the negative fraction gives no valid day.
  ymdhms d;
  EXPECT_EXIT(d.SetYDec(-63635.5), testing::ExitedWithCode(1),
              ErrorFrameRegex(kSetDayOfYear, "Input MONTH not valid!"));
}

// ---- Text input ----------------------------------------------------------

TEST(YmdhmsInput, ReadsSixFieldsAndExpandsTwoDigitYears) {
  // One line of text read with operator>> and the fields it must give.
  struct Case {
    const char* text;
    Datum want;
  };
  // The two-digit cases show the pivot: 79 becomes 2079, 80 becomes 1980, and 0 becomes 2000.
  // Four-digit years pass unchanged, and any whitespace separates fields.
  const Case cases[] = {
      {"18 6 15 12 0 0", {2018, 6, 15, 12, 0, 0}},
      {"80 1 1 0 0 0", {1980, 1, 1, 0, 0, 0}},
      {"79 1 1 0 0 0", {2079, 1, 1, 0, 0, 0}},
      {"0 1 1 0 0 0", {2000, 1, 1, 0, 0, 0}},
      {"99 12 31 23 59 59.5", {1999, 12, 31, 23, 59, 59.5L}},
      {"2005 3 7 9 5 7.3", {2005, 3, 7, 9, 5, 7.3L}},
      {"  2016\n2\t29 0 0 0", {2016, 2, 29, 0, 0, 0}},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.text);
    std::istringstream in(t.text);
    ymdhms d;
    in >> d;
    const Datum& w = t.want;
    ExpectFields(d, w.y, w.m, w.d, w.h, w.mn, w.s);
  }
}

// A second of -0 from any way in is stored as +0 and never prints a sign,
// nor reaches a conversion.
TEST(YmdhmsInput, MinusZeroSecondIsStoredAsZero) {
  // A second of -0 enters through every route in turn: constructor, Set, SetSecond, SetHMS,
  // SetDaySecond, stream input, and an mjd conversion.
  ymdhms set;
  set.Set(2018, 6, 15, 0, 0, -0.0L);
  ymdhms single(2018, 6, 15, 0, 0, 1);
  single.SetSecond(-0.0L);
  ymdhms hms(2018, 6, 15, 0, 0, 1);
  hms.SetHMS(0, 0, -0.0L);
  ymdhms day_second(2018, 6, 15, 0, 0, 1);
  day_second.SetDaySecond(-0.0L);
  ymdhms read;
  std::istringstream("2018 6 15 0 0 -0") >> read;
  const ymdhms values[] = {ymdhms(2018, 6, 15, 0, 0, -0.0L), set, single, hms, day_second, read,
                           mjd2ymdhms(mjd(58284, -0.0L))};
  // PrintType and PrintFormat are shared settings, so they are saved here and put back after the
  // loop. The loop uses EXPECT, not ASSERT, so the restore always runs.
  const std::uint16_t type = ymdhmsns::PrintType;
  const std::uint16_t format = ymdhmsns::PrintFormat;
  ymdhmsns::PrintType = ymdhmsns::NORINEX;
  ymdhmsns::PrintFormat = ymdhmsns::YMDHMS;
  for (const ymdhms& d : values) {
    EXPECT_FALSE(std::signbit(d.GetSecond()));
    std::ostringstream out;
    out << d;
    // The expected text has a leading space, zero-padded fields and one decimal place for the
    // second, with no minus sign.
    EXPECT_EQ(out.str(), " 2018-06-15 00:00:00.0");
  }
  ymdhmsns::PrintType = type;
  ymdhmsns::PrintFormat = format;
}

TEST(YmdhmsInput, ReturnsTheStreamForChaining) {
  // The second group, starting with 05, is read as 2005 by the two-digit rule. Each >> returns the
  // stream, so the reads chain.
  std::istringstream in("2018 6 15 12 0 0 05 3 7 9 5 7.3");
  ymdhms a, b;
  in >> a >> b;
  ExpectFields(a, 2018, 6, 15, 12, 0, 0);
  ExpectFields(b, 2005, 3, 7, 9, 5, 7.3L);
}

TEST(YmdhmsInputDeathTest, ChecksWholeValueWithTestDatum) {
  struct Case {
    const char* text;
    const char* msg;
  };
  const Case cases[] = {
      {"100 1 1 0 0 0", "Input YEAR not valid!"},
      {"1900 1 1 0 0 0", "Input YEAR not valid!"},
      {"2018 13 1 0 0 0", "Input MONT not valid!"},
      {"2018 2 29 0 0 0", "Input DAY not valid!"},
      {"2018 1 1 24 0 0", "Input HOUR not valid!"},
      {"2018 1 1 0 60 0", "Input MINUTE not valid!"},
      {"2018 1 1 0 0 60", "Input SECOND not valid!"},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.text);
    std::istringstream in(t.text);
    ymdhms d;
    EXPECT_EXIT(in >> d, testing::ExitedWithCode(1), ErrorFrameRegex(kTestDatum, t.msg));
  }
}

}  // namespace
