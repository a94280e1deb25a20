// The modern command line's quantities, run as a program: each at its epoch
// of definition and on both sides of each change (the weeks, their
// rollovers, every leap second), the century 2100 and the range ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <utility>

#include "bulletin_c.h"
#include "modern_run.h"

namespace {

using namespace modern_run;

// ---- Quantities at their epochs of definition ---------------------------------

TEST(Quantities, EachExistsFromItsEpochOfDefinitionOn) {
  // GLONASS N4 and NT count four-year intervals from 1996 (GLONASS ICD):
  // from 1996-01-01 00:00 Moscow time (UTC + 3 h), 1995-12-31T21:00:00 UTC,
  // which is 21:00:10 GPS (GPS-UTC 10 s from 1994-07-01 to 1996-01-01).
  struct Case {
    const char* gps_date;
    bool gps, gal, bds, utc, n4;
  } cases[] = {
      {"1901-01-01", false, false, false, false, false},
      {"1971-12-31T23:59:50.999", false, false, false, false, false},
      {"1971-12-31T23:59:51", false, false, false, true, false},  // 1972-01-01 00:00:00 UTC
      {"1980-01-05T23:59:59.999", false, false, false, true, false},
      {"1980-01-06", true, false, false, true, false},
      {"1995-12-31T21:00:09.999", true, false, false, true, false},
      {"1995-12-31T21:00:10", true, false, false, true, true},
      {"1999-08-21T23:59:59.999", true, false, false, true, true},
      {"1999-08-22", true, true, false, true, true},
      {"2006-01-01T00:00:13.999", true, true, false, true, true},
      {"2006-01-01T00:00:14", true, true, true, true, true},
      {"2199-12-31T23:59:59.999", true, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gps_date);
    const Json j = Record({"--date", c.gps_date});
    for (const char* k : {"gps_week", "gps_day_of_week", "gps_second_of_week", "gps_week_10bit",
                          "gps_rollovers", "igs_wwwwd"})
      EXPECT_EQ(j[k].is_null(), !c.gps) << k;
    for (const char* k : {"gal_week", "gal_second_of_week"}) EXPECT_EQ(j[k].is_null(), !c.gal) << k;
    for (const char* k : {"bds_week", "bds_second_of_week"}) EXPECT_EQ(j[k].is_null(), !c.bds) << k;
    for (const char* k :
         {"gps_minus_utc", "utc", "tai", "utc_provisional", "utc_mjd", "utc_jd", "utc_day_of_year",
          "utc_second_of_day", "glonass_time", "unix"})
      EXPECT_EQ(j[k].is_null(), !c.utc) << k;
    for (const char* k : {"glonass_n4", "glonass_nt"}) EXPECT_EQ(j[k].is_null(), !c.n4) << k;
    for (const char* k : {"gps_time", "weekday", "day_of_year", "second_of_day", "decimal_year",
                          "mjd", "jd", "rinex2_day", "rinex_long_start"})
      EXPECT_FALSE(j[k].is_null()) << k;
  }
}

// The first GLONASS day, 1996-01-01 Moscow time, in every format; the day
// before has a GLONASS time but no N4 or NT.
TEST(Quantities, GlonassN4AndNtBeginIn1996) {
  struct Case {
    Args args;
    const char* want;
  } cases[] = {
      {{"--utc", "--date", "1995-12-31T21:00", "--fields", "glonass_time,glonass_n4,glonass_nt"},
       "glonass_time=1996-01-01T00:00:00.000 glonass_n4=1 glonass_nt=1\n"},
      {{"--utc", "--date", "1995-12-31T20:59:59.999", "--fields",
        "glonass_time,glonass_n4,glonass_nt"},
       "glonass_time=1995-12-31T23:59:59.999 glonass_n4=- glonass_nt=-\n"},
      {{"--utc", "--date", "1975-01-01", "--json", "--fields", "glonass_time,glonass_n4,glonass_nt"},
       "{\"glonass_time\":\"1975-01-01T03:00:00.000\",\"glonass_n4\":null,\"glonass_nt\":null}\n"},
      {{"--utc", "--date", "1975-01-01", "--csv", "--fields", "glonass_n4,glonass_nt"},
       "glonass_n4,glonass_nt\n,\n"},
      {{"--utc", "--date", "1975-01-01", "--format", "{glonass_n4}|{glonass_nt:.0}|{glonass_time}"},
       "-|-|1975-01-01T03:00:00.000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const RunResult r = RunTolmerand(c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, c.want);
  }
  // The text layout's GLONASS line.
  const RunResult r = RunTolmerand({"--utc", "--date", "1975-01-01"});
  EXPECT_NE(r.out.find("GLONASS         1975-01-01T03:00:00.000  N4 -  NT -\n"), std::string::npos)
      << r.out;
}

TEST(Quantities, WeeksStartAtTheirEpochsAndRollOver) {
  struct Case {
    const char* gps_date;
    const char* key;
    double value;
  } cases[] = {
      {"1980-01-06", "gps_week", 0},
      {"1980-01-06", "gps_second_of_week", 0},
      {"1980-01-12T23:59:59.999", "gps_second_of_week", 604799.999},
      {"1980-01-13", "gps_week", 1},
      {"1999-08-21T23:59:59.999", "gps_week", 1023},
      {"1999-08-21T23:59:59.999", "gps_week_10bit", 1023},
      {"1999-08-21T23:59:59.999", "gps_rollovers", 0},
      {"1999-08-22", "gps_week", 1024},
      {"1999-08-22", "gps_week_10bit", 0},
      {"1999-08-22", "gps_rollovers", 1},
      {"1999-08-22", "gal_week", 0},
      {"1999-08-22", "gal_second_of_week", 0},
      {"2019-04-06T23:59:59.999", "gps_week", 2047},
      {"2019-04-06T23:59:59.999", "gps_week_10bit", 1023},
      {"2019-04-06T23:59:59.999", "gps_rollovers", 1},
      {"2019-04-07", "gps_week", 2048},
      {"2019-04-07", "gps_week_10bit", 0},
      {"2019-04-07", "gps_rollovers", 2},
      {"2019-04-07", "gal_week", 1024},
      {"2006-01-01T00:00:14", "bds_week", 0},
      {"2006-01-01T00:00:14", "bds_second_of_week", 0},
      {"2006-01-01T00:00:14", "gps_week", 1356},
      {"2006-01-01T00:00:14", "gps_second_of_week", 14},
      {"2006-01-08T00:00:13.999", "bds_week", 0},
      {"2006-01-08T00:00:13.999", "bds_second_of_week", 604799.999},
      {"2006-01-08T00:00:14", "bds_week", 1},
      {"2199-12-31T23:59:59.999", "gps_week", 11478},
      {"2199-12-31T23:59:59.999", "gps_second_of_week", 259199.999},
      {"2199-12-31T23:59:59.999", "gal_week", 10454},
      {"2199-12-31T23:59:59.999", "bds_week", 10122},
      {"2199-12-31T23:59:59.999", "bds_second_of_week", 259185.999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.gps_date) + " " + c.key);
    EXPECT_EQ(Record({"--date", c.gps_date})[c.key].get<double>(), c.value);
  }
}

using Leap = BulletinCLeap;  // kBulletinC: tests/bulletin_c.h

TEST(Quantities, UtcTaiGlonassAndUnixOnBothSidesOfEveryLeapSecond) {
  for (std::size_t i = 1; i < std::size(kBulletinC); ++i) {
    const Leap& l = kBulletinC[i];
    const int before = kBulletinC[i - 1].tai_minus_utc - 19;
    const int after = l.tai_minus_utc - 19;
    const sys_time<milliseconds> change = At(l.year, l.month, 1);  // 00:00 UTC, leap second before
    const std::string last = Iso(change - milliseconds{1}).substr(0, 17);  // "YYYY-MM-DDT23:59:"
    struct Probe {
      sys_time<milliseconds> gps;  // GPS time counted on the calendar
      std::string utc;
      int gps_minus_utc;
      sys_time<milliseconds> unix_time;
    } probes[] = {
        {change + seconds{before} - milliseconds{500}, last + "59.500", before,
         change - milliseconds{500}},
        {change + seconds{before} + milliseconds{500}, last + "60.500", before,
         change + milliseconds{500}},
        {change + seconds{after} + milliseconds{500}, Iso(change + milliseconds{500}), after,
         change + milliseconds{500}},
    };
    for (const Probe& p : probes) {
      SCOPED_TRACE(p.utc);
      const Json j = Record({"--date", Iso(p.gps)});
      EXPECT_EQ(j["utc"], p.utc);
      EXPECT_EQ(j["gps_minus_utc"], p.gps_minus_utc);
      EXPECT_EQ(j["tai"], Iso(p.gps + seconds{19}));
      EXPECT_NEAR(j["unix"].get<double>(), duration<double>(p.unix_time.time_since_epoch()).count(),
                  1e-6);
      // GLONASS: UTC + 3 h, the leap second at 02:59:60.
      const std::string glonass = j["glonass_time"];
      EXPECT_EQ(glonass.substr(11),
                p.utc.substr(11, 6) == "23:59:" ? "02:59:" + p.utc.substr(17) : "03:00:00.500");
      // The same instant read back from its UTC.
      EXPECT_EQ(Record({"--utc", "--date", p.utc})["gps_time"], Iso(p.gps));
    }
  }
}

TEST(Quantities, Century2100HasNoFebruary29) {
  const char* const names[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                               "Thursday", "Friday", "Saturday"};
  struct Case {
    const char* gps_date;
    sys_days day;
    int doy;
    const char* rinex2;
  } cases[] = {
      {"2100-02-28T12:00", sys_days(year{2100} / 2 / 28), 59, "059m"},
      {"2100-03-01T12:00", sys_days(year{2100} / 3 / 1), 60, "060m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gps_date);
    const Json j = Record({"--date", c.gps_date});
    EXPECT_EQ(j["weekday"], names[weekday{c.day}.c_encoding()]);
    EXPECT_EQ(j["day_of_year"], c.doy);
    EXPECT_EQ(j["rinex2_day"], c.rinex2);
    // GLONASS (UTC + 3 h, the same day at noon GPS): N4 27 begins 2100-01-01.
    EXPECT_EQ(j["glonass_n4"], 27);
    EXPECT_EQ(j["glonass_nt"], c.doy);
    EXPECT_EQ(j["mjd"].get<double>(), c.day.time_since_epoch().count() + 40587 + 0.5);
  }
}

TEST(Quantities, RangeEnds) {
  const Json first = Record({"--date", "1901-01-01"});
  EXPECT_EQ(first["mjd"].get<double>(), 15385.0);
  EXPECT_EQ(first["jd"].get<double>(), 2415385.5);
  EXPECT_EQ(first["decimal_year"].get<double>(), 1901.0);
  const Json last = Record({"--mjd", "124592.99999999"});
  EXPECT_EQ(last["gps_time"], "2199-12-31T23:59:59.999");
  EXPECT_EQ(last["utc"], "2199-12-31T23:59:41.999");
  EXPECT_EQ(last["unix"].get<double>(), 7258118381.999);
  EXPECT_EQ(last["glonass_time"], "2200-01-01T02:59:41.999");
  EXPECT_EQ(last["glonass_n4"], 52);
  EXPECT_EQ(last["glonass_nt"], 1);
  EXPECT_EQ(last["rinex_long_start"], "21993652359");
  EXPECT_EQ(last["igs_wwwwd"], "114782");
}

// ---- The calendar on UTC ------------------------------------------------------

// A decimal text "W.FFF..." as its whole part and its fraction in units of
// 10^-16 (16 digits, the rest cut): MJD and JD compared to astropy's.
std::pair<std::int64_t, std::int64_t> Units16(const std::string& text) {
  const std::size_t dot = text.find('.');
  std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
  fraction.resize(16, '0');
  return {std::stoll(text.substr(0, dot)), std::stoll(fraction)};
}
// a - b in units of 10^-16, for numbers less than 900 apart.
std::int64_t Difference16(const std::string& a, const std::string& b) {
  const auto [wa, fa] = Units16(a);
  const auto [wb, fb] = Units16(b);
  return (wa - wb) * 10000000000000000 + (fa - fb);
}

// utc_mjd, utc_jd, utc_day_of_year and utc_second_of_day of one batch run
// over the instants of tests/data/utc-calendar/astropy.txt, 1972 to 2030
// and around every inserted leap second, against astropy's UTC scale (the
// table names its version): MJD and JD within half a unit of their 14th
// decimal (plus 10^-16 day for astropy's own rounding), the day of year and
// the SI second of the day exact; a day ending with a leap second lasts
// 86401 s.
TEST(Quantities, UtcCalendarAsAstropysUtcScale) {
  std::ifstream table(TOLMERAND_SOURCE_DIR "/tests/data/utc-calendar/astropy.txt");
  ASSERT_TRUE(table) << "tests/data/utc-calendar/astropy.txt";
  struct Row {
    std::string utc, mjd, jd, doy, sod;
  };
  std::vector<Row> rows;
  std::string input;
  for (std::string line; std::getline(table, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Row r;
    fields >> r.utc >> r.mjd >> r.jd >> r.doy >> r.sod;
    rows.push_back(r);
    input += r.utc + "\n";
  }
  ASSERT_EQ(rows.size(), 443u);
  const RunResult run = RunTolmerand({"--batch", "--date", "--utc", "--precision", "9", "--csv",
                                      "--fields", "utc,utc_mjd,utc_jd,utc_day_of_year,utc_second_of_day"},
                                     input);
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.err, "");
  std::istringstream out(run.out);
  std::string line;
  std::getline(out, line);
  EXPECT_EQ(line, "utc,utc_mjd,utc_jd,utc_day_of_year,utc_second_of_day");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.utc);
    ASSERT_TRUE(std::getline(out, line));
    std::vector<std::string> f;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) f.push_back(cell);
    ASSERT_EQ(f.size(), 5u) << line;
    EXPECT_EQ(f[1].size() - f[1].find('.') - 1, 14u) << f[1];
    const std::int64_t bound = 50 + 1;  // half of 10^-14, and astropy's last digit
    for (const auto& [ours, theirs] : {std::pair{f[1], r.mjd}, std::pair{f[2], r.jd}}) {
      const std::int64_t d = Difference16(ours, theirs);
      EXPECT_LE(d < 0 ? -d : d, bound) << ours << " astropy " << theirs;
    }
    EXPECT_EQ(f[3], r.doy);
    EXPECT_EQ(f[4], r.sod);
  }
}

// Before 1972 (no UTC), the UTC calendar is missing in every format, as utc
// is; on the leap second the text layout's one line of it.
TEST(Quantities, UtcCalendarMissingBefore1972AndItsTextLine) {
  const std::string keys = "utc,utc_mjd,utc_jd,utc_day_of_year,utc_second_of_day";
  struct Case {
    Args args;
    const char* want;
  } cases[] = {
      {{"--date", "1971-12-31T23:59:50", "--json", "--fields", keys},
       "{\"utc\":null,\"utc_mjd\":null,\"utc_jd\":null,\"utc_day_of_year\":null,"
       "\"utc_second_of_day\":null}\n"},
      {{"--date", "1971-12-31T23:59:50", "--csv", "--fields", keys}, "utc,utc_mjd,utc_jd,utc_day_of_year,utc_second_of_day\n,,,,\n"},
      {{"--date", "1971-12-31T23:59:50", "--fields", keys},
       "utc=- utc_mjd=- utc_jd=- utc_day_of_year=- utc_second_of_day=-\n"},
      {{"--date", "1971-12-31T23:59:51", "--fields", keys},
       "utc=1972-01-01T00:00:00.000 utc_mjd=41317.000000000 utc_jd=2441317.500000000 "
       "utc_day_of_year=1 utc_second_of_day=0.000\n"},
      {{"--utc", "--date", "2016-12-31T23:59:60.5", "--format",
        "{utc_mjd:.6} {utc_jd:.3} {utc_day_of_year:03} {utc_second_of_day:.1}"},
       "57753.999994 2457754.500 366 86400.5\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const RunResult r = RunTolmerand(c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, c.want);
  }
  // The text layout: one line under UTC, "-" before 1972.
  auto line = [](const Args& args) {
    const std::string out = RunTolmerand(args).out;
    const std::size_t at = out.find("\nUTC MJD");
    return at == std::string::npos ? std::string() : out.substr(at + 1, out.find('\n', at + 1) - at);
  };
  EXPECT_EQ(line({"--utc", "--date", "2016-12-31T23:59:60.5"}),
            "UTC MJD         57753.999994213  day of year 366  second 86400.500\n");
  EXPECT_EQ(line({"--date", "1971-12-31T12:00"}),
            "UTC MJD         -  day of year -  second -\n");
}

}  // namespace
