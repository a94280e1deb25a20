#include "InstantColumns.h"

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "gdata/DateText.h"
#include "gdata/GnssNames.h"
#include "gdata/ScaleReadings.h"
#include "gdata/TimeScale.h"

namespace tolmerand {

namespace {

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

// The decimals that show the nanoseconds of `c` exactly: trailing zeros dropped.
std::uint32_t Decimals(const CivilTime& c) {
  std::uint32_t decimals = 9;
  for (std::int64_t f = c.nanos % kNanosPerSecond; decimals > 0 && f % 10 == 0; f /= 10) --decimals;
  return decimals;
}

// YYYY-MM-DDTHH:MM:SS and the nanoseconds, trailing zeros dropped.
std::string IsoText(const CivilTime& c) { return civil2iso(c, Decimals(c)).data(); }

// The library's words for a refusal.
std::string Reason(const EpochRefusal& r) {
  std::string text(Describe(r, nullptr, 0), '\0');
  Describe(r, text.data(), text.size() + 1);
  return text;
}

// The library's words for a UTC time refused.
std::string UtcReason(UtcRefusal reason, const CivilTime& c, const LeapSecondList& leaps) {
  EpochRefusal r{};
  r.what = EpochTextRefusal::kUtc;
  r.utc_refused = RefuseUtc(reason, c, Decimals(c), 0, leaps);
  return Reason(r);
}

// Sets *why to make()'s text when a reason is wanted; false.
template <class Make>
bool Fail(std::string* why, Make make) {
  if (why) *why = make();
  return false;
}

// ---- Numbers -----------------------------------------------------------------------

// The elements of number columns are read as `Number`: long double, exact
// for every kind (the reference reading), or double, for columns of every
// kind but long double (the fast reading). A double holds every element of
// those exactly but integers of 64 bits beyond 2^53, which it rounds to the
// nearest; the checks below compare with bounds that both hold exactly, at
// most 1e15 (whole numbers) and 2^40 (kBeyond) in magnitude, so such an
// integer lies beyond them read either way, and the two readings accept and
// refuse every element alike, with the same reasons.

// A whole number within +-1e15 (any field's range and far beyond); false
// for NaN and the infinities, which never reach the conversion.
template <class Number>
bool IsWhole(Number v) {
  return std::fabs(v) <= static_cast<Number>(1e15) &&
         v == static_cast<Number>(static_cast<std::int64_t>(v));
}

// Integers of 128 bits, which GCC and Clang give on the 64-bit targets the
// module is built for: a 64-bit significand times a scale of up to 47 bits.
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// The nearest whole number of nanoseconds to `v` units of `nanos_per_unit`
// nanoseconds, less `offset` nanoseconds, v = (negative ? -1 : 1) *
// significand / 2^64 * 2^exponent (frexp's exponent; a significand of 64
// bits holds every float, double and x87 long double exactly): scaled in
// integers and rounded once, a tie to the later instant (up, as the command
// line rounds). True when the result lies in [lo, hi).
bool ScaledSignificand(bool negative, std::uint64_t significand, int exponent,
                       std::int64_t nanos_per_unit, Int128 offset, std::int64_t lo, std::int64_t hi,
                       std::int64_t& out) {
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
  const Int128 n =
      (negative ? -w - (above_half ? 1 : 0) : w + (above_half || half ? 1 : 0)) - offset;
  if (n < lo || n >= hi) return false;
  out = static_cast<std::int64_t>(n);
  return true;
}

// Units beyond every range (and whole): |v| at 2^40 and above lies outside.
constexpr double kBeyond = 0x1p40;

// ScaledSignificand of v, v not NaN (an infinity lies outside): its
// significand and exponent taken by frexp and ldexp. The reference reading,
// of every kind of column.
bool ScaledNanos(long double v, std::int64_t nanos_per_unit, Int128 offset, std::int64_t lo,
                 std::int64_t hi, std::int64_t& out) {
  if (!(std::fabs(v) < kBeyond)) return false;
  int exponent = 0;
  const long double fraction = std::frexp(std::fabs(v), &exponent);               // [0.5, 1), or 0
  const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));  // exact
  return ScaledSignificand(v < 0, significand, exponent, nanos_per_unit, offset, lo, hi, out);
}

// Fast path of ScaledNanos(long double): equal by test_inputs.py test_fast_reading_equals_extended.
// The significand and exponent read from the double's bits, as frexp and
// ldexp give them for the same value: a normal double is (2^52 + m) *
// 2^(e - 1075), so its significand is (2^52 + m) * 2^11 and its exponent
// e - 1022; zero and the subnormals (below 2^-1022) round to 0 as a
// significand of 0 does.
bool ScaledNanos(double v, std::int64_t nanos_per_unit, Int128 offset, std::int64_t lo,
                 std::int64_t hi, std::int64_t& out) {
  if (!(std::fabs(v) < kBeyond)) return false;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  const auto biased = static_cast<int>(bits >> 52 & 0x7ff);
  const std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
  const std::uint64_t significand = biased == 0 ? 0 : ((std::uint64_t{1} << 52) | m) << 11;
  const int exponent = biased == 0 ? 0 : biased - 1022;
  return ScaledSignificand(v < 0, significand, exponent, nanos_per_unit, offset, lo, hi, out);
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
  return Fail(why, [&] { return UtcReason(refusal, c, leaps); });
}

// ---- The number forms ------------------------------------------------------------------

// The second of week v as nanoseconds, or false and the reason.
template <class Number>
bool SecondOfWeek(Number v, std::int64_t& nanos, std::string* why) {
  if (std::isnan(v)) return Fail(why, [] { return "second of week not a number"; });
  if (!ScaledNanos(v, kNanosPerSecond, 0, 0, kNanosPerWeek, nanos))
    return Fail(why, [] { return "second of week outside [0, 604800)"; });
  return true;
}

// Fast path of a row's start_of: equal by test_values.py test_every_week_of_every_numbering.
// Full weeks of a numbering, taken once per kernel: its last week (LastWeek)
// and the instant its week 0 begins, from which start_of counts whole weeks
// of kNanosPerWeek, refusing what lies outside the range of instants. (Called
// once an element through the row's pointer, start_of returned its optional
// through memory: two fifths of the time of a week and second.)
struct FullWeeks {
  const WeekNumberingRow& n;
  std::int64_t last;
  std::int64_t week0;
};

FullWeeks FullWeeksOf(const WeekNumberingRow& n) {
  const std::optional<GpsTime> week0 = n.start_of({0, 0});  // within the range, every numbering
  return {n, LastWeek(n), week0 ? week0->nanos : 0};
}

template <class Number>
bool FromWeek(const FullWeeks& w, const Number* v, GpsTime& t, std::string* why) {
  const WeekNumberingRow& n = w.n;
  if (!IsWhole(v[0]))
    return Fail(why, [&] { return std::string(n.name) + " week not a whole number"; });
  if (v[0] < 0 || v[0] > static_cast<Number>(w.last))
    return Fail(why,
                [&] { return std::string(n.name) + " week outside 0.." + std::to_string(w.last); });
  std::int64_t nanos = 0;
  if (!SecondOfWeek(v[1], nanos, why)) return false;
  // At most 11479 weeks after a week 0 of 2000 weeks at the most: within int64.
  const GpsTime g{w.week0 + static_cast<std::int64_t>(v[0]) * kNanosPerWeek + nanos};
  if (!IsValid(g))
    return Fail(why, [] { return "the instant lies outside " + std::string(kRange); });
  t = g;
  return true;
}

// A week field of o.week_bits bits, resolved to the full week as the command
// line's --week-bits resolves it: near o.near, or by the clock o.near.
template <class Number>
bool FromTruncatedWeek(const WeekNumberingRow& n, const InstantOptions& o, const Number* v,
                       GpsTime& t, std::string* why) {
  const std::int64_t cycle = std::int64_t{1} << o.week_bits;
  const auto bits = [&] { return " (week_bits=" + std::to_string(o.week_bits) + ")"; };
  if (!IsWhole(v[0]))
    return Fail(why, [&] { return std::string(n.name) + " week not a whole number"; });
  if (v[0] < 0 || v[0] >= static_cast<Number>(cycle))
    return Fail(why, [&] {
      return std::string(n.name) + " week outside 0.." + std::to_string(cycle - 1) + bits();
    });
  std::int64_t nanos = 0;
  if (!SecondOfWeek(v[1], nanos, why)) return false;
  WeekRefusal refusal{};
  const WeekTime truncated{static_cast<std::int32_t>(v[0]), nanos};
  const std::optional<WeekTime> full =
      o.clock ? truncweek2pastweek(n.system, o.week_bits, truncated, o.near, &refusal)
              : truncweek2week(n.system, o.week_bits, truncated, o.near, &refusal);
  const std::optional<GpsTime> g = full ? n.start_of(*full) : std::nullopt;
  if (!g)
    return Fail(why, [&] {
      return std::string(n.name) + " week" + bits() + ": " +
             Describe(full ? WeekRefusal::kOutOfRange : refusal) +
             (o.clock ? ", by the clock " : ", near ") + civil2iso(gps2civil(o.near), 0).data() +
             " GPS";
    });
  t = *g;
  return true;
}

// The reader of the weeks of numbering `system` (full or truncated weeks, as
// `o` says), its last week taken once.
auto WeekReader(WeekSystem system, const InstantOptions& o) {
  const WeekNumberingRow& n = *WeekNumberingRowOf(system);
  return [&n, &o, full = FullWeeksOf(n)](const auto* v, GpsTime& t, std::string* why) {
    return o.week_bits != 0 ? FromTruncatedWeek(n, o, v, t, why) : FromWeek(full, v, t, why);
  };
}

template <class Number>
bool FromGpsSeconds(const Number* v, GpsTime& t, std::string* why) {
  if (std::isnan(v[0])) return Fail(why, [] { return "GPS seconds not a number"; });
  if (!ScaledNanos(v[0], kNanosPerSecond, 0, kFirstGpsTime, kEndGpsTime, t.nanos))
    return Fail(why, [] {
      return "GPS seconds outside [" + std::to_string(kFirstGpsTime / kNanosPerSecond) + ", " +
             std::to_string(kEndGpsTime / kNanosPerSecond) + "), " + std::string(kRange);
    });
  return true;
}

template <class Number>
bool FromUnixSeconds(const Number* v, const LeapSecondList& leaps, GpsTime& t, std::string* why) {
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
template <class Number>
bool FromMjd(Number day, bool jd, bool utc, const LeapSecondList& leaps, GpsTime& t,
             std::string* why) {
  const char* what = jd ? "JD" : "MJD";
  if (std::isnan(day)) return Fail(why, [&] { return std::string(what) + " not a number"; });
  // Nanoseconds since the GPS epoch, 1980-01-06 00:00 (MJD 44244, JD
  // 2444244.5), in days of 86400 s (a day of UTC too: a UTC MJD names no leap
  // second).
  const Int128 epoch =
      Int128{kMjdGpsEpoch} * kNanosPerDay + (jd ? Int128{kJdMjdHalfDays} * (kNanosPerDay / 2) : 0);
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
template <class Number>
bool FromFields(const Number* v, bool day_of_year, bool utc, const LeapSecondList& leaps,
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
  const Number second = v[whole];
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
// block by block as `Number`.
template <class Number, class Convert>
Outcome RunNumbers(const NumberColumn* columns, std::size_t n, std::size_t count,
                   const InstantOptions& o, std::int64_t* out, bool* bad, Convert convert) {
  Outcome r;
  Number block[6][kBlock];
  for (std::size_t first = 0; first < count; first += kBlock) {
    const std::size_t len = count - first < kBlock ? count - first : kBlock;
    for (std::size_t k = 0; k < n; ++k) LoadNumbers(columns[k], first, len, block[k]);
    for (std::size_t i = 0; i < len; ++i) {
      Number v[6];
      for (std::size_t k = 0; k < n; ++k) v[k] = block[k][i];
      const auto element = [&](GpsTime& t, std::string* why) { return convert(v, t, why); };
      if (!Take(first + i, element, o, out, bad, r)) return r;
    }
  }
  return r;
}

// ---- ISO 8601 texts -----------------------------------------------------------------

// A day of year YYYY-DDD before the time: read as the command line's --doy
// reads it; every other text as its --date does.
bool IsDayOfYear(std::string_view s) {
  std::size_t date = 0;
  while (date < s.size() && s[date] != 'T' && s[date] != 't' && s[date] != ' ') ++date;
  return date == 8 && s[4] == '-';
}

// The instant of text `s` of `form`, or false and the library's reason.
bool FromText(TextForm form, std::string_view s, const InstantOptions& o, GpsTime& t,
              std::string* why) {
  EpochRefusal refusal;  // set on a refusal, when its reason is wanted
  EpochRefusal* wanted = why != nullptr ? &refusal : nullptr;
  std::optional<GpsTime> g;
  switch (form) {
    case TextForm::kDate:
      g = dateText2gps(s, o.utc, *o.leaps, wanted, IsDayOfYear(s));
      break;
    case TextForm::kSinex:
      g = sinexText2gps(s, o.utc, *o.leaps, wanted);
      break;
    case TextForm::kFileName: {
      FileNameRefusal name_refusal{};
      const std::optional<FileNameEpoch> e = fileName2epoch(s, &name_refusal);
      if (!e) return Fail(why, [&] { return std::string(Describe(name_refusal)); });
      t = e->start;
      return true;
    }
  }
  if (!g)
    return Fail(why, [&] {
      return Reason(refusal) +
             (refusal.what == EpochTextRefusal::kSinexLeapSecond ? " (utc=True)" : "");
    });
  t = *g;
  return true;
}

// Runs `convert(s, t, why)` over the texts of `column`, s the element's text.
template <class Convert>
Outcome RunTexts(const TextColumn& column, std::size_t count, const InstantOptions& o,
                 std::int64_t* out, bool* bad, Convert convert) {
  Outcome r;
  std::string buffer(column.width, '\0');
  for (std::size_t i = 0; i < count; ++i) {
    const std::ptrdiff_t len = LoadText(column, i, buffer.data());
    const std::string_view s(buffer.data(), len < 0 ? 0 : static_cast<std::size_t>(len));
    const auto element = [&](GpsTime& t, std::string* why) {
      if (len == kNotAscii) return Fail(why, [] { return "a character outside ASCII"; });
      if (len == kInnerNul) return Fail(why, [] { return "a NUL character within the text"; });
      return convert(i, s, t, why);
    };
    if (!Take(i, element, o, out, bad, r)) return r;
  }
  return r;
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
      return UtcReason(leaps.empty() ? UtcRefusal::kNoLeapSeconds : UtcRefusal::kBeforeLeapData,
                       unixNanos2utc(nanos), leaps);
    });
  if (nanos >= kEndGpsTime + kUnixToGps) return out_of_range();
  return CivilToInstant(unixNanos2utc(nanos), true, leaps, t, why);
}

// InstantsFromNumbers, its columns read as `Number`.
template <class Number>
Outcome NumbersAs(InstantForm form, const NumberColumn* columns, std::size_t count,
                  const InstantOptions& o, std::int64_t* out, bool* bad) {
  const std::size_t n = InstantFormColumns(form);
  const LeapSecondList& leaps = *o.leaps;
  const bool utc = o.utc;
  const auto run = [&](auto convert) {
    return RunNumbers<Number>(columns, n, count, o, out, bad, convert);
  };
  switch (form) {
    case InstantForm::kGpsWeek:
      return run(WeekReader(WeekSystem::kGps, o));
    case InstantForm::kGalWeek:
      return run(WeekReader(WeekSystem::kGalileo, o));
    case InstantForm::kBdsWeek:
      return run(WeekReader(WeekSystem::kBeiDou, o));
    case InstantForm::kGpsSeconds:
      return run(FromGpsSeconds<Number>);
    case InstantForm::kUnixSeconds:
      return run([&](const Number* v, GpsTime& t, std::string* why) {
        return FromUnixSeconds(v, leaps, t, why);
      });
    case InstantForm::kMjd:
      return run([&](const Number* v, GpsTime& t, std::string* why) {
        return FromMjd(v[0], false, utc, leaps, t, why);
      });
    case InstantForm::kJd:
      return run([&](const Number* v, GpsTime& t, std::string* why) {
        return FromMjd(v[0], true, utc, leaps, t, why);
      });
    case InstantForm::kCalendar:
      return run([&](const Number* v, GpsTime& t, std::string* why) {
        return FromFields(v, false, utc, leaps, t, why);
      });
    case InstantForm::kDayOfYear:
      return run([&](const Number* v, GpsTime& t, std::string* why) {
        return FromFields(v, true, utc, leaps, t, why);
      });
  }
  return {};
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
  bool extended = o.extended;
  for (std::size_t k = 0; k < InstantFormColumns(form); ++k)
    extended = extended || columns[k].kind == NumberKind::kLongDouble;
  return extended ? NumbersAs<long double>(form, columns, count, o, out, bad)
                  : NumbersAs<double>(form, columns, count, o, out, bad);
}

Outcome InstantsFromTexts(TextForm form, const TextColumn& column, std::size_t count,
                          const InstantOptions& o, std::int64_t* out, bool* bad) {
  return RunTexts(column, count, o, out, bad,
                  [&](std::size_t, std::string_view s, GpsTime& t, std::string* why) {
                    return FromText(form, s, o, t, why);
                  });
}

Outcome FileSpansOfNames(const TextColumn& column, std::size_t count, bool mark, double* period,
                         double* sampling, bool* bad) {
  const InstantOptions o{false, nullptr, mark};
  const auto seconds = [](std::int64_t nanos) {
    return nanos == 0 ? std::nan("") : static_cast<double>(nanos) / kNanosPerSecond;
  };
  std::vector<std::int64_t> starts(count);  // the instants, unused
  return RunTexts(column, count, o, starts.data(), bad,
                  [&](std::size_t i, std::string_view s, GpsTime& t, std::string* why) {
                    period[i] = sampling[i] = std::nan("");
                    FileNameRefusal refusal{};
                    const std::optional<FileNameEpoch> e = fileName2epoch(s, &refusal);
                    if (!e) return Fail(why, [&] { return std::string(Describe(refusal)); });
                    t = e->start;
                    period[i] = seconds(e->period_nanos);
                    sampling[i] = seconds(e->sampling_nanos);
                    return true;
                  });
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
