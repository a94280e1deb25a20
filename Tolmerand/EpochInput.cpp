#include "Tolmerand/EpochInput.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>

#include "gdata/TimeRules.h"
#include "gdata/detail/EpochArithmetic.h"

namespace tolmerand {

namespace {

struct FormInfo {
  InputForm form;
  std::string_view name;
  std::size_t values;
  bool takes_utc;
};

constexpr std::array<FormInfo, 15> kForms{{{InputForm::kDate, "--date", 1, true},
                                           {InputForm::kDoy, "--doy", 1, true},
                                           {InputForm::kYdec, "--ydec", 1, true},
                                           {InputForm::kMjd, "--mjd", 1, true},
                                           {InputForm::kJd, "--jd", 1, true},
                                           {InputForm::kGps, "--gps", 2, false},
                                           {InputForm::kGal, "--gal", 2, false},
                                           {InputForm::kBds, "--bds", 2, false},
                                           {InputForm::kUnix, "--unix", 1, false},
                                           {InputForm::kNow, "--now", 0, false},
                                           {InputForm::kClassicDate, "1", 3, true},
                                           {InputForm::kClassicDoy, "2", 2, true},
                                           {InputForm::kClassicYdec, "3", 1, true},
                                           {InputForm::kClassicMjd, "4", 1, true},
                                           {InputForm::kClassicGpsDay, "5", 2, false}}};

constexpr bool FormsInOrder() {
  for (std::size_t i = 0; i < kForms.size(); ++i)
    if (static_cast<std::size_t>(kForms[i].form) != i) return false;
  return true;
}
static_assert(FormsInOrder());

const FormInfo& Info(InputForm form) { return kForms[static_cast<std::size_t>(form)]; }

constexpr std::int64_t kNanosPerMilli = 1000000;
// The range's figures in the messages below: the library's (gdata/TimeRules.h).
static_assert(kFirstYear == 1901 && kLastYear == 2199 && kMjdFirstDay == 15385 && kMjdLastDay == 124592);
constexpr std::string_view kRange = "1901-01-01T00:00:00.000 .. 2199-12-31T23:59:59.999 GPS";

using detail::FloorDiv;

std::string Pad(std::int64_t v, int width) {
  std::string s = std::to_string(v < 0 ? -v : v);
  if (static_cast<int>(s.size()) < width)
    s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
  return v < 0 ? "-" + s : s;
}

std::string DateText(std::int32_t mjd) {
  const CivilDate d = mjd2civil(mjd);
  return Pad(d.year, 4) + "-" + Pad(d.month, 2) + "-" + Pad(d.day, 2);
}

std::string IsoText(const CivilTime& c) {
  const std::int64_t ms = c.nanos / kNanosPerMilli;
  return Pad(c.year, 4) + "-" + Pad(c.month, 2) + "-" + Pad(c.day, 2) + "T" + Pad(c.hour, 2) + ":" +
         Pad(c.minute, 2) + ":" + Pad(ms / 1000, 2) + "." + Pad(ms % 1000, 3);
}

// ---- Number scanning --------------------------------------------------------

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number: [-]digits[.digits] or [-].digits, at most 15 digits before the point.
struct Decimal {
  bool negative = false;
  std::int64_t whole = 0;
  long double fraction = 0;           // [0, 1)
  std::uint64_t fraction_digits = 0;  // the first 19 digits after the point, as an integer
  std::size_t fraction_count = 0;     // digits after the point
};

constexpr std::array<std::int64_t, 10> kPowersOf10{
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// The fraction in whole nanoseconds, digits below the nanosecond dropped (as
// a time of day's are): exact for every count of decimals.
std::int64_t FractionNanos(const Decimal& d) {
  if (d.fraction_count <= 9)
    return static_cast<std::int64_t>(d.fraction_digits) * kPowersOf10[9 - d.fraction_count];
  std::uint64_t nanos = d.fraction_digits;  // the first min(count, 19) digits
  for (std::size_t k = std::min<std::size_t>(d.fraction_count, 19); k > 9; --k) nanos /= 10;
  return static_cast<std::int64_t>(nanos);
}

bool ScanDecimal(std::string_view s, bool allow_sign, Decimal& d) {
  std::size_t i = 0;
  if (allow_sign && i < s.size() && (s[i] == '-' || s[i] == '+')) d.negative = s[i++] == '-';
  const std::size_t whole_start = i;
  for (; i < s.size() && IsDigit(s[i]); ++i) {
    if (i - whole_start == 15) return false;
    d.whole = d.whole * 10 + (s[i] - '0');
  }
  std::size_t digits = i - whole_start;
  if (i < s.size() && s[i] == '.') {
    ++i;
    std::uint64_t f = 0;
    long double scale = 1;
    std::size_t k = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i, ++k, ++digits) {
      if (k < 19) {  // digits beyond 1e-19 do not change a long double fraction
        f = f * 10 + static_cast<std::uint64_t>(s[i] - '0');
        scale *= 10;
      }
    }
    d.fraction = static_cast<long double>(f) / scale;
    d.fraction_digits = f;
    d.fraction_count = k;
  }
  return digits > 0 && i == s.size();
}

// An integer: [+-]digits, at most 9 digits.
bool ScanInteger(std::string_view s, std::int64_t& v) {
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  if (i == s.size() || s.size() - i > 9) return false;
  v = 0;
  for (; i < s.size(); ++i) {
    if (!IsDigit(s[i])) return false;
    v = v * 10 + (s[i] - '0');
  }
  if (negative) v = -v;
  return true;
}

// `n` digits at `pos` of `s`.
bool Fixed(std::string_view s, std::size_t pos, std::size_t n, std::int64_t& v) {
  if (pos + n > s.size()) return false;
  v = 0;
  for (std::size_t i = pos; i < pos + n; ++i) {
    if (!IsDigit(s[i])) return false;
    v = v * 10 + (s[i] - '0');
  }
  return true;
}

// ---- Checks -------------------------------------------------------------------

// Each returns an empty text when the field is valid, else the reason.

std::string CheckYear(std::int64_t y) {
  if (y >= kFirstYear && y <= kLastYear) return {};
  return "year " + std::to_string(y) + " outside 1901..2199";
}

std::string CheckMonthDay(std::int64_t y, std::int64_t m, std::int64_t d) {
  if (m < 1 || m > 12) return "month " + Pad(m, 2) + " outside 01..12";
  const std::int32_t leap = LeapYear(static_cast<std::int32_t>(y));         // y in 1901..2199
  const std::int64_t length = month_day[leap][m] - month_day[leap][m - 1];  // [28, 31]
  if (d >= 1 && d <= length) return {};
  return "day " + Pad(d, 2) + " outside 01.." + std::to_string(length) + " of " + Pad(y, 4) + "-" +
         Pad(m, 2);
}

std::string CheckDayOfYear(std::int64_t y, std::int64_t doy) {
  const std::int32_t length =
      month_day[LeapYear(static_cast<std::int32_t>(y))][12];  // [365, 366]; y in 1901..2199
  if (doy >= 1 && doy <= length) return {};
  return "day of year " + Pad(doy, 3) + " outside 001.." + std::to_string(length) + " of " +
         std::to_string(y);
}

// Time of day "HH:MM[:SS[.fff]]" into `c`; the second may be 60 when `utc`.
std::string ParseClock(std::string_view s, bool utc, CivilTime& c) {
  const auto syntax = [&] { return "time of day '" + std::string(s) + "' not HH:MM[:SS[.fff]]"; };
  std::int64_t h = 0, m = 0, sec = 0;
  if (!Fixed(s, 0, 2, h) || s.size() < 5 || s[2] != ':' || !Fixed(s, 3, 2, m)) return syntax();
  std::int64_t nanos = 0;
  if (s.size() > 5) {
    if (s[5] != ':' || !Fixed(s, 6, 2, sec)) return syntax();
    if (s.size() > 8) {
      if (s[8] != '.' || s.size() == 9) return syntax();
      std::int64_t scale = 100000000;
      for (std::size_t i = 9; i < s.size(); ++i) {
        if (!IsDigit(s[i])) return syntax();
        nanos += (s[i] - '0') * scale;  // digits below the nanosecond add 0
        scale /= 10;
      }
    }
  }
  if (h > 23) return "hour " + Pad(h, 2) + " outside 00..23";
  if (m > 59) return "minute " + Pad(m, 2) + " outside 00..59";
  if (sec > (utc ? 60 : 59))
    return "second " + Pad(sec, 2) +
           (utc ? " outside 00..60 (60 in an inserted leap second only)" : " outside 00..59");
  c.hour = static_cast<std::uint32_t>(h);
  c.minute = static_cast<std::uint32_t>(m);
  c.nanos = sec * kNanosPerSecond + nanos;
  return {};
}

// The optional "THH:MM..." or " HH:MM..." after a date of `length` characters.
std::string ParseTimeAfter(std::string_view s, std::size_t length, bool utc, CivilTime& c) {
  c.hour = c.minute = 0;
  c.nanos = 0;
  if (s.size() == length) return {};
  if (s[length] != 'T' && s[length] != ' ') return "-";  // the caller's syntax message
  return ParseClock(s.substr(length + 1), utc, c);
}

// ---- The forms ------------------------------------------------------------------

// The epoch of a form before the time-scale step: either a calendar time
// (`civil`) or nanoseconds from the GPS epoch counted on the input's scale.
struct Read {
  bool is_civil = false;
  CivilTime civil{};
  std::int64_t nanos = 0;
  bool is_utc = false;  // the input names UTC (--unix, --now, or --utc)
};

std::string ReadDate(std::string_view s, bool utc, Read& r) {
  constexpr const char* syntax = "not a date YYYY-MM-DD[THH:MM[:SS[.fff]]]";
  std::int64_t y = 0, m = 0, d = 0;
  if (!Fixed(s, 0, 4, y) || s.size() < 10 || s[4] != '-' || !Fixed(s, 5, 2, m) || s[7] != '-' ||
      !Fixed(s, 8, 2, d))
    return syntax;
  std::string why = ParseTimeAfter(s, 10, utc, r.civil);
  if (why == "-") return syntax;
  if (std::string e = CheckYear(y); !e.empty()) return e;
  if (std::string e = CheckMonthDay(y, m, d); !e.empty()) return e;
  if (!why.empty()) return why;
  r.is_civil = true;
  r.civil.year = static_cast<std::int32_t>(y);
  r.civil.month = static_cast<std::uint32_t>(m);
  r.civil.day = static_cast<std::uint32_t>(d);
  return {};
}

void SetDayOfYear(std::int64_t y, std::int64_t doy, CivilTime& c) {
  const CivilDate d =
      mjd2civil(civil2mjd(static_cast<std::int32_t>(y), 1, 1) + static_cast<std::int32_t>(doy) - 1);
  c.year = d.year;
  c.month = d.month;
  c.day = d.day;
}

std::string ReadDoy(std::string_view s, bool utc, Read& r) {
  constexpr const char* syntax = "not a day of year YYYY-DDD[THH:MM[:SS[.fff]]]";
  std::int64_t y = 0, doy = 0;
  if (!Fixed(s, 0, 4, y) || s.size() < 8 || s[4] != '-' || !Fixed(s, 5, 3, doy)) return syntax;
  std::string why = ParseTimeAfter(s, 8, utc, r.civil);
  if (why == "-") return syntax;
  if (std::string e = CheckYear(y); !e.empty()) return e;
  if (std::string e = CheckDayOfYear(y, doy); !e.empty()) return e;
  if (!why.empty()) return why;
  r.is_civil = true;
  SetDayOfYear(y, doy, r.civil);
  return {};
}

std::string ReadYdec(std::string_view s, Read& r) {
  Decimal d;
  if (!ScanDecimal(s, false, d)) return "not a decimal year YEAR[.FRACTION]";
  if (std::string e = CheckYear(d.whole); !e.empty()) return e;
  const auto y = static_cast<std::int32_t>(d.whole);
  const std::int32_t first = civil2mjd(y, 1, 1);
  const std::int64_t year_nanos = (civil2mjd(y + 1, 1, 1) - first) * kNanosPerDay;
  r.nanos = (static_cast<std::int64_t>(first) - kMjdGpsEpoch) * kNanosPerDay +
            std::llround(d.fraction * static_cast<long double>(year_nanos));
  return {};
}

std::string MjdRange() { return " outside 15385..124592 (1901-01-01 .. 2199-12-31)"; }

std::string ReadMjd(std::string_view s, Read& r) {
  Decimal d;
  if (!ScanDecimal(s, true, d)) return "not a Modified Julian Date DAY[.FRACTION]";
  if (d.negative || d.whole < kMjdFirstDay || d.whole > kMjdLastDay)
    return "MJD " + std::string(s) + MjdRange();
  r.nanos = (d.whole - kMjdGpsEpoch) * kNanosPerDay +
            std::llround(d.fraction * static_cast<long double>(kNanosPerDay));
  return {};
}

std::string ReadJd(std::string_view s, Read& r) {
  Decimal d;
  if (!ScanDecimal(s, true, d)) return "not a Julian date JD[.FRACTION]";
  const std::string range =
      "JD " + std::string(s) + " outside [2415385.5, 2524593.5), 1901-01-01 to 2199-12-31";
  if (d.negative || d.whole < kMjdFirstDay + 2400000 || d.whole > kMjdLastDay + 2400001) return range;
  // MJD = JD - 2400000.5: the whole day and a fraction in [0, 1).
  std::int64_t day = d.whole - 2400001;
  long double fraction = d.fraction + 0.5L;
  if (fraction >= 1) {
    ++day;
    fraction -= 1;
  }
  if (day < kMjdFirstDay || day > kMjdLastDay) return range;
  r.nanos = (day - kMjdGpsEpoch) * kNanosPerDay +
            std::llround(fraction * static_cast<long double>(kNanosPerDay));
  return {};
}

// A week numbering: its name in messages, the MJD of its week 0 and the
// start of week 0 in nanoseconds from the GPS epoch.
struct Numbering {
  const char* what;
  std::int32_t epoch_mjd;
  std::int64_t week0;
};
constexpr Numbering kGpsWeeks{"GPS", kMjdGpsEpoch, 0};
constexpr Numbering kGalWeeks{"Galileo", kMjdGstEpoch,
                              (kMjdGstEpoch - kMjdGpsEpoch) * kNanosPerDay};
constexpr Numbering kBdsWeeks{
    "BeiDou", kMjdBdtEpoch,
    (kMjdBdtEpoch - kMjdGpsEpoch) * kNanosPerDay + kGpsMinusBdtSeconds* kNanosPerSecond};

// "WEEK SOW" of the numbering named `what`, week 0 at `week0` (nanoseconds
// from the GPS epoch), into GPS time.
std::string ReadWeek(std::string_view week_text, std::string_view sow_text, const char* what,
                     std::int32_t epoch_mjd, std::int64_t week0, Read& r) {
  std::int64_t week = 0;
  if (!ScanInteger(week_text, week))
    return std::string(what) + " week '" + std::string(week_text) + "' not a whole number";
  const std::int64_t last = (kMjdLastDay - epoch_mjd) / 7;
  if (week < 0 || week > last)
    return std::string(what) + " week " + std::to_string(week) + " outside 0.." +
           std::to_string(last);
  Decimal d;
  if (!ScanDecimal(sow_text, true, d))
    return "second of week '" + std::string(sow_text) + "' not a number";
  const bool zero = d.whole == 0 && d.fraction_digits == 0;  // -0 is 0
  if ((d.negative && !zero) || d.whole >= 604800)
    return "second of week " + std::string(sow_text) + " outside [0, 604800)";
  r.nanos = week0 + week * kNanosPerWeek + d.whole * kNanosPerSecond + FractionNanos(d);
  return {};
}

const Numbering& NumberingOf(InputForm form) {
  return form == InputForm::kGal ? kGalWeeks : form == InputForm::kBds ? kBdsWeeks : kGpsWeeks;
}

// Up to `max` decimal digits from `s[i]` on into `v`; the number of digits read.
std::size_t Digits(std::string_view s, std::size_t& i, std::size_t max, std::int64_t& v) {
  const std::size_t start = i;
  while (i < s.size() && i - start < max && IsDigit(s[i])) v = v * 10 + (s[i++] - '0');
  return i - start;
}

std::string ReadUnix(std::string_view s, const LeapSecondList& leaps, Read& r) {
  Decimal d;
  if (!ScanDecimal(s, true, d)) return "not a Unix time SECONDS[.FRACTION]";
  const std::int64_t first =
      leaps.empty() ? 0 : (leaps[0].mjd - kMjdUnixEpoch) * std::int64_t{86400};
  const std::int64_t end = (kMjdLastDay + 1 - kMjdUnixEpoch) * std::int64_t{86400};
  const std::string range = "Unix time " + std::string(s) + " outside [" + std::to_string(first) +
                            ", " + std::to_string(end) + "), " +
                            (leaps.empty() ? std::string("?") : DateText(leaps[0].mjd)) +
                            " (where UTC with leap seconds begins) to 2199-12-31";
  if (d.whole > end) return range;
  std::int64_t n = d.whole * kNanosPerSecond + FractionNanos(d);
  if (d.negative) n = -n;
  if (n < first * kNanosPerSecond || n >= end * kNanosPerSecond) return range;
  r.is_civil = true;
  r.is_utc = true;
  r.civil = unixNanos2utc(n);
  return {};
}

void ReadNow(Read& r) {
  const auto now =
      std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
  r.is_civil = true;
  r.is_utc = true;
  r.civil = unixNanos2utc(static_cast<std::int64_t>(now.time_since_epoch().count()));
}

std::string ReadClassic(InputForm form, std::span<const std::string_view> v, Read& r) {
  constexpr std::int64_t kNoon = 12 * kNanosPerHour;
  std::int64_t a = 0, b = 0, c = 0;
  auto integer = [](std::string_view s, const char* what, std::int64_t& x) -> std::string {
    if (ScanInteger(s, x)) return {};
    return std::string(what) + " '" + std::string(s) + "' not a whole number";
  };
  std::string e;
  switch (form) {
    case InputForm::kClassicDate:
      if (!(e = integer(v[0], "year", a)).empty() || !(e = integer(v[1], "month", b)).empty() ||
          !(e = integer(v[2], "day", c)).empty())
        return e;
      if (!(e = CheckYear(a)).empty() || !(e = CheckMonthDay(a, b, c)).empty()) return e;
      r.is_civil = true;
      r.civil = {static_cast<std::int32_t>(a),
                 static_cast<std::uint32_t>(b),
                 static_cast<std::uint32_t>(c),
                 12,
                 0,
                 0};
      return {};
    case InputForm::kClassicDoy:
      if (!(e = integer(v[0], "year", a)).empty() || !(e = integer(v[1], "day of year", b)).empty())
        return e;
      if (!(e = CheckYear(a)).empty() || !(e = CheckDayOfYear(a, b)).empty()) return e;
      r.is_civil = true;
      r.civil.hour = 12;
      SetDayOfYear(a, b, r.civil);
      return {};
    case InputForm::kClassicYdec:
      return ReadYdec(v[0], r);
    case InputForm::kClassicMjd:
      if (!(e = integer(v[0], "MJD", a)).empty()) return e;
      if (a < kMjdFirstDay || a > kMjdLastDay) return "MJD " + std::to_string(a) + MjdRange();
      r.nanos = (a - kMjdGpsEpoch) * kNanosPerDay + kNoon;
      return {};
    default: {  // kClassicGpsDay
      if (!(e = integer(v[0], "GPS week", a)).empty() ||
          !(e = integer(v[1], "day of week", b)).empty())
        return e;
      const std::int64_t last = (kMjdLastDay - kMjdGpsEpoch) / 7;
      if (a < 0 || a > last)
        return "GPS week " + std::to_string(a) + " outside 0.." + std::to_string(last);
      if (b < 0 || b > 6) return "day of week " + std::to_string(b) + " outside 0..6";
      r.nanos = a * kNanosPerWeek + b * kNanosPerDay + kNoon;
      return {};
    }
  }
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f) {
      s += c;
    } else {
      constexpr char kHex[] = "0123456789abcdef";
      ((s += "\\x") += kHex[u >> 4]) += kHex[u & 15];
    }
  }
  return s;
}

bool ParsePlainWeekLine(InputForm form, std::string_view line, GpsTime& epoch) {
  if (form != InputForm::kGps && form != InputForm::kGal && form != InputForm::kBds) return false;
  const Numbering& n = NumberingOf(form);
  std::int64_t week = 0, whole = 0, fraction = 0;
  std::size_t i = 0;
  if (Digits(line, i, 5, week) == 0 || i == line.size() || line[i++] != ' ') return false;
  if (Digits(line, i, 6, whole) == 0) return false;
  std::size_t decimals = 0;
  if (i < line.size() && line[i] == '.') {
    ++i;
    decimals = Digits(line, i, 9, fraction);
  }
  if (i != line.size()) return false;
  if (week > (kMjdLastDay - n.epoch_mjd) / 7 || whole >= 604800) return false;
  // The values of the general reading (ReadWeek, then the rounding to the
  // millisecond in ParseEpoch), all counts non-negative.
  const std::int64_t nanos = n.week0 + week * kNanosPerWeek + whole * kNanosPerSecond +
                             fraction * kPowersOf10[9 - decimals];
  const GpsTime rounded{(nanos + kNanosPerMilli / 2) / kNanosPerMilli * kNanosPerMilli};
  if (!IsValid(rounded)) return false;
  epoch = rounded;
  return true;
}

std::optional<InputForm> InputFormFromName(std::string_view name) {
  for (const FormInfo& f : kForms)
    if (f.name == name) return f.form;
  return std::nullopt;
}

std::string_view InputFormName(InputForm form) { return Info(form).name; }
std::size_t InputFormValueCount(InputForm form) { return Info(form).values; }
bool InputFormTakesUtc(InputForm form) { return Info(form).takes_utc; }

bool ParseEpoch(InputForm form, std::span<const std::string_view> values, bool utc,
                const LeapSecondList& leaps, GpsTime& epoch, std::string& error) {
  const FormInfo& info = Info(form);
  const bool as_utc = utc && info.takes_utc;
  auto fail = [&](const std::string& why) {
    error = std::string(info.name);
    for (std::string_view v : values) (error += ' ') += v;
    error += ": ";
    error += why;
    error = Printable(error);
    return false;
  };
  if (values.size() != info.values) return fail("needs " + std::to_string(info.values) + " values");

  Read r;
  r.is_utc = as_utc;
  std::string why;
  switch (form) {
    case InputForm::kDate:
      why = ReadDate(values[0], as_utc, r);
      break;
    case InputForm::kDoy:
      why = ReadDoy(values[0], as_utc, r);
      break;
    case InputForm::kYdec:
      why = ReadYdec(values[0], r);
      break;
    case InputForm::kMjd:
      why = ReadMjd(values[0], r);
      break;
    case InputForm::kJd:
      why = ReadJd(values[0], r);
      break;
    case InputForm::kGps:
    case InputForm::kGal:
    case InputForm::kBds: {
      const Numbering& n = NumberingOf(form);
      why = ReadWeek(values[0], values[1], n.what, n.epoch_mjd, n.week0, r);
      break;
    }
    case InputForm::kUnix:
      why = ReadUnix(values[0], leaps, r);
      break;
    case InputForm::kNow:
      ReadNow(r);
      break;
    default:
      why = ReadClassic(form, values, r);
      break;
  }
  if (!why.empty()) return fail(why);

  std::int64_t nanos = r.nanos;
  if (r.is_utc) {
    CivilTime c = r.is_civil ? r.civil : gps2civil(GpsTime{r.nanos});
    if (leaps.empty() || civil2mjd(c.year, c.month, c.day) < leaps[0].mjd)
      return fail("UTC " + IsoText(c) + " before " +
                  (leaps.empty() ? std::string("the leap seconds") : DateText(leaps[0].mjd)) +
                  ", where UTC with leap seconds begins");
    const std::optional<GpsTime> t = utc2gps(c, leaps);
    if (!t) {
      if (c.nanos >= 60 * kNanosPerSecond)
        return fail("second 60 outside 00..59: no leap second ends " +
                    DateText(civil2mjd(c.year, c.month, c.day)));
      const std::int32_t day = civil2mjd(c.year, c.month, c.day);
      if (leaps.GpsMinusUtc(day + 1) < leaps.GpsMinusUtc(day) &&
          NanosOfDay(c) >= kNanosPerDay - kNanosPerSecond)
        return fail("UTC " + IsoText(c) + " does not exist: a leap second removed at the end of " +
                    DateText(day) + " skips 23:59:59");
      const GpsTime gps{(day - std::int64_t{kMjdGpsEpoch}) * kNanosPerDay + NanosOfDay(c) +
                        leaps.GpsMinusUtc(day) * kNanosPerSecond};
      return fail("UTC " + IsoText(c) + " is " + IsoText(gps2civil(gps)) + " GPS, outside " +
                  std::string(kRange));
    }
    nanos = t->nanos;
  } else if (r.is_civil) {
    nanos = (civil2mjd(r.civil.year, r.civil.month, r.civil.day) - std::int64_t{kMjdGpsEpoch}) *
                kNanosPerDay +
            NanosOfDay(r.civil);
  }
  const GpsTime rounded{FloorDiv(nanos + kNanosPerMilli / 2, kNanosPerMilli) * kNanosPerMilli};
  if (!IsValid(rounded))
    return fail("the epoch " + IsoText(gps2civil(rounded)) + " GPS lies outside " +
                std::string(kRange));
  epoch = rounded;
  return true;
}

}  // namespace tolmerand
