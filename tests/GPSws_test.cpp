/*
 * Tests GPSws, a GPS week and second of week, against its rules. Set, the two-argument
 * constructor, the copy constructor, copy assignment and stream input accept weeks 0 to 11999 and
 * seconds in [0, 604800). Otherwise they end the process with code 1 and a report under
 * GPSws::TestDatum() naming the first failing field, week before second. SetWeek and SetSecond
 * check only their own field and report under their own names, and shifts with += borrow, carry
 * and wrap in 16 bits unchecked. Output writes one of five forms chosen by the process-wide
 * gpswsns::PrintFormat with gpswsns::NDecSecond decimals, which the GPSwsPrint fixture saves and
 * restores.
 */
#include "gdata/GPSws.h"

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

// The report header that every validating path except the single-field setters uses;
// ErrorFrameRegex matches it together with the message.
constexpr const char* kTestDatum = "Function:   GPSws::TestDatum()";
constexpr const char* kWeekMsg = "Input GPS WEEK not valid!";
constexpr const char* kSecondMsg = "Input GPS SECOND not valid!";
const long double kNaN = std::numeric_limits<long double>::quiet_NaN();
const long double kInf = std::numeric_limits<long double>::infinity();

// Restores the process-wide print settings a test changes.
class GPSwsPrint : public testing::Test {
 protected:
  void TearDown() override {
    gpswsns::NDecSecond = ndec_;
    gpswsns::PrintFormat = format_;
  }

 private:
  // Read from the globals when the fixture is built, before the test body changes them, and
  // written back in TearDown so later tests see the original settings.
  std::uint16_t ndec_ = gpswsns::NDecSecond;
  std::uint16_t format_ = gpswsns::PrintFormat;
};

// Sets both globals as a side effect, then renders g through operator<< on a fresh stream whose
// only change is its fill.
std::string Print(const GPSws& g, std::uint16_t format, std::uint16_t ndec, char fill = ' ') {
  gpswsns::PrintFormat = format;
  gpswsns::NDecSecond = ndec;
  std::ostringstream os;
  os.fill(fill);
  os << g;
  return os.str();
}

// Moves week 0 second 0 back by `back` seconds: week 65535, second
// 604800 - back, a value that only a shift can hold (copies validate).
void WrapBelowZero(GPSws& g, long double back) {
  g = GPSws();
  g += -back;
}

// ---- Validation ------------------------------------------------------------

TEST(GPSwsSet, AcceptsValuesInsideTheRange) {
  struct Case {
    std::uint16_t week;
    long double sec;
  };
  const std::vector<Case> cases = {
      {11999, 604799.9L}, {0, 0}, {2005, 475200}, {0, -0.0L}, {1, 604799.999999999L}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.week << " " << static_cast<double>(c.sec));
    GPSws g;
    g.Set(c.week, c.sec);
    EXPECT_EQ(g.GetWeek(), c.week);
    EXPECT_EQ(g.GetSecond(), c.sec);
    const GPSws built(c.week, c.sec);
    const GPSws copy(built);
    EXPECT_EQ(copy.GetWeek(), c.week);
    EXPECT_EQ(copy.GetSecond(), c.sec);
  }
}

TEST(GPSwsSet, DefaultIsWeekZeroSecondZero) {
  const GPSws g;
  EXPECT_EQ(g.GetWeek(), 0);
  EXPECT_EQ(g.GetSecond(), 0.0L);
  const GPSws copy(g);  // validates
  EXPECT_EQ(copy.GetWeek(), 0);
}

TEST(GPSwsSetDeathTest, RejectsOutOfRangeWithFirstFailingFieldOnly) {
  struct Case {
    std::uint16_t week;
    long double sec;
    const char* msg;
  };
  // Where both fields are bad, as 12000 with 604800, only the week is reported; NaN and infinity
  // fail the second's range test, and so does the tiny negative -1e-300.
  const std::vector<Case> cases = {{12000, 0, kWeekMsg},      {65535, 0, kWeekMsg},
                                   {0, 604800, kSecondMsg},   {0, -1, kSecondMsg},
                                   {0, kNaN, kSecondMsg},     {0, kInf, kSecondMsg},
                                   {12000, 604800, kWeekMsg}, {11999, -1e-300L, kSecondMsg}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.week << " " << static_cast<double>(c.sec));
    // Set and the constructor each run inside the death test's child process, each expected to
    // exit with code 1 and the matching report.
    EXPECT_EXIT(
        {
          GPSws g;
          g.Set(c.week, c.sec);
        },
        testing::ExitedWithCode(1), ErrorFrameRegex(kTestDatum, c.msg));
    EXPECT_EXIT(GPSws(c.week, c.sec), testing::ExitedWithCode(1),
                ErrorFrameRegex(kTestDatum, c.msg));
  }
}

TEST(GPSwsSetDeathTest, CopyOfWrappedWeekReportsWeek) {
  GPSws g;
  WrapBelowZero(g, 1);
  ASSERT_EQ(g.GetWeek(), 65535);
  ASSERT_EQ(g.GetSecond(), 604799.0L);
  // Week 65535 lies outside 0 to 11999, so both the copy constructor and assignment exit naming
  // the week, although the second 604799 is in range.
  EXPECT_EXIT(GPSws{g}, testing::ExitedWithCode(1), ErrorFrameRegex(kTestDatum, kWeekMsg));
  EXPECT_EXIT(
      {
        GPSws other;
        other = g;
      },
      testing::ExitedWithCode(1), ErrorFrameRegex(kTestDatum, kWeekMsg));
}

TEST(GPSwsAssign, SelfAssignmentChangesNothingAndValidatesNothing) {
  GPSws g(11999, 100);
  // Adding whole weeks is unchecked, so week 12000 is stored without a report.
  g += std::uint16_t{1};  // week 12000, invalid
  GPSws& alias = g;
  // Assigning to itself neither copies nor validates, so the invalid week 12000 survives without
  // the process exiting.
  g = alias;
  EXPECT_EQ(g.GetWeek(), 12000);
  EXPECT_EQ(g.GetSecond(), 100.0L);
}

TEST(GPSwsAssign, CopiesAValidValue) {
  const GPSws a(2005, 435723.5L);
  GPSws b;
  b = a;
  EXPECT_EQ(b.GetWeek(), 2005);
  EXPECT_EQ(b.GetSecond(), 435723.5L);
}

TEST(GPSwsSingleField, SettersStoreTheirFieldOnly) {
  GPSws g(2005, 475200);
  g.SetWeek(11999);
  EXPECT_EQ(g.GetWeek(), 11999);
  EXPECT_EQ(g.GetSecond(), 475200.0L);
  g.SetSecond(604799.5L);
  EXPECT_EQ(g.GetWeek(), 11999);
  EXPECT_EQ(g.GetSecond(), 604799.5L);
}

TEST(GPSwsSingleField, SetterChecksOnlyItsField) {
  GPSws g;
  WrapBelowZero(g, 1);
  g.SetSecond(10);  // the week, still 65535, is not looked at
  EXPECT_EQ(g.GetWeek(), 65535);
  EXPECT_EQ(g.GetSecond(), 10.0L);
  // A NaN shift also passes without a report, leaving a NaN second that SetWeek then ignores.
  g += kNaN;
  g.SetWeek(5);  // the NaN second is not looked at
  EXPECT_EQ(g.GetWeek(), 5);
}

TEST(GPSwsSingleFieldDeathTest, SettersReportUnderTheirOwnName) {
  // Each setter names itself in the report header instead of TestDatum; -kInf fails the second's
  // range just as 604800 does.
  EXPECT_EXIT(GPSws().SetWeek(12000), testing::ExitedWithCode(1),
              ErrorFrameRegex("Function:   GPSws::SetWeek()", kWeekMsg));
  EXPECT_EXIT(GPSws().SetSecond(604800), testing::ExitedWithCode(1),
              ErrorFrameRegex("Function:   GPSws::SetSecond()", kSecondMsg));
  EXPECT_EXIT(GPSws().SetSecond(-kInf), testing::ExitedWithCode(1),
              ErrorFrameRegex("Function:   GPSws::SetSecond()", kSecondMsg));
}

// ---- Day of week ------------------------------------------------------------

TEST(GPSwsDay, SplitsTheWeekIntoDayAndSecondOfDay) {
  struct Case {
    long double sec;
    std::uint16_t day;
    long double daySec;
  };
  // The day is the number of whole 86400 s days in the second of week, and the day second is the
  // rest: 475200 s is day 5 at 43200 s, and 604799.5 s is day 6 at 86399.5 s.
  const std::vector<Case> cases = {
      {475200, 5, 43200},      {435723.5L, 5, 3723.5L},  {0, 0, 0},      {86400, 1, 0},
      {86399.9L, 0, 86399.9L}, {604799.5L, 6, 86399.5L}, {518400, 6, 0}, {259200, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.sec));
    const GPSws g(2005, c.sec);
    EXPECT_EQ(g.GetWeekDay(), c.day);
    EXPECT_EQ(g.GetDaySecond(), c.daySec);
  }
}

TEST(GPSwsDay, NaNSecondGivesDayZero) {
  GPSws g(2005, 475200);
  g += kNaN;
  // A NaN second gives day 0, while the day second stays NaN.
  EXPECT_EQ(g.GetWeekDay(), 0);
  EXPECT_TRUE(std::isnan(g.GetDaySecond()));
}

// ---- Shifts ---------------------------------------------------------------

struct ShiftCase {
  std::uint16_t week;
  long double sec;
  long double shift;
  std::uint16_t wantWeek;
  long double wantSec;
};

void ExpectShifts(const std::vector<ShiftCase>& cases) {
  for (const ShiftCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.week << " " << static_cast<double>(c.sec) << " + "
                                    << static_cast<double>(c.shift));
    GPSws g(c.week, c.sec);
    g += c.shift;
    EXPECT_EQ(g.GetWeek(), c.wantWeek);
    EXPECT_EQ(g.GetSecond(), c.wantSec);
  }
}

TEST(GPSwsShift, SecondsMoveAcrossWeeksWithBorrowAndCarry) {
  // 475200 + 200000 = 675200 is one week and 70400 s, so week 2006; 475200 - 500000 = -24800
  // borrows one week, and 604800 - 24800 = 580000 in week 2004; a shift of exactly -475200 lands
  // on second 0 of the same week.
  ExpectShifts({
      {2005, 475200, 200000, 2006, 70400},
      {2005, 475200, -500000, 2004, 580000},
      {2005, 475200, 1209700, 2007, 475300},  // two weeks and 100 s
      {2005, 475200, -1209700, 2003, 475100},
      {2005, 604799, 1, 2006, 0},   // exactly 604800 is the next week
      {2005, 0, -1e-13L, 2005, 0},  // borrow lands within 1e-12 of 604800
      {2005, 0, -0.5L, 2004, 604799.5L},
      {0, 0, -1, 65535, 604799},  // wraps below week 0, no report
      {2005, 475200, 0, 2005, 475200},
      {2005, 475200, -0.0L, 2005, 475200},
      {2005, 475200, 129600, 2006, 0},
      {2005, 475200, -475200, 2005, 0},
  });
}

TEST(GPSwsShift, ShiftBeyond65536WeeksCountsWholeWeeksModulo65536) {
  const long double wrap = 65536.0L * 604800;  // 2^16 weeks, in seconds
  // Whole weeks count modulo 65536, so a shift of wrap plus s lands like s alone; in the last case
  // 475200 + 475200 carries one more week, 65536 in all, which wraps back to week 2005 at second
  // 345600.
  ExpectShifts({
      {2005, 475200, wrap + 200000, 2006, 70400},
      {2005, 475200, -(wrap + 500000), 2004, 580000},
      {2005, 475200, wrap * 4096 + 1209700, 2007, 475300},
      {2005, 475200, wrap, 2005, 475200},
      {2005, 475200, -wrap, 2005, 475200},
      {2005, 475200, wrap - 129600, 2005, 345600},  // 65535 weeks and 475200 s, no reduction
  });
  GPSws huge(2005, 475200);
  huge += -1e4000L;  // far beyond any week count; the second still lands inside a week
  EXPECT_GE(huge.GetSecond(), 0.0L);
  EXPECT_LT(huge.GetSecond(), 604800.0L);
}

TEST(GPSwsShift, WholeWeeksWrapIn16BitsAndLeaveTheSecond) {
  GPSws g(11999, 7);
  g += std::uint16_t{1};
  EXPECT_EQ(g.GetWeek(), 12000);  // no report
  // 65535 is -1 modulo 2^16, so adding it takes week 12000 back to 11999.
  g += std::uint16_t{65535};
  EXPECT_EQ(g.GetWeek(), 11999);
  g += std::uint16_t{53538};  // 11999 + 53538 wraps to 1
  EXPECT_EQ(g.GetWeek(), 1);
  EXPECT_EQ(g.GetSecond(), 7.0L);
}

TEST(GPSwsShift, IntegerLiteralMovesWeeksAndDoubleLiteralMovesSeconds) {
  GPSws g(2005, 475200);
  // An int argument moves whole weeks and keeps the second, while a double argument moves seconds.
  g += 1;
  EXPECT_EQ(g.GetWeek(), 2006);
  EXPECT_EQ(g.GetSecond(), 475200.0L);
  g += -1;
  EXPECT_EQ(g.GetWeek(), 2005);
  g += 1.0;
  EXPECT_EQ(g.GetWeek(), 2005);
  EXPECT_EQ(g.GetSecond(), 475201.0L);
  g += -129601.5;  // back across the week start
  EXPECT_EQ(g.GetWeek(), 2005);
  // 475201 - 129601.5 = 345599.5, still inside week 2005.
  EXPECT_EQ(g.GetSecond(), 345599.5L);
}

TEST(GPSwsShiftDeathTest, NonFiniteShiftKeepsWeekAndMakesSecondNaN) {
  for (long double bad : {kNaN, kInf, -kInf}) {
    SCOPED_TRACE(static_cast<double>(bad));
    GPSws g(2005, 475200);
    // A non-finite shift leaves the week as it was and makes the second NaN with no report; only
    // the copy below validates and exits naming the second.
    g += bad;
    EXPECT_EQ(g.GetWeek(), 2005);
    EXPECT_TRUE(std::isnan(g.GetSecond()));
    EXPECT_EXIT(GPSws{g}, testing::ExitedWithCode(1), ErrorFrameRegex(kTestDatum, kSecondMsg));
  }
}

// ---- Text input -------------------------------------------------------------

// A second of -0 from any way in is stored as +0 and never prints a sign.
TEST_F(GPSwsPrint, MinusZeroSecondIsStoredAsZero) {
  // -0.0 goes in four ways, through the constructor, Set, SetSecond and stream input, and each
  // must store +0.
  GPSws set;
  set.Set(2005, -0.0L);
  GPSws single(2005, 1);
  single.SetSecond(-0.0L);
  GPSws read;
  std::istringstream("2005 -0") >> read;
  const GPSws values[] = {GPSws(2005, -0.0L), set, single, read};
  for (const GPSws& g : values) {
    EXPECT_FALSE(std::signbit(g.GetSecond()));
    // No form prints a minus sign; SP3 shows 8 decimals even though NDecSecond is 1.
    EXPECT_EQ(Print(g, gpswsns::GPSWS, 1), " 2005      0.0");
    EXPECT_EQ(Print(g, gpswsns::GPSWDS, 1), " 2005 0     0.0");
    EXPECT_EQ(Print(g, gpswsns::GPSWDHMS, 1), " 2005 0  00:00:00.0");
    EXPECT_EQ(Print(g, gpswsns::SP3, 1), " 2005      0.00000000");
  }
}

TEST(GPSwsInput, ReadsWeekAndSecond) {
  // Whitespace and a newline between the fields are skipped, and the text after the second is left
  // for the next extraction.
  std::istringstream in(" 2005\n 435723.5 rest");
  GPSws g;
  in >> g;
  EXPECT_FALSE(in.fail());
  EXPECT_EQ(g.GetWeek(), 2005);
  EXPECT_EQ(g.GetSecond(), 435723.5L);
  std::string rest;
  in >> rest;
  EXPECT_EQ(rest, "rest");
}

TEST(GPSwsInput, FailedExtractionLeavesItsTraceAndIsStillValidated) {
  {
    std::istringstream in("2005 x");  // the second reads as 0
    GPSws g(1, 5);
    in >> g;
    // The week was read before the second failed, and a failed numeric extraction stores 0, a
    // valid second, so no report follows despite failbit.
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(g.GetWeek(), 2005);
    EXPECT_EQ(g.GetSecond(), 0.0L);
  }
  {
    std::istringstream in("   ");  // nothing extracted: the fields stay
    GPSws g(2005, 475200);
    in >> g;
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(g.GetWeek(), 2005);
    EXPECT_EQ(g.GetSecond(), 475200.0L);
  }
}

TEST(GPSwsInputDeathTest, RejectsInvalidFieldsWithTestDatumReport) {
  struct Case {
    const char* text;
    const char* msg;
  };
  // A failed extraction does not skip validation: each text leaves a field out of range, and the
  // report names the first of them, week before second; -0.5 fails the second's lower bound.
  const std::vector<Case> cases = {{"12000 0", kWeekMsg},
                                   {"2005 604800", kSecondMsg},
                                   {"2005 -0.5", kSecondMsg},
                                   {"12000 604800", kWeekMsg},
                                   {"70000 0", kWeekMsg}};  // overflow leaves 65535
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EXIT(
        {
          std::istringstream in(c.text);
          GPSws g;
          in >> g;
        },
        testing::ExitedWithCode(1), ErrorFrameRegex(kTestDatum, c.msg));
  }
}

// ---- Text output --------------------------------------------------------------

struct FormCase {
  std::uint16_t week;
  long double sec;
  std::uint16_t format;
  std::uint16_t ndec;
  char fill;
  const char* want;
};

void ExpectForms(const std::vector<FormCase>& cases) {
  for (const FormCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.week << " " << static_cast<double>(c.sec) << " form "
                                    << c.format << " N=" << c.ndec << " fill '" << c.fill << "'");
    EXPECT_EQ(Print(GPSws(c.week, c.sec), c.format, c.ndec, c.fill), c.want);
  }
}

TEST_F(GPSwsPrint, WritesEachForm) {
  // Week and second each take the stream's fill with no literal space between them, so under fill
  // '0' GPSWS prints 02005 then 0475200.0. The second's field grows with the decimals, from
  // 475200.0 in nine characters to 475200.000 in eleven. At 0 decimals 435723.5 ties up to the
  // even 435724. GPSWD always writes a space and a week zero-padded to at least four digits.
  ExpectForms({
      {2005, 475200, gpswsns::GPSWS, 1, ' ', " 2005 475200.0"},
      {2005, 475200, gpswsns::GPSWDS, 1, ' ', " 2005 5 43200.0"},
      {2005, 475200, gpswsns::GPSWDHMS, 1, ' ', " 2005 5  12:00:00.0"},
      {2005, 475200, gpswsns::GPSWD, 1, ' ', " 2005 5"},
      {2005, 475200, gpswsns::SP3, 1, ' ', " 2005 475200.00000000"},
      {2005, 435723.5L, gpswsns::GPSWS, 1, ' ', " 2005 435723.5"},
      {2005, 435723.5L, gpswsns::GPSWDS, 1, ' ', " 2005 5  3723.5"},
      {2005, 435723.5L, gpswsns::GPSWDHMS, 1, ' ', " 2005 5  01:02:03.5"},
      {2005, 435723.5L, gpswsns::GPSWD, 1, ' ', " 2005 5"},
      {2005, 435723.5L, gpswsns::SP3, 1, ' ', " 2005 435723.50000000"},
      {5, 0, gpswsns::GPSWS, 1, ' ', "    5      0.0"},
      {5, 0, gpswsns::GPSWDS, 1, ' ', "    5 0     0.0"},
      {5, 0, gpswsns::GPSWDHMS, 1, ' ', "    5 0  00:00:00.0"},
      {5, 0, gpswsns::GPSWD, 1, ' ', " 0005 0"},
      {5, 0, gpswsns::SP3, 1, ' ', "    5      0.00000000"},
      // Three decimals.
      {2005, 475200, gpswsns::GPSWS, 3, ' ', " 2005 475200.000"},
      {2005, 475200, gpswsns::GPSWDS, 3, ' ', " 2005 5 43200.000"},
      {2005, 475200, gpswsns::GPSWDHMS, 3, ' ', " 2005 5  12:00:00.000"},
      {2005, 475200, gpswsns::GPSWD, 3, ' ', " 2005 5"},
      {2005, 475200, gpswsns::SP3, 3, ' ', " 2005 475200.00000000"},
      {2005, 435723.5L, gpswsns::GPSWDS, 3, ' ', " 2005 5  3723.500"},
      // No decimals: the stream rounds ties to even; the second field keeps width 3.
      {2005, 475200, gpswsns::GPSWS, 0, ' ', " 2005  475200"},
      {2005, 475200, gpswsns::GPSWDS, 0, ' ', " 2005 5  43200"},
      {2005, 475200, gpswsns::GPSWDHMS, 0, ' ', " 2005 5  12:00:000"},
      {2005, 435723.5L, gpswsns::GPSWS, 0, ' ', " 2005  435724"},
      {2005, 435723.5L, gpswsns::SP3, 0, ' ', " 2005 435723.50000000"},
      // Weeks from 10000 fill the five-character field.
      {10000, 259200, gpswsns::GPSWD, 1, ' ', " 10000 3"},
      {10000, 259200, gpswsns::GPSWS, 1, ' ', "10000 259200.0"},
      {10000, 259200, gpswsns::GPSWDS, 1, ' ', "10000 3     0.0"},
      {10000, 259200, gpswsns::GPSWDHMS, 1, ' ', "10000 3  00:00:00.0"},
      {10000, 259200, gpswsns::SP3, 1, ' ', "10000 259200.00000000"},
      // A zero fill left by the caller fills every number that takes the
      // stream's fill; GPSWD pads its own way whatever the stream held.
      {2005, 475200, gpswsns::GPSWS, 1, '0', "020050475200.0"},
      {2005, 475200, gpswsns::GPSWDS, 1, '0', "0200505043200.0"},
      {2005, 475200, gpswsns::GPSWDHMS, 1, '0', "0200505  12:00:00.0"},
      {2005, 475200, gpswsns::SP3, 1, '0', "020050475200.00000000"},
      {2005, 475200, gpswsns::GPSWD, 1, '0', " 2005 5"},
      {5, 0, gpswsns::GPSWD, 1, '*', " 0005 0"},
  });
}

TEST_F(GPSwsPrint, CarriesASecondThatPrintsAsTheEndOfItsPeriod) {
  // Where the rounded second reaches the end of its period, the next period is printed: 604799.96
  // at 1 decimal would read 604800.0, so week 2006 second 0.0 is written, yet at 3 decimals
  // 604799.960 stays in week 2005. SP3 uses 8 decimals whatever NDecSecond holds, so there only a
  // second within half of 1e-8 of the end carries.
  ExpectForms({
      // End of the week.
      {2005, 604799.96L, gpswsns::GPSWS, 1, ' ', " 2006      0.0"},
      {2005, 604799.96L, gpswsns::GPSWS, 0, ' ', " 2006       0"},
      {2005, 604799.96L, gpswsns::GPSWS, 3, ' ', " 2005 604799.960"},
      {2005, 604799.94L, gpswsns::GPSWS, 1, ' ', " 2005 604799.9"},
      {2005, 604799.999999996L, gpswsns::SP3, 1, ' ', " 2006      0.00000000"},
      {2005, 604799.99999994L, gpswsns::SP3, 1, ' ', " 2005 604799.99999994"},
      {2005, 604799.5L, gpswsns::GPSWS, 0, ' ', " 2006       0"},  // tie to even
      {2005, 604798.5L, gpswsns::GPSWS, 0, ' ', " 2005  604798"},
      // End of a weekday, and of Saturday into the next week.
      {2005, 345599.96L, gpswsns::GPSWDS, 1, ' ', " 2005 4     0.0"},
      {2005, 604799.96L, gpswsns::GPSWDS, 1, ' ', " 2006 0     0.0"},
      {2005, 345599.94L, gpswsns::GPSWDS, 1, ' ', " 2005 3 86399.9"},
      {2005, 345599.96L, gpswsns::GPSWDHMS, 1, ' ', " 2005 4  00:00:00.0"},
      {2005, 604799.96L, gpswsns::GPSWDHMS, 1, ' ', " 2006 0  00:00:00.0"},
      {2005, 604799.94L, gpswsns::GPSWDHMS, 1, ' ', " 2005 6  23:59:59.9"},
      // End of a minute and of an hour inside the day.
      {2005, 259200 + 3659.96L, gpswsns::GPSWDHMS, 1, ' ', " 2005 3  01:01:00.0"},
      {2005, 259200 + 3599.96L, gpswsns::GPSWDHMS, 1, ' ', " 2005 3  01:00:00.0"},
      {2005, 259200 + 59.7L, gpswsns::GPSWDHMS, 0, ' ', " 2005 3  00:01:000"},
      // Within 1e-10 s of the day's end the split itself gives 24 h.
      {2005, 259200 + 86399.99999999995L, gpswsns::GPSWDHMS, 12, ' ',
       " 2005 4  00:00:00.000000000000"},
      {2005, 604799.99999999995L, gpswsns::GPSWDHMS, 12, ' ', " 2006 0  00:00:00.000000000000"},
      // The zero fill of the caller does not change the carried text.
      {2005, 604799.96L, gpswsns::GPSWS, 1, '0', "020060000000.0"},
      // GPSWD prints no second: nothing to carry.
      {2005, 604799.96L, gpswsns::GPSWD, 1, ' ', " 2005 6"},
  });
}

TEST_F(GPSwsPrint, CarryOutOfWeek65535PrintsTheWiderNumber) {
  GPSws g;
  WrapBelowZero(g, 0.04L);  // week 65535, second 604799.96
  ASSERT_EQ(g.GetWeek(), 65535);
  // The carry adds one to week 65535 and prints 65536, a number the 16-bit week cannot hold; SP3
  // at 8 decimals does not round up and keeps 65535.
  EXPECT_EQ(Print(g, gpswsns::GPSWS, 1), "65536      0.0");
  EXPECT_EQ(Print(g, gpswsns::GPSWDS, 1), "65536 0     0.0");
  EXPECT_EQ(Print(g, gpswsns::GPSWDHMS, 1), "65536 0  00:00:00.0");
  EXPECT_EQ(Print(g, gpswsns::SP3, 1), "65535 604799.96000000");
}

TEST_F(GPSwsPrint, NoCarryWhenTheStreamIsNotInPlainFixedNotation) {
  gpswsns::PrintFormat = gpswsns::GPSWS;
  gpswsns::NDecSecond = 1;
  std::ostringstream os;
  os.setf(std::ios::scientific);  // fixed is added: hexadecimal floating point
  os << GPSws(2005, 604799.96L);
  // Hexadecimal output does not round to the end of the period, so the week stays 2005.
  EXPECT_EQ(os.str().substr(0, 5), " 2005");
  EXPECT_NE(os.str().find("0x"), std::string::npos);
}

TEST_F(GPSwsPrint, LeavesStreamStateAsEachFormSays) {
  struct Case {
    std::uint16_t format;
    bool fixed;
    std::streamsize precision;  // -1: unchanged
  };
  const std::vector<Case> cases = {{gpswsns::GPSWS, true, 3},
                                   {gpswsns::GPSWDS, true, 3},
                                   {gpswsns::GPSWDHMS, true, 3},
                                   {gpswsns::GPSWD, false, -1},
                                   {gpswsns::SP3, true, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    gpswsns::PrintFormat = c.format;
    gpswsns::NDecSecond = 3;
    std::ostringstream os;
    os.setf(std::ios::uppercase | std::ios::boolalpha);
    const std::ios::fmtflags before = os.flags();
    os.precision(9);
    os.fill('#');
    os.width(30);  // one number's width, not taken by the text the form writes
    os << GPSws(2005, 475200);
    // Every form except GPSWD leaves fixed set and the precision at its decimals, 8 for SP3; each
    // form resets the fill to a space and the width to 0.
    EXPECT_EQ(os.flags(), c.fixed ? before | std::ios::fixed : before);
    EXPECT_EQ(os.precision(), c.precision < 0 ? 9 : c.precision);
    EXPECT_EQ(os.fill(), ' ');
    EXPECT_EQ(os.width(), 0);
    // The text is as long as on a fresh stream, so the width of 30 padded nothing.
    EXPECT_EQ(os.str().size(), Print(GPSws(2005, 475200), c.format, 3).size());
  }
}

TEST_F(GPSwsPrint, FormatOutsideTheFiveWritesNothingAndLeavesStreamAlone) {
  // Formats outside the five write nothing and leave flags, precision, fill and the pending width
  // as they were.
  for (std::uint16_t format : {5, 6, 65535}) {
    SCOPED_TRACE(format);
    gpswsns::PrintFormat = format;
    std::ostringstream os;
    os.setf(std::ios::scientific);
    const std::ios::fmtflags before = os.flags();
    os.precision(4);
    os.fill('*');
    os.width(9);
    os << GPSws(2005, 475200);
    EXPECT_EQ(os.str(), "");
    EXPECT_EQ(os.flags(), before);
    EXPECT_EQ(os.precision(), 4);
    EXPECT_EQ(os.fill(), '*');
    EXPECT_EQ(os.width(), 9);
  }
}

}  // namespace
