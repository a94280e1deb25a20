#include "Tolmerand/EpochRecord.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::chrono;
using namespace tolmerand;

constexpr std::int64_t kMilli = 1000000;

std::vector<std::string> Split(std::string_view s, char separator) {
  std::vector<std::string> parts;
  for (;;) {
    const std::size_t at = s.find(separator);
    parts.emplace_back(s.substr(0, at));
    if (at == std::string_view::npos) return parts;
    s.remove_prefix(at + 1);
  }
}

// Epochs over the whole range (a stride of a little over five days and an
// odd number of milliseconds, so that every time of day and digit count
// comes up) and at its ends.
std::vector<GpsTime> Epochs() {
  std::vector<GpsTime> epochs = {GpsTime{kFirstGpsTime}, GpsTime{kEndGpsTime - kMilli}, GpsTime{0},
                                 GpsTime{-kMilli}};
  for (std::int64_t n = kFirstGpsTime; n < kEndGpsTime; n += 7919 * 60000 * kMilli + 4567 * kMilli)
    epochs.push_back(GpsTime{n});
  return epochs;
}

// The calendar time of GPS time `n` (whole milliseconds), by std::chrono:
// days from 1980-01-06 and the time of day.
std::string ChronoIso(std::int64_t n) {
  const sys_time<milliseconds> t = sys_days{year{1980} / January / 6} + milliseconds{n / kMilli};
  const sys_days day = floor<days>(t);
  const year_month_day ymd{day};
  const hh_mm_ss<milliseconds> time{t - day};
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lld.%03lld",
                static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()), static_cast<long long>(time.hours().count()),
                static_cast<long long>(time.minutes().count()),
                static_cast<long long>(time.seconds().count()),
                static_cast<long long>(time.subseconds().count()));
  return text;
}

// Every output format gives the same field texts: the CSV row (also through a
// stream), the JSON line read with a JSON parser, and the batch's key=value
// summary; missing fields empty, null and "-".
TEST(RecordWriters, EveryFormatGivesTheSameFieldsOverTheRange) {
  for (const GpsTime epoch : Epochs()) {
    SCOPED_TRACE(epoch.nanos);
    const EpochRecord r = ComputeRecord(epoch, LeapSecondList::BuiltIn(), 3);
    std::string csv, json, summary;
    AppendCsvRecord(csv, r);
    AppendJsonRecord(json, r);
    AppendSummaryRecord(summary, r);
    std::ostringstream csv_stream, json_stream;
    WriteCsvRecord(csv_stream, r);
    WriteJsonRecord(json_stream, r);
    ASSERT_EQ(csv_stream.str(), csv);
    ASSERT_EQ(json_stream.str(), json);
    ASSERT_EQ(csv.back(), '\n');
    ASSERT_EQ(summary.back(), '\n');
    const std::vector<std::string> fields = Split(csv.substr(0, csv.size() - 1), ',');
    const std::vector<std::string> pairs = Split(summary.substr(0, summary.size() - 1), ' ');
    const nlohmann::ordered_json object = nlohmann::ordered_json::parse(json);
    ASSERT_EQ(fields.size(), kRecordFields);
    ASSERT_EQ(pairs.size(), kRecordFields);
    ASSERT_EQ(object.size(), kRecordFields);
    std::size_t k = 0;
    for (const auto& [key, value] : object.items()) {
      const std::string& field = fields[k];
      ASSERT_EQ(key, kRecordKeys[k]);
      ASSERT_EQ(pairs[k], std::string(kRecordKeys[k]) + "=" + (field.empty() ? "-" : field));
      if (field.empty())
        ASSERT_TRUE(value.is_null()) << key;
      else if (value.is_string())
        ASSERT_EQ(value.get<std::string>(), field) << key;
      else if (value.is_boolean())
        ASSERT_EQ(value.get<bool>() ? "true" : "false", field) << key;
      else
        ASSERT_EQ(value.get<double>(), std::stod(field)) << key;
      ++k;
    }
  }
}

// The GPS-time fields against std::chrono: the calendar time, weekday, day of
// year, second of day and MJD (days since 1858-11-17).
TEST(RecordWriters, GpsCalendarFieldsMatchChronoOverTheRange) {
  constexpr const char* kNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                    "Thursday", "Friday", "Saturday"};
  for (const GpsTime epoch : Epochs()) {
    SCOPED_TRACE(epoch.nanos);
    std::string csv;
    AppendCsvRecord(csv, ComputeRecord(epoch, LeapSecondList::BuiltIn(), 3));
    const std::vector<std::string> f = Split(csv.substr(0, csv.size() - 1), ',');
    const sys_time<milliseconds> t =
        sys_days{year{1980} / January / 6} + milliseconds{epoch.nanos / kMilli};
    const sys_days day = floor<days>(t);
    const std::int64_t ms_of_day = (t - day).count();
    const year_month_day ymd{day};
    const std::int64_t doy = (day - sys_days{ymd.year() / January / 1}).count() + 1;
    const std::int64_t mjd = (day - sys_days{year{1858} / November / 17}).count();
    char second[24];
    std::snprintf(second, sizeof second, "%lld.%03lld", static_cast<long long>(ms_of_day / 1000),
                  static_cast<long long>(ms_of_day % 1000));
    ASSERT_EQ(f[0], ChronoIso(epoch.nanos));
    ASSERT_EQ(f[1], kNames[weekday{day}.c_encoding()]);
    ASSERT_EQ(f[2], std::to_string(doy));
    ASSERT_EQ(f[3], second);
    ASSERT_EQ(f[5].substr(0, f[5].find('.')), std::to_string(mjd));
  }
}

}  // namespace

// A list of leap seconds that starts before 1970 (built by hand; the file
// reader refuses days before 1972) gives Unix times below zero: written with
// a minus sign, never wrapped to a huge count.
TEST(RecordWriters, UnixTimeBefore1970HasAMinusSign) {
  LeapSecondList leaps;
  ASSERT_TRUE(leaps.Append({kMjdFirstDay, 10}));  // GPS - UTC = -9 s from 1901-01-01
  const sys_time<milliseconds> gps = sys_days{year{1901} / January / 2} + milliseconds{250};
  const GpsTime epoch{(gps - sys_days{year{1980} / January / 6}).count() * kMilli};
  std::string csv;
  AppendCsvRecord(csv, ComputeRecord(epoch, leaps, 3));
  const std::vector<std::string> f = Split(csv.substr(0, csv.size() - 1), ',');
  const std::int64_t unix_ms = (gps + seconds{9}).time_since_epoch().count();  // -2177366390750
  ASSERT_LT(unix_ms, 0);
  char text[32];
  std::snprintf(text, sizeof text, "-%lld.%03lld", static_cast<long long>(-unix_ms / 1000),
                static_cast<long long>(-unix_ms % 1000));
  EXPECT_EQ(f[23], text);
  EXPECT_EQ(f[17], "1901-01-02T00:00:09.250");
}
