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
