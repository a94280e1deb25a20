#include "Tolmerand/record/EpochRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "gdata/FilePeriod.h"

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

// The index of `key` among the record's keys.
std::size_t KeyIndex(std::string_view key) {
  return static_cast<std::size_t>(std::find(kRecordKeys.begin(), kRecordKeys.end(), key) -
                                  kRecordKeys.begin());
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
  std::uint32_t decimals = 0;
  for (const GpsTime epoch : Epochs()) {
    SCOPED_TRACE(epoch.nanos);
    decimals = (decimals + 1) % 10;  // every count of decimals in turn
    const EpochRecord r =
        ComputeRecord(GpsTime{epoch.nanos + 456789}, LeapSecondList::BuiltIn(), decimals);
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

// The rows of a batch's table: a kept row's fields (every key, or every key
// named one by one; elapsed with a second epoch) are the CSV row's fields in
// the table's delimiter, a missing one given its text; a row of chosen keys
// picks them from the CSV row; a rejected line's row and the keys have as
// many fields.
TEST(RecordWriters, TableRowsHoldTheCsvFieldsOfTheirKeys) {
  const GpsTime since{1213105530 * kNanosPerSecond};
  bool elapsed = false;
  for (const GpsTime epoch : Epochs()) {
    SCOPED_TRACE(epoch.nanos);
    elapsed = !elapsed;
    const EpochRecord r = ComputeRecord(epoch, LeapSecondList::BuiltIn(), 3,
                                        elapsed ? std::optional(since) : std::nullopt);
    std::vector<std::size_t> every;
    for (std::size_t k = 0; k < kRecordFields; ++k) every.push_back(k);
    if (elapsed) every.push_back(kElapsedField);
    std::string csv;
    AppendRecord(csv, r, RecordOutput{RecordFormat::kCsv, {}, std::nullopt});
    const std::vector<std::string> fields = Split(csv.substr(0, csv.size() - 1), ',');
    ASSERT_EQ(fields.size(), every.size());
    std::string expected;
    for (std::size_t i = 0; i < fields.size(); ++i)
      (expected += i > 0 ? "|" : "") += fields[i].empty() ? "-" : fields[i];
    std::string fast, named;
    AppendDelimitedFields(fast, &r, {}, elapsed, '|', "-");
    AppendDelimitedFields(named, &r, every, elapsed, '|', "-");
    ASSERT_EQ(fast, expected);
    ASSERT_EQ(named, expected);
    // Chosen keys, one twice, in another order.
    const std::vector<std::size_t> chosen = {KeyIndex("utc"), KeyIndex("gps_week"), KeyIndex("utc"),
                                             every.back()};
    std::string row, delimited;
    AppendRecord(row, r, RecordOutput{RecordFormat::kCsv, chosen, std::nullopt});
    AppendDelimitedFields(delimited, &r, chosen, elapsed, ';', "");
    std::string picked;
    for (std::size_t i = 0; i < chosen.size(); ++i)
      (picked += i > 0 ? "," : "") +=
          fields[chosen[i] == kElapsedField ? kRecordFields : chosen[i]];
    ASSERT_EQ(row, picked + "\n");
    ASSERT_EQ(Split(delimited, ';'), Split(picked, ','));
    std::string missing, keys;
    AppendMissingRecord(missing, RecordFormat::kCsv, {}, elapsed);
    AppendDelimitedKeys(keys, {}, elapsed, ',');
    ASSERT_EQ(missing, std::string(every.size() - 1, ',') + "\n");
    ASSERT_EQ(keys + "\n",
              RecordHeader(RecordOutput{RecordFormat::kCsv, {}, std::nullopt}, elapsed));
    ASSERT_EQ(Split(keys, ',').size(), every.size());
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

// The calendar time and the second of day of nanosecond epochs, with every
// count of decimals, against std::chrono: cut toward the past, never rounded.
TEST(RecordWriters, SecondsAreCutToTheirDecimalsOverTheRange) {
  std::uint32_t decimals = 0;
  for (const GpsTime ms_epoch : Epochs()) {
    const GpsTime epoch{ms_epoch.nanos + (ms_epoch.nanos / kMilli) % 1000000 * 997 % kMilli};
    decimals = (decimals + 7) % 10;
    SCOPED_TRACE(std::to_string(epoch.nanos) + " " + std::to_string(decimals));
    std::string csv;
    AppendCsvRecord(csv, ComputeRecord(epoch, LeapSecondList::BuiltIn(), decimals));
    const std::vector<std::string> f = Split(csv.substr(0, csv.size() - 1), ',');
    const sys_time<nanoseconds> t = sys_days{year{1980} / January / 6} + nanoseconds{epoch.nanos};
    const sys_days day = floor<days>(t);
    const std::int64_t ns = (t - day).count();
    const year_month_day ymd{day};
    const hh_mm_ss<nanoseconds> time{t - day};
    char iso[32], digits[16];
    std::snprintf(iso, sizeof iso, "%04d-%02u-%02uT%02lld:%02lld:%02lld",
                  static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<long long>(time.hours().count()),
                  static_cast<long long>(time.minutes().count()),
                  static_cast<long long>(time.seconds().count()));
    std::snprintf(digits, sizeof digits, "%09lld", static_cast<long long>(ns % 1000000000));
    const std::string fraction = decimals == 0 ? "" : "." + std::string(digits, decimals);
    ASSERT_EQ(f[0], iso + fraction);
    ASSERT_EQ(f[3], std::to_string(ns / 1000000000) + fraction);
  }
}

// At the last nanosecond of the range, no count of decimals rounds the MJD,
// JD or decimal year up to the end of the range, which would not read back.
TEST(RecordWriters, NoRoundingPassesTheEndOfTheRange) {
  for (std::uint32_t decimals = 0; decimals <= kMaxSecondsDecimals; ++decimals) {
    SCOPED_TRACE(decimals);
    std::string csv;
    AppendCsvRecord(csv,
                    ComputeRecord(GpsTime{kEndGpsTime - 1}, LeapSecondList::BuiltIn(), decimals));
    const std::vector<std::string> f = Split(csv.substr(0, csv.size() - 1), ',');
    const std::size_t year_decimals = std::max<std::size_t>(10, decimals + 8);
    const std::size_t day_decimals = std::max<std::size_t>(9, decimals + 5);
    // 1 ns is 3.2e-17 of a year: 17 decimals show its 3.
    EXPECT_EQ(f[4], "2199." + (year_decimals < 17 ? std::string(year_decimals, '9')
                                                  : std::string(16, '9') + "7"));
    EXPECT_EQ(f[5], "124592." + std::string(day_decimals, '9'));
    EXPECT_EQ(f[6], "2524593.4" + std::string(day_decimals - 1, '9'));
    // The first instant is exact at every count.
    csv.clear();
    AppendCsvRecord(csv,
                    ComputeRecord(GpsTime{kFirstGpsTime}, LeapSecondList::BuiltIn(), decimals));
    const std::vector<std::string> g = Split(csv.substr(0, csv.size() - 1), ',');
    EXPECT_EQ(g[4], "1901." + std::string(year_decimals, '0'));
    EXPECT_EQ(g[5], "15385." + std::string(day_decimals, '0'));
    EXPECT_EQ(g[6], "2415385.5" + std::string(day_decimals - 1, '0'));
  }
}

// The file-period keys, written from the record's own texts, are the
// library's civil2rinexPeriodStart and civil2rinex2Period: every minute of
// four days (a leap day, two year ends, the range's last day), and the
// epochs over the range.
TEST(FilePeriodKeys, AgreeWithTheLibraryEveryMinuteOfFourDaysAndOverTheRange) {
  std::vector<GpsTime> epochs = Epochs();
  for (const year_month_day d :
       {year{2016} / 2 / 29, year{2016} / 12 / 31, year{1999} / 12 / 31, year{2199} / 12 / 31}) {
    const std::int64_t day = (sys_days{d} - sys_days{year{1980} / January / 6}).count();
    for (std::int64_t m = 0; m < 1440; ++m)
      epochs.push_back(GpsTime{(day * 1440 + m) * 60000 * kMilli + 59999 * kMilli});
  }
  constexpr FilePeriod kPeriods[] = {FilePeriod::kDay, FilePeriod::kHour, FilePeriod::kQuarterHour};
  // The five keys in a row: the three starts, the two RINEX 2 names.
  const std::size_t day_start = KeyIndex("rinex_day_start");
  ASSERT_EQ(kRecordKeys[day_start + 4], "rinex2_hourly");
  for (const GpsTime t : epochs) {
    std::string csv;
    AppendCsvRecord(csv, ComputeRecord(t, LeapSecondList::BuiltIn(), 3));
    const std::vector<std::string> f = Split(csv.substr(0, csv.size() - 1), ',');
    ASSERT_EQ(f.size(), kRecordFields);
    const CivilTime c = gps2civil(t);
    for (std::size_t i = 0; i < 3; ++i)
      ASSERT_EQ(f[day_start + i], civil2rinexPeriodStart(c, kPeriods[i]).data()) << csv;
    ASSERT_EQ(f[day_start + 3], civil2rinex2Period(c, FilePeriod::kDay).data()) << csv;
    ASSERT_EQ(f[day_start + 4], civil2rinex2Period(c, FilePeriod::kHour).data()) << csv;
  }
}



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
  EXPECT_EQ(f[KeyIndex("unix")], text);
  EXPECT_EQ(f[KeyIndex("utc")], "1901-01-02T00:00:09.250");
}

// The texts and values of one field of `r`: "-" when it does not exist.
std::string FieldOf(const RecordField& f, const EpochRecord& r) {
  if (!RecordFieldExists(f, r)) return "-";
  char text[kMaxRecordText];
  std::string s(text, f.text(r, text));
  if (f.count != nullptr) s += " " + std::to_string(f.count(r));
  if (f.kind == RecordKind::kSeconds || f.kind == RecordKind::kMeasure) {
    const ExactNumber x = RecordFieldExact(f, r);
    char d[40];
    std::snprintf(d, sizeof d, " %a", RecordFieldDouble(f, r));
    s += (x.negative ? " -" : " ") + std::to_string(x.whole) + "+" + std::to_string(x.numerator) +
         "/" + std::to_string(x.denominator) + d;
  }
  return s;
}

// The parts a row names are enough: a record of only those parts (as the
// Python module computes for its columns) gives each field's text, count,
// exact value and double as the whole record does, at the ends of the range,
// at the starts of the week numberings, UTC and GLONASS's intervals, through
// an inserted leap second, and over the range.
TEST(RecordFieldRows, ThePartsOfARowGiveItsFieldAsTheWholeRecord) {
  const LeapSecondList& leaps = LeapSecondList::BuiltIn();
  std::vector<GpsTime> epochs = Epochs();
  for (const std::int64_t day : {-1, 0, 7167, 9490})  // 1980-01-06, 1999-08-22, 2006-01-01 (BDT)
    for (const std::int64_t d : {-kMilli, std::int64_t{0}, 14000 * kMilli})
      epochs.push_back(GpsTime{(day < 0 ? 0 : day) * kNanosPerDay + d});
  const GpsTime leap = *utc2gps({2016, 12, 31, 23, 59, 59500000000}, leaps);  // then 23:59:60.5
  for (const std::int64_t s : {0, 1, 2}) epochs.push_back(GpsTime{leap.nanos + s * 1000000000});
  const GpsTime utc0 = *utc2gps({1972, 1, 1, 0, 0, 0}, leaps);
  const GpsTime glonass0 = *utc2gps({1995, 12, 31, 21, 0, 0}, leaps);  // 1996-01-01 00:00 Moscow
  for (const GpsTime t : {utc0, glonass0})
    for (const std::int64_t d : {-kMilli, std::int64_t{0}}) epochs.push_back(GpsTime{t.nanos + d});
  for (const GpsTime t : epochs) {
    const EpochRecord whole = ComputeRecord(t, leaps, 9);
    for (std::size_t k = 0; k < kRecordKeyCount; ++k) {
      const RecordField& f = kRecordFieldRows[k];
      EpochRecord part{};
      part.decimals = 9;
      ComputeRecordParts(t, leaps, f.parts, part);
      ASSERT_EQ(FieldOf(f, part), FieldOf(f, whole)) << f.key << " at " << t.nanos;
    }
  }
}

// The calendar on UTC through the leap second ending 2016-12-31, a day of
// 86401 SI seconds: exact values as astropy 5.2.1's UTC scale counts the day
// (Time('2016-12-31T23:59:60.5', scale='utc').mjd = 57753.99999421303 =
// 57753 + 86400.5/86401, .jd of 12:00:00 = 2457753.9999942130), the double
// within astropy's; the day after lasts 86400 s again.
TEST(RecordFieldRows, UtcCalendarCountsTheLeapSecondsDay) {
  const LeapSecondList& leaps = LeapSecondList::BuiltIn();
  struct Case {
    CivilTime utc;
    std::string_view key, want;
    double astropy;
  } cases[] = {
      {{2016, 12, 31, 23, 59, 60500000000}, "utc_mjd", "57753.999994213 57753+86400500000000/86401000000000",
       57753.99999421303},
      {{2016, 12, 31, 23, 59, 60500000000}, "utc_jd", "2457754.499994213 2457754+43200000000000/86401000000000",
       2457754.499994213},
      {{2016, 12, 31, 12, 0, 0}, "utc_jd", "2457753.999994213 2457753+86400500000000/86401000000000",
       2457753.999994213},
      {{2016, 12, 31, 12, 0, 500000000}, "utc_jd", "2457754.000000000 2457754+0/86401000000000",
       2457754.0},
      {{2016, 12, 31, 23, 59, 60999999999}, "utc_second_of_day", "86400.999 86400+999999999/1000000000",
       86400.999999999},
      {{2016, 12, 31, 23, 59, 60500000000}, "utc_day_of_year", "366 366+0/1", 366},
      {{2017, 1, 1, 0, 0, 500000000}, "utc_mjd", "57754.000005787 57754+500000000/86400000000000",
       57754.000005787037},
      {{2017, 1, 1, 0, 0, 500000000}, "utc_day_of_year", "1 1+0/1", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const EpochRecord r = ComputeRecord(*utc2gps(c.utc, leaps), leaps, 3);
    const RecordField& f = kRecordFieldRows[RecordFieldIndex(c.key)];
    char text[kMaxRecordText];
    const ExactNumber x = RecordFieldExact(f, r);
    EXPECT_EQ(std::string(text, f.text(r, text)) + " " + std::to_string(x.whole) + "+" +
                  std::to_string(x.numerator) + "/" + std::to_string(x.denominator),
              c.want);
    if (f.kind != RecordKind::kWhole) {
      EXPECT_NEAR(RecordFieldDouble(f, r), c.astropy, 1e-9);
    }
  }
}

// The table: keys found by name, in the order of the outputs, elapsed last;
// the text of each kind as the outputs write it (2018-06-15 13:45:30.5 GPS,
// GPS week 2005 second 481530.5).
TEST(RecordFieldRows, FindKeysByNameAndWriteEachKind) {
  EXPECT_EQ(RecordFieldIndex("gps_time"), 0u);
  EXPECT_EQ(RecordFieldIndex("elapsed"), kElapsedField);
  EXPECT_EQ(RecordFieldIndex("nothing"), kRecordFieldCount);
  for (std::size_t k = 0; k < kRecordFields; ++k) EXPECT_EQ(RecordFieldIndex(kRecordKeys[k]), k);
  const EpochRecord r = ComputeRecord(*gpsweek2gps({2005, 481530500000000}),
                                      LeapSecondList::BuiltIn(), 3, GpsTime{0}, {true, 86400000000000, 0});
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"gps_time", "2018-06-15T13:45:30.500 -"},  // a calendar time: no count
      {"weekday", "Friday -"},
      {"gps_week", "2005 2005"},
      {"utc_provisional", "false 0"},
      {"file_period", "86400 86400000000000 86400+0/1000000000 0x1.518p+16"},
      {"file_sampling", "-"},
  };
  for (const auto& [key, expected] : cases) {
    const RecordField& f = kRecordFieldRows[RecordFieldIndex(key)];
    std::string s = FieldOf(f, r);
    if (f.kind == RecordKind::kTime || f.kind == RecordKind::kText) s += " -";
    EXPECT_EQ(s, expected) << key;
  }
}

// The library's row of every field, the one call the whole-record writers
// make, against the row written field by field from the table's text
// functions: every layout, with and without elapsed, at the ends of the
// range and over it, at the starts of the week numberings, both UTC sides
// of inserted leap seconds and every count of decimals; and the row of a
// list of fields (one twice) and of no record.
TEST(RecordFieldRows, TheRowOfEveryFieldIsTheRowsTextsInTurn) {
  const LeapSecondList& leaps = LeapSecondList::BuiltIn();
  std::vector<GpsTime> epochs = Epochs();
  for (const std::int64_t day : {0, 7167, 9490})  // 1980-01-06, 1999-08-22, 2006-01-01 (BDT)
    for (const std::int64_t d : {-kMilli, std::int64_t{0}, 14000 * kMilli})
      epochs.push_back(GpsTime{day * kNanosPerDay + d});
  for (const CivilTime leap :
       {CivilTime{1972, 6, 30, 23, 59, 59000000000}, CivilTime{2016, 12, 31, 23, 59, 59999000000}})
    for (const std::int64_t s : {0, 1, 2})
      epochs.push_back(GpsTime{utc2gps(leap, leaps)->nanos + s * 500000000});
  const RecordRowStyle styles[] = {{RecordRowLayout::kPlain, ',', ""},
                                   {RecordRowLayout::kPairs, ' ', "-"},
                                   {RecordRowLayout::kJson, ',', "null"},
                                   {RecordRowLayout::kPlain, '|', "n/a"}};
  const GpsTime since{1213105530 * kNanosPerSecond};
  std::uint32_t decimals = 0;
  for (const GpsTime t : epochs) {
    decimals = (decimals + 1) % 10;
    const bool elapsed = decimals % 2 == 0;
    const EpochRecord r =
        ComputeRecord(t, leaps, decimals, elapsed ? std::optional(since) : std::nullopt,
                      {true, 900 * kNanosPerSecond, 0});
    std::vector<std::size_t> every;
    for (std::size_t k = 0; k < kRecordKeyCount; ++k) every.push_back(k);
    every.push_back(kElapsedField);
    const std::size_t n = elapsed ? kRecordFieldCount : kRecordKeyCount;
    for (const RecordRowStyle& style : styles) {
      std::string expected;
      for (std::size_t i = 0; i < n; ++i) {
        const RecordField& f = kRecordFieldRows[every[i]];
        if (i > 0) expected += style.separator;
        if (style.layout == RecordRowLayout::kPairs) expected += std::string(f.key) + "=";
        if (style.layout == RecordRowLayout::kJson) expected += "\"" + std::string(f.key) + "\":";
        const bool quoted = style.layout == RecordRowLayout::kJson &&
                            (f.kind == RecordKind::kText || f.kind == RecordKind::kTime);
        char text[kMaxRecordText];
        expected += !RecordFieldExists(f, r) ? std::string(style.missing)
                    : quoted                 ? "\"" + std::string(text, f.text(r, text)) + "\""
                                             : std::string(text, f.text(r, text));
      }
      char row[kMaxRecordRow];
      ASSERT_EQ(std::string(row, WriteRecordRow(row, r, elapsed, style)), expected) << t.nanos;
      ASSERT_EQ(std::string(row, WriteRecordRow(row, &r, every.data(), n, style)), expected)
          << t.nanos;
    }
  }
  const EpochRecord r = ComputeRecord(GpsTime{0}, leaps, 3);
  const std::size_t chosen[] = {RecordFieldIndex("utc"), RecordFieldIndex("gps_week"),
                                RecordFieldIndex("utc"), kElapsedField};
  const RecordRowStyle json{RecordRowLayout::kJson, ',', "null"};
  char row[kMaxRecordRow];
  EXPECT_EQ(std::string(row, WriteRecordRow(row, &r, chosen, 4, json)),
            "\"utc\":\"1980-01-06T00:00:00.000\",\"gps_week\":0,"
            "\"utc\":\"1980-01-06T00:00:00.000\",\"elapsed\":null");
  EXPECT_EQ(std::string(row, WriteRecordRow(row, nullptr, chosen, 4, json)),
            "\"utc\":null,\"gps_week\":null,\"utc\":null,\"elapsed\":null");
  EXPECT_EQ(std::string(row, WriteRecordRow(row, &r, chosen, 0, json)), "");
}

}  // namespace
