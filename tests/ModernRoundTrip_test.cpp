// Round trips of the modern interface to the nanosecond, run as a program
// (through --batch, one run per set of lines): every printed time read back
// with --precision 9 gives the same instant, and every form's input prints
// back as it was given. The instants are random over the range and the
// special ones: the range ends, the GPS epoch, the week rollovers, the
// BeiDou week 0, year ends and every leap second (tests/bulletin_c.h); their
// texts are made with std::chrono, not with the program's calendar.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bulletin_c.h"
#include "run_program.h"

namespace {

using namespace std::chrono;
using Record = std::map<std::string, std::string>;

constexpr std::int64_t kSecond = 1000000000;
const sys_days kGpsEpoch = sys_days(year{1980} / January / 6);
const std::int64_t kFirst =
    (sys_days(year{1901} / January / 1) - kGpsEpoch).count() * 86400 * kSecond;
const std::int64_t kEnd =
    (sys_days(year{2200} / January / 1) - kGpsEpoch).count() * 86400 * kSecond;

// The instant `n` ns after the GPS epoch as "YYYY-MM-DDTHH:MM:SS.nnnnnnnnn"
// on the same scale, with `decimals` decimals (cut).
std::string Iso(std::int64_t n, int decimals = 9) {
  const sys_time<nanoseconds> t = kGpsEpoch + nanoseconds{n};
  const sys_days day = floor<days>(t);
  const year_month_day ymd{day};
  const hh_mm_ss<nanoseconds> time{t - day};
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lld.%09lld",
                static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()), static_cast<long long>(time.hours().count()),
                static_cast<long long>(time.minutes().count()),
                static_cast<long long>(time.seconds().count()),
                static_cast<long long>(time.subseconds().count()));
  std::string s = text;
  return s.substr(0, decimals == 0 ? 19 : 20 + static_cast<std::size_t>(decimals));
}

std::int64_t GpsNanos(sys_days day, nanoseconds into) {
  return duration_cast<nanoseconds>(day - kGpsEpoch).count() + into.count();
}

// Random instants over the range and the special ones.
std::vector<std::int64_t> Instants() {
  std::vector<std::int64_t> v = {kFirst, kFirst + 1, kEnd - 1, kEnd - kSecond, 0, -1, 1};
  for (const sys_days day : {sys_days(year{1999} / August / 22), sys_days(year{2019} / April / 7),
                             sys_days(year{2017} / January / 1), sys_days(year{2100} / March / 1),
                             sys_days(year{2000} / March / 1)})
    for (const std::int64_t d : {-1, 0, 1}) v.push_back(GpsNanos(day, nanoseconds{d}));
  const std::int64_t bds0 = GpsNanos(sys_days(year{2006} / January / 1), seconds{14});
  for (const std::int64_t d : {-1, 0, 1}) v.push_back(bds0 + d);
  // Every leap second: GPS instants just before, within and just after the
  // inserted second (UTC 23:59:60.x), GPS - UTC counted before the change.
  for (std::size_t i = 1; i < std::size(kBulletinC); ++i) {
    const BulletinCLeap& l = kBulletinC[i];
    const std::int64_t change = GpsNanos(sys_days(year{l.year} / month{l.month} / 1),
                                         seconds{kBulletinC[i - 1].tai_minus_utc - 19});
    for (const std::int64_t d :
         {std::int64_t{-1}, std::int64_t{0}, std::int64_t{1}, kSecond / 2, kSecond - 1, kSecond})
      v.push_back(change + d);
  }
  std::mt19937_64 random(20181661345);
  std::uniform_int_distribution<std::int64_t> any(kFirst, kEnd - 1);
  for (int i = 0; i < 3000; ++i) v.push_back(any(random));
  return v;
}

std::vector<std::string> Split(const std::string& s, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(s);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  if (!s.empty() && s.back() == separator) parts.emplace_back();
  return parts;
}

// The CSV records of a batch run over `lines`; every line must convert.
std::vector<Record> Batch(const std::vector<std::string>& options, const std::string& lines) {
  std::vector<std::string> args = {"--batch", "--csv"};
  args.insert(args.end(), options.begin(), options.end());
  const RunResult r = RunTolmerand(args, lines);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> rows = Split(r.out, '\n');
  std::vector<Record> records;
  if (rows.empty()) return records;
  const std::vector<std::string> keys = Split(rows[0], ',');
  for (std::size_t i = 1; i < rows.size(); ++i) {
    if (rows[i].empty()) continue;
    const std::vector<std::string> fields = Split(rows[i], ',');
    Record record;
    for (std::size_t k = 0; k < keys.size() && k < fields.size(); ++k) record[keys[k]] = fields[k];
    records.push_back(record);
  }
  return records;
}

TEST(RoundTrip, EveryPrintedTimeReadsBackToTheSameNanosecond) {
  const std::vector<std::int64_t> instants = Instants();
  std::string dates;
  for (const std::int64_t n : instants) dates += "--date " + Iso(n) + "\n";
  const std::vector<Record> records = Batch({"--precision", "9"}, dates);
  ASSERT_EQ(records.size(), instants.size());

  // Each printed time in its own form: GPS time, then UTC (with --utc).
  struct Back {
    std::string line, gps_time;
  };
  std::vector<Back> gps, utc;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const Record& r = records[i];
    const std::string iso = Iso(instants[i]);
    ASSERT_EQ(r.at("gps_time"), iso);
    std::string doy = r.at("day_of_year");
    doy.insert(0, 3 - doy.size(), '0');
    for (const std::string& line :
         {"--date " + r.at("gps_time"), "--doy " + iso.substr(0, 5) + doy + iso.substr(10),
          "--ydec " + r.at("decimal_year"), "--mjd " + r.at("mjd"), "--jd " + r.at("jd")})
      gps.push_back({line, iso});
    for (const std::string week : {"gps", "gal", "bds"})
      if (!r.at(week + "_week").empty())
        gps.push_back(
            {"--" + week + " " + r.at(week + "_week") + " " + r.at(week + "_second_of_week"), iso});
    if (r.at("utc").empty()) continue;
    utc.push_back({"--date " + r.at("utc"), iso});
    // An instant within an inserted second has no Unix time of its own.
    if (r.at("utc").substr(17, 2) != "60") utc.push_back({"--unix " + r.at("unix"), iso});
  }
  for (const auto& [options, backs] :
       {std::pair{std::vector<std::string>{"--precision", "9"}, gps},
        std::pair{std::vector<std::string>{"--precision", "9", "--utc"}, utc}}) {
    std::string lines;
    for (const Back& b : backs) lines += b.line + "\n";
    const std::vector<Record> read = Batch(options, lines);
    ASSERT_EQ(read.size(), backs.size());
    for (std::size_t i = 0; i < read.size(); ++i)
      ASSERT_EQ(read[i].at("gps_time"), backs[i].gps_time) << backs[i].line;
  }
}

// `text` with zeros appended to `decimals` decimals (a point added when it has none).
std::string Padded(std::string text, std::size_t decimals) {
  std::size_t point = text.find('.');
  if (point == std::string::npos) {
    point = text.size();
    text += '.';
  }
  const std::size_t have = text.size() - point - 1;
  if (have < decimals) text.append(decimals - have, '0');
  return text;
}

std::string RandomDigits(std::mt19937_64& random, std::size_t count) {
  std::string s;
  for (std::size_t i = 0; i < count; ++i) s += static_cast<char>('0' + random() % 10);
  return s;
}

// A number `whole` with `count` random decimals (none: no point).
std::string Number(std::mt19937_64& random, std::int64_t whole, std::size_t count) {
  return std::to_string(whole) + (count > 0 ? "." + RandomDigits(random, count) : "");
}

// Every form's input, with as many decimals as hold a nanosecond at its
// magnitude (a second: 9; an MJD or JD: 13, 10^-13 day = 8.64 ns; a decimal
// year: 16, 10^-16 year = 3.2 ns), prints back as given: the same digits,
// padded to the decimals the output carries for them.
TEST(RoundTrip, EveryFormsInputPrintsBackAsGiven) {
  std::mt19937_64 random(58284);
  struct Line {
    std::string input, key, expected;
  };
  std::vector<Line> lines;
  const auto add = [&](std::string form, std::string value, const char* key, std::size_t decimals) {
    lines.push_back({form + " " + value, key, Padded(value, decimals)});
  };
  for (int i = 0; i < 400; ++i) {
    const std::size_t k9 = random() % 10, k13 = random() % 14, k16 = random() % 17;
    const std::int64_t n = std::uniform_int_distribution<std::int64_t>(kFirst, kEnd - 1)(random);
    const std::string date = Iso(n, static_cast<int>(k9));
    lines.push_back({"--date " + date, "gps_time",
                     k9 == 0 ? date + ".000" : Padded(date, std::max<std::size_t>(3, k9))});
    add("--mjd", Number(random, 15385 + static_cast<std::int64_t>(random() % 109208), k13), "mjd",
        std::max<std::size_t>(9, k13));
    add("--jd", Number(random, 2415386 + static_cast<std::int64_t>(random() % 109207), k13), "jd",
        std::max<std::size_t>(9, k13));
    add("--ydec", Number(random, 1901 + static_cast<std::int64_t>(random() % 299), k16),
        "decimal_year", std::max<std::size_t>(11, k16));
    add("--gps " + std::to_string(random() % 11478),
        Number(random, static_cast<std::int64_t>(random() % 604800), k9), "gps_second_of_week",
        std::max<std::size_t>(3, k9));
    add("--gal " + std::to_string(random() % 10454),
        Number(random, static_cast<std::int64_t>(random() % 604800), k9), "gal_second_of_week",
        std::max<std::size_t>(3, k9));
    add("--bds " + std::to_string(random() % 10122),
        Number(random, static_cast<std::int64_t>(random() % 604800), k9), "bds_second_of_week",
        std::max<std::size_t>(3, k9));
    add("--unix", Number(random, 63072000 + static_cast<std::int64_t>(random() % 7195046380), k9),
        "unix", std::max<std::size_t>(3, k9));
  }
  // The ends of each form's range, with every digit that holds a nanosecond.
  add("--mjd", "15385", "mjd", 9);
  add("--mjd", "124592.9999999999999", "mjd", 13);
  add("--jd", "2415385.5", "jd", 9);
  add("--jd", "2524593.4999999999999", "jd", 13);
  add("--ydec", "1901", "decimal_year", 11);
  add("--ydec", "2199.9999999999999999", "decimal_year", 16);
  add("--gps 11478", "259199.999999999", "gps_second_of_week", 9);
  add("--gps 0", "0", "gps_second_of_week", 3);
  add("--gal 0", "0.000000001", "gal_second_of_week", 9);
  add("--bds 10122", "259185.999999999", "bds_second_of_week", 9);
  add("--unix", "63072000", "unix", 3);
  add("--unix", "7258118381.999999999", "unix", 9);
  add("--date", "1901-01-01T00:00:00.000000000", "gps_time", 9);
  add("--date", "2199-12-31T23:59:59.999999999", "gps_time", 9);
  std::string input;
  for (const Line& l : lines) input += l.input + "\n";
  const std::vector<Record> records = Batch({}, input);
  ASSERT_EQ(records.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    ASSERT_EQ(records[i].at(lines[i].key), lines[i].expected) << lines[i].input;
}

}  // namespace
