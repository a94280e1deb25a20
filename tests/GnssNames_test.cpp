#include "gdata/GnssNames.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace {

using namespace std::chrono;
using namespace tolmerand;

constexpr std::int64_t kSec = kNanosPerSecond;
constexpr std::int64_t kMin = 60 * kSec;
constexpr std::int64_t kHour = 3600 * kSec;
constexpr std::int64_t kDay = 86400 * kSec;

// GPS time of day `doy` of `y` at h:mi, counted with std::chrono's calendar.
GpsTime Doy(int y, int doy, std::int64_t h = 0, std::int64_t mi = 0) {
  const sys_days d = sys_days{year{y} / January / 1} + days{doy - 1};
  const auto n = (d - sys_days{1980y / January / 6}).count();
  return GpsTime{n * kDay + h * kHour + mi * kMin};
}

// GPS time of the start of day `d` (0 = Sunday) of GPS week `week`.
GpsTime Week(int week, int d, std::int64_t h = 0) {
  return GpsTime{(week * 7LL + d) * kDay + h * kHour};
}

struct Case {
  const char* name;
  FileNameForm form;
  GpsTime start;
  std::int64_t period;
  std::int64_t sampling;
};

void Check(const Case& c) {
  SCOPED_TRACE(c.name);
  FileNameRefusal why = FileNameRefusal::kForm;
  const std::optional<FileNameEpoch> e = fileName2epoch(c.name, &why);
  ASSERT_TRUE(e.has_value()) << Describe(why);
  EXPECT_EQ(e->form, c.form);
  EXPECT_EQ(e->start.nanos, c.start.nanos);
  EXPECT_EQ(e->period_nanos, c.period);
  EXPECT_EQ(e->sampling_nanos, c.sampling);
}

constexpr FileNameForm kR2 = FileNameForm::kRinex2;
constexpr FileNameForm kR2Hr = FileNameForm::kRinex2HighRate;
constexpr FileNameForm kR3 = FileNameForm::kRinexLong;
constexpr FileNameForm kIgsL = FileNameForm::kIgsLong;
constexpr FileNameForm kIgsS = FileNameForm::kIgsShort;

// RINEX 3.04, section 4, Table 2 (the sample file names, with their
// comments: one hour of data every second, 15 minutes every second, one hour
// at 5 observations per second, one day every 30 seconds, navigation files of
// one day). 2012 day 160 is June 8.
TEST(RinexLongName, TheSampleNamesOfRinex304Table2) {
  static_assert(sys_days{2012y / January / 1} + days{159} == sys_days{2012y / June / 8});
  const GpsTime ten = Doy(2012, 160, 10);
  const GpsTime midnight = Doy(2012, 160);
  const Case cases[] = {
      {"ALGO00CAN_R_20121601000_01H_01S_MO.rnx", kR3, ten, kHour, kSec},
      {"ALGO00CAN_R_20121601000_15M_01S_GO.rnx", kR3, ten, 15 * kMin, kSec},
      {"ALGO00CAN_R_20121601000_01H_05Z_MO.rnx", kR3, ten, kHour, kSec / 5},
      {"ALGO00CAN_R_20121601000_01D_30S_GO.rnx", kR3, ten, kDay, 30 * kSec},
      {"ALGO00CAN_R_20121601000_01D_30S_MO.rnx", kR3, ten, kDay, 30 * kSec},
      {"ALGO00CAN_R_20121600000_01D_GN.rnx", kR3, midnight, kDay, 0},
      {"ALGO00CAN_R_20121600000_01D_RN.rnx", kR3, midnight, kDay, 0},
      {"ALGO00CAN_R_20121600000_01D_MN.rnx", kR3, midnight, kDay, 0},
  };
  for (const Case& c : cases) Check(c);
}

// RINEX 3.04 Appendix A1, the data frequency examples: XXC 100 Hertz, XXZ
// Hertz, XXS seconds, XXM minutes, XXH hours, XXD days, XXU unspecified; the
// file period examples 15M, 01H, 01D; a meteorological file every 30 minutes.
TEST(RinexLongName, TheUnitsOfRinex304AppendixA1) {
  const GpsTime ten = Doy(2012, 160, 10);
  const GpsTime midnight = Doy(2012, 160);
  const Case cases[] = {
      {"ALGO00CAN_R_20121601000_01D_01C_GO.rnx.gz", kR3, ten, kDay, kSec / 100},
      {"ALGO00CAN_R_20121601000_01D_05Z_RO.rnx.gz", kR3, ten, kDay, kSec / 5},
      {"ALGO00CAN_R_20121601000_01D_01S_EO.rnx.gz", kR3, ten, kDay, kSec},
      {"ALGO00CAN_R_20121601000_01D_05M_JO.rnx.gz", kR3, ten, kDay, 5 * kMin},
      {"ALGO00CAN_R_20121601000_01D_01H_CO.rnx.gz", kR3, ten, kDay, kHour},
      {"ALGO00CAN_R_20121601000_01D_01D_SO.rnx.gz", kR3, ten, kDay, kDay},
      {"ALGO00CAN_R_20121601000_01D_00U_MO.rnx.gz", kR3, ten, kDay, 0},
      {"ALGO00CAN_R_20121600000_15M_GN.rnx.gz", kR3, midnight, 15 * kMin, 0},
      {"ALGO00CAN_R_20121600000_01H_IN.rnx.gz", kR3, midnight, kHour, 0},
      {"ALGO00CAN_R_20121600000_01D_30M_MM.rnx.gz", kR3, midnight, kDay, 30 * kMin},
      // 3 Hz and 3 x 100 Hz: the nearest nanosecond.
      {"ALGO00CAN_R_20121601000_01H_03Z_MO.rnx", kR3, ten, kHour, 333333333},
      {"ALGO00CAN_R_20121601000_01H_03C_MO.rnx", kR3, ten, kHour, 3333333},
      {"ALGO00CAN_R_20121601000_00U_00U_MO.rnx", kR3, ten, 0, 0},
      {"ALGO00CAN_R_20121601000_01Y_01D_MO.rnx", kR3, ten, 365 * kDay, kDay},
  };
  for (const Case& c : cases) Check(c);
}

// Names seen in the wild, from independent sources: the IGS CORS guidelines
// ("RINEX file naming": POTS00DEU, R, 2024 260 1000, 01D, 30S, MO, crx, gz),
// gnss-reflections.org's naming rules (NABG00NOR_S_20220130000_01D_30S_MO),
// CDDIS high-rate data listed in GPSTk's test inputs (June 18, 2016, doy 170);
// RINEX 4 keeps the RINEX 3 names. Lower case is read too.
TEST(RinexLongName, NamesFromTheArchives) {
  const Case cases[] = {
      {"POTS00DEU_R_20242601000_01D_30S_MO.crx.gz", kR3, Doy(2024, 260, 10), kDay, 30 * kSec},
      {"NABG00NOR_S_20220130000_01D_30S_MO.crx.gz", kR3, Doy(2022, 13), kDay, 30 * kSec},
      {"UCAL00CAN_S_20161700100_15M_01S_MO.crx.gz", kR3, Doy(2016, 170, 1), 15 * kMin, kSec},
      {"FAA100PYF_R_20161700100_15M_01S_MO", kR3, Doy(2016, 170, 1), 15 * kMin, kSec},
      {"GODS00USA_R_20211750000_01D_EN.rnx", kR3, Doy(2021, 175), kDay, 0},
      {"BRDC00IGS_R_20251870000_01D_MN.rnx", kR3, Doy(2025, 187), kDay, 0},
      {"algo00can_r_20121601000_01h_01s_mo.rnx", kR3, Doy(2012, 160, 10), kHour, kSec},
      {"/pub/gnss/data/daily/2022/013/NABG00NOR_S_20220130000_01D_30S_MO.rnx.gz", kR3,
       Doy(2022, 13), kDay, 30 * kSec},
  };
  for (const Case& c : cases) Check(c);
}

// RINEX 2.11, section 4, and the IGS CORS guidelines: ssssdddf.yyt, f = 0
// for a daily file, a..x for the hours 00..23; high-rate files ssssdddhmm.yyt
// of 15 minutes (a00, a15, m30, x45); .Z or .gz compression. Two-digit years
// by RINEX 3.04 section 6.10: 80-99 are 1980-1999, 00-79 are 2000-2079.
TEST(Rinex2Name, DailyHourlyAndHighRateNames) {
  const Case cases[] = {
      {"pots2600.24o", kR2, Doy(2024, 260), kDay, 0},
      {"pots260a.24o", kR2, Doy(2024, 260, 0), kHour, 0},
      {"pots260b.24n", kR2, Doy(2024, 260, 1), kHour, 0},
      {"pots260x.24d.gz", kR2, Doy(2024, 260, 23), kHour, 0},
      {"pots260a00.24o", kR2Hr, Doy(2024, 260, 0, 0), 15 * kMin, 0},
      {"pots260a15.24o", kR2Hr, Doy(2024, 260, 0, 15), 15 * kMin, 0},
      {"pots260m30.24o", kR2Hr, Doy(2024, 260, 12, 30), 15 * kMin, 0},
      {"pots260x45.24d.Z", kR2Hr, Doy(2024, 260, 23, 45), 15 * kMin, 0},
      {"pots260x50.24o", kR2Hr, Doy(2024, 260, 23, 50), 0, 0},  // not a 15-minute start
      // The June 2018 files, GPSTk's CDDIS samples and gnss-reflections' rules.
      {"algo1660.18o", kR2, Doy(2018, 166), kDay, 0},
      {"adar335t.18d.Z", kR2, Doy(2018, 335, 19), kHour, 0},
      {"bcln332d15.18o", kR2Hr, Doy(2018, 332, 3, 15), 15 * kMin, 0},
      {"osn31700.16d.Z", kR2, Doy(2016, 170), kDay, 0},
      {"faa1170b00.16d.Z", kR2Hr, Doy(2016, 170, 1), 15 * kMin, 0},
      {"test2350.21o", kR2, Doy(2021, 235), kDay, 0},
      {"ac020470.19n", kR2, Doy(2019, 47), kDay, 0},
      {"ALGO1660.18O.Z", kR2, Doy(2018, 166), kDay, 0},
      {"brdc0010.80n", kR2, Doy(1980, 1), kDay, 0},
      {"brdc3650.79n", kR2, Doy(2079, 365), kDay, 0},
      {"brdc3660.00n.bz2", kR2, Doy(2000, 366), kDay, 0},
      {"/data/2018/166/algo1660.18o.gz", kR2, Doy(2018, 166), kDay, 0},
  };
  for (const Case& c : cases) Check(c);
}

// The short IGS product names cccwwwwd.ext: GPS week and day of week, 7 for
// the weekly products (ERP, summaries); ultra-rapid products add the hour.
// Sources: GPSTk's test inputs (igs19016.sp3: June 18, 2016, week 1901), a
// course's data notes (igu21916_00.sp3: January 8, 2022, "GPS week 2191 and
// GPS day 6"), and a download script that pairs emr20406.sp3 with the RINEX
// file ac020470.19n of 2019 day 47.
TEST(IgsShortName, WeekAndDayOfWeek) {
  const Case cases[] = {
      {"igs19016.sp3", kIgsS, Doy(2016, 170), kDay, 0},
      {"igs19016.sp3.Z", kIgsS, Week(1901, 6), kDay, 0},
      {"igs20055.sp3", kIgsS, Doy(2018, 166), kDay, 0},
      {"igs20057.erp", kIgsS, Week(2005, 0), 7 * kDay, 0},
      {"igr20071.sp3", kIgsS, Week(2007, 1), kDay, 0},
      {"emr20406.sp3", kIgsS, Doy(2019, 47), kDay, 0},
      {"igu21916_00.sp3", kIgsS, Doy(2022, 8), 0, 0},
      {"igu21916_18.sp3", kIgsS, Week(2191, 6, 18), 0, 0},
      {"cod20055.clk_05s", kIgsS, Week(2005, 5), kDay, 0},
      {"IGS20055.SP3", kIgsS, Week(2005, 5), kDay, 0},
      {"igs00000.sp3", kIgsS, Week(0, 0), kDay, 0},
  };
  for (const Case& c : cases) Check(c);
}

// The IGS long product names AAAVPPPTTT_YYYYDDDHHMM_LEN_SMP_CNT.FMT (IGS
// Guidelines for Long Product Filenames): the final orbit of June 15,
// 2018; the weekly ERP of GPS week 2420 as the IGS archive publishes it,
// named by its Sunday (2026 day 144); CODE's MGEX orbit in Principia's test
// data; a final clock (2023 day 246, GPS week 2278) and a global ionosphere
// map; a station product with the station field; L months and Y years.
TEST(IgsLongName, ProductNames) {
  static_assert(sys_days{2026y / January / 1} + days{143} ==
                sys_days{1980y / January / 6} + weeks{2420});
  const Case cases[] = {
      {"IGS0OPSFIN_20181660000_01D_15M_ORB.SP3.gz", kIgsL, Doy(2018, 166), kDay, 15 * kMin},
      {"IGS0OPSFIN_20261440000_07D_01D_ERP.ERP.gz", kIgsL, Week(2420, 0), 7 * kDay, kDay},
      {"COD0MGXFIN_20181260000_01D_05M_ORB.SP3", kIgsL, Doy(2018, 126), kDay, 5 * kMin},
      {"IGS0OPSFIN_20232460000_01D_30S_CLK.CLK.gz", kIgsL, Week(2278, 0), kDay, 30 * kSec},
      {"IGS0OPSRAP_20221660000_01D_02H_GIM.INX.gz", kIgsL, Doy(2022, 166), kDay, 2 * kHour},
      {"IGS0OPSULT_20181661800_02D_15M_ORB.SP3", kIgsL, Doy(2018, 166, 18), 2 * kDay, 15 * kMin},
      {"IGS0OPSFIN_20243070000_01D_05M_ABMF00GLP_TRO.TRO.gz", kIgsL, Doy(2024, 307), kDay,
       5 * kMin},
      {"IGS0OPSSNX_20181660000_01W_01D_SOL.SNX", kIgsL, Doy(2018, 166), 7 * kDay, kDay},
      // One month from January 1 and from January 31 (to February 29, 2024).
      {"IGS2R03FIN_20240010000_01L_01D_SOL.SNX", kIgsL, Doy(2024, 1), 31 * kDay, kDay},
      {"IGS2R03FIN_20240310000_01L_01D_SOL.SNX", kIgsL, Doy(2024, 31), 29 * kDay, kDay},
      // One year from February 29, 2024: to February 28, 2025.
      {"IGS2R03FIN_20240600000_01Y_07D_SOL.SNX", kIgsL, Doy(2024, 60), 365 * kDay, 7 * kDay},
      {"IGS0OPSFIN_20181660000_01D_00U_ERP.ERP", kIgsL, Doy(2018, 166), kDay, 0},
  };
  for (const Case& c : cases) Check(c);
}

TEST(FileName, NamesThePartThatFailed) {
  struct Refused {
    const char* name;
    FileNameRefusal why;
  };
  const Refused cases[] = {
      {"", FileNameRefusal::kForm},
      {"README", FileNameRefusal::kForm},
      {"algo1660.18", FileNameRefusal::kForm},
      {"algo1660.18o.txt", FileNameRefusal::kForm},
      {"algo166.18o", FileNameRefusal::kForm},
      {"ALGO00CAN_R_20121601000_01H_01S_MO_X.rnx", FileNameRefusal::kForm},
      {"ALGO00CAN_R_2012160100_01H_01S_MO.rnx", FileNameRefusal::kForm},
      {"IGS0OPSFIN_20181660000_01D_15M_ORB", FileNameRefusal::kForm},
      {"algo3670.18o", FileNameRefusal::kDayOfYear},
      {"algo3660.18o", FileNameRefusal::kDayOfYear},  // 2018 has 365 days
      {"algo0000.18o", FileNameRefusal::kDayOfYear},
      {"algo1661.18o", FileNameRefusal::kSession},
      {"algo166y.18o", FileNameRefusal::kSession},
      {"algo166y00.18o", FileNameRefusal::kHour},
      {"algo166a60.18o", FileNameRefusal::kMinute},
      {"ALGO00CAN_X_20121601000_01H_01S_MO.rnx", FileNameRefusal::kSource},
      {"ALGO00CAN_R_20123671000_01H_01S_MO.rnx", FileNameRefusal::kDayOfYear},
      {"ALGO00CAN_R_20121602400_01H_01S_MO.rnx", FileNameRefusal::kHour},
      {"ALGO00CAN_R_20121601060_01H_01S_MO.rnx", FileNameRefusal::kMinute},
      {"ALGO00CAN_R_20121601000_01Z_01S_MO.rnx", FileNameRefusal::kPeriod},
      {"ALGO00CAN_R_20121601000_00H_01S_MO.rnx", FileNameRefusal::kPeriod},
      {"ALGO00CAN_R_20121601000_01X_01S_MO.rnx", FileNameRefusal::kPeriod},
      {"ALGO00CAN_R_20121601000_01H_01X_MO.rnx", FileNameRefusal::kSampling},
      {"ALGO00CAN_R_20121601000_01H_00S_MO.rnx", FileNameRefusal::kSampling},
      {"ALGO00CAN_R_20121601000_01H_00Z_MO.rnx", FileNameRefusal::kSampling},
      {"ALGO00CAN_R_22000010000_01D_30S_MO.rnx", FileNameRefusal::kOutOfRange},
      {"ALGO00CAN_R_19001000000_01D_30S_MO.rnx", FileNameRefusal::kOutOfRange},
      {"IGS0OPSFIN_20181662500_01D_15M_ORB.SP3", FileNameRefusal::kHour},
      {"IGS0OPSFIN_20181660000_01D_15Q_ORB.SP3", FileNameRefusal::kSampling},
      {"igs20058.sp3", FileNameRefusal::kDayOfWeek},
      {"igu20055_24.sp3", FileNameRefusal::kHour},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    FileNameRefusal why =
        c.why == FileNameRefusal::kForm ? FileNameRefusal::kHour : FileNameRefusal::kForm;
    EXPECT_FALSE(fileName2epoch(c.name, &why).has_value());
    EXPECT_EQ(why, c.why) << Describe(why);
  }
  EXPECT_FALSE(fileName2epoch("README").has_value());
  EXPECT_STREQ(Describe(FileNameRefusal::kDayOfYear), "day of year (DDD) not within the year");
  EXPECT_STREQ(Describe(FileNameRefusal::kForm),
               "not a RINEX 2, RINEX 3/4 or IGS product file name");
}

}  // namespace
