// The epochs a GNSS engineer meets, as input of the modern command line, run
// as a program: dates with a zone and in ISO 8601's basic format, SINEX
// epochs, GPS seconds, truncated weeks near a reference, file names; their
// output keys (gps_seconds, irn_week, tt, sinex, file_period, file_sampling),
// the zone rule beside --utc, and batch conversion of file names. Every
// reference value names its source.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "modern_run.h"

namespace {

using namespace modern_run;

struct Case {
  Args args;
  const char* gps_time;
};

void ExpectGpsTimes(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    EXPECT_EQ(Record(c.args)["gps_time"], c.gps_time);
  }
}

// A command line refused: nothing on standard output, the message (and the
// hint at --help for a usage error) on standard error, the status.
struct Refusal {
  Args args;
  std::string err;
  int status;
};

void ExpectRefused(const std::vector<Refusal>& cases) {
  for (const Refusal& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const RunResult r = RunTolmerand(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tolmerand: " + c.err + "\n" + (c.status == 2 ? kHint : ""));
  }
}

// ---- Dates as people write them -----------------------------------------------

// ISO 8601-1:2019: extended (2018-06-15T13:45:30) and basic (20180615T134530)
// formats, "Z" for UTC (5.3.3) and offsets +hh:mm, +hhmm (5.3.4) subtracted to
// give UTC; RFC 3339 5.8: 1996-12-19T16:39:57-08:00 is 1996-12-20T00:39:57Z.
// GPS - UTC: 18 s in 2018, 11 s in 1996, 13 s at 1999-12-31 (IERS Bulletin C).
TEST(ZonedDate, AZoneMakesTheTimeUtcAndAnOffsetIsSubtracted) {
  ExpectGpsTimes({
      {{"--date", "2018-06-15T13:45:30Z"}, "2018-06-15T13:45:48.000"},
      {{"--date", "2018-06-15T13:45:30z"}, "2018-06-15T13:45:48.000"},
      {{"--date", "2018-06-15T13:45:30+00:00"}, "2018-06-15T13:45:48.000"},
      {{"--date", "2018-06-15T15:45:30+02:00"}, "2018-06-15T13:45:48.000"},
      {{"--date", "2018-06-15T15:45:30+0200"}, "2018-06-15T13:45:48.000"},
      {{"--date", "2018-06-15T08:15:30.25-05:30"}, "2018-06-15T13:45:48.250"},
      {{"--date", "1996-12-19T16:39:57-08:00"}, "1996-12-20T00:40:08.000"},
      {{"--date", "2000-01-01T00:30:00+01:00"}, "1999-12-31T23:30:13.000"},
      {{"--date", "20180615T134530Z"}, "2018-06-15T13:45:48.000"},
      {{"--doy", "2018-166T15:45:30+02:00"}, "2018-06-15T13:45:48.000"},
      // The leap second of 2016-12-31 in a zone east of UTC: 00:59:60+01:00.
      {{"--date", "2017-01-01T00:59:60.5+01:00"}, "2017-01-01T00:00:17.500"},
      // With --utc as well: the same UTC.
      {{"--utc", "--date", "2018-06-15T15:45:30+02:00"}, "2018-06-15T13:45:48.000"},
      {{"--utc", "--date", "2018-06-15T13:45:30Z"}, "2018-06-15T13:45:48.000"},
  });
}

TEST(ZonedDate, BasicAndSlashedDatesReadAsTheExtendedOnes) {
  ExpectGpsTimes({
      {{"--date", "20180615"}, "2018-06-15T00:00:00.000"},
      {{"--date", "20180615T1345"}, "2018-06-15T13:45:00.000"},
      {{"--date", "20180615T134530"}, "2018-06-15T13:45:30.000"},
      {{"--date", "20180615T134530.123456789"}, "2018-06-15T13:45:30.123456789"},
      {{"--date", "2018/06/15"}, "2018-06-15T00:00:00.000"},
      {{"--date", "2018/06/15 13:45:30.5"}, "2018-06-15T13:45:30.500"},
      {{"--date", "2018-06-15T134530"}, "2018-06-15T13:45:30.000"},
  });
}

TEST(ZonedDate, OneRuleForZonesAndUtc) {
  ExpectRefused({
      // A zone after the values of a form that counts GPS time: the --utc error.
      {{"--gps", "2005", "481530.5Z"},
       "a time zone does not apply to --gps (its values are never UTC)",
       2},
      {{"--gps-seconds", "1213105548+01:00"},
       "a time zone does not apply to --gps-seconds (its values are never UTC)",
       2},
      {{"--json", "5", "2005", "5Z"},
       "a time zone does not apply to type 5 (its values are never UTC)",
       2},
      // A malformed zone, a zone without a time: the value is no date.
      {{"--date", "2018-06-15T13:45+5:30"},
       "--date 2018-06-15T13:45+5:30: zone '+5:30' not Z, +HH:MM or +HHMM",
       1},
      {{"--date", "2018-06-15Z"}, "--date 2018-06-15Z: a zone needs a time of day", 1},
      {{"--date", "2018-06-15T13:45+24:00"},
       "--date 2018-06-15T13:45+24:00: zone '+24:00' not Z, +HH:MM or +HHMM",
       1},
      // A second 60 where UTC has none, written with a zone.
      {{"--date", "2018-06-15T23:59:60Z"},
       "--date 2018-06-15T23:59:60Z: second 60 outside 00..59: no leap second ends 2018-06-15",
       1},
  });
}

// The range holds instants: a zoned time is checked as UTC, whatever its local
// date. 2200-01-01T00:59:41+01:00 is 2199-12-31T23:59:41 UTC, GPS - UTC being
// 18 s (IERS Bulletin C: none since 2017), 2199-12-31T23:59:59 GPS, the last
// whole second of the range; 23:59:42 UTC is 2200-01-01T00:00:00 GPS, outside.
TEST(ZonedDate, TheRangeIsCheckedOnTheInstantNotOnTheLocalDate) {
  ExpectGpsTimes({
      {{"--date", "2200-01-01T00:59:41+01:00"}, "2199-12-31T23:59:59.000"},
      {{"--date", "2200-01-01T00:59:41.999999999+01:00"}, "2199-12-31T23:59:59.999999999"},
      {{"--date", "22000101T005941+0100"}, "2199-12-31T23:59:59.000"},
      {{"--doy", "2200-001T00:59:41+01:00"}, "2199-12-31T23:59:59.000"},
  });
  const std::string range =
      " falls outside 1901-01-01T00:00:00.000000000 .. 2199-12-31T23:59:59.999999999 GPS";
  ExpectRefused({
      {{"--date", "2200-01-01T00:59:42+01:00"},
       "--date 2200-01-01T00:59:42+01:00: UTC 2199-12-31T23:59:42.000" + range,
       1},
      {{"--date", "2200-01-01T01:00+01:00"},
       "--date 2200-01-01T01:00+01:00: UTC 2200-01-01T00:00:00.000" + range,
       1},
      {{"--date", "2199-12-31T23:59:42Z"},
       "--date 2199-12-31T23:59:42Z: UTC 2199-12-31T23:59:42.000" + range,
       1},
      // A local date in 1900 is a UTC time before UTC with leap seconds begins.
      {{"--date", "1900-12-31T23:30-01:00"},
       "--date 1900-12-31T23:30-01:00: UTC 1901-01-01T00:30:00.000 before 1972-01-01, where UTC "
       "with leap seconds begins",
       1},
      // Two years out: no instant of the range has that local date.
      {{"--date", "2201-01-01T00:00+01:00"},
       "--date 2201-01-01T00:00+01:00: year 2201 outside 1901..2199",
       1},
      {{"--date", "2200-01-01"}, "--date 2200-01-01: year 2200 outside 1901..2199", 1},
  });
  // The same text as the second epoch, the end of a range, the reference of
  // truncated weeks and a batch line.
  const std::string zoned = "2200-01-01T00:59:41+01:00";
  const RunResult since =
      RunTolmerand({"--date", "2199-12-31T23:59:49", "--since", zoned, "--format", "{elapsed:.0}"});
  EXPECT_EQ(since.err, "");
  EXPECT_EQ(since.out, "-10\n");
  const RunResult until = RunTolmerand(
      {"--date", "2199-12-31T23:59:58", "--until", zoned, "--step", "1s", "--fields", "gps_time"});
  EXPECT_EQ(until.err, "");
  EXPECT_EQ(until.out, "gps_time=2199-12-31T23:59:58.000\ngps_time=2199-12-31T23:59:59.000\n");
  // GPS week 11478 of the reference (2199-12-29..): field 0 of 10 bits is week
  // 11264 = 11 x 1024, 214 weeks before.
  EXPECT_EQ(Record({"--gps", "0", "0", "--week-bits", "10", "--near", zoned})["gps_week"], 11264);
  const RunResult batch = RunTolmerand({"--batch", "--date", "--fields", "gps_time"},
                                       zoned + "\n2200-01-01T00:59:42+01:00\n");
  EXPECT_EQ(batch.out, "gps_time=2199-12-31T23:59:59.000\n");
  EXPECT_EQ(batch.err,
            "tolmerand: line 2: --date 2200-01-01T00:59:42+01:00: UTC 2199-12-31T23:59:42.000" +
                range + "\n");
}

// A second 60 written with a zone: the leap second of that UTC day falls at
// another local time, which the message names. The leap second at the end of
// 2016-12-31 UTC (IERS Bulletin C 52) is 2017-01-01T00:59:60 at +01:00,
// 2016-12-31T18:59:60 at -05:00 and 2017-01-01T05:29:60 at +05:30.
TEST(ZonedDate, ASecond60NamesTheLocalTimeOfTheDaysLeapSecond) {
  const std::string no60 = "second 60 outside 00..59: ";
  ExpectRefused({
      {{"--date", "2016-12-31T23:59:60.5+01:00"},
       "--date 2016-12-31T23:59:60.5+01:00: " + no60 +
           "at +01:00 the leap second ending 2016-12-31 UTC is 2017-01-01T00:59:60",
       1},
      {{"--date", "2016-12-31T23:59:60-05:00"},
       "--date 2016-12-31T23:59:60-05:00: " + no60 +
           "at -05:00 the leap second ending 2016-12-31 UTC is 2016-12-31T18:59:60",
       1},
      {{"--doy", "2016-366T23:59:60+0530"},
       "--doy 2016-366T23:59:60+0530: " + no60 +
           "at +05:30 the leap second ending 2016-12-31 UTC is 2017-01-01T05:29:60",
       1},
      // The local day holds the leap second of the UTC day before.
      {{"--date", "2017-01-01T23:59:60+01:00"},
       "--date 2017-01-01T23:59:60+01:00: " + no60 +
           "at +01:00 the leap second ending 2016-12-31 UTC is 2017-01-01T00:59:60",
       1},
      // No leap second near: the local time named.
      {{"--date", "2018-06-15T23:59:60+02:00"},
       "--date 2018-06-15T23:59:60+02:00: " + no60 + "no leap second at 2018-06-15T23:59:60+02:00",
       1},
      {{"--date", "2018-06-15T23:59:60Z"},
       "--date 2018-06-15T23:59:60Z: " + no60 + "no leap second ends 2018-06-15",
       1},
  });
  // The time the message names is read.
  ExpectGpsTimes({{{"--date", "2016-12-31T18:59:60.5-05:00"}, "2017-01-01T00:00:17.500"}});
}

// ---- SINEX epochs -------------------------------------------------------------

// SINEX 2.02, "Time" field: YY:DDD:SSSSS, "YY <= 50 implies 21st century,
// YY > 50 implies 20th century"; 00:000:00000 stands for no epoch.
TEST(SinexInput, ReadsTheFormatsEpochs) {
  ExpectGpsTimes({
      {{"--sinex", "18:166:49530"}, "2018-06-15T13:45:30.000"},
      {{"--sinex", "2018:166:49530"}, "2018-06-15T13:45:30.000"},
      {{"--sinex", "50:001:00000"}, "2050-01-01T00:00:00.000"},
      {{"--sinex", "51:001:00000"}, "1951-01-01T00:00:00.000"},
      {{"--sinex", "99:365:86399"}, "1999-12-31T23:59:59.000"},
      {{"--sinex", "1901:001:00000"}, "1901-01-01T00:00:00.000"},
      // SINEX calls its epochs UTC: --utc reads them so, the leap second too.
      {{"--utc", "--sinex", "18:166:49530"}, "2018-06-15T13:45:48.000"},
      {{"--utc", "--sinex", "16:366:86400"}, "2017-01-01T00:00:17.000"},
  });
  struct Refused {
    const char* value;
    const char* why;
  } cases[] = {
      {"00:000:00000", "00:000:00000 stands for no epoch"},
      {"18:366:00000", "day of year not within the year"},
      {"18:166:86401", "second of day above 86400"},
      {"18:166:4953", "not a SINEX epoch YY:DDD:SSSSS or YYYY:DDD:SSSSS"},
      {"2200:001:00000", "year 2200 outside 1901..2199"},
      {"16:366:86400", "second of day 86400 is 23:59:60, which only UTC has (--utc)"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.value);
    const RunResult r = RunTolmerand({"--sinex", c.value});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tolmerand: --sinex " + std::string(c.value) + ": " + c.why + "\n");
  }
}

// ---- GPS seconds -----------------------------------------------------------------

// astropy's "gps" format: seconds from 1980-01-06 00:00:00 UTC on TAI;
// 630720013.0 is 2000-01-01 00:00:00 UTC (its documentation), and
// Time(3600.0, format='gps').utc.iso is '1980-01-06 01:00:00.000'.
TEST(GpsSecondsInput, AgreesWithAstropy) {
  ExpectGpsTimes({
      {{"--gps-seconds", "630720013"}, "2000-01-01T00:00:13.000"},
      {{"--gps-seconds", "3600.0"}, "1980-01-06T01:00:00.000"},
      {{"--gps-seconds", "1213105530.5"}, "2018-06-15T13:45:30.500"},
      {{"--gps-seconds", "1213105530.123456789"}, "2018-06-15T13:45:30.123456789"},
      {{"--gps-seconds", "-1"}, "1980-01-05T23:59:59.000"},
      {{"--gps-seconds", "-2493417600"}, "1901-01-01T00:00:00.000"},
      {{"--gps-seconds", "6942153599.999999999"}, "2199-12-31T23:59:59.999999999"},
  });
  EXPECT_EQ(Record({"--gps-seconds", "630720013"})["utc"], "2000-01-01T00:00:00.000");
  EXPECT_EQ(Record({"--gps-seconds", "3600.0"})["utc"], "1980-01-06T01:00:00.000");
  // The output key, with the record's decimals, cut toward the past like
  // every seconds field.
  EXPECT_NE(RunTolmerand({"--json", "--date", "1980-01-05T23:59:59.9995"})
                .out.find("\"gps_seconds\":-0.0005,"),
            std::string::npos);
  EXPECT_NE(RunTolmerand({"--json", "--precision", "0", "--date", "1980-01-05T23:59:59.9995"})
                .out.find("\"gps_seconds\":-1,"),
            std::string::npos);
  EXPECT_NE(RunTolmerand({"--json", "--gps", "2005", "481530.5"})
                .out.find("\"gps_seconds\":1213105530.500,"),
            std::string::npos);
  const RunResult r = RunTolmerand({"--gps-seconds", "6942153600"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "tolmerand: --gps-seconds 6942153600: GPS seconds 6942153600 outside [-2493417600, "
            "6942153600), 1901-01-01T00:00:00.000000000 .. 2199-12-31T23:59:59.999999999 GPS\n");
  EXPECT_EQ(RunTolmerand({"--gps-seconds", "1e9"}).err,
            "tolmerand: --gps-seconds 1e9: not GPS seconds SECONDS[.FRACTION]\n");
}

// ---- Truncated weeks ---------------------------------------------------------------

// The week fields of the interface documents: GPS LNAV 10 bits (IS-GPS-200
// 20.3.3.3.1.1), Galileo 12 bits (Galileo OS SIS ICD 5.1.2), BeiDou 13 bits
// (BDS-SIS-ICD-B1I 5.2.4.3). June 15, 2018 is GPS week 2005 = 1024 + 981,
// Galileo week 981 and BeiDou week 649.
TEST(TruncatedWeekInput, ResolvesNearTheReference) {
  ExpectGpsTimes({
      {{"--gps", "981", "481530.5", "--week-bits", "10", "--near", "2018-01-01"},
       "2018-06-15T13:45:30.500"},
      {{"--gps", "981", "481530.5", "--week-bits", "10", "--near", "2000-01-01"},
       "1998-10-30T13:45:30.500"},
      {{"--week-bits", "12", "--near", "2018-06-01T00:00Z", "--gal", "981", "481530.5"},
       "2018-06-15T13:45:30.500"},
      {{"--bds", "649", "481516.5", "--week-bits", "13", "--near", "2018-06-01"},
       "2018-06-15T13:45:30.500"},
      {{"--gps", "213", "481530.5", "--week-bits", "8", "--near", "2018-06-01"},
       "2018-06-15T13:45:30.500"},
      // Week 2005 lies exactly half a cycle (512 weeks) before week 2517, which
      // begins on 2028-04-02: the earlier twin wins the tie.
      {{"--gps", "981", "0", "--week-bits", "10", "--near", "2028-04-02T00:00"},
       "2018-06-10T00:00:00.000"},
      {{"--gps", "981", "0.000000001", "--week-bits", "10", "--near", "2028-04-02T00:00"},
       "2018-06-10T00:00:00.000000001"},
      // One nanosecond later the reference puts week 2005 beyond half a cycle:
      // its later twin, week 3029.
      {{"--gps", "981", "0", "--week-bits", "10", "--near", "2028-04-02T00:00:00.000000001"},
       "2038-01-24T00:00:00.000"},
  });
  // Without --near the reference is the system clock: today's 10-bit week
  // read back is this week.
  const Json now = Record({"--now"});
  const std::string week10 = now["gps_week_10bit"].dump();
  EXPECT_EQ(Record({"--gps", week10, "0", "--week-bits", "10"})["gps_week"], now["gps_week"]);
}

// Without --near, a week field read by the system clock stands for the latest
// full week that does not begin after the clock's week: a navigation message
// is never from the future. The clock's GPS week is counted here with
// std::chrono (GPS = UTC + 18 s since 2017, IERS Bulletin C), before and after
// the runs; the weeks expected follow by integer arithmetic, so the test holds
// on any day.
TEST(TruncatedWeekInput, WithoutNearTheLatestWeekNotAfterTheClocks) {
  const auto gps_week = [] {
    const auto since = system_clock::now() + seconds{18} - sys_days{1980y / January / 6};
    return static_cast<int>(floor<weeks>(since).count());
  };
  // The week whose low 10 bits are `field` that the rule gives in week `w`.
  const auto latest = [](int w, int field) { return w - ((w - field) % 1024 + 1024) % 1024; };
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int before = gps_week();
    std::vector<std::pair<int, Json>> got;
    for (const int field : {676, (before + 1) % 1024, before % 1024, (before + 1023) % 1024})
      got.emplace_back(field, Record({"--gps", std::to_string(field), "0", "--week-bits", "10",
                                      "--fields", "gps_week"})["gps_week"]);
    if (gps_week() != before) continue;  // a week began meanwhile
    for (const auto& [field, week] : got) {
      SCOPED_TRACE(field);
      EXPECT_EQ(week, latest(before, field));
      EXPECT_LE(week.get<int>(), before);
      EXPECT_GT(week.get<int>(), before - 1024);
    }
    // Next week's field is a cycle back, this week's is this week.
    EXPECT_EQ(got[1].second, before + 1 - 1024);
    EXPECT_EQ(got[2].second, before);
    return;
  }
  ADD_FAILURE() << "the GPS week changed during both attempts";
}

// --sow-unit and --unix-unit in a single run, as in a batch: the value read
// as seconds by moving the point; --since and --until in the same unit.
TEST(SecondsUnits, ReadTheValuesOfASingleRun) {
  struct Same {
    Args args;
    Args plain;
  } cases[] = {
      {{"--gps", "2005", "481530500", "--sow-unit", "ms"}, {"--gps", "2005", "481530.5"}},
      {{"--sow-unit", "us", "--gal", "981", "481530500001"}, {"--gal", "981", "481530.500001"}},
      {{"--bds", "649", "481516500000000", "--sow-unit", "ns"}, {"--bds", "649", "481516.500000000"}},
      {{"--gps", "2005", "481530.5", "--sow-unit", "s"}, {"--gps", "2005", "481530.5"}},
      {{"--unix", "1529070312500000001", "--unix-unit", "ns"}, {"--unix", "1529070312.500000001"}},
      {{"--unix", "1529070312500", "--unix-unit", "ms"}, {"--unix", "1529070312.5"}},
      {{"--gps", "981", "481530500", "--sow-unit", "ms", "--week-bits", "10", "--near",
        "2018-01-01"},
       {"--gps", "2005", "481530.5"}},
  };
  for (const Same& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    EXPECT_EQ(Record(c.args), Record(c.plain));
  }
  const RunResult since = RunTolmerand({"--gps", "2005", "481530500", "--sow-unit", "ms", "--since",
                                        "2005", "481520250", "--format", "{elapsed:.2}"});
  EXPECT_EQ(since.err, "");
  EXPECT_EQ(since.out, "10.25\n");
  const RunResult until =
      RunTolmerand({"--gps", "2005", "481530500", "--sow-unit", "ms", "--until", "2005",
                    "481532000", "--step", "1s", "--fields", "gps_second_of_week"});
  EXPECT_EQ(until.err, "");
  EXPECT_EQ(until.out, "gps_second_of_week=481530.500\ngps_second_of_week=481531.500\n");
  ExpectRefused({
      {{"--date", "2018-06-15", "--sow-unit", "ms"},
       "--sow-unit applies to --gps, --gal, --bds only",
       2},
      {{"--gps", "2005", "1", "--unix-unit", "ms"}, "--unix-unit applies to --unix only", 2},
      {{"--gps", "2005", "1", "--sow-unit", "ms", "--sow-unit", "us"}, "--sow-unit given twice", 2},
      {{"--gps", "2005", "1", "--sow-unit", "min"}, "--sow-unit takes s|ms|us|ns, not 'min'", 2},
      {{"--gps", "2005", "4.8e8", "--sow-unit", "ms"},
       "--gps 2005 4.8e8: '4.8e8' is no decimal number of ms",
       1},
  });
}

// A second of week out of range that fits once divided by 1000, 10^6 or 10^9
// names the unit it would be in: 481530500 ms is 481530.5 s.
TEST(SecondsUnits, ASecondOfWeekInAFinerUnitHintsAtIt) {
  const std::string range = " outside [0, 604800)";
  ExpectRefused({
      {{"--gps", "2005", "481530500"},
       "--gps 2005 481530500: second of week 481530500" + range + "; with --sow-unit ms?",
       1},
      {{"--gal", "981", "481530500000.5"},
       "--gal 981 481530500000.5: second of week 481530500000.5" + range + "; with --sow-unit us?",
       1},
      {{"--bds", "649", "481516500000000"},
       "--bds 649 481516500000000: second of week 481516500000000" + range +
           "; with --sow-unit ns?",
       1},
      // 604799999 ms fits, 604800000 ms does not: microseconds.
      {{"--gps", "2005", "604799999"},
       "--gps 2005 604799999: second of week 604799999" + range + "; with --sow-unit ms?",
       1},
      {{"--gps", "2005", "604800000"},
       "--gps 2005 604800000: second of week 604800000" + range + "; with --sow-unit us?",
       1},
      // Given in ms, the value is a thousand times finer still.
      {{"--gps", "2005", "481530500000", "--sow-unit", "ms"},
       "--gps 2005 481530500000: second of week 481530500.000" + range + "; with --sow-unit us?",
       1},
      // No unit makes these fit.
      {{"--gps", "2005", "604800000000000"},
       "--gps 2005 604800000000000: second of week 604800000000000" + range,
       1},
      {{"--gps", "2005", "604800000000000", "--sow-unit", "ns"},
       "--gps 2005 604800000000000: second of week 604800.000000000" + range,
       1},
      {{"--gps", "2005", "-481530500"},
       "--gps 2005 -481530500: second of week -481530500" + range,
       1},
  });
}

TEST(TruncatedWeekInput, RefusesWhatTheFieldCannotHold) {
  ExpectRefused({
      {{"--gps", "1024", "0", "--week-bits", "10", "--near", "2018-01-01"},
       "--gps 1024 0: GPS week 1024 outside 0..1023 (--week-bits 10)",
       1},
      {{"--gal", "1000", "0", "--week-bits", "10", "--near", "1999-09-05"},
       "--gal 1000 0: Galileo week 1000 (--week-bits 10): nearest full week before week 0, "
       "near 1999-09-05T00:00:00 GPS",
       1},
      {{"--gps", "1", "0", "--week-bits", "14"},
       "--week-bits takes a number of bits, 8 to 13, not '14'",
       2},
      {{"--gps", "1", "0", "--week-bits", "x"},
       "--week-bits takes a number of bits, 8 to 13, not 'x'",
       2},
      {{"--mjd", "58284", "--week-bits", "10"},
       "--week-bits applies to --gps, --gal and --bds, not to --mjd",
       2},
      {{"--gps", "1", "0", "--near", "2018-01-01"}, "--near needs --week-bits", 2},
      {{"--gps", "1", "0", "--week-bits", "10", "--near", "2018-13-01"},
       "--near 2018-13-01: month 13 outside 01..12",
       1},
  });
}

// ---- File names -------------------------------------------------------------------

// RINEX 3.04 section 4, Table 2 and Appendix A1; the IGS long product name of
// the issue; GPSTk's CDDIS samples (June 18, 2016 = doy 170 = GPS week 1901).
TEST(FileNameInput, StartPeriodAndSampling) {
  struct Named {
    const char* name;
    const char* gps_time;
    const char* period;    // JSON text
    const char* sampling;  // JSON text
  } cases[] = {
      {"ALGO00CAN_R_20121601000_01H_01S_MO.rnx", "2012-06-08T10:00:00.000", "3600", "1"},
      {"ALGO00CAN_R_20121601000_01H_05Z_MO.rnx", "2012-06-08T10:00:00.000", "3600", "0.2"},
      {"ALGO00CAN_R_20121601000_01D_01C_GO.rnx.gz", "2012-06-08T10:00:00.000", "86400", "0.01"},
      {"ALGO00CAN_R_20121600000_01D_MN.rnx", "2012-06-08T00:00:00.000", "86400", "null"},
      {"ALGO00CAN_R_20121601000_01D_00U_MO.rnx.gz", "2012-06-08T10:00:00.000", "86400", "null"},
      {"IGS0OPSFIN_20181660000_01D_15M_ORB.SP3.gz", "2018-06-15T00:00:00.000", "86400", "900"},
      {"faa1170b00.16d.Z", "2016-06-18T01:00:00.000", "900", "null"},
      {"osn31700.16d.Z", "2016-06-18T00:00:00.000", "86400", "null"},
      {"algo166n.18o", "2018-06-15T13:00:00.000", "3600", "null"},
      {"igs19016.sp3.Z", "2016-06-18T00:00:00.000", "86400", "null"},
      {"igs20057.erp", "2018-06-10T00:00:00.000", "604800", "null"},
      {"/pub/gnss/products/2005/igs20055.sp3.Z", "2018-06-15T00:00:00.000", "86400", "null"},
  };
  for (const Named& c : cases) {
    SCOPED_TRACE(c.name);
    const Json j = Record({"--file-name", c.name});
    EXPECT_EQ(j["gps_time"], c.gps_time);
    EXPECT_EQ(j["file_period"].dump(), c.period);
    EXPECT_EQ(j["file_sampling"].dump(), c.sampling);
  }
  const RunResult text = RunTolmerand({"--file-name", "ALGO00CAN_R_20121601000_01H_05Z_MO.rnx"});
  EXPECT_NE(text.out.find("\nFile name       period 3600 s  sampling 0.2 s\n"), std::string::npos);
  const RunResult nav = RunTolmerand({"--file-name", "ALGO00CAN_R_20121600000_01D_MN.rnx"});
  EXPECT_NE(nav.out.find("\nFile name       period 86400 s  sampling -\n"), std::string::npos);
  // Another form writes no such line.
  EXPECT_EQ(RunTolmerand({"--gps", "2005", "0"}).out.find("File name"), std::string::npos);
}

TEST(FileNameInput, NamesThePartThatFailed) {
  struct Refused {
    const char* name;
    const char* why;
  } cases[] = {
      {"README", "not a RINEX 2, RINEX 3/4 or IGS product file name"},
      {"algo3660.18o", "day of year (DDD) not within the year"},
      {"algo1661.18o", "session (f) not 0 or a..x"},
      {"ALGO00CAN_R_20121602400_01H_01S_MO.rnx", "hour outside 00..23 (a..x)"},
      {"ALGO00CAN_R_20121601000_01Z_01S_MO.rnx",
       "period field not a count and a unit (15M, 01H, 01D, 00U)"},
      {"igs20058.sp3", "day of week (d) not 0..7"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult r = RunTolmerand({"--file-name", c.name});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tolmerand: --file-name " + std::string(c.name) + ": " + c.why + "\n");
  }
  const RunResult utc = RunTolmerand({"--utc", "--file-name", "algo1660.18o"});
  EXPECT_EQ(utc.status, 2);
  EXPECT_EQ(utc.err,
            "tolmerand: --utc does not apply to --file-name (its values are never UTC)\n" + kHint);
}

TEST(FileNameInput, ABatchReadsADirectoryListing) {
  const RunResult r = RunTolmerand(
      {"--batch", "--file-name", "--csv"},
      "ALGO00CAN_R_20181661300_01H_30S_MO.crx.gz\nalgo1660.18o.Z\nREADME\nigs20057.erp\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "tolmerand: line 3: --file-name README: not a RINEX 2, RINEX 3/4 or IGS product file "
            "name\n");
  std::vector<std::string> rows;
  for (std::size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1)
    rows.push_back(r.out.substr(at, end - at));
  ASSERT_EQ(rows.size(), 4u);
  const auto field = [](const std::string& row, std::size_t column) {
    std::string s = row;
    for (std::size_t k = 0; k < column; ++k) s.erase(0, s.find(',') + 1);
    return s.substr(0, s.find(','));
  };
  const std::size_t period = Column("file_period"), sampling = Column("file_sampling");
  EXPECT_EQ(field(rows[1], 0), "2018-06-15T13:00:00.000");
  EXPECT_EQ(field(rows[1], period) + " " + field(rows[1], sampling), "3600 30");
  EXPECT_EQ(field(rows[2], 0), "2018-06-15T00:00:00.000");
  EXPECT_EQ(field(rows[2], period) + " " + field(rows[2], sampling), "86400 ");
  EXPECT_EQ(field(rows[3], 0), "2018-06-10T00:00:00.000");
  EXPECT_EQ(field(rows[3], period), "604800");
}

// ---- TT, NavIC and the scale of each line ------------------------------------------

// TT = TAI + 32.184 s, given from 1972 as TAI; J2000.0 = 2000-01-01T12:00 TT
// = 11:58:55.816 UTC. The NavIC week 0 begins 1999-08-22 00:00 GPS (IRNSS SPS
// ICD, "IRNSS System Time": 00:00 UT, 13 s ahead of UTC).
TEST(Quantities, TerrestrialTimeAndTheNavicWeek) {
  const Json j2000 = Record({"--utc", "--date", "2000-01-01T11:58:55.816"});
  EXPECT_EQ(j2000["tt"], "2000-01-01T12:00:00.000");
  // 1972-01-01T00:00:00 UTC is 1971-12-31T23:59:51 GPS (GPS - UTC = -9 s).
  EXPECT_TRUE(Record({"--date", "1971-12-31T23:59:50"})["tt"].is_null());
  EXPECT_EQ(Record({"--date", "1971-12-31T23:59:51"})["tt"], "1972-01-01T00:00:42.184");
  const Json start = Record({"--utc", "--date", "1999-08-21T23:59:47"});
  EXPECT_EQ(start["irn_week"], 0);
  EXPECT_EQ(start["irn_second_of_week"], 0);
  EXPECT_TRUE(Record({"--date", "1999-08-21T23:59:59"})["irn_week"].is_null());
  EXPECT_EQ(Record({"--date", "2019-04-07"})["irn_week"], 1024);  // the first rollover
}

TEST(Help, ListsEveryFormWithAnExampleAndQzss) {
  const std::string help = RunTolmerand({"--help"}).out;
  // The help wraps its lines at blanks: the words of each example, in order.
  std::string words;
  for (const char c : help) words += c == '\n' ? ' ' : c;
  for (std::size_t at; (at = words.find("  ")) != std::string::npos;) words.erase(at, 1);
  for (const char* example :
       {"e.g. 2018-06-15T13:45:30.5", "e.g. 2018-166T13:45:30.5", "e.g. 18:166:49530",
        "e.g. 2018.4536253964", "e.g. 58284.573269676", "e.g. 2458285.073269676",
        "e.g. 2005 481530.5", "e.g. 981 481530.5", "e.g. 649 481516.5", "e.g. 1213105530.5",
        "e.g. 1529070312.5", "e.g. IGS0OPSFIN_20181660000_01D_15M_ORB.SP3", "QZSS time is GPS time",
        "--week-bits N", "--near DATE"})
    EXPECT_NE(words.find(example), std::string::npos) << example;
  // Every line fits a terminal of 80 columns.
  for (std::size_t at = 0, end; (end = help.find('\n', at)) != std::string::npos; at = end + 1)
    EXPECT_LE(end - at, 79u) << help.substr(at, end - at);
}

// The table of date texts the Python module reads too (tests/data/epoch_texts.json,
// its path given by CTest; tests/python/test_epoch_texts.py): each row's
// instant on standard output, or its reason on standard error.
TEST(ZonedDate, ReadsTheSharedTableOfDateTexts) {
  const char* path = std::getenv("TOLMERAND_EPOCH_TEXTS");
  ASSERT_NE(path, nullptr) << "TOLMERAND_EPOCH_TEXTS names the table (set by CTest)";
  std::ifstream in(path);
  ASSERT_TRUE(in) << path;
  const Json table = Json::parse(in);
  ASSERT_FALSE(table["rows"].empty());
  for (const Json& row : table["rows"]) {
    const std::string text = row["text"];
    Args args = {"--date", text};
    if (row["utc"].get<bool>()) args.push_back("--utc");
    args.insert(args.end(), {"--fields", "gps_time", "--precision", "9"});
    SCOPED_TRACE(Joined(args));
    const RunResult r = RunTolmerand(args);
    if (row.contains("expect")) {
      EXPECT_EQ(r.out, "gps_time=" + row["expect"].get<std::string>() + "\n");
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(r.status, 0);
    } else {
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "tolmerand: --date " + text + ": " + row["error"].get<std::string>() + "\n");
      EXPECT_EQ(r.status, 1);
    }
  }
}

}  // namespace
