// The modern command line's output formats, run as a program: the text
// layout, one JSON object (read with nlohmann-json), the CSV header and row.
#include <gtest/gtest.h>

#include "modern_run.h"

namespace {

using namespace modern_run;

// ---- Output formats -----------------------------------------------------------

TEST(Output, TextLayoutOfTheReferenceEpoch) {
  // GPS week 2005 and second of week 481530.5 give day 5 (481530.5 / 86400 = 5.57) and second of
  // day 481530.5 - 5 * 86400 = 49530.5.
  const RunResult r = RunTolmerand({"--gps", "2005", "481530.5"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // The calendar lines on GPS time say so; GPS seconds: 14040 days from
  // 1980-01-06 and 49530.5 s; TT = TAI + 32.184 s; NavIC counts Galileo's weeks.
  EXPECT_EQ(r.out,
            "GPS time        2018-06-15T13:45:30.500  Friday\n"
            "Day of year     166  second of day 49530.500  (GPS time)\n"
            "Decimal year    2018.45362539637  (GPS time)\n"
            "MJD             58284.573269676  JD 2458285.073269676  (GPS time)\n"
            "GPS seconds     1213105530.500\n"
            "GPS week        2005  day 5  second 481530.500\n"
            "10-bit week     981  rollovers 1\n"
            "Galileo week    981  second 481530.500\n"
            "BeiDou week     649  second 481516.500\n"
            "NavIC week      981  second 481530.500\n"
            "UTC             2018-06-15T13:45:12.500  GPS-UTC 18 s\n"
            "UTC MJD         58284.573061343  day of year 166  second 49512.500\n"
            "TAI             2018-06-15T13:45:49.500\n"
            "TT              2018-06-15T13:46:21.684\n"
            "GLONASS         2018-06-15T16:45:12.500  N4 6  NT 897\n"
            "Unix time       1529070312.500\n"
            "RINEX           day 166n  long-name start 20181661345  (GPS time)\n"
            "File starts     day 20181660000  hour 20181661300  15 min 20181661345\n"
            "RINEX 2 files   day 1660.18  hour 166n.18\n"
            "SINEX           18:166:49530  (GPS time)\n"
            "IGS week/day    20055\n");
}

TEST(Output, TextShowsADashForEveryMissingQuantity) {
  const RunResult r = RunTolmerand({"--date", "1901-01-01"});
  EXPECT_EQ(r.status, 0);
  // 1901 is before the GPS epoch, so there is no week count, and before 1972, so there is no UTC.
  // Each such field prints "-". The calendar, MJD, RINEX and SINEX lines are still shown on GPS
  // time, and GPS seconds is negative.
  EXPECT_EQ(r.out,
            "GPS time        1901-01-01T00:00:00.000  Tuesday\n"
            "Day of year     1  second of day 0.000  (GPS time)\n"
            "Decimal year    1901.00000000000  (GPS time)\n"
            "MJD             15385.000000000  JD 2415385.500000000  (GPS time)\n"
            "GPS seconds     -2493417600.000\n"
            "GPS week        -  day -  second -\n"
            "10-bit week     -  rollovers -\n"
            "Galileo week    -  second -\n"
            "BeiDou week     -  second -\n"
            "NavIC week      -  second -\n"
            "UTC             -  GPS-UTC - s\n"
            "UTC MJD         -  day of year -  second -\n"
            "TAI             -\n"
            "TT              -\n"
            "GLONASS         -  N4 -  NT -\n"
            "Unix time       -\n"
            "RINEX           day 001a  long-name start 19010010000  (GPS time)\n"
            "File starts     day 19010010000  hour 19010010000  15 min 19010010000\n"
            "RINEX 2 files   day 0010.01  hour 001a.01\n"
            "SINEX           1901:001:00000  (GPS time)\n"
            "IGS week/day    -\n");
}

TEST(Output, JsonHasExactlyTheKeysInOrderAndTheReferenceValues) {
  // 2018-06-15 13:45:30.5 GPS. GPS week, day and igs name: IGS calendar;
  // UTC, TAI and Unix time: astropy 5.2.1 (Time(1213105530.5, format='gps'));
  // MJD, JD and decimal year: days counted with std::chrono below.
  const Json j = Record({"--gps", "2005", "481530.5"});
  // items() walks the object in its stored order, so the comparison checks both which keys appear
  // and their order against kKeys.
  std::vector<std::string> keys;
  for (const auto& item : j.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, kKeys);
  // The expected values use long double so that the reference sums keep more precision than the
  // tolerances below.
  const long double sod = 49530.5L;
  const long double mjd = 58284 + sod / 86400;
  EXPECT_EQ(j["gps_time"], "2018-06-15T13:45:30.500");
  EXPECT_EQ(j["weekday"], "Friday");
  EXPECT_EQ(j["day_of_year"], 166);
  EXPECT_EQ(j["second_of_day"], 49530.5);
  EXPECT_NEAR(j["decimal_year"].get<double>(),
              static_cast<double>(2018 + (165 + sod / 86400) / 365), 1e-10);
  EXPECT_NEAR(j["mjd"].get<double>(), static_cast<double>(mjd), 1e-9);
  EXPECT_NEAR(j["jd"].get<double>(), static_cast<double>(mjd + 2400000.5L), 1e-8);
  EXPECT_EQ(j["gps_week"], 2005);
  EXPECT_EQ(j["gps_day_of_week"], 5);
  EXPECT_EQ(j["gps_second_of_week"], 481530.5);
  // The 10-bit week is 2005 - 1024 = 981, with one rollover.
  EXPECT_EQ(j["gps_week_10bit"], 981);
  EXPECT_EQ(j["gps_rollovers"], 1);
  EXPECT_EQ(j["gal_week"], 981);
  EXPECT_EQ(j["gal_second_of_week"], 481530.5);
  // The BeiDou week is 2005 - 1356 = 649, and its second of week runs 14 s behind GPS: 481530.5 -
  // 14 = 481516.5.
  EXPECT_EQ(j["bds_week"], 649);
  EXPECT_EQ(j["bds_second_of_week"], 481516.5);
  EXPECT_EQ(j["irn_week"], 981);  // the NavIC week 0 is GPS week 1024, as Galileo's
  EXPECT_EQ(j["irn_second_of_week"], 481530.5);
  EXPECT_EQ(j["gps_minus_utc"], 18);
  EXPECT_EQ(j["utc"], "2018-06-15T13:45:12.500");
  EXPECT_EQ(j["tai"], "2018-06-15T13:45:49.500");
  EXPECT_EQ(j["tt"], "2018-06-15T13:46:21.684");  // TAI + 32.184 s
  EXPECT_EQ(j["utc_provisional"], false);
  // GLONASS time is UTC plus three hours: 13:45:12.5 becomes 16:45:12.5.
  EXPECT_EQ(j["glonass_time"], "2018-06-15T16:45:12.500");
  EXPECT_EQ(j["glonass_n4"], 6);
  // NT counts days within the four-year period that starts on 2016-01-01, which is period N4 = 6:
  // 366 days of 2016, 365 days of 2017, then day 166 of 2018, for 897.
  EXPECT_EQ(j["glonass_nt"], 366 + 365 + 166);
  EXPECT_EQ(j["unix"], 1529070312.5);
  // In the RINEX 2 hourly name the session letter "a" is hour 0, so "n" is hour 13.
  EXPECT_EQ(j["rinex2_day"], "166n");
  EXPECT_EQ(j["rinex_long_start"], "20181661345");
  // The IGS name joins GPS week 2005 and day 5.
  EXPECT_EQ(j["igs_wwwwd"], "20055");
  // The files holding the epoch (RINEX 2.11 and 3.04 names, GPS time): the
  // day 2018-166, the hour 13:00, the quarter 13:45.
  EXPECT_EQ(j["rinex_day_start"], "20181660000");
  EXPECT_EQ(j["rinex_hour_start"], "20181661300");
  EXPECT_EQ(j["rinex_quarter_start"], "20181661345");
  EXPECT_EQ(j["rinex2_daily"], "1660.18");
  EXPECT_EQ(j["rinex2_hourly"], "166n.18");
  EXPECT_EQ(j["gps_seconds"], 1213105530.5);  // astropy's Time(..., format='gps').gps
  // The SINEX epoch has two-digit year, day of year and second of day, and truncates 49530.5 to
  // 49530.
  EXPECT_EQ(j["sinex"], "18:166:49530");
  EXPECT_TRUE(j["file_period"].is_null());  // not read from a file name
  EXPECT_TRUE(j["file_sampling"].is_null());
}

TEST(Output, CsvIsAHeaderOfTheKeysAndOneRowWithEmptyMissingFields) {
  // 1975 is after 1972, so UTC exists there, but it is before the GPS epoch, so there are no week
  // fields.
  const RunResult r = RunTolmerand({"--csv", "--date", "1975-01-01"});
  EXPECT_EQ(r.status, 0);
  std::string header;
  // The header joins the keys with commas and puts no comma before the first key.
  for (const std::string& k : kKeys) header += (header.empty() ? "" : ",") + k;
  // In the row, missing quantities are empty fields and the boolean is the word false. GPS-UTC is
  // -5 (TAI-UTC 14 - 19), so UTC is 5 s after GPS time, TAI is 19 s after, TT is 51.184 s after,
  // and the row ends with two empty file fields.
  EXPECT_EQ(r.out, header +
                       "\n1975-01-01T00:00:00.000,Wednesday,1,0.000,1975.00000000000,"
                       "42413.000000000,2442413.500000000,-158198400.000,,,,,,,,,,,,-5,"
                       "1975-01-01T00:00:05.000,1975-01-01T00:00:19.000,"
                       "1975-01-01T00:00:51.184,false,42413.000057870,2442413.500057870,1,5.000,"
                       "1975-01-01T03:00:05.000,,,"
                       "157766405.000,001a,19750010000,,19750010000,19750010000,19750010000,"
                       "0010.75,001a.75,75:001:00000,,\n");
}

}  // namespace
