// Helpers of the modern command line's tests, run as a program: the record
// keys as the manual lists them, argument lists, the one JSON object of a
// run (read with nlohmann-json) and ISO texts of std::chrono time points.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "run_program.h"

namespace modern_run {

using namespace std::chrono;
using Json = nlohmann::ordered_json;
using Args = std::vector<std::string>;

inline const std::string kHint = "Try 'tolmerand --help' for more information.\n";

// The keys of the record, in order, as the manual lists them.
inline const std::vector<std::string> kKeys = {
    // GPS-time calendar
    "gps_time",
    "weekday",
    "day_of_year",
    "second_of_day",
    "decimal_year",
    "mjd",
    "jd",
    "gps_seconds",
    // GPS week
    "gps_week",
    "gps_day_of_week",
    "gps_second_of_week",
    "gps_week_10bit",
    "gps_rollovers",
    // Galileo, BeiDou and NavIC weeks
    "gal_week",
    "gal_second_of_week",
    "bds_week",
    "bds_second_of_week",
    "irn_week",
    "irn_second_of_week",
    // UTC, TAI and TT
    "gps_minus_utc",
    "utc",
    "tai",
    "tt",
    "utc_provisional",
    // the GPS-time calendar quantities on UTC
    "utc_mjd",
    "utc_jd",
    "utc_day_of_year",
    "utc_second_of_day",
    // GLONASS and Unix time
    "glonass_time",
    "glonass_n4",
    "glonass_nt",
    "unix",
    // file-name epochs
    "rinex2_day",
    "rinex_long_start",
    "igs_wwwwd",
    // the starts of the files holding the epoch
    "rinex_day_start",
    "rinex_hour_start",
    "rinex_quarter_start",
    "rinex2_daily",
    "rinex2_hourly",
    "sinex",
    // the input file name's period and sampling
    "file_period",
    "file_sampling",
};

// The column of `key` in a CSV row, its place in kKeys.
inline std::size_t Column(const std::string& key) {
  for (std::size_t i = 0; i < kKeys.size(); ++i)
    if (kKeys[i] == key) return i;
  ADD_FAILURE() << "no key " << key;
  return 0;
}

inline Args With(Args args, const std::string& extra) {
  args.insert(args.begin(), extra);
  return args;
}

inline std::string Joined(const Args& args) {
  std::string s;
  for (const std::string& a : args) s += a + " ";
  return s;
}

// Runs `--json args` and parses the one object it writes.
inline Json Record(const Args& args) {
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
inline std::string Iso(sys_time<milliseconds> t) {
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

inline sys_time<milliseconds> At(int y, unsigned m, unsigned d, long ms_of_day = 0) {
  return sys_days(year{y} / month{m} / day{d}) + milliseconds{ms_of_day};
}

}  // namespace modern_run
