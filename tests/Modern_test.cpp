// The modern command line, run as a program: the grammar, every quantity at
// its epochs of definition and on both sides of each change, and the three
// output formats (JSON read with nlohmann-json).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bulletin_c.h"
#include "converter_texts.h"
#include "report_frames.h"
#include "run_program.h"

namespace {

using namespace std::chrono;
using Json = nlohmann::ordered_json;
using Args = std::vector<std::string>;

const std::string kHint = "Try 'tolmerand --help' for more information.\n";

// The keys of the record, in order, as the manual lists them.
const std::vector<std::string> kKeys = {
    // GPS-time calendar
    "gps_time",
    "weekday",
    "day_of_year",
    "second_of_day",
    "decimal_year",
    "mjd",
    "jd",
    // GPS week
    "gps_week",
    "gps_day_of_week",
    "gps_second_of_week",
    "gps_week_10bit",
    "gps_rollovers",
    // Galileo and BeiDou weeks
    "gal_week",
    "gal_second_of_week",
    "bds_week",
    "bds_second_of_week",
    // UTC and TAI
    "gps_minus_utc",
    "utc",
    "tai",
    "utc_provisional",
    // GLONASS and Unix time
    "glonass_time",
    "glonass_n4",
    "glonass_nt",
    "unix",
    // file-name epochs
    "rinex2_day",
    "rinex_long_start",
    "igs_wwwwd",
};

Args With(Args args, const std::string& extra) {
  args.insert(args.begin(), extra);
  return args;
}

std::string Joined(const Args& args) {
  std::string s;
  for (const std::string& a : args) s += a + " ";
  return s;
}

// Runs `--json args` and parses the one object it writes.
Json Record(const Args& args) {
  const RunResult r = RunTolmerand(With(args, "--json"));
  EXPECT_EQ(r.status, 0) << Joined(args) << r.err;
  EXPECT_EQ(r.err, "");
  Json j;
  try {
    j = Json::parse(r.out);
  } catch (const Json::exception& e) {
    ADD_FAILURE() << Joined(args) << ": " << e.what() << "\n" << r.out;
  }
  return j;
}

// ISO text of a chrono time point, milliseconds.
std::string Iso(sys_time<milliseconds> t) {
  const sys_days d = floor<days>(t);
  const year_month_day ymd{d};
  const hh_mm_ss<milliseconds> hms{t - d};
  char s[80];
  std::snprintf(s, sizeof s, "%04d-%02u-%02uT%02ld:%02ld:%02lld.%03lld",
                static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()), static_cast<long>(hms.hours().count()),
                static_cast<long>(hms.minutes().count()),
                static_cast<long long>(hms.seconds().count()),
                static_cast<long long>(hms.subseconds().count()));
  return s;
}

sys_time<milliseconds> At(int y, unsigned m, unsigned d, long ms_of_day = 0) {
  return sys_days(year{y} / month{m} / day{d}) + milliseconds{ms_of_day};
}

// ---- Grammar ------------------------------------------------------------------

TEST(Grammar, EveryFormAndTimeOfDaySpellingNamesItsEpoch) {
  struct Case {
    Args args;
    const char* gps_time;
  } cases[] = {
      {{"--date", "2018-06-15"}, "2018-06-15T00:00:00.000"},
      {{"--date", "2018-06-15T13:45"}, "2018-06-15T13:45:00.000"},
      {{"--date", "2018-06-15T13:45:30"}, "2018-06-15T13:45:30.000"},
      {{"--date", "2018-06-15 13:45:30"}, "2018-06-15T13:45:30.000"},
      {{"--date", "2018-06-15T13:45:30.5"}, "2018-06-15T13:45:30.500"},
      {{"--date", "2018-06-15T13:45:30.123456789123"}, "2018-06-15T13:45:30.123"},
      {{"--date", "2018-06-15T13:45:30.9996"}, "2018-06-15T13:45:31.000"},
      {{"--date", "2018-12-31T23:59:59.9999"}, "2019-01-01T00:00:00.000"},
      {{"--date=2018-06-15T13:45"}, "2018-06-15T13:45:00.000"},
      {{"--doy", "2018-166"}, "2018-06-15T00:00:00.000"},
      {{"--doy", "2016-366T23:59:59.999"}, "2016-12-31T23:59:59.999"},
      {{"--doy", "2018-166 13:45:30.5"}, "2018-06-15T13:45:30.500"},
      {{"--ydec", "2018.5"}, "2018-07-02T12:00:00.000"},
      {{"--ydec", "2018"}, "2018-01-01T00:00:00.000"},
      {{"--mjd", "58284"}, "2018-06-15T00:00:00.000"},
      {{"--mjd", "58284.75"}, "2018-06-15T18:00:00.000"},
      {{"--mjd", "44244"}, "1980-01-06T00:00:00.000"},
      {{"--jd", "2458285.0"}, "2018-06-15T12:00:00.000"},
      {{"--jd", "2458284.5"}, "2018-06-15T00:00:00.000"},
      {{"--jd", "2451545"}, "2000-01-01T12:00:00.000"},
      {{"--gps", "2005", "481530.5"}, "2018-06-15T13:45:30.500"},
      {{"--gps", "0", "0"}, "1980-01-06T00:00:00.000"},
      {{"--gps", "0", "-0.0"}, "1980-01-06T00:00:00.000"},
      {{"--gps", "0", "-0"}, "1980-01-06T00:00:00.000"},
      {{"--gps", "2005", "0.0004999999"}, "2018-06-10T00:00:00.000"},
      {{"--gps", "2005", "0.0005"}, "2018-06-10T00:00:00.001"},
      {{"--gal", "981", "0.000499999999999"}, "2018-06-10T00:00:00.000"},
      {{"--bds", "648", "604786.0004999999"}, "2018-06-10T00:00:00.000"},
      {{"--unix", "1528588782.0004999999999"}, "2018-06-10T00:00:00.000"},
      {{"--unix", "1528588782.0005"}, "2018-06-10T00:00:00.001"},
      {{"--date", "2018-06-10T00:00:00.0004999999999"}, "2018-06-10T00:00:00.000"},
      {{"--gps=2005", "481530.5"}, "2018-06-15T13:45:30.500"},
      {{"--gal", "981", "481530.5"}, "2018-06-15T13:45:30.500"},
      {{"--gal", "0", "0"}, "1999-08-22T00:00:00.000"},
      {{"--bds", "649", "481516.5"}, "2018-06-15T13:45:30.500"},
      {{"--bds", "0", "0"}, "2006-01-01T00:00:14.000"},
      {{"--unix", "1529070312.5"}, "2018-06-15T13:45:30.500"},
      {{"--unix", "63072000"}, "1971-12-31T23:59:51.000"},
      {{"--utc", "--date", "2018-06-15T13:45:12.5"}, "2018-06-15T13:45:30.500"},
      {{"--date", "2016-12-31T23:59:60.5", "--utc"}, "2017-01-01T00:00:17.500"},
      {{"--utc", "--mjd", "58284.5"}, "2018-06-15T12:00:18.000"},
      {{"--utc", "--unix", "1529070312.5"}, "2018-06-15T13:45:30.500"},
      {{"1", "2018", "6", "15"}, "2018-06-15T12:00:00.000"},
      {{"2", "2018", "166"}, "2018-06-15T12:00:00.000"},
      {{"3", "2018.5"}, "2018-07-02T12:00:00.000"},
      {{"4", "58284"}, "2018-06-15T12:00:00.000"},
      {{"5", "2005", "5"}, "2018-06-15T12:00:00.000"},
      {{"--utc", "1", "2018", "6", "15"}, "2018-06-15T12:00:18.000"},
      {{"--", "5", "2005", "5"}, "2018-06-15T12:00:00.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    EXPECT_EQ(Record(c.args)["gps_time"], c.gps_time);
  }
}

TEST(Grammar, OptionsMayFollowTheInputForm) {
  const RunResult r = RunTolmerand({"--gps", "2005", "481530.5", "--json"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Json::parse(r.out)["gps_time"], "2018-06-15T13:45:30.500");
}

TEST(Grammar, InvalidValuesExitWith1AndOneLineNamingTheValueAndTheRange) {
  struct Case {
    Args args;
    std::string err;
  } cases[] = {
      {{"--date", "2018-02-29"}, "--date 2018-02-29: day 29 outside 01..28 of 2018-02"},
      {{"--date", "2016-02-30"}, "--date 2016-02-30: day 30 outside 01..29 of 2016-02"},
      {{"--date", "2018-13-01"}, "--date 2018-13-01: month 13 outside 01..12"},
      {{"--date", "2200-01-01"}, "--date 2200-01-01: year 2200 outside 1901..2199"},
      {{"--date", "1900-12-31"}, "--date 1900-12-31: year 1900 outside 1901..2199"},
      {{"--date", "2018-06-15T24:00"}, "--date 2018-06-15T24:00: hour 24 outside 00..23"},
      {{"--date", "2018-06-15T12:60"}, "--date 2018-06-15T12:60: minute 60 outside 00..59"},
      {{"--date", "2018-06-15T12:00:60"}, "--date 2018-06-15T12:00:60: second 60 outside 00..59"},
      {{"--date", "2018-6-15"}, "--date 2018-6-15: not a date YYYY-MM-DD[THH:MM[:SS[.fff]]]"},
      {{"--date", "2018-06-15X"}, "--date 2018-06-15X: not a date YYYY-MM-DD[THH:MM[:SS[.fff]]]"},
      {{"--date", "2018\n06\x7f"},
       "--date 2018\\x0a06\\x7f: not a date YYYY-MM-DD[THH:MM[:SS[.fff]]]"},
      {{"--date", "2018-06-15T12"}, "--date 2018-06-15T12: time of day '12' not HH:MM[:SS[.fff]]"},
      {{"--date", "2018-06-15T12:00:00."},
       "--date 2018-06-15T12:00:00.: time of day '12:00:00.' not HH:MM[:SS[.fff]]"},
      {{"--date", "2018-06-30T23:59:60", "--utc"},
       "--date 2018-06-30T23:59:60: second 60 outside 00..59: no leap second ends 2018-06-30"},
      {{"--date", "2018-06-15T12:00:61", "--utc"},
       "--date 2018-06-15T12:00:61: second 61 outside 00..60 (60 in an inserted leap second "
       "only)"},
      {{"--date", "1971-12-31", "--utc"},
       "--date 1971-12-31: UTC 1971-12-31T00:00:00.000 before 1972-01-01, where UTC with leap "
       "seconds begins"},
      {{"--date", "2199-12-31T23:59:50", "--utc"},
       "--date 2199-12-31T23:59:50: UTC 2199-12-31T23:59:50.000 is 2200-01-01T00:00:08.000 GPS, "
       "outside 1901-01-01T00:00:00.000 .. 2199-12-31T23:59:59.999 GPS"},
      {{"--date", "2199-12-31T23:59:59.9996"},
       "--date 2199-12-31T23:59:59.9996: the epoch 2200-01-01T00:00:00.000 GPS lies outside "
       "1901-01-01T00:00:00.000 .. 2199-12-31T23:59:59.999 GPS"},
      {{"--doy", "2018-366"}, "--doy 2018-366: day of year 366 outside 001..365 of 2018"},
      {{"--doy", "2016-367"}, "--doy 2016-367: day of year 367 outside 001..366 of 2016"},
      {{"--doy", "2016-000"}, "--doy 2016-000: day of year 000 outside 001..366 of 2016"},
      {{"--doy", "2016-1"}, "--doy 2016-1: not a day of year YYYY-DDD[THH:MM[:SS[.fff]]]"},
      {{"--ydec", "abc"}, "--ydec abc: not a decimal year YEAR[.FRACTION]"},
      {{"--ydec", "2200.5"}, "--ydec 2200.5: year 2200 outside 1901..2199"},
      {{"--ydec", "-2018"}, "--ydec -2018: not a decimal year YEAR[.FRACTION]"},
      {{"--mjd", "15384.9"},
       "--mjd 15384.9: MJD 15384.9 outside 15385..124592 (1901-01-01 .. 2199-12-31)"},
      {{"--mjd", "124593"},
       "--mjd 124593: MJD 124593 outside 15385..124592 (1901-01-01 .. 2199-12-31)"},
      {{"--mjd", "5e4"}, "--mjd 5e4: not a Modified Julian Date DAY[.FRACTION]"},
      {{"--jd", "2415385.4"},
       "--jd 2415385.4: JD 2415385.4 outside [2415385.5, 2524593.5), 1901-01-01 to 2199-12-31"},
      {{"--jd", "2524593.5"},
       "--jd 2524593.5: JD 2524593.5 outside [2415385.5, 2524593.5), 1901-01-01 to 2199-12-31"},
      {{"--gps", "12000", "0"}, "--gps 12000 0: GPS week 12000 outside 0..11478"},
      {{"--gps", "-1", "0"}, "--gps -1 0: GPS week -1 outside 0..11478"},
      {{"--gps", "2005", "604800"}, "--gps 2005 604800: second of week 604800 outside [0, 604800)"},
      {{"--gps", "2005", "-1"}, "--gps 2005 -1: second of week -1 outside [0, 604800)"},
      {{"--gps", "2005", "-0.001"}, "--gps 2005 -0.001: second of week -0.001 outside [0, 604800)"},
      {{"--date",
        "2018\x9b"
        "31m"},
       "--date 2018\\x9b31m: not a date YYYY-MM-DD[THH:MM[:SS[.fff]]]"},
      {{"--date", "2018-06-\xc3\xa9"},
       "--date 2018-06-\\xc3\\xa9: not a date YYYY-MM-DD[THH:MM[:SS[.fff]]]"},
      {{"--gps", "2005", "abc"}, "--gps 2005 abc: second of week 'abc' not a number"},
      {{"--gps", "20x5", "0"}, "--gps 20x5 0: GPS week '20x5' not a whole number"},
      {{"--gps", "11478", "259200"},
       "--gps 11478 259200: the epoch 2200-01-01T00:00:00.000 GPS lies outside "
       "1901-01-01T00:00:00.000 .. 2199-12-31T23:59:59.999 GPS"},
      {{"--gal", "10455", "0"}, "--gal 10455 0: Galileo week 10455 outside 0..10454"},
      {{"--bds", "10123", "0"}, "--bds 10123 0: BeiDou week 10123 outside 0..10122"},
      {{"--bds", "10122", "259186"},
       "--bds 10122 259186: the epoch 2200-01-01T00:00:00.000 GPS lies outside "
       "1901-01-01T00:00:00.000 .. 2199-12-31T23:59:59.999 GPS"},
      {{"--unix", "0"},
       "--unix 0: Unix time 0 outside [63072000, 7258118400), 1972-01-01 (where UTC with leap "
       "seconds begins) to 2199-12-31"},
      {{"--unix", "63071999.999"},
       "--unix 63071999.999: Unix time 63071999.999 outside [63072000, 7258118400), 1972-01-01 "
       "(where UTC with leap seconds begins) to 2199-12-31"},
      {{"1", "2018", "2", "30"}, "1 2018 2 30: day 30 outside 01..28 of 2018-02"},
      {{"1", "2018", "6", "x"}, "1 2018 6 x: day 'x' not a whole number"},
      {{"2", "2018", "0"}, "2 2018 0: day of year 000 outside 001..365 of 2018"},
      {{"3", "1900.5"}, "3 1900.5: year 1900 outside 1901..2199"},
      {{"4", "15384"}, "4 15384: MJD 15384 outside 15385..124592 (1901-01-01 .. 2199-12-31)"},
      {{"5", "2005", "7"}, "5 2005 7: day of week 7 outside 0..6"},
      {{"5", "12000", "0"}, "5 12000 0: GPS week 12000 outside 0..11478"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const RunResult r = RunTolmerand(With(c.args, "--json"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tolmerand: " + c.err + "\n");
  }
}

TEST(Grammar, UsageErrorsExitWith2WithAHintAtHelp) {
  struct Case {
    Args args;
    std::string err;
  } cases[] = {
      {{"--gps", "2005"}, "missing value: --gps takes WEEK SOW"},
      {{"--gps"}, "missing value: --gps takes WEEK SOW"},
      {{"--gps", "2005", "--json"}, "missing value: --gps takes WEEK SOW"},
      {{"--date"}, "missing value: --date takes one value"},
      {{"--json", "1", "2018", "6"}, "missing value: type 1 takes YYYY MM DD"},
      {{"--now", "--leap-seconds"}, "missing value: --leap-seconds takes FILE"},
      {{"--date", "2018-06-15", "--gps", "2005", "1"}, "two input forms: --date and --gps"},
      {{"--now", "5", "2005", "5"}, "extra argument '5'"},
      {{"--date", "2018-06-15", "13:45"}, "extra argument '13:45'"},
      {{"--mjd", "58284", "58285"}, "extra argument '58285'"},
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--bo\tgus"}, "unknown option '--bo\\x09gus'"},
      {{"--json", "-x", "5", "2005", "5"}, "unknown option '-x'"},
      {{"--json=1", "--now"}, "option '--json=1' takes no value"},
      {{"--now=1"}, "option '--now=1' takes no value"},
      {{"--help=x"}, "option '--help=x' takes no value"},
      {{"--version=x"}, "option '--version=x' takes no value"},
      {{"--he=x"}, "option '--he=x' takes no value"},
      {{"--json", "-xy", "--now"}, "unknown option '-x'"},
      {{"--json", "--csv", "--now"}, "--json and --csv exclude each other"},
      {{"--json"}, "no epoch given"},
      {{"--utc"}, "no epoch given"},
      {{"--utc", "--gps", "2005", "0"},
       "--utc applies to a date, day-of-year, decimal-year, MJD or JD input, not --gps"},
      {{"--utc", "5", "2005", "5"},
       "--utc applies to a date, day-of-year, decimal-year, MJD or JD input, not type 5"},
      {{"--json", "7", "2018"},
       "unexpected argument '7' (an input form, e.g. --date, or a type code 1 to 5)"},
      {{"--json", "0"},
       "unexpected argument '0' (an input form, e.g. --date, or a type code 1 to 5)"},
      {{"--now", "--leap-seconds", "a", "--leap-seconds", "b"}, "--leap-seconds given twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const RunResult r = RunTolmerand(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tolmerand: " + c.err + "\n" + kHint);
  }
}

TEST(Grammar, HelpAndVersion) {
  const RunResult help = RunTolmerand({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out.rfind("Usage: tolmerand [--json | --csv]", 0), 0u);
  EXPECT_EQ(RunTolmerand({"-h"}).out, help.out);
  EXPECT_EQ(RunTolmerand({"--json", "--help"}).out, help.out);
  const RunResult version = RunTolmerand({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(std::regex_match(version.out, std::regex("tolmerand 3\\.[0-9]+\\.[0-9]+\n")))
      << version.out;
  EXPECT_EQ(RunTolmerand({"-V"}).out, version.out);
}

TEST(Grammar, HelpAndManualNameTheSameOptions) {
  const std::string help = RunTolmerand({"--help"}).out;
  std::ifstream f(TOLMERAND_SOURCE_DIR "/doc/tolmerand.1");
  std::stringstream man;
  man << f.rdbuf();
  for (const char* opt : {"date", "doy", "ydec", "mjd", "jd", "gps", "gal", "bds", "unix", "now",
                          "utc", "leap-seconds", "json", "csv", "help", "version"}) {
    SCOPED_TRACE(opt);
    EXPECT_NE(help.find(std::string("--") + opt), std::string::npos);
    std::string groff = "\\-\\-";  // the option as the manual writes it: every '-' as "\-"
    for (const char* p = opt; *p; ++p) groff += *p == '-' ? std::string("\\-") : std::string(1, *p);
    EXPECT_NE(man.str().find(groff), std::string::npos);
  }
  for (const std::string& key : kKeys) EXPECT_NE(man.str().find(key), std::string::npos) << key;
}

TEST(Dispatch, OnlyADoubleDashOrHOrVSelectsTheModernInterface) {
  // The classic interface keeps every other command line: a single dash,
  // other short options and options after a type code.
  struct Case {
    Args args;
    std::string out, err;
  } cases[] = {
      {{"-x"}, "", WarningFrame("Tolmerand", converter_texts::kTypeWarning)},
      {{"-"}, "", WarningFrame("Tolmerand", converter_texts::kTypeWarning)},
      {{"-help"}, "", WarningFrame("Tolmerand", converter_texts::kTypeWarning)},
      {{"5", "2005", "5", "--json"}, converter_texts::ReportOf(sys_days(year{2018} / 6 / 15)), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const RunResult r = RunTolmerand(c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

// ---- Output formats -----------------------------------------------------------

TEST(Output, TextLayoutOfTheReferenceEpoch) {
  const RunResult r = RunTolmerand({"--gps", "2005", "481530.5"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "GPS time        2018-06-15T13:45:30.500  Friday\n"
            "Day of year     166  second of day 49530.500\n"
            "Decimal year    2018.4536253964\n"
            "MJD             58284.573269676  JD 2458285.073269676\n"
            "GPS week        2005  day 5  second 481530.500\n"
            "10-bit week     981  rollovers 1\n"
            "Galileo week    981  second 481530.500\n"
            "BeiDou week     649  second 481516.500\n"
            "UTC             2018-06-15T13:45:12.500  GPS-UTC 18 s\n"
            "TAI             2018-06-15T13:45:49.500\n"
            "GLONASS         2018-06-15T16:45:12.500  N4 6  NT 897\n"
            "Unix time       1529070312.500\n"
            "RINEX           day 166n  long-name start 20181661345\n"
            "IGS week/day    20055\n");
}

TEST(Output, TextShowsADashForEveryMissingQuantity) {
  const RunResult r = RunTolmerand({"--date", "1901-01-01"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "GPS time        1901-01-01T00:00:00.000  Tuesday\n"
            "Day of year     1  second of day 0.000\n"
            "Decimal year    1901.0000000000\n"
            "MJD             15385.000000000  JD 2415385.500000000\n"
            "GPS week        -  day -  second -\n"
            "10-bit week     -  rollovers -\n"
            "Galileo week    -  second -\n"
            "BeiDou week     -  second -\n"
            "UTC             -  GPS-UTC - s\n"
            "TAI             -\n"
            "GLONASS         -  N4 -  NT -\n"
            "Unix time       -\n"
            "RINEX           day 001a  long-name start 19010010000\n"
            "IGS week/day    -\n");
}

TEST(Output, JsonHasExactlyTheKeysInOrderAndTheReferenceValues) {
  // 2018-06-15 13:45:30.5 GPS. GPS week, day and igs name: IGS calendar;
  // UTC, TAI and Unix time: astropy 5.2.1 (Time(1213105530.5, format='gps'));
  // MJD, JD and decimal year: days counted with std::chrono below.
  const Json j = Record({"--gps", "2005", "481530.5"});
  std::vector<std::string> keys;
  for (const auto& item : j.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, kKeys);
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
  EXPECT_EQ(j["gps_week_10bit"], 981);
  EXPECT_EQ(j["gps_rollovers"], 1);
  EXPECT_EQ(j["gal_week"], 981);
  EXPECT_EQ(j["gal_second_of_week"], 481530.5);
  EXPECT_EQ(j["bds_week"], 649);
  EXPECT_EQ(j["bds_second_of_week"], 481516.5);
  EXPECT_EQ(j["gps_minus_utc"], 18);
  EXPECT_EQ(j["utc"], "2018-06-15T13:45:12.500");
  EXPECT_EQ(j["tai"], "2018-06-15T13:45:49.500");
  EXPECT_EQ(j["utc_provisional"], false);
  EXPECT_EQ(j["glonass_time"], "2018-06-15T16:45:12.500");
  EXPECT_EQ(j["glonass_n4"], 6);
  EXPECT_EQ(j["glonass_nt"], 366 + 365 + 166);
  EXPECT_EQ(j["unix"], 1529070312.5);
  EXPECT_EQ(j["rinex2_day"], "166n");
  EXPECT_EQ(j["rinex_long_start"], "20181661345");
  EXPECT_EQ(j["igs_wwwwd"], "20055");
}

TEST(Output, CsvIsAHeaderOfTheKeysAndOneRowWithEmptyMissingFields) {
  const RunResult r = RunTolmerand({"--csv", "--date", "1975-01-01"});
  EXPECT_EQ(r.status, 0);
  std::string header;
  for (const std::string& k : kKeys) header += (header.empty() ? "" : ",") + k;
  EXPECT_EQ(r.out, header +
                       "\n1975-01-01T00:00:00.000,Wednesday,1,0.000,1975.0000000000,"
                       "42413.000000000,2442413.500000000,,,,,,,,,,-5,1975-01-01T00:00:05.000,"
                       "1975-01-01T00:00:19.000,false,1975-01-01T03:00:05.000,-5,1097,"
                       "157766405.000,001a,19750010000,\n");
}

// ---- Quantities at their epochs of definition ---------------------------------

TEST(Quantities, EachExistsFromItsEpochOfDefinitionOn) {
  struct Case {
    const char* gps_date;
    bool gps, gal, bds, utc;
  } cases[] = {
      {"1901-01-01", false, false, false, false},
      {"1971-12-31T23:59:50.999", false, false, false, false},
      {"1971-12-31T23:59:51", false, false, false, true},  // 1972-01-01 00:00:00 UTC
      {"1980-01-05T23:59:59.999", false, false, false, true},
      {"1980-01-06", true, false, false, true},
      {"1999-08-21T23:59:59.999", true, false, false, true},
      {"1999-08-22", true, true, false, true},
      {"2006-01-01T00:00:13.999", true, true, false, true},
      {"2006-01-01T00:00:14", true, true, true, true},
      {"2199-12-31T23:59:59.999", true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gps_date);
    const Json j = Record({"--date", c.gps_date});
    for (const char* k : {"gps_week", "gps_day_of_week", "gps_second_of_week", "gps_week_10bit",
                          "gps_rollovers", "igs_wwwwd"})
      EXPECT_EQ(j[k].is_null(), !c.gps) << k;
    for (const char* k : {"gal_week", "gal_second_of_week"}) EXPECT_EQ(j[k].is_null(), !c.gal) << k;
    for (const char* k : {"bds_week", "bds_second_of_week"}) EXPECT_EQ(j[k].is_null(), !c.bds) << k;
    for (const char* k : {"gps_minus_utc", "utc", "tai", "utc_provisional", "glonass_time",
                          "glonass_n4", "glonass_nt", "unix"})
      EXPECT_EQ(j[k].is_null(), !c.utc) << k;
    for (const char* k : {"gps_time", "weekday", "day_of_year", "second_of_day", "decimal_year",
                          "mjd", "jd", "rinex2_day", "rinex_long_start"})
      EXPECT_FALSE(j[k].is_null()) << k;
  }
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

// ---- Leap-second data ---------------------------------------------------------

std::string TempText(const std::string& text) { return run_program_detail::TempFile(text); }

TEST(LeapSeconds, ProvisionalAfterTheExpiryOfTheDataUsed) {
  // The built-in table expires on 2027-06-28 (leap-seconds.list after Bulletin C 72).
  EXPECT_EQ(Record({"--utc", "--date", "2027-06-27T23:59:59.999"})["utc_provisional"], false);
  EXPECT_EQ(Record({"--utc", "--date", "2027-06-28"})["utc_provisional"], true);
  const RunResult text = RunTolmerand({"--utc", "--date", "2030-01-01"});
  EXPECT_NE(text.out.find("GPS-UTC 18 s  (provisional)\n"
                          "                the leap-second data has expired: see tolmerand "
                          "--leap-info\nTAI "),
            std::string::npos);
}

TEST(LeapSeconds, AFileReplacesTheBuiltInTable) {
  // An invented list: a leap second at the end of 2017, expiring 2028-06-28 (NTP 4054752000).
  const std::string path = TempText(
      "#@\t4054752000\n"
      "2272060800\t10\t# 1 Jan 1972\n"
      "3692217600\t11\t# 1 Jan 2017\n"
      "3723753600\t12\t# 1 Jan 2018\n");
  const Json before = Record({"--leap-seconds", path, "--utc", "--date", "2017-12-31T23:59:60"});
  EXPECT_EQ(before["gps_minus_utc"], -8);
  EXPECT_EQ(before["utc"], "2017-12-31T23:59:60.000");
  EXPECT_EQ(before["gps_time"], "2017-12-31T23:59:52.000");
  EXPECT_EQ(Record({"--leap-seconds", path, "--date", "2018-06-15"})["gps_minus_utc"], -7);
  EXPECT_EQ(Record({"--leap-seconds", path, "--date", "2028-06-28"})["utc_provisional"], true);
  EXPECT_EQ(Record({"--leap-seconds", path, "--date", "2028-06-27"})["utc_provisional"], false);
  std::remove(path.c_str());
}

TEST(LeapSeconds, ANegativeLeapSecondNamesTheSecondItRemoves) {
  // An invented list: TAI - UTC falls from 10 to 9 s at the end of 2017.
  const std::string path = TempText(
      "#@\t4054752000\n"
      "2272060800\t10\t# 1 Jan 1972\n"
      "3723753600\t9\t# 1 Jan 2018\n");
  EXPECT_EQ(
      Record({"--leap-seconds", path, "--utc", "--date", "2017-12-31T23:59:58.999"})["gps_time"],
      "2017-12-31T23:59:49.999");
  EXPECT_EQ(Record({"--leap-seconds", path, "--utc", "--date", "2018-01-01"})["gps_time"],
            "2017-12-31T23:59:50.000");
  const RunResult r =
      RunTolmerand({"--leap-seconds", path, "--utc", "--date", "2017-12-31T23:59:59.5"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "tolmerand: --date 2017-12-31T23:59:59.5: UTC 2017-12-31T23:59:59.500 does not "
            "exist: a leap second removed at the end of 2017-12-31 skips 23:59:59\n");
  std::remove(path.c_str());
}

TEST(LeapSeconds, AFileWithADayBefore1972IsRefused) {
  const std::string path = TempText("#@ 4000000000\n0 10\n2272060800 11\n");
  const RunResult r = RunTolmerand({"--leap-seconds", path, "--date", "1901-01-01", "--csv"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "tolmerand: " + path +
                       ":2: not a leap-seconds.list file: a date before 1972-01-01, where whole "
                       "leap seconds begin\n");
  std::remove(path.c_str());
}

TEST(LeapSeconds, AnUnreadableOrMalformedFileIsAnErrorNeverAGuess) {
  const std::string bad = TempText("#@\t4054752000\n2272060800\t10\n2272060800\t11\n");
  const RunResult r = RunTolmerand({"--leap-seconds", bad, "--now"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "tolmerand: " + bad + ":3: not a leap-seconds.list file: the dates do not increase\n");
  std::remove(bad.c_str());
  const std::string empty = TempText("");
  EXPECT_EQ(RunTolmerand({"--leap-seconds", empty, "--now"}).err,
            "tolmerand: " + empty + ": not a leap-seconds.list file: no data lines\n");
  std::remove(empty.c_str());
  const RunResult missing =
      RunTolmerand({"--leap-seconds", "/nonexistent/leap-seconds.list", "--now"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err,
            "tolmerand: /nonexistent/leap-seconds.list: cannot open: No such file or directory\n");
}

// ---- The system clock -----------------------------------------------------------

TEST(Now, ReadsTheSystemClockAsUtc) {
  const auto before = floor<milliseconds>(system_clock::now());
  const Json j = Record({"--now"});
  const auto after = ceil<milliseconds>(system_clock::now());
  const std::string utc = j["utc"];
  EXPECT_GE(utc, Iso(before));
  EXPECT_LE(utc, Iso(after));
  const double unix_time = j["unix"];
  EXPECT_GE(unix_time, duration<double>(before.time_since_epoch()).count());
  EXPECT_LE(unix_time, duration<double>(after.time_since_epoch()).count());
  EXPECT_GE(j["gps_minus_utc"].get<int>(), 18);
}

}  // namespace
