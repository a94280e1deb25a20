// An independent model of the modern interface's epoch record, for the
// harnesses that see records (modern, batch, leapseconds).
//
// CheckRecord reads one JSON record (a flat object on one line) and rebuilds
// every field from its `gps_time` alone, in plain integer arithmetic written
// here: the proleptic Gregorian calendar counted in days from 1970-01-01,
// times in nanoseconds. Galileo weeks count from 1999-08-22 (GPS week 1024),
// BeiDou Time is GPS time less 14 s from 2006-01-01 00:00 BDT, TAI is GPS time
// plus 19 s, UTC follows TAI - UTC of a leap-second table (an inserted second
// reads 23:59:60), GLONASS time is UTC + 3 h with its four-year intervals from
// 1996 (none before), Unix time counts the UTC days since 1970 at 86 400 s, TT is TAI +
// 32.184 s, NavIC counts Galileo's weeks, GPS seconds count from 1980-01-06,
// and the RINEX, IGS and SINEX epochs are taken on GPS time. A field shown with a fixed
// number of decimals (the times and seconds: those of `gps_time`) must read
// exactly; MJD, JD and the decimal year must lie within half a unit of their
// last decimal (plus one unit of `gps_time`'s last decimal, the precision of
// the instant the model knows) of the exact value.
//
//   fuzzing::LeapTable leaps = fuzzing::PublishedLeaps();
//   fuzzing::CheckRecord(json_line, leaps, input);  // Fail()s on any difference
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/harness.h"

namespace fuzzing {

// ---- A leap-second table: from 00:00 UTC of day `mjd`, TAI - UTC ----------------

struct LeapRow {
  std::int64_t mjd;
  std::int64_t tai_minus_utc;
};
struct LeapTable {
  std::vector<LeapRow> rows;  // days strictly increasing
  std::int64_t expiry = 0;    // MJD of the first day no longer vouched for
};

// TAI - UTC as IERS Bulletin C announces it (no leap second after 2017-01-01),
// on the MJD of each date (1972-01-01 is MJD 41317). The expiry is the list's
// own: the tables in use set it.
inline LeapTable PublishedLeaps(std::int64_t expiry) {
  LeapTable t;
  t.rows = {{41317, 10}, {41499, 11}, {41683, 12}, {42048, 13}, {42413, 14}, {42778, 15},
            {43144, 16}, {43509, 17}, {43874, 18}, {44239, 19}, {44786, 20}, {45151, 21},
            {45516, 22}, {46247, 23}, {47161, 24}, {47892, 25}, {48257, 26}, {48804, 27},
            {49169, 28}, {49534, 29}, {50083, 30}, {50630, 31}, {51179, 32}, {53736, 33},
            {54832, 34}, {56109, 35}, {57204, 36}, {57754, 37}};
  t.expiry = expiry;
  return t;
}

// ---- Calendar ----------------------------------------------------------------------

inline std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

inline bool IsLeapYear(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
inline std::int64_t YearLength(std::int64_t y) { return IsLeapYear(y) ? 366 : 365; }
inline std::int64_t MonthLength(std::int64_t y, std::int64_t m) {
  static const std::int64_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}
// Leap years in [1, y]: every fourth, not the centuries, but every fourth century.
inline std::int64_t LeapYearsThrough(std::int64_t y) { return y / 4 - y / 100 + y / 400; }
// Days from 1970-01-01 to January 1 of `y` (y >= 1).
inline std::int64_t DaysToYear(std::int64_t y) {
  return 365 * (y - 1970) + LeapYearsThrough(y - 1) - LeapYearsThrough(1969);
}
inline std::int64_t DaysOf(std::int64_t y, std::int64_t m, std::int64_t d) {
  std::int64_t days = DaysToYear(y);
  for (std::int64_t k = 1; k < m; ++k) days += MonthLength(y, k);
  return days + d - 1;
}
struct Date {
  std::int64_t y, m, d, doy;
};
inline Date DateOf(std::int64_t days) {
  Date r{1970 + FloorDiv(days, 366), 1, 1, 0};  // at or before the year
  while (DaysToYear(r.y + 1) <= days) ++r.y;
  while (DaysToYear(r.y) > days) --r.y;
  std::int64_t rest = days - DaysToYear(r.y);
  r.doy = rest + 1;
  while (rest >= MonthLength(r.y, r.m)) rest -= MonthLength(r.y, r.m++);
  r.d = rest + 1;
  return r;
}

constexpr std::int64_t kNsPerSecond = 1000000000;
constexpr std::int64_t kNsPerDay = 86400 * kNsPerSecond;
constexpr std::int64_t kNsPerWeek = 7 * kNsPerDay;
constexpr std::int64_t kMjdOf1970 = 40587;

// ---- Text ------------------------------------------------------------------------

// `ns` (>= 0) as seconds with `decimals` (0 to 9) decimals; the value must
// be a whole number of the last decimal's unit.
inline std::string Seconds(std::int64_t ns, int decimals) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(ns / kNsPerSecond));
  std::string s = buf;
  if (decimals > 0) {
    std::snprintf(buf, sizeof buf, "%09lld", static_cast<long long>(ns % kNsPerSecond));
    s += '.';
    s.append(buf, static_cast<std::size_t>(decimals));
  }
  return s;
}

// "YYYY-MM-DDTHH:MM:SS[.fff]" of a day and nanoseconds into it (up to one
// second beyond the day: the inserted second 23:59:60).
inline std::string DateTime(std::int64_t days, std::int64_t ns_of_day, int decimals) {
  const Date d = DateOf(days);
  const std::int64_t s = ns_of_day / kNsPerSecond;
  const std::int64_t h = s >= 86400 ? 23 : s / 3600, mi = s >= 86400 ? 59 : s / 60 % 60,
                     sec = s >= 86400 ? 60 : s % 60;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld",
                static_cast<long long>(d.y), static_cast<long long>(d.m),
                static_cast<long long>(d.d), static_cast<long long>(h), static_cast<long long>(mi),
                static_cast<long long>(sec));
  std::string text = buf;
  if (decimals > 0) {
    std::snprintf(buf, sizeof buf, "%09lld", static_cast<long long>(ns_of_day % kNsPerSecond));
    text += '.';
    text.append(buf, static_cast<std::size_t>(decimals));
  }
  return text;
}

// ---- The record's JSON -------------------------------------------------------------

// The keys of a record, in their order.
inline const std::vector<std::string>& RecordKeys() {
  static const std::vector<std::string> keys = {"gps_time",
                                                "weekday",
                                                "day_of_year",
                                                "second_of_day",
                                                "decimal_year",
                                                "mjd",
                                                "jd",
                                                "gps_seconds",
                                                "gps_week",
                                                "gps_day_of_week",
                                                "gps_second_of_week",
                                                "gps_week_10bit",
                                                "gps_rollovers",
                                                "gal_week",
                                                "gal_second_of_week",
                                                "bds_week",
                                                "bds_second_of_week",
                                                "irn_week",
                                                "irn_second_of_week",
                                                "gps_minus_utc",
                                                "utc",
                                                "tai",
                                                "tt",
                                                "utc_provisional",
                                                "utc_mjd",
                                                "utc_jd",
                                                "utc_day_of_year",
                                                "utc_second_of_day",
                                                "glonass_time",
                                                "glonass_n4",
                                                "glonass_nt",
                                                "unix",
                                                "rinex2_day",
                                                "rinex_long_start",
                                                "igs_wwwwd",
                                                "rinex_day_start",
                                                "rinex_hour_start",
                                                "rinex_quarter_start",
                                                "rinex2_daily",
                                                "rinex2_hourly",
                                                "sinex",
                                                "file_period",
                                                "file_sampling"};
  return keys;
}

// A field: its key and its value as written (a string without its quotes).
struct JsonField {
  std::string key, value;
  bool quoted = false;
};

// The fields of a flat JSON object on one line, "{...}\n"; false when it is
// not one (a nested value, an escape, a missing quote).
inline bool ParseFlatJson(std::string_view line, std::vector<JsonField>& fields) {
  fields.clear();
  if (line.size() < 3 || line.front() != '{' || line.substr(line.size() - 2) != "}\n") return false;
  std::size_t i = 1;
  const std::size_t end = line.size() - 2;
  while (i < end) {
    JsonField f;
    if (line[i] != '"') return false;
    const std::size_t key_end = line.find('"', i + 1);
    if (key_end == std::string_view::npos || key_end + 1 >= end || line[key_end + 1] != ':')
      return false;
    f.key = std::string(line.substr(i + 1, key_end - i - 1));
    i = key_end + 2;
    if (i < end && line[i] == '"') {
      const std::size_t value_end = line.find('"', i + 1);
      if (value_end == std::string_view::npos || value_end >= end) return false;
      f.value = std::string(line.substr(i + 1, value_end - i - 1));
      f.quoted = true;
      i = value_end + 1;
    } else {
      const std::size_t comma = line.find(',', i);
      const std::size_t value_end = comma == std::string_view::npos || comma > end ? end : comma;
      f.value = std::string(line.substr(i, value_end - i));
      i = value_end;
    }
    if (f.value.find_first_of("\\{}[]") != std::string::npos) return false;
    fields.push_back(f);
    if (i < end) {
      if (line[i] != ',') return false;
      ++i;
    }
  }
  return true;
}

// The CSV row and the batch's one-line text summary the writers give for the
// same fields: values as in JSON without quotes, a missing value empty (CSV)
// or "-" (text).
inline std::string CsvRowOf(const std::vector<JsonField>& fields) {
  std::string row;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) row += ',';
    if (fields[i].quoted || fields[i].value != "null") row += fields[i].value;
  }
  return row + '\n';
}
inline std::string SummaryOf(const std::vector<JsonField>& fields) {
  std::string line;
  for (const JsonField& f : fields) {
    if (!line.empty()) line += ' ';
    line += f.key + '=' + (!f.quoted && f.value == "null" ? std::string("-") : f.value);
  }
  return line + '\n';
}

// ---- The model ---------------------------------------------------------------------

namespace record_model {

// A decimal number "[-]I[.F]": its digits as one integer and the count of
// decimals; false when the text is none.
inline bool ReadDecimal(const std::string& text, __int128& digits, int& decimals) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && text[i] == '-') negative = true, ++i;
  digits = 0;
  decimals = -1;
  bool any = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && decimals < 0) {
      decimals = 0;
      continue;
    }
    if (c < '0' || c > '9') return false;
    digits = digits * 10 + (c - '0');
    any = true;
    if (decimals >= 0) ++decimals;
    if (digits > (__int128{1} << 100)) return false;
  }
  if (decimals < 0) decimals = 0;
  if (negative) digits = -digits;
  return any;
}

inline __int128 Pow10(int n) {
  __int128 p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// A time "YYYY-MM-DDTHH:MM:SS[.f...]" to days since 1970 and nanoseconds into
// the day (the second may be 60); false when out of shape.
inline bool ReadTime(const std::string& text, std::int64_t& days, std::int64_t& ns, int& decimals) {
  int y, mo, d, h, mi, s, n = 0;
  if (text.size() < 19 ||
      std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &n) != 6 ||
      n != 19)
    return false;
  if (mo < 1 || mo > 12 || d < 1 || d > MonthLength(y, mo) || h > 23 || mi > 59 || s > 60)
    return false;
  days = DaysOf(y, mo, d);
  ns = (static_cast<std::int64_t>(h) * 3600 + mi * 60 + s) * kNsPerSecond;
  decimals = 0;
  if (text.size() > 19) {
    if (text[19] != '.' || text.size() > 29 || text.size() < 21) return false;
    std::int64_t fraction = 0;
    for (std::size_t i = 20; i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      fraction = fraction * 10 + (text[i] - '0');
      ++decimals;
    }
    for (int k = decimals; k < 9; ++k) fraction *= 10;
    ns += fraction;
  }
  return true;
}

}  // namespace record_model

// Checks every field of the JSON record `json` (one line with its line end)
// against the model, with the leap seconds of `leaps`. `input` names the run
// in a failure.
inline void CheckRecord(const std::string& json, const LeapTable& leaps, std::string_view input) {
  using namespace record_model;
  std::vector<JsonField> fields;
  if (!ParseFlatJson(json, fields)) Fail("a record that is no flat JSON object", input, json);
  const std::vector<std::string>& keys = RecordKeys();
  if (fields.size() != keys.size()) Fail("a record without the keys of a record", input, json);
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (fields[i].key != keys[i]) Fail("key " + keys[i] + " missing or out of place", input, json);
  // The place of a key in the record.
  auto at = [&](std::string_view key) {
    std::size_t i = 0;
    while (i < keys.size() && keys[i] != key) ++i;
    return i;
  };
  auto value = [&](std::string_view key) -> const JsonField& { return fields[at(key)]; };
  auto expect = [&](std::string_view key, const std::string& want, bool quoted) {
    const JsonField& f = value(key);
    if (f.value != want || f.quoted != quoted)
      Fail(std::string(key) + " is " + f.value + ", the model's " + want, input, json);
  };
  auto expect_null = [&](std::string_view key) { expect(key, "null", false); };
  auto number = [](std::int64_t v) { return std::to_string(v); };
  // A decimal value within half its last unit, plus `slack_ns` of the
  // instant, of the exact fraction num/den (num, den in the value's unit).
  auto expect_near = [&](std::string_view key, __int128 whole, __int128 num, __int128 den,
                         __int128 slack_num) {
    __int128 digits;
    int decimals;
    if (value(key).quoted || !ReadDecimal(value(key).value, digits, decimals) || decimals < 1)
      Fail(std::string(key) + " is no decimal number", input, json);
    // |digits / 10^k - (whole + num / den)| <= 1 / (2 * 10^k) + slack_num / den
    const __int128 scale = Pow10(decimals);
    const __int128 lhs = (digits - whole * scale) * den - num * scale;
    const __int128 bound = den + 2 * slack_num * scale;
    if ((lhs < 0 ? -lhs : lhs) * 2 > bound)
      Fail(std::string(key) + " is " + value(key).value + ", off the exact value", input, json);
  };

  // GPS time: the instant, as the model knows it.
  std::int64_t days = 0, ns_of_day = 0;
  int decimals = 0;
  if (!value("gps_time").quoted || !ReadTime(value("gps_time").value, days, ns_of_day, decimals) ||
      ns_of_day >= kNsPerDay)
    Fail("gps_time out of shape", input, json);
  const std::int64_t unit = static_cast<std::int64_t>(Pow10(9 - decimals));
  const std::int64_t t = days * kNsPerDay + ns_of_day;
  const Date date = DateOf(days);
  static const char* const kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
  expect("weekday", kWeekdays[(days % 7 + 7 + 4) % 7], true);  // 1970-01-01 was a Thursday
  expect("day_of_year", number(date.doy), false);
  expect("second_of_day", Seconds(ns_of_day, decimals), false);
  {
    const std::int64_t len = YearLength(date.y);
    const std::int64_t into = (date.doy - 1) * kNsPerDay + ns_of_day;
    expect_near("decimal_year", date.y, into, __int128{len} * kNsPerDay, unit);
  }
  expect_near("mjd", days + kMjdOf1970, ns_of_day, kNsPerDay, unit);
  expect_near("jd", days + kMjdOf1970 + 2400000, ns_of_day + kNsPerDay / 2, kNsPerDay, unit);

  // GPS, Galileo and BeiDou weeks.
  const std::int64_t gps0 = DaysOf(1980, 1, 6) * kNsPerDay;
  // GPS seconds: the instant less the GPS epoch, with a sign below it.
  expect("gps_seconds", t >= gps0 ? Seconds(t - gps0, decimals) : "-" + Seconds(gps0 - t, decimals),
         false);
  if (t >= gps0) {
    const std::int64_t week = (t - gps0) / kNsPerWeek, into = (t - gps0) % kNsPerWeek;
    expect("gps_week", number(week), false);
    expect("gps_day_of_week", number(into / kNsPerDay), false);
    expect("gps_second_of_week", Seconds(into, decimals), false);
    expect("gps_week_10bit", number(week % 1024), false);
    expect("gps_rollovers", number(week / 1024), false);
    char igs[32];
    std::snprintf(igs, sizeof igs, "%04lld%lld", static_cast<long long>(week),
                  static_cast<long long>(into / kNsPerDay));
    expect("igs_wwwwd", igs, true);
    // Galileo and NavIC count the same weeks, from GPS week 1024 (1999-08-22).
    if (t >= DaysOf(1999, 8, 22) * kNsPerDay) {
      expect("gal_week", number(week - 1024), false);
      expect("gal_second_of_week", Seconds(into, decimals), false);
      expect("irn_week", number(week - 1024), false);
      expect("irn_second_of_week", Seconds(into, decimals), false);
    } else {
      expect_null("gal_week");
      expect_null("gal_second_of_week");
      expect_null("irn_week");
      expect_null("irn_second_of_week");
    }
  } else {
    for (const char* key :
         {"gps_week", "gps_day_of_week", "gps_second_of_week", "gps_week_10bit", "gps_rollovers",
          "gal_week", "gal_second_of_week", "irn_week", "irn_second_of_week", "igs_wwwwd"})
      expect_null(key);
  }
  const std::int64_t bdt = t - 14 * kNsPerSecond, bdt0 = DaysOf(2006, 1, 1) * kNsPerDay;
  if (bdt >= bdt0) {
    expect("bds_week", number((bdt - bdt0) / kNsPerWeek), false);
    expect("bds_second_of_week", Seconds((bdt - bdt0) % kNsPerWeek, decimals), false);
  } else {
    expect_null("bds_week");
    expect_null("bds_second_of_week");
  }

  // UTC, TAI, GLONASS and Unix time, from the leap-second row in force.
  const std::int64_t tai = t + 19 * kNsPerSecond;
  std::size_t row = leaps.rows.size();
  for (std::size_t i = 0; i < leaps.rows.size(); ++i)
    if (tai >=
        (leaps.rows[i].mjd - kMjdOf1970) * kNsPerDay + leaps.rows[i].tai_minus_utc * kNsPerSecond)
      row = i;
  if (row == leaps.rows.size()) {
    for (const char* key : {"gps_minus_utc", "utc", "tai", "tt", "utc_provisional", "utc_mjd",
                            "utc_jd", "utc_day_of_year", "utc_second_of_day", "glonass_time",
                            "glonass_n4", "glonass_nt", "unix"})
      expect_null(key);
  } else {
    const LeapRow& r = leaps.rows[row];
    std::int64_t utc = tai - r.tai_minus_utc * kNsPerSecond;  // 86 400 s a day
    // An inserted second: past the end of the day before the next row's,
    // on the old TAI - UTC.
    bool inserted = false;
    if (row + 1 < leaps.rows.size()) {
      const std::int64_t next_day = (leaps.rows[row + 1].mjd - kMjdOf1970) * kNsPerDay;
      inserted = utc >= next_day;
    }
    const std::int64_t utc_day = FloorDiv(utc, kNsPerDay) - (inserted ? 1 : 0);
    const std::int64_t utc_ns = utc - utc_day * kNsPerDay;  // up to 86 401 s when inserted
    expect("gps_minus_utc", number(r.tai_minus_utc - 19), false);
    expect("utc", DateTime(utc_day, utc_ns, decimals), true);
    expect("tai",
           DateTime(FloorDiv(tai, kNsPerDay), tai - FloorDiv(tai, kNsPerDay) * kNsPerDay, decimals),
           true);
    // TT = TAI + 32.184 s, cut to the last decimal of the instant: the instant
    // lies within one unit above `t`, so when 32.184 s is no whole number of
    // units, TT may read one unit more.
    {
      const std::int64_t tt = tai + 32184000000;
      const std::int64_t low = FloorDiv(tt, unit) * unit;
      const std::int64_t tt_day = FloorDiv(low, kNsPerDay);
      const std::string lower = DateTime(tt_day, low - tt_day * kNsPerDay, decimals);
      const std::int64_t high = low + unit, high_day = FloorDiv(high, kNsPerDay);
      const std::string upper = DateTime(high_day, high - high_day * kNsPerDay, decimals);
      const JsonField& f = value("tt");
      if (!f.quoted || (f.value != lower && (tt % unit == 0 || f.value != upper)))
        Fail("tt is " + f.value + ", the model's " + lower, input, json);
    }
    expect("utc_provisional", utc_day + kMjdOf1970 >= leaps.expiry ? "true" : "false", false);
    // The UTC calendar: a day before a row's change lasts the change's
    // seconds longer (86401 s for an inserted second), and its MJD and JD
    // advance by 1 / that length of the day each SI second.
    {
      std::int64_t day_length = kNsPerDay;
      if (row + 1 < leaps.rows.size() && leaps.rows[row + 1].mjd == utc_day + kMjdOf1970 + 1)
        day_length += (leaps.rows[row + 1].tai_minus_utc - r.tai_minus_utc) * kNsPerSecond;
      expect_near("utc_mjd", utc_day + kMjdOf1970, utc_ns, day_length, unit);
      expect_near("utc_jd", utc_day + kMjdOf1970 + 2400000, utc_ns + day_length / 2, day_length,
                  unit);
      expect("utc_day_of_year", number(DateOf(utc_day).doy), false);
      expect("utc_second_of_day", Seconds(utc_ns, decimals), false);
    }
    // GLONASS: Moscow time, UTC + 3 h; an inserted second is 02:59:60.
    const std::int64_t glo = utc + 3 * 3600 * kNsPerSecond;
    const std::int64_t glo_day = FloorDiv(glo, kNsPerDay) - (inserted ? 1 : 0);
    const std::int64_t glo_ns = glo - glo_day * kNsPerDay;
    // 23:59:60 UTC is 02:59:60 of the next Moscow day: 02:59:59 and one more
    // second, written as the inserted second is.
    const std::int64_t glo_date_day = inserted ? glo_day + 1 : glo_day;
    std::string glo_text = DateTime(glo_day, glo_ns, decimals);
    if (inserted) {
      glo_text = DateTime(glo_date_day, (2 * 3600 + 59 * 60 + 59) * kNsPerSecond, decimals);
      glo_text.replace(17, 2, "60");
      if (decimals > 0)
        glo_text.replace(20, std::string::npos, Seconds(utc_ns % kNsPerSecond, decimals).substr(2));
    }
    expect("glonass_time", glo_text, true);
    // N4 and NT: four-year intervals from 1996 (GLONASS ICD), none before.
    const Date g = DateOf(glo_date_day);
    if (g.y >= 1996) {
      const std::int64_t first = 1996 + 4 * ((g.y - 1996) / 4);
      expect("glonass_n4", number((g.y - 1996) / 4 + 1), false);
      expect("glonass_nt", number(glo_date_day - DaysToYear(first) + 1), false);
    } else {
      expect_null("glonass_n4");
      expect_null("glonass_nt");
    }
    expect("unix", (utc < 0 ? "-" : "") + Seconds(utc < 0 ? -utc : utc, decimals), false);
  }

  // File-name epochs on GPS time.
  const std::int64_t hour = ns_of_day / (3600 * kNsPerSecond);
  const std::int64_t minute = ns_of_day / (60 * kNsPerSecond) % 60;
  char text[32];
  std::snprintf(text, sizeof text, "%03lld%c", static_cast<long long>(date.doy),
                static_cast<char>('a' + hour));
  expect("rinex2_day", text, true);
  std::snprintf(text, sizeof text, "%04lld%03lld%02lld%02lld", static_cast<long long>(date.y),
                static_cast<long long>(date.doy), static_cast<long long>(hour),
                static_cast<long long>(minute));
  expect("rinex_long_start", text, true);
  // The files holding the epoch: the day from 00:00, the hour, the quarter of
  // an hour; RINEX 2's day, session 0 or the hour's letter, two-digit year.
  const long long y = date.y, doy = date.doy, h = hour, q = minute / 15 * 15;
  std::snprintf(text, sizeof text, "%04lld%03lld0000", y, doy);
  expect("rinex_day_start", text, true);
  std::snprintf(text, sizeof text, "%04lld%03lld%02lld00", y, doy, h);
  expect("rinex_hour_start", text, true);
  std::snprintf(text, sizeof text, "%04lld%03lld%02lld%02lld", y, doy, h, q);
  expect("rinex_quarter_start", text, true);
  std::snprintf(text, sizeof text, "%03lld0.%02lld", doy, y % 100);
  expect("rinex2_daily", text, true);
  std::snprintf(text, sizeof text, "%03lld%c.%02lld", doy, static_cast<char>('a' + h), y % 100);
  expect("rinex2_hourly", text, true);
  // The SINEX epoch: two digits of the year where they tell it apart (1951
  // to 2050), the whole second of the day.
  const bool two_digits = date.y >= 1951 && date.y <= 2050;
  std::snprintf(text, sizeof text, two_digits ? "%02lld:%03lld:%05lld" : "%04lld:%03lld:%05lld",
                static_cast<long long>(two_digits ? date.y % 100 : date.y),
                static_cast<long long>(date.doy), static_cast<long long>(ns_of_day / kNsPerSecond));
  expect("sinex", text, true);
  // A file name's period and sampling: none, or seconds greater than zero
  // with no trailing zero.
  for (const char* key : {"file_period", "file_sampling"}) {
    const JsonField& f = value(key);
    if (f.value == "null" && !f.quoted) continue;
    __int128 digits;
    int places;
    if (f.quoted || !ReadDecimal(f.value, digits, places) || digits <= 0 ||
        (places > 0 && f.value.back() == '0'))
      Fail(std::string(key) + " is " + f.value + ", no span in seconds", input, json);
  }
}

}  // namespace fuzzing
