/*
 * Tests the mjd date type: an unsigned 32-bit Modified Julian day plus a long double second of the
 * day. Setters, constructors, copies, decimal assignment and stream input validate the fields. A
 * bad field makes the process exit with code 1 after printing an error frame, which EXPECT_EXIT
 * checks in a child process against ErrorFrameRegex. Shifts by seconds or by whole days,
 * comparisons with tolerances, the difference in seconds and stream output are checked with worked
 * values. Output depends on the process-wide mjdns::PrintFormat and mjdns::NDecSecond, so tests
 * that print use the MjdPrint fixture, which puts both back afterwards.
 */
#include "gdata/mjd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ios>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "report_frames.h"

namespace {

// Set, the constructors, copy and assignment, decimal assignment and stream input all report under
// this function name; SetMJDay and SetSecond report under their own names.
constexpr const char* kTestDatum = "Function:   mjd::TestDatum()";
constexpr const char* kDayMsg = "Input MJ DAY not valid!";
constexpr const char* kSecondMsg = "Input SECOND not valid!";
const long double kNaN = std::numeric_limits<long double>::quiet_NaN();
const long double kInf = std::numeric_limits<long double>::infinity();

// Restores the process-wide print settings a test changes.
class MjdPrint : public testing::Test {
 protected:
  // Puts back the values captured when the fixture was built, so a test that changes the globals
  // does not change how later tests print.
  void TearDown() override {
    mjdns::NDecSecond = ndec_;
    mjdns::PrintFormat = format_;
  }

 private:
  // Member initialisers run when the fixture is constructed, before the test body, so these hold
  // the settings that were in force before the test.
  std::uint16_t ndec_ = mjdns::NDecSecond;
  std::uint16_t format_ = mjdns::PrintFormat;
};

// Writes both globals and does not restore them, so only MjdPrint tests call it. The fill is set
// on the stream because some forms pad with the caller's fill.
std::string Print(const mjd& m, std::uint16_t format, std::uint16_t ndec, char fill = ' ') {
  mjdns::PrintFormat = format;
  mjdns::NDecSecond = ndec;
  std::ostringstream os;
  os.fill(fill);
  os << m;
  return os.str();
}

// ---- Validation ------------------------------------------------------------

TEST(MjdSet, AcceptsValuesInsideTheRange) {
  struct Case {
    std::uint32_t day;
    long double sec;
  };
  // The valid range is day 0 to 199999 and second in [0, 86400). A second of -0 is accepted. Each
  // case goes through Set, the constructor and the copy constructor.
  const std::vector<Case> cases = {
      {199999, 86399.9L}, {0, 0}, {58284, 43200}, {0, -0.0L}, {1, 86399.999999999L}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.day << " " << static_cast<double>(c.sec));
    mjd m;
    m.Set(c.day, c.sec);
    EXPECT_EQ(m.GetMJDay(), c.day);
    EXPECT_EQ(m.GetSecond(), c.sec);
    const mjd built(c.day, c.sec);
    EXPECT_EQ(built.GetMJDay(), c.day);
    const mjd copy(built);
    EXPECT_EQ(copy.GetSecond(), c.sec);
  }
}

TEST(MjdSet, DefaultIsDayZeroSecondZero) {
  const mjd m;
  EXPECT_EQ(m.GetMJDay(), 0u);
  EXPECT_EQ(m.GetSecond(), 0.0L);
  const mjd copy(m);  // validates
  EXPECT_EQ(copy.GetMJDay(), 0u);
}

TEST(MjdSetDeathTest, RejectsOutOfRangeWithFirstFailingFieldOnly) {
  struct Case {
    std::uint32_t day;
    long double sec;
    const char* msg;
  };
  // When both fields are bad, as in day 200000 with second 86400, only the day message appears,
  // because the day is checked first. Any negative second fails, even -1e-300, and so do NaN and
  // infinity.
  const std::vector<Case> cases = {{200000, 0, kDayMsg},     {4294967295u, 0, kDayMsg},
                                   {0, 86400, kSecondMsg},   {0, -1, kSecondMsg},
                                   {0, kNaN, kSecondMsg},    {0, kInf, kSecondMsg},
                                   {200000, 86400, kDayMsg}, {199999, -1e-300L, kSecondMsg}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.day << " " << static_cast<double>(c.sec));
    EXPECT_EXIT(
        {
          mjd m;
          m.Set(c.day, c.sec);
        },
        testing::ExitedWithCode(1), ErrorFrameRegex(kTestDatum, c.msg));
    EXPECT_EXIT(mjd(c.day, c.sec), testing::ExitedWithCode(1), ErrorFrameRegex(kTestDatum, c.msg));
  }
}

TEST(MjdSetDeathTest, CopyOfWrappedDayReportsDay) {
  mjd m;
  // Subtracting one second from day 0 second 0 borrows a day and wraps to 2^32 - 1 without any
  // report; the shift itself does not validate.
  m -= 1.0L;
  ASSERT_EQ(m.GetMJDay(), 4294967295u);
  // Copying or assigning the wrapped value validates it and exits, because the day is far above
  // 199999.
  EXPECT_EXIT(mjd{m}, testing::ExitedWithCode(1), ErrorFrameRegex(kTestDatum, kDayMsg));
  EXPECT_EXIT(
      {
        mjd other;
        other = m;
      },
      testing::ExitedWithCode(1), ErrorFrameRegex(kTestDatum, kDayMsg));
}

TEST(MjdAssign, SelfAssignmentChangesNothingAndValidatesNothing) {
  mjd m(199999, 100);
  // An integer shift moves whole days without validation, so the day becomes 200000.
  m += 1;  // day 200000, invalid
  mjd& alias = m;
  // Assigning the object to itself skips validation, so the invalid day survives instead of ending
  // the process.
  m = alias;
  EXPECT_EQ(m.GetMJDay(), 200000u);
  EXPECT_EQ(m.GetSecond(), 100.0L);
}

TEST(MjdAssign, CopiesAValidValue) {
  const mjd a(58284, 3723.5L);
  mjd b;
  b = a;
  EXPECT_EQ(b.GetMJDay(), 58284u);
  EXPECT_EQ(b.GetSecond(), 3723.5L);
}

TEST(MjdSingleField, SettersStoreTheirFieldOnly) {
  mjd m(58284, 43200);
  m.SetMJDay(199999);
  EXPECT_EQ(m.GetMJDay(), 199999u);
  EXPECT_EQ(m.GetSecond(), 43200.0L);
  m.SetSecond(86399.5L);
  EXPECT_EQ(m.GetMJDay(), 199999u);
  EXPECT_EQ(m.GetSecond(), 86399.5L);
  m.SetMJDay(0);
  EXPECT_EQ(m.GetMJDay(), 0u);
}

TEST(MjdSingleFieldDeathTest, SettersReportUnderTheirOwnName) {
  EXPECT_EXIT(mjd().SetMJDay(200000), testing::ExitedWithCode(1),
              ErrorFrameRegex("Function:   mjd::SetMJDay()", kDayMsg));
  EXPECT_EXIT(mjd().SetSecond(86400), testing::ExitedWithCode(1),
              ErrorFrameRegex("Function:   mjd::SetSecond()", kSecondMsg));
  EXPECT_EXIT(mjd().SetSecond(kNaN), testing::ExitedWithCode(1),
              ErrorFrameRegex("Function:   mjd::SetSecond()", kSecondMsg));
}

// The day is still 4294967295 when SetSecond(10) passes, so SetSecond checks only the second.
// Likewise SetMJDay(5) ignores the second.
TEST(MjdSingleField, SetterChecksOnlyItsField) {
  mjd m;
  m -= 1.0L;  // day wrapped, second 86399
  m.SetSecond(10);
  EXPECT_EQ(m.GetMJDay(), 4294967295u);
  m.SetMJDay(5);  // the second field is not looked at
  EXPECT_EQ(m.GetMJDay(), 5u);
}

// ---- Decimal MJD --------------------------------------------------------------

TEST(MjdDecimal, AssignmentSplitsDayAndFraction) {
  struct Case {
    long double mdec;
    std::uint32_t day;
    long double sec;
  };
  // The whole part becomes the day and the fraction times 86400 the second: 58284.75 gives 0.75 ×
  // 86400 = 64800. -0.0 gives day 0 second 0.
  const std::vector<Case> cases = {
      {58284.75L, 58284, 64800}, {58284.5L, 58284, 43200}, {0, 0, 0}, {-0.0L, 0, 0},
      {199999.0L, 199999, 0},    {0.25L, 0, 21600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.mdec));
    mjd m;
    m = c.mdec;
    EXPECT_EQ(m.GetMJDay(), c.day);
    EXPECT_EQ(m.GetSecond(), c.sec);
  }
}

TEST(MjdDecimal, FractionJustBelowOneStaysInsideTheDay) {
  mjd m;
  // The largest long double below 199999 must give day 199998 with a second strictly below 86400;
  // rounding the fraction up must not produce a second of 86400.
  m = std::nextafter(199999.0L, 0.0L);
  EXPECT_EQ(m.GetMJDay(), 199998u);
  EXPECT_LT(m.GetSecond(), 86400.0L);
  EXPECT_GT(m.GetSecond(), 86399.99999L);
}

TEST(MjdDecimalDeathTest, RejectsNegativeNonFiniteAndTooLargeWithDayMessage) {
  // All of these report the day message, even the non-finite ones. 200000.0 fails while anything
  // below 200000 passes, and 4294967296.5 lies beyond the 32-bit day.
  const std::vector<long double> bad = {200000.5L, 200000.0L,     -0.5L, -1.0L, -1e30L,
                                        1e30L,     4294967296.5L, kNaN,  kInf,  -kInf};
  for (long double mdec : bad) {
    SCOPED_TRACE(static_cast<double>(mdec));
    EXPECT_EXIT(
        {
          mjd m;
          m = mdec;
        },
        testing::ExitedWithCode(1), ErrorFrameRegex(kTestDatum, kDayMsg));
  }
}

TEST(MjdDecimal, GetMJDDecAddsFractionOfDay) {
  // The result is day + second / 86400, so 43200 s gives .5. These fractions are exact in binary,
  // so exact equality holds.
  EXPECT_EQ(mjd(58284, 43200).GetMJDDec(), 58284.5L);
  EXPECT_EQ(mjd(0, 0).GetMJDDec(), 0.0L);
  EXPECT_EQ(mjd(58284, 64800).GetMJDDec(), 58284.75L);
  mjd round;
  round = 58284.75L;
  EXPECT_EQ(round.GetMJDDec(), 58284.75L);
}

// ---- Shifts ---------------------------------------------------------------

struct ShiftCase {
  std::uint32_t day;
  long double sec;
  // Shift is in seconds; wantDay and wantSec are the fields expected afterwards.
  long double shift;  // seconds added
  std::uint32_t wantDay;
  long double wantSec;
};

TEST(MjdShift, SecondsMoveAcrossDaysWithBorrowAndCarry) {
  // 43200 + 50000 = 93200 carries one day and leaves 6800. 43200 - 50000 = -6800 borrows a day,
  // giving 86400 - 6800 = 79600. 43200 + 200000 = 243200 carries two days (172800) and leaves
  // 70400. A borrow that would leave a second within 1e-12 of 86400 gives second 0 on the original
  // day instead.
  const std::vector<ShiftCase> cases = {
      {58284, 43200, 50000, 58285, 6800},
      {58284, 43200, -50000, 58283, 79600},
      {58284, 43200, 200000, 58286, 70400},
      {58284, 43200, -200000, 58282, 16000},
      {58284, 86399, 1, 58285, 0},    // exactly 86400 is the next day
      {58284, 0, -1e-13L, 58284, 0},  // borrow lands within 1e-12 of 86400
      {58284, 0, -2e-12L, 58283, 86400 - 2e-12L},
      {0, 0, -1, 4294967295u, 86399},  // wraps below day 0, no report
      {58284, 43200, 0, 58284, 43200},
      {58284, 43200, -0.0L, 58284, 43200},
      {58284, 43200, 43200, 58285, 0},
      {58284, 43200, -43200, 58284, 0},
      {58284, 43200, -43200.5L, 58283, 86399.5L},
      {58284, 43200, 86400 * 3, 58287, 43200},
  };
  for (const ShiftCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.day << " " << static_cast<double>(c.sec) << " + "
                                    << static_cast<double>(c.shift));
    mjd plus(c.day, c.sec);
    plus += c.shift;
    EXPECT_EQ(plus.GetMJDay(), c.wantDay);
    EXPECT_EQ(plus.GetSecond(), c.wantSec);
    mjd minus(c.day, c.sec);
    // Subtracting the negated shift must give exactly the same fields as adding it.
    minus -= -c.shift;
    EXPECT_EQ(minus.GetMJDay(), c.wantDay);
    EXPECT_EQ(minus.GetSecond(), c.wantSec);
  }
}

TEST(MjdShift, WholeDaysWrapIn32BitsAndLeaveTheSecond) {
  mjd m(199999, 7);
  // An int argument moves whole days modulo 2^32 and leaves the second alone. 4294967290 plus
  // INT32_MIN gives 4294967290 - 2147483648 = 2147483642.
  m += 1;
  EXPECT_EQ(m.GetMJDay(), 200000u);  // no report
  EXPECT_EQ(m.GetSecond(), 7.0L);
  m -= 200001;
  EXPECT_EQ(m.GetMJDay(), 4294967295u);
  m += -5;
  EXPECT_EQ(m.GetMJDay(), 4294967290u);
  m += std::numeric_limits<std::int32_t>::min();
  EXPECT_EQ(m.GetMJDay(), 2147483642u);
  m -= std::numeric_limits<std::int32_t>::min();
  EXPECT_EQ(m.GetMJDay(), 4294967290u);
  EXPECT_EQ(m.GetSecond(), 7.0L);
}

TEST(MjdShift, ShiftBeyond2To32DaysCountsWholeDaysModulo2To32) {
  const long double wrap = 4294967296.0L * 86400;  // 2^32 days, in seconds
  // Whole multiples of 2^32 days vanish from the day count, so wrap + 50000 acts like 50000. For
  // wrap - 43200, the shift is 2^32 - 1 days plus 43200 s. Adding that to 43200 gives 86400, which
  // carries one more day, making 2^32 days in all, so the day is unchanged and the second is 0.
  const std::vector<ShiftCase> cases = {
      {58284, 43200, wrap + 50000, 58285, 6800},
      {58284, 43200, -(wrap + 50000), 58283, 79600},
      {58284, 43200, wrap * 256 + 200000, 58286, 70400},
      {58284, 43200, -(wrap * 1024 + 200000), 58282, 16000},
      {58284, 43200, wrap, 58284, 43200},
      {58284, 43200, -wrap, 58284, 43200},
      {58284, 43200, wrap - 43200, 58284, 0},  // 2^32 - 1 days and 43200 s, no reduction
  };
  for (const ShiftCase& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.shift));
    mjd m(c.day, c.sec);
    m += c.shift;
    EXPECT_EQ(m.GetMJDay(), c.wantDay);
    EXPECT_EQ(m.GetSecond(), c.wantSec);
  }
  mjd huge(58284, 43200);
  huge += 1e4000L;  // far beyond any day count; the second still lands inside a day
  EXPECT_GE(huge.GetSecond(), 0.0L);
  EXPECT_LT(huge.GetSecond(), 86400.0L);
}

TEST(MjdShift, DoubleLiteralMovesSecondsAndIntegerLiteralStillMovesDays) {
  mjd m(58284, 43200);
  // A double argument picks the seconds shift while an int picks the whole-day shift. 1.0 adds one
  // second, and 43201 - 43202 = -1 borrows a day to leave 86399.
  m += 1.0;
  EXPECT_EQ(m.GetMJDay(), 58284u);
  EXPECT_EQ(m.GetSecond(), 43201.0L);
  m -= 43202.0;
  EXPECT_EQ(m.GetMJDay(), 58283u);
  EXPECT_EQ(m.GetSecond(), 86399.0L);
  m += 1;
  EXPECT_EQ(m.GetMJDay(), 58284u);
  EXPECT_EQ(m.GetSecond(), 86399.0L);
  m -= 1;
  EXPECT_EQ(m.GetMJDay(), 58283u);
}

TEST(MjdShiftDeathTest, NonFiniteShiftKeepsDayAndMakesSecondNaN) {
  for (long double bad : {kNaN, kInf, -kInf}) {
    SCOPED_TRACE(static_cast<double>(bad));
    mjd m(58284, 43200);
    // A non-finite shift is not reported and leaves the day alone, but the second becomes NaN. The
    // first later validation, here the copy, exits with the second message.
    m += bad;
    EXPECT_EQ(m.GetMJDay(), 58284u);
    EXPECT_TRUE(std::isnan(m.GetSecond()));
    mjd n(58284, 43200);
    n -= bad;
    EXPECT_EQ(n.GetMJDay(), 58284u);
    EXPECT_TRUE(std::isnan(n.GetSecond()));
    EXPECT_EXIT(mjd{m}, testing::ExitedWithCode(1), ErrorFrameRegex(kTestDatum, kSecondMsg));
  }
}

// ---- Comparisons and difference --------------------------------------------

TEST(MjdCompare, ToleranceEdges) {
  struct Case {
    mjd left;
    mjd right;
    bool eq, gt, lt, ge, le;
  };
  // The long double fields get the exact double values of 1e-13 and 1e-14, so the differences are
  // exactly those doubles.
  const long double t13 = static_cast<long double>(1e-13);
  const long double t14 = static_cast<long double>(1e-14);
  // The table shows three rules. == holds for differences below the double 1e-13. >= and <= allow
  // differences below the double 1e-14. < and > compare the seconds strictly. So 5e-14 apart is ==
  // and < at once, but not >=.
  const std::vector<Case> cases = {
      {{58284, 0}, {58284, 5e-14L}, true, false, true, false, true},
      {{58284, 5e-14L}, {58284, 0}, true, true, false, true, false},
      {{58284, 0}, {58284, 5e-15L}, true, false, true, true, true},
      {{58284, 5e-15L}, {58284, 0}, true, true, false, true, true},
      {{58284, 0}, {58284, t14}, true, false, true, false, true},  // 1e-14 apart: strict
      {{58284, t14}, {58284, 0}, true, true, false, true, false},
      {{58284, 0}, {58284, t13}, false, false, true, false, true},  // 1e-13 apart: strict
      {{58284, 0}, {58284, 2e-13L}, false, false, true, false, true},
      {{58284, 43200}, {58284, 43200}, true, false, false, true, true},
      {{58284, 86399.9999999L}, {58285, 0}, false, false, true, false, true},
      {{58285, 0}, {58284, 86399.9999999L}, false, true, false, true, false},
      {{199999, 0}, {0, 86399}, false, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.left.GetMJDay() << " " << static_cast<double>(c.left.GetSecond()) << " vs "
                 << c.right.GetMJDay() << " " << static_cast<double>(c.right.GetSecond()));
    EXPECT_EQ(c.left == c.right, c.eq);
    EXPECT_EQ(c.left > c.right, c.gt);
    EXPECT_EQ(c.left < c.right, c.lt);
    EXPECT_EQ(c.left >= c.right, c.ge);
    EXPECT_EQ(c.left <= c.right, c.le);
  }
}

TEST(MjdCompare, DaysCompareAsUnsigned) {
  mjd wrapped;
  wrapped -= 1.0L;  // day 4294967295
  const mjd zero;
  // Days compare as unsigned numbers, so the wrapped day 4294967295 is later than day 0.
  EXPECT_TRUE(wrapped > zero);
  EXPECT_FALSE(wrapped < zero);
  EXPECT_TRUE(zero <= wrapped);
}

TEST(MjdCompare, SameObjectIsDecidedBeforeFieldsAreRead) {
  mjd m(58284, 43200);
  // The NaN second would make every field comparison false. The true results for ==, >= and <=
  // show that identity is tested before any field is read.
  m += kNaN;  // a NaN second compares false with anything, even itself
  const mjd& same = m;
  EXPECT_TRUE(m == same);
  EXPECT_TRUE(m >= same);
  EXPECT_TRUE(m <= same);
  EXPECT_FALSE(m > same);
  EXPECT_FALSE(m < same);
}

TEST(MjdDifference, SecondsFromRightToLeft) {
  struct Case {
    mjd d1;
    mjd d2;
    long double want;
  };
  // The result is (day1 - day2) × 86400 + (sec1 - sec2): (58285 - 58284) × 86400 + 3600 - 82800 =
  // 7200. Swapping the operands gives the negative.
  const std::vector<Case> cases = {
      {{58285, 3600}, {58284, 82800}, 7200},
      {{58284, 82800}, {58285, 3600}, -7200},
      {{58284, 100.5L}, {58284, 0.25L}, 100.25L},
      {{58284, 0.25L}, {58284, 100.5L}, -100.25L},
      {{58284, 43200}, {58284, 43200}, 0},
      {{199999, 0}, {0, 0}, 199999.0L * 86400},
      {{0, 0}, {199999, 86399}, -(199999.0L * 86400 + 86399)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.want));
    EXPECT_EQ(c.d1 - c.d2, c.want);
  }
  mjd wrapped;
  wrapped -= 1.0L;  // day 4294967295, second 86399
  // The day difference is taken as a number, not modulo 2^32, so the wrapped day lies 4294967295
  // days after day 0.
  EXPECT_EQ(wrapped - mjd(0, 86399), 4294967295.0L * 86400);
  EXPECT_EQ(mjd(0, 86399) - wrapped, -4294967295.0L * 86400);
}

// ---- Text input -------------------------------------------------------------

// A second of -0 from any way in is stored as +0 and never prints a sign.
TEST_F(MjdPrint, MinusZeroSecondIsStoredAsZero) {
  // Four routes in, through Set, the constructor, SetSecond and stream input, must all store +0.
  mjd set;
  set.Set(58284, -0.0L);
  mjd single(58284, 1);
  single.SetSecond(-0.0L);
  mjd read;
  std::istringstream("58284 -0") >> read;
  const mjd values[] = {mjd(58284, -0.0L), set, single, read};
  for (const mjd& m : values) {
    EXPECT_FALSE(std::signbit(m.GetSecond()));
    EXPECT_EQ(Print(m, mjdns::MJDSEC, 1), " 58284     0.0");
    EXPECT_EQ(Print(m, mjdns::MJDHMS, 1), " 58284  00:00:00.0");
    EXPECT_EQ(Print(m, mjdns::SP3, 1), " 58284 0.0000000000000");
  }
}

TEST(MjdInput, ReadsDayAndSecond) {
  // Leading white space, including the newline and tab between the fields, is skipped. The stream
  // stops right after the second, so "rest" is still there to read.
  std::istringstream in("  58284\n\t3723.5 rest");
  mjd m;
  in >> m;
  EXPECT_FALSE(in.fail());
  EXPECT_EQ(m.GetMJDay(), 58284u);
  EXPECT_EQ(m.GetSecond(), 3723.5L);
  std::string rest;
  in >> rest;
  EXPECT_EQ(rest, "rest");
}

TEST(MjdInput, FailedExtractionLeavesItsTraceAndIsStillValidated) {
  {
    // The day is stored, and the failed numeric extraction of the second stores 0, as the standard
    // streams do. Day 58284 with second 0 is valid, so no exit follows despite the fail state.
    std::istringstream in("58284 abc");  // the second reads as 0
    mjd m(1, 5);
    in >> m;
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(m.GetMJDay(), 58284u);
    EXPECT_EQ(m.GetSecond(), 0.0L);
  }
  {
    // Nothing is extracted, so the earlier valid fields remain and validation passes.
    std::istringstream in("");  // nothing extracted: the fields stay
    mjd m(58284, 43200);
    in >> m;
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(m.GetMJDay(), 58284u);
    EXPECT_EQ(m.GetSecond(), 43200.0L);
  }
}

TEST(MjdInputDeathTest, RejectsInvalidFieldsWithTestDatumReport) {
  struct Case {
    const char* text;
    const char* msg;
  };
  // A negative day and one too large for 32 bits both end in the day message, like 200000. When
  // both fields are bad the day is reported first.
  const std::vector<Case> cases = {{"200000 0", kDayMsg},    {"58284 86400", kSecondMsg},
                                   {"58284 -1", kSecondMsg}, {"200000 86400", kDayMsg},
                                   {"-1 0", kDayMsg},        {"99999999999 0", kDayMsg}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EXIT(
        {
          std::istringstream in(c.text);
          mjd m;
          in >> m;
        },
        testing::ExitedWithCode(1), ErrorFrameRegex(kTestDatum, c.msg));
  }
}

// ---- Text output --------------------------------------------------------------

struct FormCase {
  std::uint32_t day;
  long double sec;
  std::uint16_t format;
  std::uint16_t ndec;
  char fill;
  const char* want;
};

TEST_F(MjdPrint, WritesEachForm) {
  // MJDSEC writes the day in width 6 and the second in width 6 + N. MJDDEC writes day +
  // second/86400 in width 7 + N. MJDHMS writes a zero-filled hh:mm:ss clock with N decimals. MJD
  // writes the day alone. SP3 always writes the day fraction with 13 decimals, whatever N is:
  // 3723.5 / 86400 = 0.0430960648148.
  const std::vector<FormCase> cases = {
      {58284, 43200, mjdns::MJDSEC, 1, ' ', " 58284 43200.0"},
      {58284, 43200, mjdns::MJDDEC, 1, ' ', " 58284.5"},
      {58284, 43200, mjdns::MJDHMS, 1, ' ', " 58284  12:00:00.0"},
      {58284, 43200, mjdns::MJD, 1, ' ', " 58284"},
      {58284, 43200, mjdns::SP3, 1, ' ', " 58284 0.5000000000000"},
      {58284, 3723.5L, mjdns::MJDSEC, 1, ' ', " 58284  3723.5"},
      {58284, 3723.5L, mjdns::MJDDEC, 1, ' ', " 58284.0"},
      {58284, 3723.5L, mjdns::MJDHMS, 1, ' ', " 58284  01:02:03.5"},
      {58284, 3723.5L, mjdns::MJD, 1, ' ', " 58284"},
      {58284, 3723.5L, mjdns::SP3, 1, ' ', " 58284 0.0430960648148"},
      // Three decimals.
      {58284, 43200, mjdns::MJDSEC, 3, ' ', " 58284 43200.000"},
      {58284, 43200, mjdns::MJDDEC, 3, ' ', " 58284.500"},
      {58284, 43200, mjdns::MJDHMS, 3, ' ', " 58284  12:00:00.000"},
      {58284, 43200, mjdns::MJD, 3, ' ', " 58284"},
      {58284, 43200, mjdns::SP3, 3, ' ', " 58284 0.5000000000000"},
      {58284, 3723.5L, mjdns::MJDHMS, 3, ' ', " 58284  01:02:03.500"},
      // No decimals: the stream rounds ties to even; the second field keeps width 3.
      {58284, 43200, mjdns::MJDSEC, 0, ' ', " 58284  43200"},
      {58284, 43200, mjdns::MJDDEC, 0, ' ', "  58284"},
      {58284, 43200, mjdns::MJDHMS, 0, ' ', " 58284  12:00:000"},
      {58284, 3723.5L, mjdns::MJDSEC, 0, ' ', " 58284   3724"},
      {58284, 3723.7L, mjdns::MJDHMS, 0, ' ', " 58284  01:02:004"},
      {58284, 3723.5L, mjdns::SP3, 0, ' ', " 58284 0.0430960648148"},
      // Small and large days.
      {0, 0, mjdns::MJDSEC, 1, ' ', "     0     0.0"},
      {0, 0, mjdns::MJDHMS, 1, ' ', "     0  00:00:00.0"},
      {0, 0, mjdns::SP3, 1, ' ', "     0 0.0000000000000"},
      {199999, 86399.9L, mjdns::MJDSEC, 1, ' ', "199999 86399.9"},
      {199999, 86399.9L, mjdns::MJDHMS, 1, ' ', "199999  23:59:59.9"},
      // A zero fill left by the caller fills every number that takes the
      // stream's fill; MJDHMS zero-fills its clock anyway.
      {58284, 43200, mjdns::MJD, 1, '0', "058284"},
      {58284, 43200, mjdns::MJDSEC, 1, '0', "058284043200.0"},
      {58284, 43200, mjdns::MJDDEC, 1, '0', "058284.5"},
      {58284, 43200, mjdns::MJDHMS, 1, '0', "058284  12:00:00.0"},
      {58284, 43200, mjdns::SP3, 1, '0', "05828400.5000000000000"},
      {58284, 43200, mjdns::MJD, 1, '*', "*58284"},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.day << " " << static_cast<double>(c.sec) << " form "
                                    << c.format << " N=" << c.ndec << " fill '" << c.fill << "'");
    EXPECT_EQ(Print(mjd(c.day, c.sec), c.format, c.ndec, c.fill), c.want);
  }
}

TEST_F(MjdPrint, CarriesASecondThatPrintsAsTheFullDay) {
  // At 13 decimals lastFraction rounds to 1.0000000000000, so the SP3 text carries into the next
  // day; 0.9999999999994 stays on its day.
  const long double lastFraction = 0.99999999999996L;
  // At one decimal 86399.96 would show as 86400.0. The day is raised by one and the second printed
  // as 0.0 instead. At three decimals no rounding reaches 86400, so nothing carries.
  const std::vector<FormCase> cases = {
      {58284, 86399.96L, mjdns::MJDSEC, 1, ' ', " 58285     0.0"},
      {58284, 86399.96L, mjdns::MJDHMS, 1, ' ', " 58285  00:00:00.0"},
      {58284, 86399.96L, mjdns::MJDSEC, 0, ' ', " 58285      0"},
      {58284, 86399.96L, mjdns::MJDSEC, 3, ' ', " 58284 86399.960"},
      {58284, 86399.96L, mjdns::MJDHMS, 3, ' ', " 58284  23:59:59.960"},
      {58284, 86399.94L, mjdns::MJDSEC, 1, ' ', " 58284 86399.9"},
      {58284, 86399.94L, mjdns::MJDHMS, 1, ' ', " 58284  23:59:59.9"},
      {58284, lastFraction * 86400, mjdns::SP3, 1, ' ', " 58285 0.0000000000000"},
      {58284, 0.9999999999994L * 86400, mjdns::SP3, 1, ' ', " 58284 0.9999999999994"},
      // The stream's own rounding decides: a tie rounds to even.
      {58284, 86399.5L, mjdns::MJDSEC, 0, ' ', " 58285      0"},
      {58284, 86398.5L, mjdns::MJDSEC, 0, ' ', " 58284  86398"},
      // The end of a minute and of an hour carry inside the day.
      {58284, 3659.96L, mjdns::MJDHMS, 1, ' ', " 58284  01:01:00.0"},
      {58284, 3599.96L, mjdns::MJDHMS, 1, ' ', " 58284  01:00:00.0"},
      {58284, 59.7L, mjdns::MJDHMS, 0, ' ', " 58284  00:01:000"},
      // Within 1e-10 s of midnight the split itself gives 24 h: next day.
      {58284, 86399.99999999995L, mjdns::MJDHMS, 12, ' ', " 58285  00:00:00.000000000000"},
      // The zero fill of the caller does not change the carried text.
      {58284, 86399.96L, mjdns::MJDSEC, 1, '0', "058285000000.0"},
      // The decimal MJD is a plain decimal number: rounding up is correct text.
      {58284, 86399.96L, mjdns::MJDDEC, 1, ' ', " 58285.0"},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.day << " " << static_cast<double>(c.sec) << " form "
                                    << c.format << " N=" << c.ndec);
    EXPECT_EQ(Print(mjd(c.day, c.sec), c.format, c.ndec, c.fill), c.want);
  }
}

TEST_F(MjdPrint, CarryOutOfTheTopDayPrintsTheWiderNumber) {
  mjd m;
  // Day 0 second 0 minus 0.04 s borrows into day 4294967295 with second 86399.96.
  m -= 0.04L;  // day 4294967295, second 86399.96
  ASSERT_EQ(m.GetMJDay(), 4294967295u);
  // The carried day is printed as the 64-bit number 4294967296, not wrapped back to 0, so the day
  // field widens.
  EXPECT_EQ(Print(m, mjdns::MJDSEC, 1), "4294967296     0.0");
  EXPECT_EQ(Print(m, mjdns::MJDHMS, 1), "4294967296  00:00:00.0");
}

TEST_F(MjdPrint, NoCarryWhenTheStreamIsNotInPlainFixedNotation) {
  mjdns::PrintFormat = mjdns::MJDSEC;
  mjdns::NDecSecond = 1;
  std::ostringstream os;
  // Output adds fixed to the stream's flags, and fixed together with scientific selects
  // hexadecimal floats. The rounding that triggers the carry does not apply, so the day stays
  // 58284.
  os.setf(std::ios::scientific);  // fixed is added: hexadecimal floating point
  os << mjd(58284, 86399.96L);
  EXPECT_EQ(os.str().substr(0, 6), " 58284");
  EXPECT_NE(os.str().find("0x"), std::string::npos);
}

TEST_F(MjdPrint, LeavesStreamStateAsEachFormSays) {
  struct Case {
    std::uint16_t format;
    std::streamsize precision;  // -1: unchanged
    char fill;                  // 0: unchanged
  };
  // After printing, precision is N (3) for MJDSEC, MJDDEC and MJDHMS and 13 for SP3, but left
  // alone by MJD. The fill becomes ' ' except for MJDDEC and MJD.
  const std::vector<Case> cases = {{mjdns::MJDSEC, 3, ' '},
                                   {mjdns::MJDDEC, 3, 0},
                                   {mjdns::MJDHMS, 3, ' '},
                                   {mjdns::MJD, -1, 0},
                                   {mjdns::SP3, 13, ' '}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    mjdns::PrintFormat = c.format;
    mjdns::NDecSecond = 3;
    std::ostringstream os;
    os.setf(std::ios::uppercase | std::ios::boolalpha);
    const std::ios::fmtflags before = os.flags();
    os.precision(9);
    os.fill('#');
    os.width(30);  // one number's width, replaced by the form's own
    os << mjd(58284, 43200);
    // Apart from fixed, the caller's flags such as uppercase and boolalpha survive. The pending
    // width is used up, leaving 0.
    EXPECT_EQ(os.flags(), before | std::ios::fixed);
    EXPECT_EQ(os.precision(), c.precision < 0 ? 9 : c.precision);
    EXPECT_EQ(os.fill(), c.fill == 0 ? '#' : c.fill);
    EXPECT_EQ(os.width(), 0);
    // The caller's width of 30 is not applied, so the text is as long as when printed with no
    // width set.
    EXPECT_EQ(os.str().size(), Print(mjd(58284, 43200), c.format, 3).size());
  }
}

TEST_F(MjdPrint, FormatOutsideTheFiveWritesNothingAndLeavesStreamAlone) {
  // 5, 6 and 65535 are not any of the five forms: nothing is written and flags, precision, fill
  // and even the pending width of 9 stay as they were.
  for (std::uint16_t format : {5, 6, 65535}) {
    SCOPED_TRACE(format);
    mjdns::PrintFormat = format;
    std::ostringstream os;
    os.setf(std::ios::scientific);
    const std::ios::fmtflags before = os.flags();
    os.precision(4);
    os.fill('*');
    os.width(9);
    os << mjd(58284, 43200);
    EXPECT_EQ(os.str(), "");
    EXPECT_EQ(os.flags(), before);
    EXPECT_EQ(os.precision(), 4);
    EXPECT_EQ(os.fill(), '*');
    EXPECT_EQ(os.width(), 9);
  }
}

}  // namespace
