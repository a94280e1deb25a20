#include "InstantColumns.h"

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "gdata/TimeScale.h"

namespace tolmerand {

namespace {

constexpr std::int32_t kFirstYear = 1901;
constexpr std::int32_t kLastYear = 2199;
static_assert(civil2mjd(kFirstYear, 1, 1) == kMjdFirstDay);
static_assert(civil2mjd(kLastYear, 12, 31) == kMjdLastDay);

constexpr std::string_view kRange = "1901-01-01 .. 2199-12-31 (GPS time)";

// ---- Texts of reasons ----------------------------------------------------------

std::string Pad(std::int64_t v, int width) {
  std::string s = std::to_string(v < 0 ? -v : v);
  if (static_cast<int>(s.size()) < width)
    s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
  return v < 0 ? "-" + s : s;
}

std::string DateText(std::int32_t mjd) {
  const CivilDate d = mjd2civil(mjd);
  std::string s = Pad(d.year, 4);
  ((s += '-') += Pad(d.month, 2)) += '-';
  return s += Pad(d.day, 2);
}

// YYYY-MM-DDTHH:MM:SS and the nanoseconds, trailing zeros dropped.
std::string IsoText(const CivilTime& c) {
  std::string s = DateText(civil2mjd(c.year, c.month, c.day));
  ((((s += 'T') += Pad(c.hour, 2)) += ':') += Pad(c.minute, 2)) += ':';
  s += Pad(c.nanos / kNanosPerSecond, 2);
  if (const std::int64_t frac = c.nanos % kNanosPerSecond; frac != 0) {
    std::string f = Pad(frac, 9);
    while (f.back() == '0') f.pop_back();
    (s += '.') += f;
  }
  return s;
}

// Sets *why to make()'s text when a reason is wanted; false.
template <class Make>
bool Fail(std::string* why, Make make) {
  if (why) *why = make();
  return false;
}

// ---- Numbers -----------------------------------------------------------------------

// A whole number within +-1e15 (any field's range and far beyond); false
// for NaN and the infinities, which never reach the conversion.
bool IsWhole(long double v) {
  return std::fabs(v) <= 1e15L && v == static_cast<long double>(static_cast<std::int64_t>(v));
}

// Integers of 128 bits, which GCC and Clang give on the 64-bit targets the
// module is built for: a 64-bit significand times a scale of up to 47 bits.
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// The nearest whole number of nanoseconds to `v` units of `nanos_per_unit`
// nanoseconds, less `offset` nanoseconds: v's exact binary value (a 64-bit
// significand times a power of two; every float, double and x87 long double
// is one) scaled in integers and rounded once, a tie to the later instant
// (up, as the command line rounds). True when the result lies in [lo, hi);
// v not NaN (an infinity lies outside).
bool ScaledNanos(long double v, std::int64_t nanos_per_unit, Int128 offset, std::int64_t lo,
                 std::int64_t hi, std::int64_t& out) {
  constexpr long double kBeyond = 0x1p40L;  // units beyond every range (and whole)
  if (!(std::fabs(v) < kBeyond)) return false;
  int exponent = 0;
  const long double fraction = std::frexp(std::fabs(v), &exponent);  // [0.5, 1), or 0
  const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));  // exact
  // |v| * nanos_per_unit = product / 2^shift, the product below 2^111.
  const int shift = 64 - exponent;  // 24 and more
  const UInt128 product = UInt128{significand} * static_cast<std::uint64_t>(nanos_per_unit);
  UInt128 whole = 0;
  bool above_half = false;  // the rest above one half
  bool half = false;        // exactly one half
  if (shift < 128) {        // else below 2^-17: nearest 0
    whole = product >> shift;
    const UInt128 rest = product - (whole << shift);
    const UInt128 one_half = UInt128{1} << (shift - 1);
    above_half = rest > one_half;
    half = rest == one_half;
  }
  const auto w = static_cast<Int128>(whole);
  const Int128 n = (v < 0 ? -w - (above_half ? 1 : 0) : w + (above_half || half ? 1 : 0)) - offset;
  if (n < lo || n >= hi) return false;
  out = static_cast<std::int64_t>(n);
  return true;
}

// ---- Calendar fields -----------------------------------------------------------------

// The calendar time of whole fields; the day given as month and day, or as a
// day of year (month 0). `nanos` counts into the minute. Checks each field
// in order and names the first out of range.
bool MakeCivil(std::int64_t y, std::int64_t month, std::int64_t day, std::int64_t h,
               std::int64_t mi, std::int64_t nanos, bool utc, CivilTime& c, std::string* why) {
  if (y < kFirstYear || y > kLastYear) return Fail(why, [] { return "year outside 1901..2199"; });
  const auto year = static_cast<std::int32_t>(y);
  if (month == 0) {  // day of year
    const std::uint32_t length = DaysInYear(year);
    if (day < 1 || day > length)
      return Fail(why, [&] {
        return "day of year outside 001.." + std::to_string(length) + " of " + Pad(y, 4);
      });
    const CivilDate d = mjd2civil(civil2mjd(year, 1, 1) + static_cast<std::int32_t>(day) - 1);
    month = d.month;
    day = d.day;
  } else {
    if (month < 1 || month > 12) return Fail(why, [] { return "month outside 01..12"; });
    const std::uint32_t length = DaysInMonth(year, static_cast<std::uint32_t>(month));
    if (day < 1 || day > length)
      return Fail(why, [&] {
        return "day outside 01.." + std::to_string(length) + " of " + Pad(y, 4) + "-" +
               Pad(month, 2);
      });
  }
  if (h < 0 || h > 23) return Fail(why, [] { return "hour outside 00..23"; });
  if (mi < 0 || mi > 59) return Fail(why, [] { return "minute outside 00..59"; });
  if (nanos < 0 || nanos >= (utc ? 61 : 60) * kNanosPerSecond)
    return Fail(why, [&] {
      return utc ? "second outside [0, 61) (60 in an inserted leap second only)"
                 : "second outside [0, 60)";
    });
  c = {year,
       static_cast<std::uint32_t>(month),
       static_cast<std::uint32_t>(day),
       static_cast<std::uint32_t>(h),
       static_cast<std::uint32_t>(mi),
       nanos};
  return true;
}

// The instant of a valid calendar time on GPS time, or on UTC with the
// leap seconds (a second of 60 only within an inserted leap second).
bool CivilToInstant(const CivilTime& c, bool utc, const LeapSecondList& leaps, GpsTime& t,
                    std::string* why) {
  if (!utc) {
    if (const std::optional<GpsTime> g = civil2gps(c)) {
      t = *g;
      return true;
    }
    return Fail(
        why, [&] { return "the instant " + IsoText(c) + " lies outside " + std::string(kRange); });
  }
  UtcRefusal refusal{};
  if (const std::optional<GpsTime> g = utc2gps(c, leaps, refusal)) {
    t = *g;
    return true;
  }
  const std::int32_t day = civil2mjd(c.year, c.month, c.day);
  switch (refusal) {
    case UtcRefusal::kNoLeapSeconds:
    case UtcRefusal::kBeforeLeapData:
      return Fail(why, [&] {
        return "UTC before " +
               (leaps.empty() ? std::string("the leap seconds") : DateText(leaps[0].mjd)) +
               ", where UTC with leap seconds begins";
      });
    case UtcRefusal::kNoLeapSecond:
      return Fail(why,
                  [&] { return "second 60 outside 00..59: no leap second ends " + DateText(day); });
    case UtcRefusal::kRemovedSecond:
      return Fail(why, [&] {
        return "UTC " + IsoText(c) + " does not exist: a leap second removed at the end of " +
               DateText(day) + " skips 23:59:59";
      });
    default:  // kOutOfRange (the fields were checked: never kInvalid)
      return Fail(why, [&] {
        const GpsTime gps{(day - std::int64_t{kMjdGpsEpoch}) * kNanosPerDay + NanosOfDay(c) +
                          leaps.GpsMinusUtc(day) * kNanosPerSecond};
        return "UTC " + IsoText(c) + " is " + IsoText(gps2civil(gps)) + " GPS, outside " +
               std::string(kRange);
      });
  }
}

// ---- The number forms ------------------------------------------------------------------

struct Numbering {
  const char* what;  // "GPS week outside 0..11478"
  std::int32_t epoch_mjd;
  std::optional<GpsTime> (*to_gps)(WeekTime) noexcept;
};
constexpr Numbering kGpsWeeks{"GPS", kMjdGpsEpoch, gpsweek2gps};
constexpr Numbering kGalWeeks{"Galileo", kMjdGstEpoch, galweek2gps};
constexpr Numbering kBdsWeeks{"BeiDou", kMjdBdtEpoch, bdsweek2gps};

bool FromWeek(const Numbering& n, const long double* v, GpsTime& t, std::string* why) {
  const std::int64_t last = (kMjdLastDay - n.epoch_mjd) / 7;
  if (!IsWhole(v[0]))
    return Fail(why, [&] { return std::string(n.what) + " week not a whole number"; });
  if (v[0] < 0 || v[0] > static_cast<long double>(last))
    return Fail(why,
                [&] { return std::string(n.what) + " week outside 0.." + std::to_string(last); });
  std::int64_t nanos = 0;
  if (std::isnan(v[1])) return Fail(why, [] { return "second of week not a number"; });
  if (!ScaledNanos(v[1], kNanosPerSecond, 0, 0, kNanosPerWeek, nanos))
    return Fail(why, [] { return "second of week outside [0, 604800)"; });
  const std::optional<GpsTime> g = n.to_gps({static_cast<std::int32_t>(v[0]), nanos});
  if (!g) return Fail(why, [] { return "the instant lies outside " + std::string(kRange); });
  t = *g;
  return true;
}

bool FromGpsSeconds(const long double* v, GpsTime& t, std::string* why) {
  if (std::isnan(v[0])) return Fail(why, [] { return "GPS seconds not a number"; });
  if (!ScaledNanos(v[0], kNanosPerSecond, 0, kFirstGpsTime, kEndGpsTime, t.nanos))
    return Fail(why, [] {
      return "GPS seconds outside [" + std::to_string(kFirstGpsTime / kNanosPerSecond) + ", " +
             std::to_string(kEndGpsTime / kNanosPerSecond) + "), " + std::string(kRange);
    });
  return true;
}

bool FromUnixSeconds(const long double* v, const LeapSecondList& leaps, GpsTime& t,
                     std::string* why) {
  const std::int64_t first_day = leaps.empty() ? kMjdUnixEpoch : leaps[0].mjd;
  const std::int64_t first = (first_day - kMjdUnixEpoch) * kNanosPerDay;
  const std::int64_t end = (kMjdLastDay + 1 - std::int64_t{kMjdUnixEpoch}) * kNanosPerDay;
  if (std::isnan(v[0])) return Fail(why, [] { return "Unix time not a number"; });
  std::int64_t nanos = 0;
  if (leaps.empty() || !ScaledNanos(v[0], kNanosPerSecond, 0, first, end, nanos))
    return Fail(why, [&] {
      return "Unix time outside [" + std::to_string(first / kNanosPerSecond) + ", " +
             std::to_string(end / kNanosPerSecond) + "), " +
             DateText(static_cast<std::int32_t>(first_day)) +
             " (where UTC with leap seconds begins) .. 2199-12-31";
    });
  return CivilToInstant(unixNanos2utc(nanos), true, leaps, t, why);
}

// JD of MJD 0 in half days (see kJdOfMjdZero).
constexpr std::int64_t kJdMjdHalfDays = 2 * kJdOfMjdZero + 1;

// A Modified Julian Date, or a Julian date when `jd` (the text names it), on
// GPS time or UTC.
bool FromMjd(long double day, bool jd, bool utc, const LeapSecondList& leaps, GpsTime& t,
             std::string* why) {
  const char* what = jd ? "JD" : "MJD";
  if (std::isnan(day)) return Fail(why, [&] { return std::string(what) + " not a number"; });
  // Nanoseconds since the GPS epoch, 1980-01-06 00:00 (MJD 44244, JD
  // 2444244.5), in days of 86400 s (a day of UTC too: a UTC MJD names no leap
  // second).
  const Int128 epoch = Int128{kMjdGpsEpoch} * kNanosPerDay +
                       (jd ? Int128{kJdMjdHalfDays} * (kNanosPerDay / 2) : 0);
  const std::int64_t first = (kMjdFirstDay - std::int64_t{kMjdGpsEpoch}) * kNanosPerDay;
  std::int64_t nanos = 0;
  if (!ScaledNanos(day, kNanosPerDay, epoch, first, kEndGpsTime, nanos))
    return Fail(why, [&] {
      return jd ? "JD outside [2415385.5, 2524593.5), 1901-01-01 .. 2199-12-31"
                : "MJD outside [15385, 124593), 1901-01-01 .. 2199-12-31";
    });
  if (!utc) {
    t.nanos = nanos;
    return true;
  }
  return CivilToInstant(gps2civil(GpsTime{nanos}), true, leaps, t, why);
}

// Calendar fields: year, month (0 for a day of year), day, hour, minute, second.
bool FromFields(const long double* v, bool day_of_year, bool utc, const LeapSecondList& leaps,
                GpsTime& t, std::string* why) {
  static constexpr const char* kCalendarNames[] = {"year", "month", "day", "hour", "minute"};
  static constexpr const char* kDayOfYearNames[] = {"year", "day of year", "hour", "minute"};
  const std::size_t whole = day_of_year ? 4 : 5;
  std::int64_t f[5] = {};
  for (std::size_t k = 0; k < whole; ++k) {
    if (!IsWhole(v[k]))
      return Fail(why, [&] {
        return std::string(day_of_year ? kDayOfYearNames[k] : kCalendarNames[k]) +
               " not a whole number";
      });
    f[k] = static_cast<std::int64_t>(v[k]);
  }
  const long double second = v[whole];
  if (std::isnan(second)) return Fail(why, [] { return "second not a number"; });
  std::int64_t nanos = 0;
  if (!ScaledNanos(second, kNanosPerSecond, 0, 0, 61 * kNanosPerSecond, nanos))
    nanos = -1;  // refused by MakeCivil, with the range of the scale
  CivilTime c{};
  const bool made = day_of_year ? MakeCivil(f[0], 0, f[1], f[2], f[3], nanos, utc, c, why)
                                : MakeCivil(f[0], f[1], f[2], f[3], f[4], nanos, utc, c, why);
  return made && CivilToInstant(c, utc, leaps, t, why);
}

// Takes element i: `convert(t, why)` gives its instant, or false and (when
// `why` is not null) the reason. Records a refusal in `r`; false when the
// kernel is to stop there.
template <class Convert>
bool Take(std::size_t i, const Convert& convert, const InstantOptions& o, std::int64_t* out,
          bool* bad, Outcome& r) {
  GpsTime t{};
  if (convert(t, nullptr)) {
    out[i] = t.nanos;
    if (bad) bad[i] = false;
    return true;
  }
  if (r.first == Outcome::npos) {
    r.first = i;
    convert(t, &r.why);
  }
  if (!o.mark) return false;
  ++r.refused;
  out[i] = kNoInstant;
  bad[i] = true;
  return true;
}

// Runs `convert(values, t, why)` over the rows of `n` number columns, read
// block by block.
template <class Convert>
Outcome RunNumbers(const NumberColumn* columns, std::size_t n, std::size_t count,
                   const InstantOptions& o, std::int64_t* out, bool* bad, Convert convert) {
  Outcome r;
  long double block[6][kBlock];
  for (std::size_t first = 0; first < count; first += kBlock) {
    const std::size_t len = count - first < kBlock ? count - first : kBlock;
    for (std::size_t k = 0; k < n; ++k) LoadNumbers(columns[k], first, len, block[k]);
    for (std::size_t i = 0; i < len; ++i) {
      long double v[6];
      for (std::size_t k = 0; k < n; ++k) v[k] = block[k][i];
      const auto element = [&](GpsTime& t, std::string* why) { return convert(v, t, why); };
      if (!Take(first + i, element, o, out, bad, r)) return r;
    }
  }
  return r;
}

// ---- ISO 8601 texts -----------------------------------------------------------------

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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

// "HH:MM[:SS[.f...]]": the fields and the nanoseconds into the minute
// (digits below the nanosecond dropped). False for any other text.
bool ScanClock(std::string_view s, std::int64_t& h, std::int64_t& m, std::int64_t& nanos) {
  if (s.size() < 5 || !Fixed(s, 0, 2, h) || s[2] != ':' || !Fixed(s, 3, 2, m)) return false;
  nanos = 0;
  if (s.size() == 5) return true;
  std::int64_t sec = 0;
  if (s.size() < 8 || s[5] != ':' || !Fixed(s, 6, 2, sec)) return false;
  nanos = sec * kNanosPerSecond;
  if (s.size() == 8) return true;
  if (s[8] != '.' || s.size() == 9) return false;
  std::int64_t scale = kNanosPerSecond / 10;
  for (std::size_t i = 9; i < s.size(); ++i) {
    if (!IsDigit(s[i])) return false;
    nanos += (s[i] - '0') * scale;  // 0 below the nanosecond
    scale /= 10;
  }
  return true;
}

bool FromText(std::string_view s, bool utc, const LeapSecondList& leaps, GpsTime& t,
              std::string* why) {
  const auto syntax = [&] {
    return Fail(why, [] {
      return "not an ISO 8601 date YYYY-MM-DD or YYYY-DDD with an optional time "
             "THH:MM[:SS[.fff]]";
    });
  };
  if (!s.empty() && s.back() == 'Z') {
    if (!utc)
      return Fail(why, [] { return "a final 'Z' names UTC: read the texts with utc=True"; });
    s.remove_suffix(1);
  }
  std::int64_t y = 0, month = 0, day = 0, h = 0, mi = 0, nanos = 0;
  if (s.size() < 8 || !Fixed(s, 0, 4, y) || s[4] != '-') return syntax();
  std::size_t length = 0;
  if (s.size() >= 10 && s[7] == '-') {
    if (!Fixed(s, 5, 2, month) || !Fixed(s, 8, 2, day)) return syntax();
    length = 10;
  } else {
    if (!Fixed(s, 5, 3, day)) return syntax();
    length = 8;  // a day of year: month 0
  }
  if (s.size() > length) {
    if (s[length] != 'T' && s[length] != ' ') return syntax();
    if (!ScanClock(s.substr(length + 1), h, mi, nanos)) return syntax();
  }
  CivilTime c{};
  // The minute's nanoseconds: a second field of 99 reads as 99e9 and fails
  // the range check; no value of two digits and a fraction reaches int64's end.
  return MakeCivil(y, month, day, h, mi, nanos, utc, c, why) &&
         CivilToInstant(c, utc, leaps, t, why);
}

// ---- datetime64 --------------------------------------------------------------------------

constexpr std::int64_t kUnixToGps = (kMjdGpsEpoch - std::int64_t{kMjdUnixEpoch}) * kNanosPerDay;

bool FromDatetime64(std::int64_t count, std::int64_t unit_nanos, bool utc,
                    const LeapSecondList& leaps, GpsTime& t, std::string* why) {
  if (count == kNoInstant) return Fail(why, [] { return "NaT (not a time)"; });
  // Nanoseconds since 1970-01-01 on the scale read, for counts within the
  // range (and a day either side); others are refused before any product.
  const std::int64_t lo = kFirstGpsTime + kUnixToGps - kNanosPerDay;
  const std::int64_t hi = kEndGpsTime + kUnixToGps + kNanosPerDay;
  const auto out_of_range = [&] {
    return Fail(why, [&] {
      return std::string(utc ? "UTC" : "GPS time") + " outside " + std::string(kRange);
    });
  };
  if (count < lo / unit_nanos || count > hi / unit_nanos) return out_of_range();
  const std::int64_t nanos = count * unit_nanos;
  if (!utc) {
    t.nanos = nanos - kUnixToGps;
    return IsValid(t) || out_of_range();
  }
  const std::int64_t first =
      leaps.empty() ? 0 : (leaps[0].mjd - std::int64_t{kMjdUnixEpoch}) * kNanosPerDay;
  if (leaps.empty() || nanos < first)
    return Fail(why, [&] {
      return "UTC before " +
             (leaps.empty() ? std::string("the leap seconds") : DateText(leaps[0].mjd)) +
             ", where UTC with leap seconds begins";
    });
  if (nanos >= kEndGpsTime + kUnixToGps) return out_of_range();
  return CivilToInstant(unixNanos2utc(nanos), true, leaps, t, why);
}

}  // namespace

std::size_t InstantFormColumns(InstantForm form) noexcept {
  switch (form) {
    case InstantForm::kGpsWeek:
    case InstantForm::kGalWeek:
    case InstantForm::kBdsWeek:
      return 2;
    case InstantForm::kCalendar:
      return 6;
    case InstantForm::kDayOfYear:
      return 5;
    default:
      return 1;
  }
}

Outcome InstantsFromNumbers(InstantForm form, const NumberColumn* columns, std::size_t count,
                            const InstantOptions& o, std::int64_t* out, bool* bad) {
  const std::size_t n = InstantFormColumns(form);
  const LeapSecondList& leaps = *o.leaps;
  const bool utc = o.utc;
  const auto run = [&](auto convert) {
    return RunNumbers(columns, n, count, o, out, bad, convert);
  };
  switch (form) {
    case InstantForm::kGpsWeek:
      return run([](const long double* v, GpsTime& t, std::string* why) {
        return FromWeek(kGpsWeeks, v, t, why);
      });
    case InstantForm::kGalWeek:
      return run([](const long double* v, GpsTime& t, std::string* why) {
        return FromWeek(kGalWeeks, v, t, why);
      });
    case InstantForm::kBdsWeek:
      return run([](const long double* v, GpsTime& t, std::string* why) {
        return FromWeek(kBdsWeeks, v, t, why);
      });
    case InstantForm::kGpsSeconds:
      return run(FromGpsSeconds);
    case InstantForm::kUnixSeconds:
      return run([&](const long double* v, GpsTime& t, std::string* why) {
        return FromUnixSeconds(v, leaps, t, why);
      });
    case InstantForm::kMjd:
      return run([&](const long double* v, GpsTime& t, std::string* why) {
        return FromMjd(v[0], false, utc, leaps, t, why);
      });
    case InstantForm::kJd:
      return run([&](const long double* v, GpsTime& t, std::string* why) {
        return FromMjd(v[0], true, utc, leaps, t, why);
      });
    case InstantForm::kCalendar:
      return run([&](const long double* v, GpsTime& t, std::string* why) {
        return FromFields(v, false, utc, leaps, t, why);
      });
    case InstantForm::kDayOfYear:
      return run([&](const long double* v, GpsTime& t, std::string* why) {
        return FromFields(v, true, utc, leaps, t, why);
      });
  }
  return {};
}

Outcome InstantsFromTexts(const TextColumn& column, std::size_t count, const InstantOptions& o,
                          std::int64_t* out, bool* bad) {
  Outcome r;
  std::string buffer(column.width, '\0');
  for (std::size_t i = 0; i < count; ++i) {
    const std::ptrdiff_t len = LoadText(column, i, buffer.data());
    const std::string_view s(buffer.data(), len < 0 ? 0 : static_cast<std::size_t>(len));
    const auto element = [&](GpsTime& t, std::string* why) {
      if (len == kNotAscii) return Fail(why, [] { return "a character outside ASCII"; });
      if (len == kInnerNul)
        return Fail(why, [] { return "a NUL character within the text"; });
      return FromText(s, o.utc, *o.leaps, t, why);
    };
    if (!Take(i, element, o, out, bad, r)) return r;
  }
  return r;
}

Outcome InstantsFromDatetime64(const void* data, std::ptrdiff_t stride, std::size_t count,
                               std::int64_t unit_nanos, const InstantOptions& o, std::int64_t* out,
                               bool* bad) {
  Outcome r;
  const char* p = static_cast<const char*>(data);
  for (std::size_t i = 0; i < count; ++i, p += stride) {
    std::int64_t v;
    std::memcpy(&v, p, sizeof v);
    const auto element = [&](GpsTime& t, std::string* why) {
      return FromDatetime64(v, unit_nanos, o.utc, *o.leaps, t, why);
    };
    if (!Take(i, element, o, out, bad, r)) return r;
  }
  return r;
}

}  // namespace tolmerand
