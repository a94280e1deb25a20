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
// 1996, Unix time counts the UTC days since 1970 at 86 400 s, and the RINEX
// and IGS file-name epochs are taken on GPS time. A field shown with a fixed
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
                                                "gps_week",
                                                "gps_day_of_week",
                                                "gps_second_of_week",
                                                "gps_week_10bit",
                                                "gps_rollovers",
                                                "gal_week",
                                                "gal_second_of_week",
                                                "bds_week",
                                                "bds_second_of_week",
                                                "gps_minus_utc",
                                                "utc",
                                                "tai",
                                                "utc_provisional",
                                                "glonass_time",
                                                "glonass_n4",
                                                "glonass_nt",
                                                "unix",
                                                "rinex2_day",
                                                "rinex_long_start",
                                                "igs_wwwwd"};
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
  auto value = [&](std::size_t i) -> const JsonField& { return fields[i]; };
  auto expect = [&](std::size_t i, const std::string& want, bool quoted) {
    const JsonField& f = value(i);
    if (f.value != want || f.quoted != quoted)
      Fail(keys[i] + " is " + f.value + ", the model's " + want, input, json);
  };
  auto expect_null = [&](std::size_t i) { expect(i, "null", false); };
  auto number = [](std::int64_t v) { return std::to_string(v); };
  // A decimal value within half its last unit, plus `slack_ns` of the
  // instant, of the exact fraction num/den (num, den in the value's unit).
  auto expect_near = [&](std::size_t i, __int128 whole, __int128 num, __int128 den,
                         __int128 slack_num) {
    __int128 digits;
    int decimals;
    if (value(i).quoted || !ReadDecimal(value(i).value, digits, decimals) || decimals < 1)
      Fail(keys[i] + " is no decimal number", input, json);
    // |digits / 10^k - (whole + num / den)| <= 1 / (2 * 10^k) + slack_num / den
    const __int128 scale = Pow10(decimals);
    const __int128 lhs = (digits - whole * scale) * den - num * scale;
    const __int128 bound = den + 2 * slack_num * scale;
    if ((lhs < 0 ? -lhs : lhs) * 2 > bound)
      Fail(keys[i] + " is " + value(i).value + ", off the exact value", input, json);
  };

  // GPS time: the instant, as the model knows it.
  std::int64_t days = 0, ns_of_day = 0;
  int decimals = 0;
  if (!value(0).quoted || !ReadTime(value(0).value, days, ns_of_day, decimals) ||
      ns_of_day >= kNsPerDay)
    Fail("gps_time out of shape", input, json);
  const std::int64_t unit = static_cast<std::int64_t>(Pow10(9 - decimals));
  const std::int64_t t = days * kNsPerDay + ns_of_day;
  const Date date = DateOf(days);
  static const char* const kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
  expect(1, kWeekdays[(days % 7 + 7 + 4) % 7], true);  // 1970-01-01 was a Thursday
  expect(2, number(date.doy), false);
  expect(3, Seconds(ns_of_day, decimals), false);
  {
    const std::int64_t len = YearLength(date.y);
    const std::int64_t into = (date.doy - 1) * kNsPerDay + ns_of_day;
    expect_near(4, date.y, into, __int128{len} * kNsPerDay, unit);
  }
  expect_near(5, days + kMjdOf1970, ns_of_day, kNsPerDay, unit);
  expect_near(6, days + kMjdOf1970 + 2400000, ns_of_day + kNsPerDay / 2, kNsPerDay, unit);

  // GPS, Galileo and BeiDou weeks.
  const std::int64_t gps0 = DaysOf(1980, 1, 6) * kNsPerDay;
  if (t >= gps0) {
    const std::int64_t week = (t - gps0) / kNsPerWeek, into = (t - gps0) % kNsPerWeek;
    expect(7, number(week), false);
    expect(8, number(into / kNsPerDay), false);
    expect(9, Seconds(into, decimals), false);
    expect(10, number(week % 1024), false);
    expect(11, number(week / 1024), false);
    char igs[32];
    std::snprintf(igs, sizeof igs, "%04lld%lld", static_cast<long long>(week),
                  static_cast<long long>(into / kNsPerDay));
    expect(26, igs, true);
    if (t >= DaysOf(1999, 8, 22) * kNsPerDay) {
      expect(12, number(week - 1024), false);
      expect(13, Seconds(into, decimals), false);
    } else {
      expect_null(12);
      expect_null(13);
    }
  } else {
    for (const std::size_t i : {7u, 8u, 9u, 10u, 11u, 12u, 13u, 26u}) expect_null(i);
  }
  const std::int64_t bdt = t - 14 * kNsPerSecond, bdt0 = DaysOf(2006, 1, 1) * kNsPerDay;
  if (bdt >= bdt0) {
    expect(14, number((bdt - bdt0) / kNsPerWeek), false);
    expect(15, Seconds((bdt - bdt0) % kNsPerWeek, decimals), false);
  } else {
    expect_null(14);
    expect_null(15);
  }

  // UTC, TAI, GLONASS and Unix time, from the leap-second row in force.
  const std::int64_t tai = t + 19 * kNsPerSecond;
  std::size_t row = leaps.rows.size();
  for (std::size_t i = 0; i < leaps.rows.size(); ++i)
    if (tai >=
        (leaps.rows[i].mjd - kMjdOf1970) * kNsPerDay + leaps.rows[i].tai_minus_utc * kNsPerSecond)
      row = i;
  if (row == leaps.rows.size()) {
    for (std::size_t i = 16; i <= 23; ++i) expect_null(i);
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
    expect(16, number(r.tai_minus_utc - 19), false);
    expect(17, DateTime(utc_day, utc_ns, decimals), true);
    expect(18,
           DateTime(FloorDiv(tai, kNsPerDay), tai - FloorDiv(tai, kNsPerDay) * kNsPerDay, decimals),
           true);
    expect(19, utc_day + kMjdOf1970 >= leaps.expiry ? "true" : "false", false);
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
    expect(20, glo_text, true);
    const Date g = DateOf(glo_date_day);
    const std::int64_t first = 1996 + 4 * FloorDiv(g.y - 1996, 4);
    expect(21, number(FloorDiv(g.y - 1996, 4) + 1), false);
    expect(22, number(glo_date_day - DaysToYear(first) + 1), false);
    expect(23, (utc < 0 ? "-" : "") + Seconds(utc < 0 ? -utc : utc, decimals), false);
  }

  // File-name epochs on GPS time.
  const std::int64_t hour = ns_of_day / (3600 * kNsPerSecond);
  const std::int64_t minute = ns_of_day / (60 * kNsPerSecond) % 60;
  char text[32];
  std::snprintf(text, sizeof text, "%03lld%c", static_cast<long long>(date.doy),
                static_cast<char>('a' + hour));
  expect(24, text, true);
  std::snprintf(text, sizeof text, "%04lld%03lld%02lld%02lld", static_cast<long long>(date.y),
                static_cast<long long>(date.doy), static_cast<long long>(hour),
                static_cast<long long>(minute));
  expect(25, text, true);
}

}  // namespace fuzzing
