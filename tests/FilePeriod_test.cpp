#include "gdata/FilePeriod.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

using namespace std::chrono;
using namespace tolmerand;

constexpr std::int64_t kSec = kNanosPerSecond;

// The start of the file of each standard period in a long name, taken from
// the naming conventions' own examples.
TEST(FilePeriod, LongNameStartsOfTheNamingConventionsExamples) {
  struct Case {
    const char* name;  // the example, whose START TIME field is `start`
    CivilTime epoch;   // an epoch inside the file, GPS time
    FilePeriod period;
    const char* start;
  } cases[] = {
      // RINEX 3.04, section 4, table 2, and appendix A1: 2012-06-08 (day 160).
      {"ALGO00CAN_R_20121601000_01H_01S_MO.rnx",
       {2012, 6, 8, 10, 59, 59 * kSec},
       FilePeriod::kHour,
       "20121601000"},
      {"ALGO00CAN_R_20121601000_15M_01S_GO.rnx",
       {2012, 6, 8, 10, 14, 59999999999},
       FilePeriod::kQuarterHour,
       "20121601000"},
      {"ALGO00CAN_R_20121600000_01D_MN.rnx",
       {2012, 6, 8, 23, 59, 59 * kSec},
       FilePeriod::kDay,
       "20121600000"},
      {"ALGO00CAN_R_20121600000_01H_GN.rnx.gz",
       {2012, 6, 8, 0, 30, 0},
       FilePeriod::kHour,
       "20121600000"},
      // The same names for 2018-06-15 13:45:30.5 GPS (day 166), the epoch of
      // the README: a daily RINEX 3 file and an IGS final orbit (IGS Long
      // Product Filenames, AAAVPPPTTT_YYYYDDDHHMM_LEN_SMP_CNT.FMT).
      {"ALGO00CAN_R_20181660000_01D_30S_MO.crx.gz",
       {2018, 6, 15, 13, 45, 30500000000},
       FilePeriod::kDay,
       "20181660000"},
      {"IGS0OPSFIN_20181660000_01D_15M_ORB.SP3.gz",
       {2018, 6, 15, 13, 45, 30500000000},
       FilePeriod::kDay,
       "20181660000"},
      {"ALGO00CAN_R_20181661300_01H_01S_MO.rnx",
       {2018, 6, 15, 13, 45, 30500000000},
       FilePeriod::kHour,
       "20181661300"},
      {"ALGO00CAN_R_20181661345_15M_01S_MO.rnx",
       {2018, 6, 15, 13, 45, 30500000000},
       FilePeriod::kQuarterHour,
       "20181661345"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_STREQ(civil2rinexPeriodStart(k.epoch, k.period).data(), k.start);
    EXPECT_EQ(std::string(k.name).find(std::string(k.start) + "_" +
                                       std::string(FilePeriodCode(k.period))),
              std::string(k.name).find('_', 10) + 1);
  }
}

// RINEX 2.11, section 4: ssssdddf.yyt, f = 0 for the daily file, a (00h-01h)
// .. x (23h-24h) for the hourly files; high-rate 15-minute files
// ssssdddhmm.yyt (a00, a15 .. x45).
TEST(FilePeriod, Rinex2NamesOfTheDailyHourlyAnd15MinuteFiles) {
  struct Case {
    CivilTime epoch;
    const char* daily;
    const char* hourly;
    const char* quarter;
  } cases[] = {
      {{2018, 6, 15, 13, 45, 30500000000}, "1660.18", "166n.18", "166n45.18"},  // algo1660.18o
      {{2021, 8, 23, 0, 0, 0}, "2350.21", "235a.21", "235a00.21"},              // test2350.21o
      {{2018, 11, 28, 3, 29, 59999999999}, "3320.18", "332d.18", "332d15.18"},  // bcln332d15.18o
      {{2016, 12, 31, 23, 59, 59999999999}, "3660.16", "366x.16", "366x45.16"},
      {{2017, 1, 1, 0, 0, 0}, "0010.17", "001a.17", "001a00.17"},
      {{2000, 2, 29, 12, 30, 0}, "0600.00", "060m.00", "060m30.00"},
      {{1999, 12, 31, 12, 44, 0}, "3650.99", "365m.99", "365m30.99"},
      {{2199, 12, 31, 23, 59, 59 * kSec}, "3650.99", "365x.99", "365x45.99"},
      {{1901, 1, 1, 0, 0, 0}, "0010.01", "001a.01", "001a00.01"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.daily);
    EXPECT_STREQ(civil2rinex2Period(k.epoch, FilePeriod::kDay).data(), k.daily);
    EXPECT_STREQ(civil2rinex2Period(k.epoch, FilePeriod::kHour).data(), k.hourly);
    EXPECT_STREQ(civil2rinex2Period(k.epoch, FilePeriod::kQuarterHour).data(), k.quarter);
  }
}

// Every minute of a leap day and of a year's last day: the start of each
// period against chrono's floor of the time of day, and the names against
// snprintf of chrono's fields.
TEST(FilePeriod, EveryMinuteOfTwoDaysAgainstChrono) {
  for (const sys_days day : {sys_days(year{2016} / 2 / 29), sys_days(year{2016} / 12 / 31)}) {
    const year_month_day ymd{day};
    const int doy = static_cast<int>((day - sys_days(ymd.year() / 1 / 1)).count()) + 1;
    for (minutes m{0}; m < days{1}; ++m) {
      const hh_mm_ss<minutes> hms{m};
      const CivilTime c{static_cast<int>(ymd.year()),
                        static_cast<unsigned>(ymd.month()),
                        static_cast<unsigned>(ymd.day()),
                        static_cast<unsigned>(hms.hours().count()),
                        static_cast<unsigned>(hms.minutes().count()),
                        59999999999};
      const minutes quarter = floor<minutes>(m / 15) * 15;
      const hh_mm_ss<minutes> q{quarter};
      const hh_mm_ss<minutes> h{floor<hours>(m)};
      char want[32];
      std::snprintf(want, sizeof want, "%04d%03d%02d%02d", c.year, doy,
                    static_cast<int>(q.hours().count()), static_cast<int>(q.minutes().count()));
      ASSERT_STREQ(civil2rinexPeriodStart(c, FilePeriod::kQuarterHour).data(), want);
      std::snprintf(want, sizeof want, "%04d%03d%02d00", c.year, doy,
                    static_cast<int>(h.hours().count()));
      ASSERT_STREQ(civil2rinexPeriodStart(c, FilePeriod::kHour).data(), want);
      std::snprintf(want, sizeof want, "%04d%03d0000", c.year, doy);
      ASSERT_STREQ(civil2rinexPeriodStart(c, FilePeriod::kDay).data(), want);
      std::snprintf(want, sizeof want, "%03d%c%02d.%02d", doy,
                    static_cast<char>('a' + h.hours().count()),
                    static_cast<int>(q.minutes().count()), c.year % 100);
      ASSERT_STREQ(civil2rinex2Period(c, FilePeriod::kQuarterHour).data(), want);
      const CivilTime start = civil2periodStart(c, FilePeriod::kQuarterHour);
      ASSERT_EQ(start.nanos, 0);
      ASSERT_EQ(minutes{start.hour * 60 + start.minute}, quarter);
    }
  }
}

// A UTC leap second 23:59:60 lies in the last period of its day.
TEST(FilePeriod, TheLeapSecondOfUtcLiesInTheLastPeriodOfItsDay) {
  const CivilTime leap{2016, 12, 31, 23, 59, 60500000000};
  EXPECT_STREQ(civil2rinexPeriodStart(leap, FilePeriod::kQuarterHour).data(), "20163662345");
  EXPECT_STREQ(civil2rinex2Period(leap, FilePeriod::kHour).data(), "366x.16");
}

TEST(FilePeriod, CodesAndLengthsOfTheLongNames) {
  EXPECT_EQ(FilePeriodCode(FilePeriod::kQuarterHour), "15M");
  EXPECT_EQ(FilePeriodCode(FilePeriod::kHour), "01H");
  EXPECT_EQ(FilePeriodCode(FilePeriod::kDay), "01D");
  EXPECT_EQ(FilePeriodMinutes(FilePeriod::kQuarterHour), 15u);
  EXPECT_EQ(FilePeriodMinutes(FilePeriod::kHour), 60u);
  EXPECT_EQ(FilePeriodMinutes(FilePeriod::kDay), 1440u);
}

}  // namespace
