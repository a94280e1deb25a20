// Text output of ymdhms: the file families chosen by ymdhmsns::PrintType,
// the general forms chosen by ymdhmsns::PrintFormat, the carry of a second
// rounded up to a full minute, and the stream state left behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <ios>
#include <locale>
#include <sstream>
#include <streambuf>
#include <string>

#include "gdata/ymdhms.h"

namespace {

using ymdhmsns::NORINEX;

// '_' stands for one blank in the expected texts below.
std::string Blanks(std::string s) {
  // The string is taken by value and rewritten in place. A literal underscore can never be
  // expected this way: GNSSLOG's "2018-06-15_12:00:00" means a blank between date and time.
  for (char& c : s) {
    if (c == '_') c = ' ';
  }
  return s;
}

// Restores the process-wide print settings after each test.
class YmdhmsFormat : public testing::Test {
 protected:
  // Saves the three print settings that Use overwrites. Since they are process-wide, TearDown
  // writes them back so that no test, here or in another suite of the same binary, sees another
  // test's choice.
  void SetUp() override {
    ndec_ = ymdhmsns::NDecSecond;
    format_ = ymdhmsns::PrintFormat;
    type_ = ymdhmsns::PrintType;
  }
  void TearDown() override {
    ymdhmsns::NDecSecond = ndec_;
    ymdhmsns::PrintFormat = format_;
    ymdhmsns::PrintType = type_;
  }

  // Each value is narrowed to std::uint16_t, so 65535 in the tests below reaches the setting
  // unchanged.
  static void Use(unsigned type, unsigned format, unsigned ndec) {
    ymdhmsns::PrintType = static_cast<std::uint16_t>(type);
    ymdhmsns::PrintFormat = static_cast<std::uint16_t>(format);
    ymdhmsns::NDecSecond = static_cast<std::uint16_t>(ndec);
  }

  // The text of one value on a fresh stream.
  static std::string Write(const ymdhms& d, unsigned type, unsigned format, unsigned ndec = 1) {
    // A fresh stream per call keeps the fill, flags and precision left behind by one insertion
    // from shaping the next one.
    Use(type, format, ndec);
    std::ostringstream out;
    out << d;
    return out.str();
  }

 private:
  // Meaningful only after SetUp has run.
  std::uint16_t ndec_ = 0, format_ = 0, type_ = 0;
};

// One output form: a family (type 0..8) or a general form (type NORINEX).
struct Form {
  // Shown by SCOPED_TRACE, so a failing row names its form.
  const char* name;
  unsigned type;
  unsigned format;
};

// FAMILY stringizes the family's name and fixes the format to YMDHMS. GENERAL uses type NORINEX
// with the named format.
#define FAMILY(x) \
  Form { #x, ymdhmsns::x, ymdhmsns::YMDHMS }
#define GENERAL(x) \
  Form { #x, NORINEX, ymdhmsns::x }

// Worked numbers for the expected texts. 2018-06-15 is day 31+28+31+30+31+15 = 166, and noon is
// second 43200, so YDEC gives 2018 + 165.5/365 = 2018.4534247. The morning is day 31+28+7 = 66 and
// second 9*3600+5*60+7 = 32707. SINEX drops the .3 fraction.
TEST_F(YmdhmsFormat, SixteenFormsOfTwoValues) {
  struct Case {
    Form form;
    const char* noon;     // 2018-06-15 12:00:00
    const char* morning;  // 2005-03-07 09:05:07.3
  };
  const Case cases[] = {
      {FAMILY(RINEXHEADER), "__2018_____6____15____12_____0____0.0000000",
       "__2005_____3_____7_____9_____5____7.3000000"},
      {FAMILY(RINEXDATA), "_18__6_15_12__0__0.0000000", "__5__3__7__9__5__7.3000000"},
      {FAMILY(RINEXDATA3), "_2018__6_15_12__0__0.0000000", "_2005__3__7__9__5__7.3000000"},
      {FAMILY(RINEXNAV3), "_2018__6_15_12__0__0", "_2005__3__7__9__5__7"},
      {FAMILY(RINEXCLK3), "_2018__6_15_12__0__0.000000", "_2005__3__7__9__5__7.300000"},
      {FAMILY(SP3), "2018__6_15_12__0__0.00000000", "2005__3__7__9__5__7.30000000"},
      {FAMILY(SINEX), "18:166:43200", "05:066:32707"},
      {FAMILY(GNSSLOG), "2018-06-15_12:00:00", "2005-03-07_09:05:07"},
      {FAMILY(BERNSTA), "__2018_06_15_12_00_00", "__2005_03_07_09_05_07"},
      {GENERAL(YMDHMS), "_2018-06-15_12:00:00.0", "_2005-03-07_09:05:07.3"},
      {GENERAL(YDHMS), "_2018-166_12:00:00.0", "_2005-066_09:05:07.3"},
      {GENERAL(YDSEC), "_2018-166__43200.0", "_2005-066__32707.3"},
      {GENERAL(YMD), "_2018-06-15", "_2005-03-07"},
      {GENERAL(YDEC), "_2018.4534247", "_2005.1791193"},
      {GENERAL(YD), "_2018-166", "_2005-066"},
      {GENERAL(HMS), "_12:00:00.0", "_09:05:07.3"},
  };
  const ymdhms noon(2018, 6, 15, 12, 0, 0);
  const ymdhms morning(2005, 3, 7, 9, 5, 7.3L);
  for (const Case& t : cases) {
    SCOPED_TRACE(t.form.name);
    EXPECT_EQ(Write(noon, t.form.type, t.form.format), Blanks(t.noon));
    EXPECT_EQ(Write(morning, t.form.type, t.form.format), Blanks(t.morning));
  }
}

// For YDEC the shown decimals are ndec + 6 (0 gives 6, 3 gives 9). With zero decimals, YDHMS and
// HMS pad the second to three digits ("007") while YMDHMS keeps two. Forms without a second (YMD,
// YD) ignore ndec.
TEST_F(YmdhmsFormat, GeneralFormsFollowTheDecimalsOfTheSecond) {
  struct Case {
    Form form;
    unsigned ndec;
    const char* want;
  };
  const Case cases[] = {
      {GENERAL(YMDHMS), 0, "_2005-03-07_09:05:07"},
      {GENERAL(YDHMS), 0, "_2005-066_09:05:007"},
      {GENERAL(YDSEC), 0, "_2005-066___32707"},
      {GENERAL(YDEC), 0, "_2005.179119"},
      {GENERAL(HMS), 0, "_09:05:007"},
      {GENERAL(YMDHMS), 3, "_2005-03-07_09:05:07.300"},
      {GENERAL(YDHMS), 3, "_2005-066_09:05:07.300"},
      {GENERAL(YDSEC), 3, "_2005-066__32707.300"},
      {GENERAL(YDEC), 3, "_2005.179119333"},
      {GENERAL(HMS), 3, "_09:05:07.300"},
      {GENERAL(YMD), 3, "_2005-03-07"},
      {GENERAL(YD), 0, "_2005-066"},
      // The families ignore the setting.
      {FAMILY(RINEXDATA3), 3, "_2005__3__7__9__5__7.3000000"},
      {FAMILY(GNSSLOG), 3, "2005-03-07_09:05:07"},
  };
  const ymdhms morning(2005, 3, 7, 9, 5, 7.3L);
  for (const Case& t : cases) {
    SCOPED_TRACE(testing::Message() << t.form.name << " N=" << t.ndec);
    EXPECT_EQ(Write(morning, t.form.type, t.form.format, t.ndec), Blanks(t.want));
  }
}

// The expected texts count the year from 2000 for 2000 on. So 2000 gives 0 (blank-padded in
// RINEXDATA, "00" in SINEX), 1999 gives 99, and 2100 gives 100, which widens the line by one
// character.
TEST_F(YmdhmsFormat, TwoDigitYearsAroundCenturies) {
  const ymdhms y2000(2000, 1, 1, 0, 0, 0);
  const ymdhms y1999(1999, 12, 31, 0, 0, 0);
  const ymdhms y2100(2100, 3, 1, 0, 0, 0);
  EXPECT_EQ(Write(y2000, ymdhmsns::RINEXDATA, 0), Blanks("__0__1__1__0__0__0.0000000"));
  EXPECT_EQ(Write(y2000, ymdhmsns::SINEX, 0), "00:001:00000");
  EXPECT_EQ(Write(y1999, ymdhmsns::RINEXDATA, 0), Blanks("_99_12_31__0__0__0.0000000"));
  EXPECT_EQ(Write(y1999, ymdhmsns::SINEX, 0), "99:365:00000");
  EXPECT_EQ(Write(y2100, ymdhmsns::SINEX, 0), "100:060:00000");
  EXPECT_EQ(Write(y2100, ymdhmsns::RINEXDATA, 0), Blanks("100__3__1__0__0__0.0000000"));
}

// Any type above NORINEX, up to the largest std::uint16_t, behaves like NORINEX and uses the
// general format.
TEST_F(YmdhmsFormat, PrintTypeAboveNorinexSelectsGeneralForm) {
  const ymdhms noon(2018, 6, 15, 12, 0, 0);
  EXPECT_EQ(Write(noon, 10, ymdhmsns::YMD), Blanks("_2018-06-15"));
  EXPECT_EQ(Write(noon, 65535, ymdhmsns::YD), Blanks("_2018-166"));
}

// ---- Seconds rounded up to a full minute ---------------------------------

TEST_F(YmdhmsFormat, SecondRoundedToSixtyCarriesIntoMinuteHourAndDate) {
  struct Case {
    const char* name;
    ymdhms value;
    Form form;
    unsigned ndec;
    const char* want;
  };
  // A carry happens only when the rounded second shows 60. At one decimal, 59.96 rounds to 60.0,
  // and the carry runs 23:59 -> 00:00 -> 2019-01-01. 59.99999996 carries at 7 decimals but reads
  // exactly at 8. noon_60's 59.6 carries at zero decimals only.
  const ymdhms late(2018, 12, 31, 23, 59, 59.96L);
  const ymdhms last_ns(2018, 12, 31, 23, 59, 59.99999996L);
  const ymdhms noon_60(2018, 6, 15, 12, 0, 59.6L);
  // Several rows pin where no carry is made. SINEX and YDSEC round the second of day 43259.6 to
  // 43260 with no day change. RINEXDATA at 7 decimals shows 59.9600000. YMD and YD show no second.
  // YDEC's 2019.0000000 comes only from rounding the decimal year itself.
  const Case cases[] = {
      {"minute", noon_60, FAMILY(GNSSLOG), 1, "2018-06-15_12:01:00"},
      {"minute", noon_60, FAMILY(BERNSTA), 1, "__2018_06_15_12_01_00"},
      {"minute", noon_60, FAMILY(RINEXNAV3), 1, "_2018__6_15_12__1__0"},
      {"minute", noon_60, GENERAL(YMDHMS), 0, "_2018-06-15_12:01:00"},
      {"minute", noon_60, GENERAL(YDHMS), 0, "_2018-166_12:01:000"},
      {"minute", noon_60, GENERAL(HMS), 0, "_12:01:000"},
      {"no carry at one decimal", noon_60, GENERAL(YMDHMS), 1, "_2018-06-15_12:00:59.6"},
      // The second of day stays below a full day: no carry.
      {"second of day", noon_60, FAMILY(SINEX), 1, "18:166:43260"},
      {"second of day", noon_60, GENERAL(YDSEC), 0, "_2018-166___43260"},
      {"year end", late, GENERAL(YMDHMS), 1, "_2019-01-01_00:00:00.0"},
      {"year end", late, GENERAL(YDHMS), 1, "_2019-001_00:00:00.0"},
      {"year end", late, GENERAL(HMS), 1, "_00:00:00.0"},
      {"year end", late, GENERAL(YDSEC), 1, "_2019-001______0.0"},
      {"year end", late, FAMILY(SINEX), 1, "19:001:00000"},
      {"year end", late, FAMILY(GNSSLOG), 1, "2019-01-01_00:00:00"},
      {"year end", late, FAMILY(RINEXDATA), 1, "_18_12_31_23_59_59.9600000"},
      {"year end, no second shown", late, GENERAL(YMD), 1, "_2018-12-31"},
      {"year end, no second shown", late, GENERAL(YD), 1, "_2018-365"},
      {"year end, no second shown", late, GENERAL(YDEC), 1, "_2019.0000000"},
      {"RINEX 7 decimals", last_ns, FAMILY(RINEXDATA), 1, "_19__1__1__0__0__0.0000000"},
      {"RINEX 7 decimals", last_ns, FAMILY(RINEXHEADER), 1,
       "__2019_____1_____1_____0_____0____0.0000000"},
      {"RINEX 7 decimals", last_ns, FAMILY(RINEXDATA3), 1, "_2019__1__1__0__0__0.0000000"},
      {"RINEX 6 decimals", last_ns, FAMILY(RINEXCLK3), 1, "_2019__1__1__0__0__0.000000"},
      {"SP3 8 decimals", last_ns, FAMILY(SP3), 1, "2018_12_31_23_59_59.99999996"},
      {"N=7", last_ns, GENERAL(YMDHMS), 7, "_2019-01-01_00:00:00.0000000"},
      {"N=8", last_ns, GENERAL(YMDHMS), 8, "_2018-12-31_23:59:59.99999996"},
      {"N=7 second of day", last_ns, GENERAL(YDSEC), 7, "_2019-001______0.0000000"},
      {"month end, leap year", ymdhms(2016, 2, 29, 23, 59, 59.6L), FAMILY(GNSSLOG), 1,
       "2016-03-01_00:00:00"},
      {"month end, common year", ymdhms(2018, 2, 28, 23, 59, 59.6L), FAMILY(GNSSLOG), 1,
       "2018-03-01_00:00:00"},
      {"month end, 30 days", ymdhms(2018, 4, 30, 23, 59, 59.6L), FAMILY(BERNSTA), 1,
       "__2018_05_01_00_00_00"},
      {"hour", ymdhms(2018, 4, 30, 9, 59, 59.6L), FAMILY(GNSSLOG), 1, "2018-04-30_10:00:00"},
      {"last year", ymdhms(2199, 12, 31, 23, 59, 59.6L), FAMILY(GNSSLOG), 1, "2200-01-01_00:00:00"},
      {"last year", ymdhms(2199, 12, 31, 23, 59, 59.6L), FAMILY(SINEX), 1, "200:001:00000"},
      // A tie is decided the way the stream rounds it: 59.5 -> 60, 58.5 -> 58.
      {"tie up", ymdhms(2018, 6, 15, 12, 0, 59.5L), FAMILY(GNSSLOG), 1, "2018-06-15_12:01:00"},
      {"tie down", ymdhms(2018, 6, 15, 12, 0, 58.5L), FAMILY(GNSSLOG), 1, "2018-06-15_12:00:58"},
      {"just below", ymdhms(2018, 6, 15, 12, 0, 59.94L), GENERAL(YMDHMS), 1,
       "_2018-06-15_12:00:59.9"},
  };
  // Every row starts from the same const value, so one row's carry cannot feed the next.
  for (const Case& t : cases) {
    SCOPED_TRACE(testing::Message() << t.name << ", " << t.form.name << " N=" << t.ndec);
    EXPECT_EQ(Write(t.value, t.form.type, t.form.format, t.ndec), Blanks(t.want));
  }
}

// The carry exists only in the written text. The getters still read the stored 2018-12-31
// 23:59:59.96, checked here right after the output.
TEST_F(YmdhmsFormat, CarryChangesTheTextNotTheValue) {
  const ymdhms late(2018, 12, 31, 23, 59, 59.96L);
  EXPECT_EQ(Write(late, NORINEX, ymdhmsns::YMDHMS), Blanks("_2019-01-01_00:00:00.0"));
  EXPECT_EQ(late.GetYear(), 2018);
  EXPECT_EQ(late.GetDay(), 31);
  EXPECT_EQ(late.GetMinute(), 59);
  EXPECT_EQ(late.GetSecond(), 59.96L);
}

// A second a few ulp below 60 makes a second of day of exactly 86400: the
// day-second forms carry it like the clock forms do.
TEST_F(YmdhmsFormat, SecondOfDayOf86400CarriesIntoTheNextDay) {
  // 86340 + 59.999999999999999 rounds to exactly 86400 in long double, as the ASSERT confirms.
  // Every ndec must then print the same text as 2019-01-01 00:00:00.
  const ymdhms late(2018, 12, 31, 23, 59, 59.999999999999999L);
  ASSERT_EQ(late.GetDaySecond(), 86400.0L);
  const ymdhms next(2019, 1, 1, 0, 0, 0);
  for (const unsigned ndec : {0u, 1u, 9u}) {
    SCOPED_TRACE(ndec);
    EXPECT_EQ(Write(late, NORINEX, ymdhmsns::YDSEC, ndec),
              Write(next, NORINEX, ymdhmsns::YDSEC, ndec));
    EXPECT_EQ(Write(late, NORINEX, ymdhmsns::YMDHMS, ndec),
              Write(next, NORINEX, ymdhmsns::YMDHMS, ndec));
  }
  EXPECT_EQ(Write(late, ymdhmsns::SINEX, ymdhmsns::YMDHMS), "19:001:00000");
  EXPECT_EQ(Write(late, NORINEX, ymdhmsns::YDSEC, 1), Blanks("_2019-001______0.0"));
}

// Values left invalid by SetYear, SetMonth or SetDaySecond still print and
// carry without leaving the calendar tables.
TEST_F(YmdhmsFormat, CarryIsSafeOnValuesThatAreNotValidDates) {
  // After SetYear(2019) the value holds February 29 of a common year. The carry still lands on
  // 03-01, and YD shows day 31+29 = 60 without a carry, since YD shows no second.
  ymdhms feb29(2020, 2, 29, 23, 59, 59.6L);
  feb29.SetYear(2019);
  EXPECT_EQ(Write(feb29, ymdhmsns::GNSSLOG, 0), Blanks("2019-03-01_00:00:00"));
  EXPECT_EQ(Write(feb29, NORINEX, ymdhmsns::YD), Blanks("_2019-060"));

  // SetMonth(2) leaves February 31. The carry goes to March 1, and SINEX shows day 60 (31+28+1)
  // rather than the uncarried 31+31 = 62.
  ymdhms feb31(2018, 1, 31, 23, 59, 59.6L);
  feb31.SetMonth(2);
  EXPECT_EQ(Write(feb31, ymdhmsns::GNSSLOG, 0), Blanks("2018-03-01_00:00:00"));
  EXPECT_EQ(Write(feb31, ymdhmsns::SINEX, 0), Blanks("18:060:00000"));

  // A second of day of 90000 reads as 25:00:00 on the same date. SINEX writes 90000 unchanged.
  ymdhms beyond(2018, 12, 31, 0, 0, 0);
  beyond.SetDaySecond(90000);
  EXPECT_EQ(Write(beyond, ymdhmsns::GNSSLOG, 0), Blanks("2018-12-31_25:00:00"));
  EXPECT_EQ(Write(beyond, ymdhmsns::SINEX, 0), Blanks("18:365:90000"));
  // Rounding 59.6 here carries only into hour 25; an hour already past the day does not move the
  // date.
  beyond.SetDaySecond(89999.6L);  // 24:59:59.6: the hour is already past the day
  EXPECT_EQ(Write(beyond, ymdhmsns::GNSSLOG, 0), Blanks("2018-12-31_25:00:00"));

  ymdhms last(2018, 12, 31, 0, 0, 0);
  // 86399.6 is 23:59:59.6, which at zero decimals carries across the year end.
  last.SetDaySecond(86399.6L);
  EXPECT_EQ(Write(last, ymdhmsns::GNSSLOG, 0), Blanks("2019-01-01_00:00:00"));
}

// ---- Fill and stream state -------------------------------------------------

TEST_F(YmdhmsFormat, CallerFillPadsItemsWrittenBeforeTheZeroFill) {
  struct Case {
    Form form;
    const char* want;
    char fill_after;
  };
  // The third member is the stream's fill after the insertion. The RINEX families and SP3 leave
  // the caller's '*' in place, and every other form leaves a blank. '*' shows only in padding
  // written before a zero-filled item; HMS's leading blank is not filled.
  const Case cases[] = {
      {FAMILY(RINEXHEADER), "**2018*****6****15****12*****0****0.0000000", '*'},
      {FAMILY(RINEXDATA), "*18**6*15*12**0**0.0000000", '*'},
      {FAMILY(RINEXDATA3), "*2018**6*15*12**0**0.0000000", '*'},
      {FAMILY(RINEXNAV3), "*2018**6*15*12**0**0", '*'},
      {FAMILY(RINEXCLK3), "*2018**6*15*12**0**0.000000", '*'},
      {FAMILY(SP3), "2018**6*15*12**0**0.00000000", '*'},
      {FAMILY(SINEX), "18:166:43200", ' '},
      {FAMILY(GNSSLOG), "2018-06-15_12:00:00", ' '},
      {FAMILY(BERNSTA), "**2018_06_15_12_00_00", ' '},
      {GENERAL(YMDHMS), "*2018-06-15_12:00:00.0", ' '},
      {GENERAL(YDHMS), "*2018-166_12:00:00.0", ' '},
      {GENERAL(YDSEC), "*2018-166__43200.0", ' '},
      {GENERAL(YMD), "*2018-06-15", ' '},
      {GENERAL(YDEC), "*2018.4534247", ' '},
      {GENERAL(YD), "*2018-166", ' '},
      {GENERAL(HMS), "_12:00:00.0", ' '},
  };
  const ymdhms noon(2018, 6, 15, 12, 0, 0);
  for (const Case& t : cases) {
    SCOPED_TRACE(t.form.name);
    Use(t.form.type, t.form.format, 1);
    std::ostringstream out;
    out.fill('*');
    out << noon;
    EXPECT_EQ(out.str(), Blanks(t.want));
    EXPECT_EQ(out.fill(), t.fill_after);
  }
}

TEST_F(YmdhmsFormat, LeavesFixedFlagPrecisionAndFillAsEachFormSets) {
  // For YMD and YD the expected precision is the caller's 13, which these forms do not touch.
  constexpr int kEntry = -1;  // precision as the caller left it
  struct Case {
    Form form;
    unsigned ndec;
    int precision;
    char fill;
  };
  // Precision after insertion: 7 for the RINEX header and data families, 0 for RINEXNAV3, 6 for
  // RINEXCLK3 and 8 for SP3. The general forms with a second leave ndec, and YDEC leaves ndec + 6
  // (1 -> 7, 3 -> 9).
  const Case cases[] = {
      {FAMILY(RINEXHEADER), 1, 7, '*'}, {FAMILY(RINEXDATA), 1, 7, '*'},
      {FAMILY(RINEXDATA3), 1, 7, '*'},  {FAMILY(RINEXNAV3), 1, 0, '*'},
      {FAMILY(RINEXCLK3), 1, 6, '*'},   {FAMILY(SP3), 1, 8, '*'},
      {FAMILY(SINEX), 1, 0, ' '},       {FAMILY(GNSSLOG), 1, 0, ' '},
      {FAMILY(BERNSTA), 1, 0, ' '},     {GENERAL(YMDHMS), 3, 3, ' '},
      {GENERAL(YMDHMS), 0, 0, ' '},     {GENERAL(YDHMS), 2, 2, ' '},
      {GENERAL(YDSEC), 4, 4, ' '},      {GENERAL(YMD), 1, kEntry, ' '},
      {GENERAL(YDEC), 1, 7, ' '},       {GENERAL(YDEC), 3, 9, ' '},
      {GENERAL(YD), 1, kEntry, ' '},    {GENERAL(HMS), 5, 5, ' '},
  };
  const ymdhms morning(2005, 3, 7, 9, 5, 7.3L);
  for (const Case& t : cases) {
    SCOPED_TRACE(testing::Message() << t.form.name << " N=" << t.ndec);
    Use(t.form.type, t.form.format, t.ndec);
    std::ostringstream out;
    out.setf(std::ios::boolalpha | std::ios::showbase);
    out.precision(13);
    out.fill('*');
    // After the insertion the fixed flag must be added to these flags, and the caller's boolalpha
    // and showbase kept. The width must also be back at 0.
    const std::ios::fmtflags before = out.flags();
    out << morning;
    EXPECT_EQ(out.flags(), before | std::ios::fixed);
    EXPECT_EQ(out.precision(), t.precision == kEntry ? 13 : t.precision);
    EXPECT_EQ(out.fill(), t.fill);
    EXPECT_EQ(out.width(), 0);
  }
}

TEST_F(YmdhmsFormat, AprcrdAndAboveWriteNothingAndTouchNothing) {
  const ymdhms noon(2018, 6, 15, 12, 0, 0);
  // APRCRD itself and formats above it (8, 65535) are tried under NORINEX and under a type above
  // it. Each must leave the stream empty with its flags, precision, fill and even the pending
  // width of 9 untouched.
  const unsigned formats[] = {ymdhmsns::APRCRD, 8, 65535};
  const unsigned types[] = {NORINEX, 10};
  for (unsigned type : types) {
    for (unsigned format : formats) {
      SCOPED_TRACE(testing::Message() << "type " << type << " format " << format);
      Use(type, format, 1);
      std::ostringstream out;
      out.setf(std::ios::scientific);
      out.precision(13);
      out.fill('*');
      out.width(9);
      const std::ios::fmtflags before = out.flags();
      out << noon;
      EXPECT_EQ(out.str(), "");
      EXPECT_EQ(out.flags(), before);
      EXPECT_EQ(out.precision(), 13);
      EXPECT_EQ(out.fill(), '*');
      EXPECT_EQ(out.width(), 9);
    }
  }
}

TEST_F(YmdhmsFormat, LaterFloatingInsertionsAreFixedWithPrecisionLeftBehind) {
  const ymdhms noon(2018, 6, 15, 12, 0, 0);
  Use(NORINEX, ymdhmsns::YMDHMS, 2);
  std::ostringstream out;
  // With ndec 2, the fixed flag and precision 2 stay in force, so 1.0 prints as 1.00 and 1e20
  // prints with all 21 digits.
  out << noon << ' ' << 1.0 << ' ' << 1e20;
  EXPECT_EQ(out.str(), " 2018-06-15 12:00:00.00 1.00 100000000000000000000.00");

  Use(NORINEX, ymdhmsns::YD, 1);
  std::ostringstream keep;
  keep.precision(3);
  // YD leaves the caller's precision of 3, so 0.5 later prints as 0.500.
  keep << noon << ' ' << 0.5;
  EXPECT_EQ(keep.str(), " 2018-166 0.500");

  Use(ymdhmsns::SINEX, ymdhmsns::YMDHMS, 1);
  std::ostringstream sinex;
  sinex << noon << ' ' << 2.5 << ' ' << 7;
  // SINEX leaves precision 0 in fixed mode, so 2.5 prints as "2", while the integer 7 is
  // unaffected.
  EXPECT_EQ(sinex.str(), "18:166:43200 2 7");  // precision 0, blank fill
}

// With the caller's scientific flag the fixed flag turns the second into
// hexadecimal digits, which never round to 60: nothing is carried.
TEST_F(YmdhmsFormat, NoCarryWhenCallerFlagsPreventFixedDigits) {
  // Only the prefix up to the minute is checked: any carry would have written 12:01.
  const ymdhms noon_60(2018, 6, 15, 12, 0, 59.96L);
  Use(ymdhmsns::GNSSLOG, ymdhmsns::YMDHMS, 1);
  std::ostringstream out;
  out.setf(std::ios::scientific);
  out << noon_60;
  EXPECT_EQ(out.str().rfind("2018-06-15 12:00:", 0), 0u) << out.str();
}

// The decimal year is written without the stream's printf where that gives
// the same bytes; the stream's own insertion is the reference, for every
// number of decimals (those beyond the fast digits too), the caller's fill
// and the caller's flags that leave the digits to the stream.
TEST_F(YmdhmsFormat, DecimalYearWritesTheDigitsOfTheStream) {
  // The dates include the calendar's first day and its last second, 2199-12-31 23:59:59.9.
  const ymdhms dates[] = {{2018, 6, 15, 12, 0, 0},         {2005, 3, 7, 9, 5, 7.3L},
                          {1999, 12, 31, 23, 59, 59.999L}, {1901, 1, 1, 0, 0, 0},
                          {2199, 12, 31, 23, 59, 59.9L},   {2016, 12, 31, 12, 0, 0}};
  const std::ios::fmtflags flag_sets[] = {
      std::ios::fmtflags{}, std::ios::right,      std::ios::showpos,   std::ios::left,
      std::ios::internal,   std::ios::scientific, std::ios::showpoint, std::ios::uppercase};
  for (const ymdhms& d : dates) {
    // 6 dates, 21 decimal counts, 8 flag sets and 2 fills: 2016 comparisons in all.
    for (unsigned n = 0; n <= 20; ++n) {
      for (std::ios::fmtflags f : flag_sets) {
        for (char fill : {' ', '*'}) {
          std::ostringstream out, ref;
          // Both streams start with the same flags and fill, so any difference comes from the
          // insertion alone.
          for (std::ostringstream* os : {&out, &ref}) {
            os->flags(f);
            os->fill(fill);
          }
          Use(NORINEX, ymdhmsns::YDEC, n);
          out << d;
          ref.setf(std::ios::fixed);
          // The reference writes GetYearDec fixed, in width n + 12 with precision n + 6; for n = 1
          // that is " 2018.4534247", 13 characters. The trailing setfill(' ') matches the blank
          // fill that the ymdhms insertion leaves behind.
          ref << std::setw(static_cast<int>(n) + 12) << std::setprecision(static_cast<int>(n) + 6)
              << d.GetYearDec() << std::setfill(' ');
          SCOPED_TRACE(testing::Message() << ref.str() << " N=" << n << " flags " << f);
          EXPECT_EQ(out.str(), ref.str());
          EXPECT_EQ(out.flags(), ref.flags());
          EXPECT_EQ(out.precision(), ref.precision());
          // Like every insertion above, the decimal year consumes the width, leaving 0.
          EXPECT_EQ(out.width(), 0);
          EXPECT_EQ(out.fill(), ' ');
        }
      }
    }
  }
}

}  // namespace
