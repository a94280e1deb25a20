// The modern command line's leap-second data and system clock, run as a
// program: the expiry of the data, a list read from a file, a negative leap
// second, refused files, and --now.
#include <gtest/gtest.h>

#include "modern_run.h"

namespace {

using namespace modern_run;

// ---- Leap-second data ---------------------------------------------------------

std::string TempText(const std::string& text) { return run_program_detail::TempFile(text); }

TEST(LeapSeconds, ProvisionalAfterTheExpiryOfTheDataUsed) {
  // The built-in table expires on 2027-06-28 (leap-seconds.list after Bulletin C 72).
  EXPECT_EQ(Record({"--utc", "--date", "2027-06-27T23:59:59.999"})["utc_provisional"], false);
  // The expiry date itself is already provisional, while one millisecond before midnight is not,
  // so the limit is an exclusive end at 00:00 of the expiry day.
  EXPECT_EQ(Record({"--utc", "--date", "2027-06-28"})["utc_provisional"], true);
  const RunResult text = RunTolmerand({"--utc", "--date", "2030-01-01"});
  // In the text layout a provisional value adds a second, indented line under the GPS-UTC line,
  // before the UTC MJD line. After expiry GPS-UTC stays at the last table value, 18 s.
  EXPECT_NE(text.out.find("GPS-UTC 18 s  (provisional)\n"
                          "                the leap-second data has expired: see tolmerand "
                          "--leap-info\nUTC MJD "),
            std::string::npos);
}

TEST(LeapSeconds, AFileReplacesTheBuiltInTable) {
  // An invented list: a leap second at the end of 2017, expiring 2028-06-28 (NTP 4054752000).
  const std::string path = TempText(
      "#@\t4054752000\n"
      "2272060800\t10\t# 1 Jan 1972\n"
      "3692217600\t11\t# 1 Jan 2017\n"
      "3723753600\t12\t# 1 Jan 2018\n"
      "#h\t797d6cb7 51c5b3d2 0b6eee67 9c5c348a 0b963561\n");  // SHA-1 by Python's hashlib
  // GPS-UTC is TAI-UTC minus 19 s. During the inserted second TAI-UTC is still 11, so GPS-UTC is
  // -8 and 23:59:60 UTC maps to 23:59:52 GPS.
  const Json before = Record({"--leap-seconds", path, "--utc", "--date", "2017-12-31T23:59:60"});
  EXPECT_EQ(before["gps_minus_utc"], -8);
  EXPECT_EQ(before["utc"], "2017-12-31T23:59:60.000");
  EXPECT_EQ(before["gps_time"], "2017-12-31T23:59:52.000");
  // From 2018 the file gives TAI-UTC 12, so GPS-UTC is 12 - 19 = -7.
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
      "3723753600\t9\t# 1 Jan 2018\n"
      "#h\teb050582 4719a938 193af5a4 fc9e775f 6fffbe62\n");  // SHA-1 by Python's hashlib
  // Before the removal TAI-UTC is 10, so GPS-UTC is -9 and 23:59:58.999 UTC gives 23:59:49.999
  // GPS.
  EXPECT_EQ(
      Record({"--leap-seconds", path, "--utc", "--date", "2017-12-31T23:59:58.999"})["gps_time"],
      "2017-12-31T23:59:49.999");
  // After the removal GPS-UTC is -10. Midnight UTC gives 23:59:50.000 GPS, one millisecond after
  // the previous case, so GPS time runs on without a gap while UTC skips a second.
  EXPECT_EQ(Record({"--leap-seconds", path, "--utc", "--date", "2018-01-01"})["gps_time"],
            "2017-12-31T23:59:50.000");
  // A UTC time inside the removed second has no GPS time. The run fails with status 1 and nothing
  // on standard output.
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
  // Two equal dates are refused as not increasing, so a repeated date counts as out of order.
  const std::string bad = TempText("#@\t4054752000\n2272060800\t10\n2272060800\t11\n");
  const RunResult r = RunTolmerand({"--leap-seconds", bad, "--now"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "tolmerand: " + bad + ":3: not a leap-seconds.list file: the dates do not increase\n");
  std::remove(bad.c_str());
  // An empty file has no line to point at, so the message carries no line number.
  const std::string empty = TempText("");
  EXPECT_EQ(RunTolmerand({"--leap-seconds", empty, "--now"}).err,
            "tolmerand: " + empty + ": not a leap-seconds.list file: no data lines\n");
  std::remove(empty.c_str());
  const RunResult missing =
      RunTolmerand({"--leap-seconds", "/nonexistent/leap-seconds.list", "--now"});
  EXPECT_EQ(missing.status, 1);
  // The reason text after "cannot open:" is the system's description of the open failure.
  EXPECT_EQ(missing.err,
            "tolmerand: /nonexistent/leap-seconds.list: cannot open: No such file or directory\n");
}

// ---- The system clock -----------------------------------------------------------

TEST(Now, ReadsTheSystemClockAsUtc) {
  // Rounding the start down and the end up to whole milliseconds brackets the run. The printed
  // UTC, with millisecond resolution, must then fall between them.
  const auto before = floor<milliseconds>(system_clock::now());
  const Json j = Record({"--now"});
  const auto after = ceil<milliseconds>(system_clock::now());
  const std::string utc = j["utc"];
  // The fixed-width ISO strings sort the same as the times they show, so plain string comparison
  // checks the order.
  EXPECT_GE(utc, Iso(before));
  EXPECT_LE(utc, Iso(after));
  const double unix_time = j["unix"];
  EXPECT_GE(unix_time, duration<double>(before.time_since_epoch()).count());
  EXPECT_LE(unix_time, duration<double>(after.time_since_epoch()).count());
  // GPS-UTC in the current era is 18 s in the other tests, so a reading of the present clock
  // should not fall below it.
  EXPECT_GE(j["gps_minus_utc"].get<int>(), 18);
}

}  // namespace
