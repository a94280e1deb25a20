// Precision of the modern interface, run as a program: --precision 0 to 9 for
// every seconds field and the MJD, JD and decimal year that go with it; the
// default decimals taken from the input; one rounding to the nanosecond from
// the decimal text, its ties, and the range checked on the rounded epoch at
// both ends; printed values at the range's ends read back.
//
// Expected texts were computed with Python's fractions (exact rationals):
// the seconds cut to N decimals, the MJD and JD rounded (half up) to
// max(9, N + 5) decimals, the decimal year to max(10, N + 8).
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "modern_run.h"

namespace {

using namespace modern_run;

TEST(Precision, EveryDecimalCountSetsEverySecondsField) {
  // GPS week 2005, second 481530.123456789: 2018-06-15T13:45:30.123456789 GPS,
  // GPS - UTC = 18 s; MJD 58284 + 49530.123456789 / 86400; decimal year
  // 2018 + (165 + 49530.123456789 / 86400) / 365.
  struct Case {
    const char* precision;
    const char *gps_time, *second_of_day, *decimal_year, *mjd, *jd, *sow, *utc, *unix_time;
    // UTC 13:45:12.123456789: MJD 58284 + 49512.123456789 / 86400, rounded
    // half up to the decimals of the GPS-time MJD (Python's fractions)
    const char *utc_mjd, *utc_jd;
  } cases[] = {
      {"0", "2018-06-15T13:45:30", "49530", "2018.4536253844", "58284.573265318",
       "2458285.073265318", "481530", "2018-06-15T13:45:12", "1529070312",
       "58284.573056984", "2458285.073056984"},
      {"1", "2018-06-15T13:45:30.1", "49530.1", "2018.4536253844", "58284.573265318",
       "2458285.073265318", "481530.1", "2018-06-15T13:45:12.1", "1529070312.1",
       "58284.573056984", "2458285.073056984"},
      {"2", "2018-06-15T13:45:30.12", "49530.12", "2018.4536253844", "58284.573265318",
       "2458285.073265318", "481530.12", "2018-06-15T13:45:12.12", "1529070312.12",
       "58284.573056984", "2458285.073056984"},
      {"3", "2018-06-15T13:45:30.123", "49530.123", "2018.45362538443", "58284.573265318",
       "2458285.073265318", "481530.123", "2018-06-15T13:45:12.123", "1529070312.123",
       "58284.573056984", "2458285.073056984"},
      {"4", "2018-06-15T13:45:30.1234", "49530.1234", "2018.453625384432", "58284.573265318",
       "2458285.073265318", "481530.1234", "2018-06-15T13:45:12.1234", "1529070312.1234",
       "58284.573056984", "2458285.073056984"},
      {"5", "2018-06-15T13:45:30.12345", "49530.12345", "2018.4536253844323", "58284.5732653178",
       "2458285.0732653178", "481530.12345", "2018-06-15T13:45:12.12345", "1529070312.12345",
       "58284.5730569845", "2458285.0730569845"},
      {"6", "2018-06-15T13:45:30.123456", "49530.123456", "2018.45362538443229",
       "58284.57326531779", "2458285.07326531779", "481530.123456", "2018-06-15T13:45:12.123456",
       "1529070312.123456",
       "58284.57305698445", "2458285.07305698445"},
      {"7", "2018-06-15T13:45:30.1234567", "49530.1234567", "2018.453625384432293",
       "58284.573265317787", "2458285.073265317787", "481530.1234567",
       "2018-06-15T13:45:12.1234567", "1529070312.1234567",
       "58284.573056984454", "2458285.073056984454"},
      {"8", "2018-06-15T13:45:30.12345678", "49530.12345678", "2018.4536253844322929",
       "58284.5732653177869", "2458285.0732653177869", "481530.12345678",
       "2018-06-15T13:45:12.12345678", "1529070312.12345678",
       "58284.5730569844536", "2458285.0730569844536"},
      {"9", "2018-06-15T13:45:30.123456789", "49530.123456789", "2018.45362538443229290",
       "58284.57326531778691", "2458285.07326531778691", "481530.123456789",
       "2018-06-15T13:45:12.123456789", "1529070312.123456789",
       "58284.57305698445358", "2458285.07305698445358"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.precision);
    const RunResult r =
        RunTolmerand({"--csv", "--precision", c.precision, "--gps", "2005", "481530.123456789"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string row = r.out.substr(r.out.find('\n') + 1);
    const std::string tai = std::string(c.utc).replace(17, 2, "49");
    const std::string glonass = std::string(c.utc).replace(11, 2, "16");
    // GPS seconds: 14040 days from 1980-01-06 and 49530.123456789 s; TT: TAI
    // 13:45:49.123456789 + 32.184 s = 13:46:21.307456789, cut like the rest.
    const std::string fraction = std::string(c.sow).substr(6);  // "", ".1", ...
    const std::string tt =
        "2018-06-15T13:46:" + std::string("21.307456789").substr(0, 2 + fraction.size());
    EXPECT_EQ(row, std::string(c.gps_time) + ",Friday,166," + c.second_of_day + "," +
                       c.decimal_year + "," + c.mjd + "," + c.jd + ",1213105530" + fraction +
                       ",2005,5," + c.sow + ",981,1,981," + c.sow + ",649," +
                       std::string(c.sow).replace(4, 2, "16") + ",981," + c.sow + ",18," + c.utc +
                       "," + tai + "," + tt + ",false," + c.utc_mjd + "," + c.utc_jd + ",166," +
                       std::string(c.second_of_day).replace(0, 5, "49512") + "," + glonass +
                       ",6,897," + c.unix_time +
                       ",166n,20181661345,20055,20181660000,20181661300,20181661345,1660.18,"
                       "166n.18,18:166:49530,,\n");
  }
  // The text layout and JSON carry the same fields.
  const RunResult text = RunTolmerand({"--precision", "0", "--gps", "2005", "481530.123456789"});
  EXPECT_NE(text.out.find("GPS time        2018-06-15T13:45:30  Friday\n"), std::string::npos);
  EXPECT_EQ(Record({"--precision", "9", "--gps", "2005", "481530.123456789"})["gps_time"],
            "2018-06-15T13:45:30.123456789");
}

TEST(Precision, WithoutTheOptionTheSecondsKeepTheInputsDecimalsThreeToNine) {
  struct Case {
    Args args;
    const char* gps_time;
  } cases[] = {
      {{"--gps", "2005", "481530"}, "2018-06-15T13:45:30.000"},
      {{"--gps", "2005", "481530.5"}, "2018-06-15T13:45:30.500"},
      {{"--gps", "2005", "481530.1234"}, "2018-06-15T13:45:30.1234"},
      {{"--gps", "2005", "481530.123456789"}, "2018-06-15T13:45:30.123456789"},
      {{"--gps", "2005", "481530.123456789499"}, "2018-06-15T13:45:30.123456789"},
      {{"--date", "2018-06-15T13:45"}, "2018-06-15T13:45:00.000"},
      {{"--date", "2018-06-15T13:45:30.123456"}, "2018-06-15T13:45:30.123456"},
      {{"--doy", "2018-166T13:45:30.1234567"}, "2018-06-15T13:45:30.1234567"},
      {{"--unix", "1529070312.12345678"}, "2018-06-15T13:45:30.12345678"},
      // An MJD or JD: its decimals less 5; a decimal year: less 8.
      {{"--mjd", "58284.5"}, "2018-06-15T12:00:00.000"},
      {{"--mjd", "58284.5732653178"}, "2018-06-15T13:45:30.12345"},  // 10 decimals: 5
      {{"--jd", "2458285.0732653178"}, "2018-06-15T13:45:30.12345"},
      {{"--ydec", "2018.453625384432293"}, "2018-06-15T13:45:30.1234567"},  // 15: 7
      {{"3", "2018.4534247"}, "2018-06-15T12:00:01.339"},
      {{"1", "2018", "6", "15"}, "2018-06-15T12:00:00.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    EXPECT_EQ(Record(c.args)["gps_time"], c.gps_time);
  }
  EXPECT_TRUE(std::regex_match(Record({"--now"})["gps_time"].get<std::string>(),
                               std::regex("[0-9-]{10}T[0-9:]{8}\\.[0-9]{3}")));
}

TEST(Rounding, OnceToTheNanosecondFromTheDecimalText) {
  struct Case {
    Args args;
    const char* gps_time;
  } cases[] = {
      // 0.0566504108796296250000 d = 4894.5954999999996 s: 01:21:34.5955 to
      // the nanosecond; rounded once, never to .596.
      {{"--mjd", "47892.0566504108796296250000"}, "1990-01-01T01:21:34.595500000"},
      {{"--precision", "3", "--mjd", "47892.0566504108796296250000"}, "1990-01-01T01:21:34.595"},
      {{"--jd", "2447892.5566504108796296250000"}, "1990-01-01T01:21:34.595500000"},
      // Ties, an exact half nanosecond, go up: 1.5625e-13 d = 13.5 ns;
      // 3.125e-14 of 2018 (365 d) = 985.5 ns; 0.0000000005 s.
      {{"--mjd", "58284.00000000000015625"}, "2018-06-15T00:00:00.000000014"},
      {{"--jd", "2458284.50000000000015625"}, "2018-06-15T00:00:00.000000014"},
      {{"--ydec", "2018.00000000000003125"}, "2018-01-01T00:00:00.000000986"},
      {{"--gps", "2005", "0.0000000005"}, "2018-06-10T00:00:00.000000001"},
      {{"--gps", "2005", "0.00000000049999999"}, "2018-06-10T00:00:00.000000000"},
      {{"--unix", "1528588782.0000000005"}, "2018-06-10T00:00:00.000000001"},
      {{"--date", "2018-06-10T00:00:00.0000000005"}, "2018-06-10T00:00:00.000000001"},
      // A carry runs into the minute, the day, the week.
      {{"--date", "2018-06-15T23:59:59.99999999951"}, "2018-06-16T00:00:00.000000000"},
      {{"--gps", "2005", "604799.99999999951"}, "2018-06-17T00:00:00.000000000"},
      {{"--mjd", "58284.99999999999999999"}, "2018-06-16T00:00:00.000000000"},
      // UTC: into an inserted second, and out of it.
      {{"--utc", "--date", "2016-12-31T23:59:59.9999999995"}, "2017-01-01T00:00:17.000000000"},
      {{"--utc", "--date", "2016-12-31T23:59:60.9999999995"}, "2017-01-01T00:00:18.000000000"},
      {{"--utc", "--date", "2017-12-31T23:59:59.9999999995"}, "2018-01-01T00:00:18.000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    EXPECT_EQ(Record(c.args)["gps_time"], c.gps_time);
  }
}

// A tie, a rest of exactly half a nanosecond, goes to the later instant in
// every form, before the GPS epoch as after it. The expected instants by exact
// arithmetic: -1.0000000005 s = -1000000000.5 ns, between -1000000001 and
// -1000000000 ns, the later being 1980-01-05T23:59:59.000000000 GPS, the same
// instant as 23:59:58.9999999995 rounds to; MJD 44244 (1980-01-06) less
// 0.00000000000015625 d = 15625 x 864e-6 ns = 13.5 ns is 23:59:59.999999986.5,
// the later 23:59:59.999999987 (JD = MJD + 2400000.5); 1980-01-01 less
// 0.00000000000003125 of 1979 (365 d) = 3.125e-14 x 31536e12 ns = 985.5 ns is
// 23:59:59.999999014.5, the later .999999015; 481530.5 s of GPS week 2005 is
// 2018-06-15T13:45:30.5 GPS, Unix 1529070312.5 (UTC 13:45:12.5, GPS - UTC 18 s).
TEST(Rounding, EveryFormRoundsATieToTheLaterInstant) {
  struct Case {
    Args args;
    const char* gps_time;
  } cases[] = {
      {{"--gps-seconds", "-1.0000000005"}, "1980-01-05T23:59:59.000000000"},
      {{"--date", "1980-01-05T23:59:58.9999999995"}, "1980-01-05T23:59:59.000000000"},
      {{"--gps-seconds", "-1.00000000050000000001"}, "1980-01-05T23:59:58.999999999"},
      {{"--gps-seconds", "-0.0000000005"}, "1980-01-06T00:00:00.000000000"},
      {{"--gps-seconds", "-0.0000000015"}, "1980-01-05T23:59:59.999999999"},
      {{"--gps-seconds", "0.0000000005"}, "1980-01-06T00:00:00.000000001"},
      {{"--gps-seconds", "1213105530.5000000005"}, "2018-06-15T13:45:30.500000001"},
      {{"--mjd", "44243.99999999999984375"}, "1980-01-05T23:59:59.999999987"},
      {{"--jd", "2444244.49999999999984375"}, "1980-01-05T23:59:59.999999987"},
      {{"--ydec", "1979.99999999999996875"}, "1979-12-31T23:59:59.999999015"},
      {{"--doy", "1980-005T23:59:58.9999999995"}, "1980-01-05T23:59:59.000000000"},
      {{"--gps", "2005", "481530.5000000005"}, "2018-06-15T13:45:30.500000001"},
      {{"--gal", "981", "481530.5000000005"}, "2018-06-15T13:45:30.500000001"},
      {{"--gps", "2005", "481530500.0000005", "--sow-unit", "ms"}, "2018-06-15T13:45:30.500000001"},
      {{"--unix", "1529070312.5000000005"}, "2018-06-15T13:45:30.500000001"},
      {{"--unix", "1529070312500.0000005", "--unix-unit", "ms"}, "2018-06-15T13:45:30.500000001"},
      {{"--date", "2018-06-15T13:45:12.5000000005Z"}, "2018-06-15T13:45:30.500000001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    Args args = c.args;
    args.insert(args.end(), {"--precision", "9"});
    EXPECT_EQ(Record(args)["gps_time"], c.gps_time);
  }
}

// The range is checked on the rounded epoch, at both ends: what rounds into
// it is read, what rounds out of it refused.
TEST(Rounding, TheRangeFollowsTheRoundingAtBothEnds) {
  struct Case {
    Args args;
    const char* gps_time;  // or the message after "tolmerand: "
  } cases[] = {
      {{"--date", "1900-12-31T23:59:59.9999999995"}, "1901-01-01T00:00:00.000000000"},
      {{"--date", "1900-12-31T23:59:59.9995"},
       "--date 1900-12-31T23:59:59.9995: year 1900 outside 1901..2199"},
      {{"--doy", "1900-365T23:59:59.9999999995"}, "1901-01-01T00:00:00.000000000"},
      {{"--unix", "63071999.9999999995"}, "1971-12-31T23:59:51.000000000"},
      {{"--unix", "63071999.9995"},
       "--unix 63071999.9995: Unix time 63071999.9995 outside [63072000, 7258118400), 1972-01-01 "
       "(where UTC with leap seconds begins) to 2199-12-31"},
      {{"--mjd", "15384.999999999999995"}, "1901-01-01T00:00:00.000000000"},  // 0.43 ns before
      {{"--mjd", "15384.999999999999"},                                       // 86.4 ns before
       "--mjd 15384.999999999999: MJD 15384.999999999999 outside 15385..124592 (1901-01-01 .. "
       "2199-12-31)"},
      {{"--jd", "2415385.4999999999999999"}, "1901-01-01T00:00:00.000000000"},
      {{"--ydec", "1900.99999999999999999"}, "1901-01-01T00:00:00.000000000"},
      {{"--utc", "--date", "1971-12-31T23:59:59.9999999995"}, "1971-12-31T23:59:51.000000000"},
      {{"--date", "2199-12-31T23:59:59.999999999"}, "2199-12-31T23:59:59.999999999"},
      {{"--date", "2199-12-31T23:59:59.9999999995"},
       "--date 2199-12-31T23:59:59.9999999995: the epoch 2200-01-01T00:00:00.000000000 GPS lies "
       "outside 1901-01-01T00:00:00.000000000 .. 2199-12-31T23:59:59.999999999 GPS"},
      {{"--gps", "11478", "259199.9999999995"},
       "--gps 11478 259199.9999999995: the epoch 2200-01-01T00:00:00.000000000 GPS lies outside "
       "1901-01-01T00:00:00.000000000 .. 2199-12-31T23:59:59.999999999 GPS"},
      {{"--mjd", "124592.999999999999995"},
       "--mjd 124592.999999999999995: the epoch 2200-01-01T00:00:00.000000000 GPS lies outside "
       "1901-01-01T00:00:00.000000000 .. 2199-12-31T23:59:59.999999999 GPS"},
      {{"--jd", "2524593.499999999999995"},
       "--jd 2524593.499999999999995: the epoch 2200-01-01T00:00:00.000000000 GPS lies outside "
       "1901-01-01T00:00:00.000000000 .. 2199-12-31T23:59:59.999999999 GPS"},
      {{"--ydec", "2199.999999999999999999"},
       "--ydec 2199.999999999999999999: the epoch 2200-01-01T00:00:00.000000000 GPS lies outside "
       "1901-01-01T00:00:00.000000000 .. 2199-12-31T23:59:59.999999999 GPS"},
      // Far from the range no rounding is tried.
      {{"--utc", "--date", "1008-12-31T23:59:60.5"},
       "--date 1008-12-31T23:59:60.5: year 1008 outside 1901..2199"},
      {{"--date", "0001-01-01T00:00:00.9999999999"},
       "--date 0001-01-01T00:00:00.9999999999: year 1 outside 1901..2199"},
      {{"--date", "9999-12-31T23:59:59.9999999999"},
       "--date 9999-12-31T23:59:59.9999999999: year 9999 outside 1901..2199"},
      {{"--gps", "0", "-0.0000000001"},
       "--gps 0 -0.0000000001: second of week -0.0000000001 outside [0, 604800)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const RunResult r = RunTolmerand(With(c.args, "--json"));
    if (std::string(c.gps_time).rfind("--", 0) == 0) {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "tolmerand: " + std::string(c.gps_time) + "\n");
    } else {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(Json::parse(r.out)["gps_time"], c.gps_time);
    }
  }
}

// A printed value reads back: at the range's ends, with every precision, the
// decimal year, MJD, JD, GPS seconds and calendar times (a rounding never
// passes the end).
TEST(Rounding, PrintedValuesAtTheRangeEndsReadBack) {
  const std::string lines[] = {"1901-01-01T00:00:00", "2199-12-31T23:59:59.999",
                               "2199-12-31T23:59:59.999999999", "2199-12-31T23:59:59.5"};
  for (const std::string& date : lines) {
    for (int n = 0; n <= 9; ++n) {
      SCOPED_TRACE(date + " --precision " + std::to_string(n));
      const RunResult r = RunTolmerand({"--csv", "--precision", std::to_string(n), "--date", date});
      ASSERT_EQ(r.status, 0);
      std::vector<std::string> f;
      std::string row = r.out.substr(r.out.find('\n') + 1);
      row.pop_back();
      for (std::size_t at; (at = row.find(',')) != std::string::npos; row.erase(0, at + 1))
        f.push_back(row.substr(0, at));
      for (const Args& back :
           {Args{"--date", f[Column("gps_time")]}, Args{"--ydec", f[Column("decimal_year")]},
            Args{"--mjd", f[Column("mjd")]}, Args{"--jd", f[Column("jd")]},
            Args{"--gps", f[Column("gps_week")], f[Column("gps_second_of_week")]},
            Args{"--gps-seconds", f[Column("gps_seconds")]}}) {
        if (back.back().empty()) continue;  // no GPS week before 1980
        const RunResult b = RunTolmerand(With(back, "--csv"));
        EXPECT_EQ(b.status, 0) << Joined(back) << b.err;
      }
    }
  }
  // The one the audit found: 2199-12-31T23:59:59.999 once printed a decimal
  // year 2200.0000000000.
  EXPECT_EQ(Record({"--date", "2199-12-31T23:59:59.999"})["decimal_year"].dump(),
            "2199.99999999997");
}

}  // namespace
