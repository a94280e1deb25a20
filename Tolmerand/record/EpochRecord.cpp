#include "Tolmerand/record/EpochRecord.h"

#include <bitset>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>

#include "Tolmerand/cli/Suggest.h"
#include "gdata/EpochText.h"
#include "gdata/FilePeriod.h"
#include "gdata/ScaleReadings.h"
#include "gdata/TimeRules.h"
#include "gdata/detail/DigitPairs.h"
#include "gdata/detail/EpochArithmetic.h"

namespace tolmerand {

namespace {

constexpr std::array<std::uint64_t, 19> kPowersOf10 = [] {
  std::array<std::uint64_t, 19> p{};
  std::uint64_t v = 1;
  for (std::uint64_t& x : p) {
    x = v;
    v *= 10;
  }
  return p;
}();

constexpr std::int64_t kLastYearOfRange = mjd2civil(kMjdLastDay).year;

// A field's kind: a quoted string, a number (a count or a clock reading,
// cut toward the past), a measure (a number rounded to the nearest: MJD, JD,
// the decimal year, elapsed), true or false.
enum class Kind { kString, kNumber, kMeasure, kBool };

// Index of each key in kRecordKeys.
enum Key : std::size_t {
  kGpsTime,
  kWeekday,
  kDayOfYear,
  kSecondOfDay,
  kDecimalYear,
  kMjd,
  kJd,
  kGpsSeconds,
  kGpsWeek,
  kGpsDayOfWeek,
  kGpsSecondOfWeek,
  kGpsWeek10,
  kGpsRollovers,
  kGalWeek,
  kGalSecondOfWeek,
  kBdsWeek,
  kBdsSecondOfWeek,
  kIrnWeek,
  kIrnSecondOfWeek,
  kGpsMinusUtc,
  kUtc,
  kTai,
  kTt,
  kUtcProvisional,
  kGlonassTime,
  kGlonassN4,
  kGlonassNt,
  kUnix,
  kRinex2Day,
  kRinexLongStart,
  kIgsWwwwd,
  kRinexDayStart,
  kRinexHourStart,
  kRinexQuarterStart,
  kRinex2Daily,
  kRinex2Hourly,
  kSinex,
  kFilePeriod,
  kFileSampling,
  kElapsed,
  kAllFields  // the fields of kRecordKeys and elapsed
};
static_assert(kRecordKeys[kIgsWwwwd] == "igs_wwwwd" && kRecordKeys[kUtc] == "utc");
static_assert(kRecordKeys[kGpsSeconds] == "gps_seconds" && kRecordKeys[kTt] == "tt");
static_assert(kRecordKeys[kIrnSecondOfWeek] == "irn_second_of_week");
static_assert(kRecordKeys[kRinexDayStart] == "rinex_day_start" &&
              kRecordKeys[kRinex2Hourly] == "rinex2_hourly" && kRecordKeys[kSinex] == "sinex");
static_assert(kRecordKeys[kFileSampling] == "file_sampling" && kFileSampling + 1 == kRecordFields);
static_assert(kElapsed == kElapsedField && kAllFields == kRecordFields + 1);

// The key of field `k`, elapsed included.
constexpr std::string_view KeyName(std::size_t k) {
  return k < kRecordFields ? kRecordKeys[k] : kElapsedKey;
}
static_assert(kRecordKeys[kGpsRollovers] == "gps_rollovers" && kRecordKeys[kUnix] == "unix");

constexpr bool KeysShort() {
  for (std::size_t k = 0; k < kAllFields; ++k)
    if (KeyName(k).size() >= 32) return false;
  return true;
}
static_assert(KeysShort());

using detail::FloorDiv;
using detail::kDigitPairs;

// Writes field texts through a cursor. Every field is digits, letters, '-',
// ':', 'T' and '.': nothing in it needs quoting in CSV or escaping in JSON.
class Out {
 public:
  explicit Out(char* p) : p_(p) {}
  char* end() const { return p_; }
  Out& Chars(std::string_view s) {
    std::memcpy(p_, s.data(), s.size());
    p_ += s.size();
    return *this;
  }
  // A NUL-terminated text in a small array, copied whole and counted from the end.
  template <std::size_t N>
  Out& Text(const std::array<char, N>& a) {
    std::memcpy(p_, a.data(), N);
    std::size_t n = N;
    while (n > 0 && a[n - 1] == '\0') --n;
    p_ += n;
    return *this;
  }
  Out& Char(char c) {
    *p_++ = c;
    return *this;
  }
  // Two digits of `v`, [0, 99].
  Out& Two(std::uint32_t v) {
    std::memcpy(p_, &kDigitPairs[2 * v], 2);
    p_ += 2;
    return *this;
  }
  // Exactly W digits of `v`, leading zeros. Contract: v < 10^W.
  template <int W>
  Out& Fixed(std::uint32_t v) {
    for (int i = W - 2; i >= 0; i -= 2) {
      std::memcpy(p_ + i, &kDigitPairs[2 * (v % 100)], 2);
      v /= 100;
    }
    if constexpr (W % 2 == 1) p_[0] = static_cast<char>('0' + v);
    p_ += W;
    return *this;
  }
  // `v` in decimal.
  Out& Int(std::int64_t v) {
    if (v >= 0) return Uint(static_cast<std::uint64_t>(v));
    *p_++ = '-';
    return Uint(0 - static_cast<std::uint64_t>(v));
  }
  // `v` in decimal, at least `width` digits with leading zeros.
  Out& Int(std::int64_t v, int width) {
    std::uint64_t u = static_cast<std::uint64_t>(v);
    if (v < 0) {
      *p_++ = '-';
      u = 0 - u;
    }
    for (std::uint64_t t = 10; width > 1 && u < t; t *= 10, --width) *p_++ = '0';
    return Uint(u);
  }
  // `u` in decimal, no leading zeros.
  Out& Uint(std::uint64_t u) {
    if (u <= 0xffffffff) return U32(static_cast<std::uint32_t>(u));
    Uint(u / 100000000);
    return Fixed<8>(static_cast<std::uint32_t>(u % 100000000));
  }
  Out& U32(std::uint32_t v) {
    const int n = v < 100          ? (v < 10 ? 1 : 2)
                  : v < 10000      ? (v < 1000 ? 3 : 4)
                  : v < 1000000    ? (v < 100000 ? 5 : 6)
                  : v < 1000000000 ? (v < 10000000    ? 7
                                      : v < 100000000 ? 8
                                                      : 9)
                                   : 10;  // digits of v
    char* q = p_ + n;
    p_ = q;
    while (v >= 100) {
      q -= 2;
      std::memcpy(q, &kDigitPairs[2 * (v % 100)], 2);
      v /= 100;
    }
    if (v >= 10)
      std::memcpy(q - 2, &kDigitPairs[2 * v], 2);
    else
      q[-1] = static_cast<char>('0' + v);
    return *this;
  }
  // Exactly `width` digits of `v`, leading zeros, width in [0, 18].
  // Contract: v < 10^width.
  Out& Digits(std::uint64_t v, std::uint32_t width) {
    char* q = p_ + width;
    p_ = q;
    for (; width >= 2; width -= 2) {
      q -= 2;
      std::memcpy(q, &kDigitPairs[2 * static_cast<std::size_t>(v % 100)], 2);  // [0, 198]
      v /= 100;
    }
    if (width == 1) q[-1] = static_cast<char>('0' + v);
    return *this;
  }
  // A point and the first `decimals` digits of `nanos` in [0, 1e9); nothing
  // for 0 decimals.
  Out& Fraction(std::uint32_t nanos, std::uint32_t decimals) {
    switch (decimals) {  // constant divisors for every count
      case 0:
        return *this;
      case 1:
        return Char('.').Fixed<1>(nanos / 100000000);
      case 2:
        return Char('.').Fixed<2>(nanos / 10000000);
      case 3:
        return Char('.').Fixed<3>(nanos / 1000000);
      case 4:
        return Char('.').Fixed<4>(nanos / 100000);
      case 5:
        return Char('.').Fixed<5>(nanos / 10000);
      case 6:
        return Char('.').Fixed<6>(nanos / 1000);
      case 7:
        return Char('.').Fixed<7>(nanos / 100);
      case 8:
        return Char('.').Fixed<8>(nanos / 10);
      default:
        return Char('.').Fixed<9>(nanos);
    }
  }
  // Nanoseconds as seconds with `decimals` decimals, cut toward the past; a
  // minus sign before a negative count (a Unix time before 1970 from a list
  // of leap seconds built so).
  Out& Seconds(std::int64_t nanos, std::uint32_t decimals) {
    if (nanos < 0) {
      const auto unit = static_cast<std::int64_t>(kPowersOf10[9 - decimals]);
      const std::uint64_t units =
          std::uint64_t{0} - static_cast<std::uint64_t>(FloorDiv(nanos, unit));
      Char('-').Uint(units / kPowersOf10[decimals]);
      if (decimals > 0) Char('.').Digits(units % kPowersOf10[decimals], decimals);
      return *this;
    }
    const auto u = static_cast<std::uint64_t>(nanos);
    Uint(u / kNanosPerSecond);
    return Fraction(static_cast<std::uint32_t>(u % kNanosPerSecond), decimals);
  }
  // The start of period `p` holding the epoch whose own minute is `minute`
  // (YYYYDDDHHMM). Fast path of civil2rinexPeriodStart (gdata/FilePeriod.h);
  // FilePeriodKeys.* in tests/EpochRecord_test.cpp proves the two equal.
  Out& PeriodStart(const std::array<char, 12>& minute, FilePeriod p) {
    std::memcpy(p_, minute.data(), 9);  // YYYYDDDHH
    if (p == FilePeriod::kDay) {
      std::memcpy(p_ + 7, "0000", 4);
    } else if (p == FilePeriod::kHour) {
      std::memcpy(p_ + 9, "00", 2);
    } else {
      const auto m = static_cast<std::uint32_t>((minute[9] - '0') * 10 + (minute[10] - '0'));
      std::memcpy(p_ + 9, &kDigitPairs[2 * (m / 15 * 15)], 2);
    }
    p_ += 11;
    return *this;
  }
  // The RINEX 2 day, session and year DDDf.YY of the daily or hourly file,
  // from the epoch's "DDDh" and YYYYDDDHHMM. Fast path of civil2rinex2Period;
  // the same test proves them equal.
  Out& Rinex2Period(const std::array<char, 5>& day, const std::array<char, 12>& minute,
                    FilePeriod p) {
    std::memcpy(p_, day.data(), 3);
    p_[3] = p == FilePeriod::kDay ? '0' : day[3];
    p_[4] = '.';
    std::memcpy(p_ + 5, minute.data() + 2, 2);
    p_ += 7;
    return *this;
  }
  // A signed duration of `magnitude` nanoseconds as seconds with `decimals`
  // decimals, rounded to the nearest, a half away from zero (so that the
  // time from A to B is minus the time from B to A); no sign on a zero.
  Out& SignedNanos(bool negative, std::uint64_t magnitude, std::uint32_t decimals) {
    const std::uint64_t unit = kPowersOf10[9 - decimals];
    const std::uint64_t units = magnitude / unit + (magnitude % unit >= unit - unit / 2 ? 1 : 0);
    if (negative && units != 0) Char('-');
    Uint(units / kPowersOf10[decimals]);
    if (decimals > 0) Char('.').Digits(units % kPowersOf10[decimals], decimals);
    return *this;
  }
  // Positive nanoseconds as seconds with the decimals they need, up to 9:
  // "86400", "0.2", "0.333333333".
  Out& Span(std::int64_t nanos) {
    const auto u = static_cast<std::uint64_t>(nanos);
    Uint(u / kNanosPerSecond);
    auto fraction = static_cast<std::uint32_t>(u % kNanosPerSecond);
    if (fraction == 0) return *this;
    std::uint32_t decimals = 9;
    for (; fraction % 10 == 0; fraction /= 10) --decimals;
    return Char('.').Digits(fraction, decimals);
  }
  // ISO 8601 calendar time with `decimals` decimals of the second.
  Out& Iso(const CivilTime& c, std::uint32_t decimals) {
    const auto nanos = static_cast<std::uint64_t>(c.nanos);  // [0, 61e9)
    if (c.year < 1000 || c.year > 9999)
      Int(c.year, 4);
    else
      Fixed<4>(static_cast<std::uint32_t>(c.year));
    Char('-').Two(c.month).Char('-').Two(c.day).Char('T').Two(c.hour).Char(':').Two(c.minute);
    Char(':').Two(static_cast<std::uint32_t>(nanos / kNanosPerSecond));
    return Fraction(static_cast<std::uint32_t>(nanos % kNanosPerSecond), decimals);
  }
  // `whole` and a fraction of `decimals` digits (`units` of 10^-decimals),
  // no further than one unit below `end` (whole, units), the range's end.
  Out& Bounded(std::int64_t whole, std::uint64_t units, std::uint32_t decimals,
               std::int64_t end_whole, std::uint64_t end_units) {
    if (units == kPowersOf10[decimals]) {  // rounded up to the next whole
      ++whole;
      units = 0;
    }
    if (whole > end_whole || (whole == end_whole && units >= end_units)) {
      whole = end_units == 0 ? end_whole - 1 : end_whole;
      units = (end_units == 0 ? kPowersOf10[decimals] : end_units) - 1;
    }
    return Int(whole).Char('.').Digits(units, decimals);
  }
  // Whole days and the fraction `nanos_of_day` / 86400e9 with `decimals`
  // decimals, [9, 14], rounded (half up); the end of the range as `Bounded`.
  Out& DayFraction(std::int64_t day, std::int64_t nanos_of_day, std::uint32_t decimals,
                   std::int64_t end_day, bool end_at_noon) {
    // nanos x 10^decimals / 86400e9 = nanos x 10^(decimals - 9) / 86400 < 10^14.
    const std::uint64_t x = static_cast<std::uint64_t>(nanos_of_day) * kPowersOf10[decimals - 9];
    const std::uint64_t units = x / 86400 + (x % 86400 >= 43200 ? 1 : 0);
    return Bounded(day, units, decimals, end_day, end_at_noon ? kPowersOf10[decimals] / 2 : 0);
  }

 private:
  // A value known to lie in [0, 2^32).
  static std::uint32_t Low(std::int64_t v) { return static_cast<std::uint32_t>(v); }

  char* p_;
};

// The decimal year: `year` and the fraction `num` / (kDays x 86400e9) of
// it, `num` the nanoseconds into the year, with `decimals` decimals, [10, 17],
// rounded (half up), never past the end of the range.
template <std::int64_t kDays>
void DecimalYear(Out& o, std::int64_t year, std::int64_t num, std::uint32_t decimals) {
  // num x 10^decimals / (kDays x 864 x 10^11) = num x 10^(decimals - 11) / m,
  // in two exact steps of 64 bits (num < 3.2e16, the remainder below m).
  constexpr std::uint64_t m = kDays * 864;
  const auto n = static_cast<std::uint64_t>(num);
  std::uint64_t units = 0;
  if (decimals == 10) {
    units = n / (10 * m) + (n % (10 * m) >= 5 * m ? 1 : 0);
  } else {
    const std::uint64_t scale = kPowersOf10[decimals - 11];
    const std::uint64_t t = n % m * scale;  // < 3.2e11
    units = n / m * scale + t / m + (2 * (t % m) >= m ? 1 : 0);
  }
  o.Bounded(year, units, decimals, kLastYearOfRange + 1, 0);
}

constexpr std::array<std::array<char, 10>, 7> kWeekdayNames{
    {{"Sunday"}, {"Monday"}, {"Tuesday"}, {"Wednesday"}, {"Thursday"}, {"Friday"}, {"Saturday"}}};

// Each group of fields of `r`, in key order, into `sink`: for each key either
// sink.Put<key, kind>(write), where write(Out&) writes the field's text, or
// sink.Missing<key, kind>() for a quantity that does not exist at the epoch.
// Format below is the one definition of the fields' texts, for every output.

// The GPS-time calendar: time, weekday, day of year, second of day, decimal
// year, MJD and JD.
template <class Sink>
void FormatCalendar(const EpochRecord& r, Sink& s) {
  const std::uint32_t n = r.decimals;
  s.template Put<kGpsTime, Kind::kString>([&](Out& o) { o.Iso(r.gps, n); });
  s.template Put<kWeekday, Kind::kString>([&](Out& o) { o.Text(kWeekdayNames[r.weekday]); });
  s.template Put<kDayOfYear, Kind::kNumber>([&](Out& o) { o.Int(r.day_of_year); });
  s.template Put<kSecondOfDay, Kind::kNumber>([&](Out& o) { o.Seconds(r.nanos_of_day, n); });
  s.template Put<kDecimalYear, Kind::kMeasure>([&](Out& o) {
    // year + (day of year - 1 + day fraction) / days of the year.
    const std::int64_t num = (r.day_of_year - 1) * kNanosPerDay + r.nanos_of_day;
    if (IsLeapYear(r.gps.year))
      DecimalYear<kDaysPerLeapYear>(o, r.gps.year, num, DecimalYearDecimals(n));
    else
      DecimalYear<kDaysPerCommonYear>(o, r.gps.year, num, DecimalYearDecimals(n));
  });
  const std::int64_t end_day = kMjdLastDay + 1;
  s.template Put<kMjd, Kind::kMeasure>(
      [&](Out& o) { o.DayFraction(r.mjd_day, r.nanos_of_day, MjdDecimals(n), end_day, false); });
  s.template Put<kJd, Kind::kMeasure>([&](Out& o) {
    // JD = MJD + kJdOfMjdZero + 0.5: half a day later on the day count.
    const bool next = r.nanos_of_day >= kNanosPerDay / 2;
    const std::int64_t nanos = r.nanos_of_day + (next ? -1 : 1) * (kNanosPerDay / 2);
    o.DayFraction(r.mjd_day + kJdOfMjdZero + (next ? 1 : 0), nanos, MjdDecimals(n),
                  end_day + kJdOfMjdZero, true);
  });
  s.template Put<kGpsSeconds, Kind::kNumber>([&](Out& o) { o.Seconds(r.epoch.nanos, n); });
}

// Number fields of one week numbering, or Missing for each when it has not begun.
template <Key kWeek, Key kSecond, class Sink>
void FormatWeek(bool has, const WeekTime& w, std::uint32_t n, Sink& s) {
  if (has) {
    s.template Put<kWeek, Kind::kNumber>([&](Out& o) { o.Int(w.week); });
    s.template Put<kSecond, Kind::kNumber>([&](Out& o) { o.Seconds(w.nanos, n); });
  } else {
    s.template Missing<kWeek, Kind::kNumber>();
    s.template Missing<kSecond, Kind::kNumber>();
  }
}

// The GPS week (with its day and 10-bit week), the Galileo and BeiDou weeks.
template <class Sink>
void FormatWeeks(const EpochRecord& r, Sink& s) {
  const bool gps = r.has_gps_week;
  if (gps) {
    s.template Put<kGpsWeek, Kind::kNumber>([&](Out& o) { o.Int(r.gps_week.week); });
    s.template Put<kGpsDayOfWeek, Kind::kNumber>(
        [&](Out& o) { o.Int(r.gps_week.nanos / kNanosPerDay); });
    s.template Put<kGpsSecondOfWeek, Kind::kNumber>(
        [&](Out& o) { o.Seconds(r.gps_week.nanos, r.decimals); });
    s.template Put<kGpsWeek10, Kind::kNumber>([&](Out& o) { o.Int(r.gps_week10.week10); });
    s.template Put<kGpsRollovers, Kind::kNumber>([&](Out& o) { o.Int(r.gps_week10.rollovers); });
  } else {
    s.template Missing<kGpsWeek, Kind::kNumber>();
    s.template Missing<kGpsDayOfWeek, Kind::kNumber>();
    s.template Missing<kGpsSecondOfWeek, Kind::kNumber>();
    s.template Missing<kGpsWeek10, Kind::kNumber>();
    s.template Missing<kGpsRollovers, Kind::kNumber>();
  }
  FormatWeek<kGalWeek, kGalSecondOfWeek>(r.has_gal, r.gal_week, r.decimals, s);
  FormatWeek<kBdsWeek, kBdsSecondOfWeek>(r.has_bds, r.bds_week, r.decimals, s);
  FormatWeek<kIrnWeek, kIrnSecondOfWeek>(r.has_gal, r.irn_week, r.decimals, s);
}

// UTC, TAI, TT, GLONASS and Unix time: all from the first leap-second entry.
template <class Sink>
void FormatUtc(const EpochRecord& r, Sink& s) {
  const std::uint32_t n = r.decimals;
  if (r.has_utc) {
    s.template Put<kGpsMinusUtc, Kind::kNumber>([&](Out& o) { o.Int(r.utc.gps_minus_utc); });
    s.template Put<kUtc, Kind::kString>([&](Out& o) { o.Iso(r.utc.civil, n); });
    s.template Put<kTai, Kind::kString>([&](Out& o) { o.Iso(r.tai, n); });
    s.template Put<kTt, Kind::kString>([&](Out& o) { o.Iso(r.tt, n); });
    s.template Put<kUtcProvisional, Kind::kBool>(
        [&](Out& o) { r.utc_provisional ? o.Chars("true") : o.Chars("false"); });
    s.template Put<kGlonassTime, Kind::kString>([&](Out& o) { o.Iso(r.glonass, n); });
    if (r.glonass_day) {
      s.template Put<kGlonassN4, Kind::kNumber>([&](Out& o) { o.Int(r.glonass_day->n4); });
      s.template Put<kGlonassNt, Kind::kNumber>([&](Out& o) { o.Int(r.glonass_day->nt); });
    } else {  // before the first four-year interval, 1996
      s.template Missing<kGlonassN4, Kind::kNumber>();
      s.template Missing<kGlonassNt, Kind::kNumber>();
    }
    s.template Put<kUnix, Kind::kNumber>([&](Out& o) { o.Seconds(r.unix_nanos, n); });
  } else {
    s.template Missing<kGpsMinusUtc, Kind::kNumber>();
    s.template Missing<kUtc, Kind::kString>();
    s.template Missing<kTai, Kind::kString>();
    s.template Missing<kTt, Kind::kString>();
    s.template Missing<kUtcProvisional, Kind::kBool>();
    s.template Missing<kGlonassTime, Kind::kString>();
    s.template Missing<kGlonassN4, Kind::kNumber>();
    s.template Missing<kGlonassNt, Kind::kNumber>();
    s.template Missing<kUnix, Kind::kNumber>();
  }
}

// The starts of the daily, hourly and 15-minute files holding the epoch, on
// GPS time, and the RINEX 2 names' day and session.
template <class Sink>
void FormatFilePeriods(const EpochRecord& r, Sink& s) {
  const std::array<char, 12>& minute = r.rinex_long_start;
  s.template Put<kRinexDayStart, Kind::kString>(
      [&](Out& o) { o.PeriodStart(minute, FilePeriod::kDay); });
  s.template Put<kRinexHourStart, Kind::kString>(
      [&](Out& o) { o.PeriodStart(minute, FilePeriod::kHour); });
  s.template Put<kRinexQuarterStart, Kind::kString>(
      [&](Out& o) { o.PeriodStart(minute, FilePeriod::kQuarterHour); });
  s.template Put<kRinex2Daily, Kind::kString>(
      [&](Out& o) { o.Rinex2Period(r.rinex2_day, minute, FilePeriod::kDay); });
  s.template Put<kRinex2Hourly, Kind::kString>(
      [&](Out& o) { o.Rinex2Period(r.rinex2_day, minute, FilePeriod::kHour); });
}

// A period or sampling of the input's file name, in seconds; missing where
// the name does not give it (and for every other input).
template <Key K, class Sink>
void FormatSpan(std::int64_t nanos, Sink& s) {
  if (nanos > 0)
    s.template Put<K, Kind::kNumber>([&](Out& o) { o.Span(nanos); });
  else
    s.template Missing<K, Kind::kNumber>();
}

template <class Sink>
void Format(const EpochRecord& r, Sink& s) {
  FormatCalendar(r, s);
  FormatWeeks(r, s);
  FormatUtc(r, s);
  s.template Put<kRinex2Day, Kind::kString>([&](Out& o) { o.Text(r.rinex2_day); });
  s.template Put<kRinexLongStart, Kind::kString>([&](Out& o) { o.Text(r.rinex_long_start); });
  if (r.has_gps_week)
    s.template Put<kIgsWwwwd, Kind::kString>([&](Out& o) { o.Text(r.igs_wwwwd); });
  else
    s.template Missing<kIgsWwwwd, Kind::kString>();
  FormatFilePeriods(r, s);
  s.template Put<kSinex, Kind::kString>([&](Out& o) { o.Text(r.sinex); });
  FormatSpan<kFilePeriod>(r.file.period, s);
  FormatSpan<kFileSampling>(r.file.sampling, s);
  if (r.has_elapsed)
    s.template Put<kElapsed, Kind::kMeasure>(
        [&](Out& o) { o.SignedNanos(r.elapsed.negative, r.elapsed.nanos, r.decimals); });
}

// The longest field text, and the room for one record in any format: every
// key, its field, quotes and separators.
constexpr std::size_t kMaxField = 40;
constexpr std::size_t kMaxLine = kAllFields * (32 + kMaxField + 8) + 4;

// CSV: the fields separated by commas, empty when missing.
class CsvSink {
 public:
  explicit CsvSink(char* p) : p_(p) {}
  template <Key K, Kind, class Write>
  void Put(const Write& write) {
    Separate<K>();
    Out o(p_);
    write(o);
    p_ = o.end();
  }
  template <Key K, Kind>
  void Missing() {
    Separate<K>();
  }
  char* Finish() {
    *p_++ = '\n';
    return p_;
  }

 private:
  template <Key K>
  void Separate() {
    if constexpr (K > 0) *p_++ = ',';
  }
  char* p_;
};

// JSON: one object, "key":value, strings quoted, null when missing. The keys
// are lower-case letters, digits and '_' (checked below): written as they are.
class JsonSink {
 public:
  explicit JsonSink(char* p) : p_(p) { *p_++ = '{'; }
  template <Key K, Kind kind, class Write>
  void Put(const Write& write) {
    KeyText<K>();
    if constexpr (kind == Kind::kString) *p_++ = '"';
    Out o(p_);
    write(o);
    p_ = o.end();
    if constexpr (kind == Kind::kString) *p_++ = '"';
  }
  template <Key K, Kind>
  void Missing() {
    KeyText<K>();
    std::memcpy(p_, "null", 4);
    p_ += 4;
  }
  char* Finish() {
    *p_++ = '}';
    *p_++ = '\n';
    return p_;
  }

 private:
  template <Key K>
  void KeyText() {
    if constexpr (K > 0) *p_++ = ',';
    *p_++ = '"';
    std::memcpy(p_, KeyName(K).data(), KeyName(K).size());
    p_ += KeyName(K).size();
    *p_++ = '"';
    *p_++ = ':';
  }
  char* p_;
};

constexpr bool KeysPlain() {
  for (std::size_t k = 0; k < kAllFields; ++k)
    for (const char c : KeyName(k))
      if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}
static_assert(KeysPlain());

// The one-line summary: key=value pairs separated by blanks, "-" when missing.
class PairsSink {
 public:
  explicit PairsSink(char* p) : p_(p) {}
  template <Key K, Kind, class Write>
  void Put(const Write& write) {
    KeyText<K>();
    Out o(p_);
    write(o);
    p_ = o.end();
  }
  template <Key K, Kind>
  void Missing() {
    KeyText<K>();
    *p_++ = '-';
  }
  char* Finish() {
    *p_++ = '\n';
    return p_;
  }

 private:
  template <Key K>
  void KeyText() {
    if constexpr (K > 0) *p_++ = ' ';
    std::memcpy(p_, KeyName(K).data(), KeyName(K).size());
    p_ += KeyName(K).size();
    *p_++ = '=';
  }
  char* p_;
};

// Each field's text kept apart, for the text layout, a choice of keys and
// templates; `present` false for a field not written.
struct Field {
  std::array<char, kMaxField> text;
  std::size_t size;
  bool present;
};
using Fields = std::array<Field, kAllFields>;
using FieldMask = std::bitset<kAllFields>;

// Writes the fields of `mask` (every field without one) into `f`, which
// must come with every `present` false.
class FieldsSink {
 public:
  explicit FieldsSink(Fields& f, const FieldMask* mask = nullptr) : f_(f), mask_(mask) {}
  template <Key K, Kind, class Write>
  void Put(const Write& write) {
    if (mask_ && !mask_->test(K)) return;
    Out o(f_[K].text.data());
    write(o);
    f_[K].size = static_cast<std::size_t>(o.end() - f_[K].text.data());
    f_[K].present = true;
  }
  template <Key K, Kind>
  void Missing() {}

 private:
  Fields& f_;
  const FieldMask* mask_;
};

// An exact number of `nanos` nanoseconds in seconds, any sign.
ExactNumber SecondsNumber(bool negative, std::uint64_t nanos) {
  const auto per = static_cast<std::uint64_t>(kNanosPerSecond);
  return {negative, nanos / per, nanos % per, per};
}
ExactNumber SecondsNumber(std::int64_t nanos) {
  return nanos < 0 ? SecondsNumber(true, std::uint64_t{0} - static_cast<std::uint64_t>(nanos))
                   : SecondsNumber(false, static_cast<std::uint64_t>(nanos));
}
ExactNumber Whole(std::int64_t v) {
  return v < 0 ? ExactNumber{true, std::uint64_t{0} - static_cast<std::uint64_t>(v), 0, 1}
               : ExactNumber{false, static_cast<std::uint64_t>(v), 0, 1};
}
// `day` and the fraction `nanos_of_day` / 86400e9.
ExactNumber Days(std::int64_t day, std::int64_t nanos_of_day) {
  return {false, static_cast<std::uint64_t>(day), static_cast<std::uint64_t>(nanos_of_day),
          static_cast<std::uint64_t>(kNanosPerDay)};
}

using Value = std::optional<ExactNumber>;
// `v` when `has`, else missing.
Value If(bool has, const ExactNumber& v) { return has ? Value(v) : std::nullopt; }

// Each field's kind and, for a number or a measure, its exact value (the
// same quantity Format writes, before its decimals; nullopt when it does not
// exist at the epoch): one row per key, in key order. The checks below make
// a key without its row, or a number without its value, fail to compile, and
// KindCheck holds Format's kinds to these.
struct FieldRow {
  Key key;
  Kind kind;
  Value (*value)(const EpochRecord&);  // null for a text and a flag
};
using R = const EpochRecord&;
constexpr std::array<FieldRow, kAllFields> kFieldRows{{
    {kGpsTime, Kind::kString, nullptr},
    {kWeekday, Kind::kString, nullptr},
    {kDayOfYear, Kind::kNumber, [](R r) -> Value { return Whole(r.day_of_year); }},
    {kSecondOfDay, Kind::kNumber, [](R r) -> Value { return SecondsNumber(r.nanos_of_day); }},
    {kDecimalYear, Kind::kMeasure,
     [](R r) -> Value {
       const std::int64_t days = DaysInYear(r.gps.year);
       return ExactNumber{
           false, static_cast<std::uint64_t>(r.gps.year),
           static_cast<std::uint64_t>((r.day_of_year - 1) * kNanosPerDay + r.nanos_of_day),
           static_cast<std::uint64_t>(days * kNanosPerDay)};
     }},
    {kMjd, Kind::kMeasure, [](R r) -> Value { return Days(r.mjd_day, r.nanos_of_day); }},
    {kJd, Kind::kMeasure,
     [](R r) -> Value {
       const bool next = r.nanos_of_day >= kNanosPerDay / 2;
       return Days(r.mjd_day + kJdOfMjdZero + (next ? 1 : 0),
                   r.nanos_of_day + (next ? -1 : 1) * (kNanosPerDay / 2));
     }},
    {kGpsSeconds, Kind::kNumber, [](R r) -> Value { return SecondsNumber(r.epoch.nanos); }},
    {kGpsWeek, Kind::kNumber, [](R r) { return If(r.has_gps_week, Whole(r.gps_week.week)); }},
    {kGpsDayOfWeek, Kind::kNumber,
     [](R r) { return If(r.has_gps_week, Whole(r.gps_week.nanos / kNanosPerDay)); }},
    {kGpsSecondOfWeek, Kind::kNumber,
     [](R r) { return If(r.has_gps_week, SecondsNumber(r.gps_week.nanos)); }},
    {kGpsWeek10, Kind::kNumber,
     [](R r) { return If(r.has_gps_week, Whole(r.gps_week10.week10)); }},
    {kGpsRollovers, Kind::kNumber,
     [](R r) { return If(r.has_gps_week, Whole(r.gps_week10.rollovers)); }},
    {kGalWeek, Kind::kNumber, [](R r) { return If(r.has_gal, Whole(r.gal_week.week)); }},
    {kGalSecondOfWeek, Kind::kNumber,
     [](R r) { return If(r.has_gal, SecondsNumber(r.gal_week.nanos)); }},
    {kBdsWeek, Kind::kNumber, [](R r) { return If(r.has_bds, Whole(r.bds_week.week)); }},
    {kBdsSecondOfWeek, Kind::kNumber,
     [](R r) { return If(r.has_bds, SecondsNumber(r.bds_week.nanos)); }},
    {kIrnWeek, Kind::kNumber, [](R r) { return If(r.has_gal, Whole(r.irn_week.week)); }},
    {kIrnSecondOfWeek, Kind::kNumber,
     [](R r) { return If(r.has_gal, SecondsNumber(r.irn_week.nanos)); }},
    {kGpsMinusUtc, Kind::kNumber, [](R r) { return If(r.has_utc, Whole(r.utc.gps_minus_utc)); }},
    {kUtc, Kind::kString, nullptr},
    {kTai, Kind::kString, nullptr},
    {kTt, Kind::kString, nullptr},
    {kUtcProvisional, Kind::kBool, nullptr},
    {kGlonassTime, Kind::kString, nullptr},
    {kGlonassN4, Kind::kNumber,
     [](R r) -> Value { return r.glonass_day ? Value(Whole(r.glonass_day->n4)) : std::nullopt; }},
    {kGlonassNt, Kind::kNumber,
     [](R r) -> Value { return r.glonass_day ? Value(Whole(r.glonass_day->nt)) : std::nullopt; }},
    {kUnix, Kind::kNumber, [](R r) { return If(r.has_utc, SecondsNumber(r.unix_nanos)); }},
    {kRinex2Day, Kind::kString, nullptr},
    {kRinexLongStart, Kind::kString, nullptr},
    {kIgsWwwwd, Kind::kString, nullptr},
    {kRinexDayStart, Kind::kString, nullptr},
    {kRinexHourStart, Kind::kString, nullptr},
    {kRinexQuarterStart, Kind::kString, nullptr},
    {kRinex2Daily, Kind::kString, nullptr},
    {kRinex2Hourly, Kind::kString, nullptr},
    {kSinex, Kind::kString, nullptr},
    {kFilePeriod, Kind::kNumber,
     [](R r) { return If(r.file.period > 0, SecondsNumber(r.file.period)); }},
    {kFileSampling, Kind::kNumber,
     [](R r) { return If(r.file.sampling > 0, SecondsNumber(r.file.sampling)); }},
    {kElapsed, Kind::kMeasure,
     [](R r) { return If(r.has_elapsed, SecondsNumber(r.elapsed.negative, r.elapsed.nanos)); }},
}};

// Every row in its key's place (a missing row leaves the last one empty,
// key 0), and a value exactly for the numbers and measures.
constexpr bool RowsComplete() {
  for (std::size_t k = 0; k < kAllFields; ++k) {
    const FieldRow& row = kFieldRows[k];
    const bool number = row.kind == Kind::kNumber || row.kind == Kind::kMeasure;
    if (row.key != k || number != (row.value != nullptr)) return false;
  }
  return true;
}
static_assert(RowsComplete(), "one row per key, in key order; a value for every number");

// Holds the kind Format writes for each key to that of its row in
// kFieldRows, at compile time: CheckFormatKinds instantiates Format with it.
struct KindCheck {
  template <Key K, Kind kind, class Write>
  void Put(const Write&) {
    static_assert(kFieldRows[K].kind == kind, "Format writes the kind of the key's row");
  }
  template <Key K, Kind kind>
  void Missing() {
    static_assert(kFieldRows[K].kind == kind, "Format writes the kind of the key's row");
  }
};
[[maybe_unused]] void CheckFormatKinds(const EpochRecord& r) {
  KindCheck check;
  Format(r, check);
}

// The fields of a kept table row: separated by a delimiter, a given text
// for a missing one, no line end.
class DelimitedSink {
 public:
  DelimitedSink(char* p, char delimiter, std::string_view missing)
      : p_(p), delimiter_(delimiter), missing_(missing) {}
  template <Key K, Kind, class Write>
  void Put(const Write& write) {
    Separate<K>();
    Out o(p_);
    write(o);
    p_ = o.end();
  }
  template <Key K, Kind>
  void Missing() {
    Separate<K>();
    p_ = Out(p_).Chars(missing_).end();
  }
  char* Finish() { return p_; }

 private:
  template <Key K>
  void Separate() {
    if constexpr (K > 0) *p_++ = delimiter_;
  }
  char* p_;
  char delimiter_;
  std::string_view missing_;
};

std::string_view View(const Field& f) { return {f.text.data(), f.size}; }

// The fields of a template or a choice of keys, written once per record.
class RecordSource final : public FieldSource {
 public:
  RecordSource(const EpochRecord& r, const FieldMask& mask) : r_(r), parts_(r.gps, r.gps_week) {
    for (Field& f : fields_) f.present = false;  // the texts are written only where present
    FieldsSink sink(fields_, &mask);
    Format(r, sink);
  }
  bool AppendText(std::size_t field, std::string& out) const override {
    if (field >= kAllFields) return parts_.AppendText(field - kAllFields, out);
    if (!fields_[field].present) return false;
    out.append(fields_[field].text.data(), fields_[field].size);
    return true;
  }
  std::optional<ExactNumber> Number(std::size_t field) const override {
    if (field >= kAllFields) return parts_.Number(field - kAllFields);
    const FieldRow& row = kFieldRows[field];
    return row.value != nullptr ? row.value(r_) : std::nullopt;
  }
  const Field& operator[](std::size_t field) const { return fields_[field]; }

 private:
  const EpochRecord& r_;
  NameParts parts_;
  Fields fields_;
};

FieldMask MaskOf(std::span<const std::size_t> keys) {
  FieldMask mask;
  for (const std::size_t k : keys) mask.set(k);
  return mask;
}

// The fields a row names: `keys` in their order, or when there are none
// every key of kRecordKeys, then elapsed when `elapsed`.
std::span<const std::size_t> RowFields(std::span<const std::size_t> keys, bool elapsed) {
  static constexpr std::array<std::size_t, kAllFields> kEvery = [] {
    std::array<std::size_t, kAllFields> every{};
    for (std::size_t k = 0; k < kAllFields; ++k) every[k] = k;
    return every;
  }();
  if (!keys.empty()) return keys;
  return std::span(kEvery).first(elapsed ? kAllFields : kRecordFields);
}

// How a row of chosen fields is written.
struct RowStyle {
  bool pairs;  // key=value pairs (the text summary)
  bool json;   // one JSON object: "key":value, texts quoted
  char separator;
  std::string_view missing;  // a missing field's text
  bool line_end;
  // A CSV row: one empty field is written "" (RFC 4180), as an empty line
  // is no row to CSV readers.
  bool csv = false;
};

constexpr RowStyle StyleOf(RecordFormat format) {
  switch (format) {
    case RecordFormat::kText:
      return {true, false, ' ', "-", true};
    case RecordFormat::kCsv:
      return {false, false, ',', "", true, true};
    case RecordFormat::kJson:
      break;
  }
  return {false, true, ',', "null", true};
}

// The fields `keys` of `r` (every one missing when `r` is null) in `style`.
void AppendRow(std::string& out, const EpochRecord* r, std::span<const std::size_t> keys,
               const RowStyle& style) {
  std::optional<RecordSource> fields;
  if (r != nullptr) fields.emplace(*r, MaskOf(keys));
  if (style.json) out += '{';
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::size_t k = keys[i];
    if (i > 0) out += style.separator;
    if (style.pairs) (out += KeyName(k)) += '=';
    if (style.json) ((out += '"') += KeyName(k)) += "\":";
    if (!fields || !(*fields)[k].present) {
      out += style.csv && keys.size() == 1 ? std::string_view("\"\"") : style.missing;
      continue;
    }
    const Field& f = (*fields)[k];
    const bool quoted = style.json && kFieldRows[k].kind == Kind::kString;
    if (quoted) out += '"';
    out.append(f.text.data(), f.size);
    if (quoted) out += '"';
  }
  if (style.json) out += '}';
  if (style.line_end) out += '\n';
}

// The template's line of `r`, a line end included.
void AppendTemplate(std::string& out, const EpochRecord& r, const Template& t) {
  FieldMask mask;
  for (const std::size_t k : t.Fields())
    if (k < kAllFields) mask.set(k);
  t.Render(RecordSource(r, mask), out);
  out += '\n';
}

template <class Sink>
std::size_t Line(const EpochRecord& r, char* line) {
  Sink s(line);
  Format(r, s);
  return static_cast<std::size_t>(s.Finish() - line);
}

}  // namespace

EpochRecord ComputeRecord(GpsTime epoch, const LeapSecondList& leaps, std::uint32_t decimals,
                          std::optional<GpsTime> since, const FileSpans& file) {
  EpochRecord r{};
  r.epoch = epoch;
  r.decimals = decimals;
  r.gps = gps2civil(epoch);
  gps2mjd(epoch, r.mjd_day, r.nanos_of_day);
  r.weekday = mjd2weekday(r.mjd_day);
  r.day_of_year = DayOfYear({r.gps.year, r.gps.month, r.gps.day});
  r.gps_week = gps2gpsweek(epoch);
  r.has_gps_week = r.gps_week.week >= 0;
  if (r.has_gps_week) {
    r.gps_week10 = gpsweek2week10(r.gps_week.week);
    r.igs_wwwwd = gpsweek2igs(r.gps_week);
  }
  r.gal_week = gps2galweek(epoch);
  r.has_gal = r.gal_week.week >= 0;
  r.bds_week = gps2bdsweek(epoch);
  r.has_bds = r.bds_week.week >= 0;
  r.irn_week = gps2irnweek(epoch);
  if (const std::optional<UtcTime> utc = gps2utc(epoch, leaps)) {
    r.has_utc = true;
    r.utc = *utc;
    r.tai = gps2tai(epoch);
    r.tt = gps2tt(epoch);
    r.utc_provisional =
        civil2mjd(utc->civil.year, utc->civil.month, utc->civil.day) >= leaps.expiry();
    r.glonass = utc2glonass(utc->civil);
    r.glonass_day = civil2glonassDay({r.glonass.year, r.glonass.month, r.glonass.day});
    r.unix_nanos = utc2unixNanos(utc->civil);
  }
  r.rinex2_day = civil2rinex2day(r.gps);
  r.rinex_long_start = civil2rinexLongStart(r.gps);
  if (since) {
    r.has_elapsed = true;
    r.elapsed = ElapsedNanos(*since, epoch);
  }
  r.sinex = civil2sinex(r.gps);
  r.file = file;
  return r;
}

std::optional<std::vector<std::size_t>> ParseRecordKeys(std::string_view list, std::string& why,
                                                        std::string* hint) {
  if (hint) hint->clear();
  std::vector<std::size_t> keys;
  FieldMask named;
  for (std::size_t at = 0;;) {
    const std::size_t comma = list.find(',', at);
    const std::string_view key =
        list.substr(at, comma == std::string_view::npos ? comma : comma - at);
    std::size_t k = 0;
    while (k < kAllFields && KeyName(k) != key) ++k;
    if (key.empty() || k == kAllFields) {
      why = (key.empty() ? "empty key in '" + std::string(list) + "'"
                         : "unknown key '" + std::string(key) + "'") +
            "; the keys are: " + RecordKeyList();
      if (hint && !key.empty()) {
        std::array<std::string_view, kAllFields> names;
        for (std::size_t i = 0; i < kAllFields; ++i) names[i] = KeyName(i);
        *hint = DidYouMean(key, names, "");
      }
      return std::nullopt;
    }
    if (named.test(k)) {
      why = "key '" + std::string(key) + "' given twice";
      return std::nullopt;
    }
    named.set(k);
    keys.push_back(k);
    if (comma == std::string_view::npos) return keys;
    at = comma + 1;
  }
}

std::string RecordKeyList() {
  std::string s;
  for (std::size_t k = 0; k < kAllFields; ++k) (s += k > 0 ? " " : "") += KeyName(k);
  return s;
}

std::span<const TemplateField> RecordTemplateFields() {
  static const std::vector<TemplateField> fields = [] {
    std::vector<TemplateField> f;
    for (std::size_t k = 0; k < kAllFields; ++k) {
      const Kind kind = kFieldRows[k].kind;
      f.push_back({KeyName(k), kind == Kind::kNumber    ? FieldKind::kCount
                               : kind == Kind::kMeasure ? FieldKind::kMeasure
                                                        : FieldKind::kText});
    }
    f.insert(f.end(), kNamePartFields.begin(), kNamePartFields.end());
    return f;
  }();
  return fields;
}

bool NamesElapsed(const RecordOutput& output) {
  if (output.line) return output.line->Uses(kElapsedField);
  for (const std::size_t k : output.keys)
    if (k == kElapsedField) return true;
  return false;
}

void AppendRecord(std::string& out, const EpochRecord& r, const RecordOutput& output) {
  if (output.line) return AppendTemplate(out, r, *output.line);
  if (!output.keys.empty()) return AppendRow(out, &r, output.keys, StyleOf(output.format));
  switch (output.format) {
    case RecordFormat::kText:
      return AppendSummaryRecord(out, r);
    case RecordFormat::kCsv:
      return AppendCsvRecord(out, r);
    case RecordFormat::kJson:
      return AppendJsonRecord(out, r);
  }
}

std::string RecordHeader(const RecordOutput& output, bool elapsed) {
  if (output.line || output.format != RecordFormat::kCsv) return "";
  std::string header;
  AppendDelimitedKeys(header, output.keys, elapsed, ',');
  return header + '\n';
}

void WriteRecord(std::ostream& out, const EpochRecord& r, const RecordOutput& output) {
  if (output.format == RecordFormat::kText && output.keys.empty() && !output.line)
    return WriteTextRecord(out, r);
  std::string text = RecordHeader(output, r.has_elapsed);
  AppendRecord(text, r, output);
  out << text;
}

void WriteCsvHeader(std::ostream& out) {
  std::string header;
  AppendDelimitedKeys(header, {}, false, ',');
  out << header << '\n';
}

void WriteCsvRecord(std::ostream& out, const EpochRecord& r) {
  char line[kMaxLine];
  out.write(line, static_cast<std::streamsize>(Line<CsvSink>(r, line)));
}

void WriteJsonRecord(std::ostream& out, const EpochRecord& r) {
  char line[kMaxLine];
  out.write(line, static_cast<std::streamsize>(Line<JsonSink>(r, line)));
}

void AppendCsvRecord(std::string& out, const EpochRecord& r) {
  char line[kMaxLine];
  out.append(line, Line<CsvSink>(r, line));
}

void AppendJsonRecord(std::string& out, const EpochRecord& r) {
  char line[kMaxLine];
  out.append(line, Line<JsonSink>(r, line));
}

void AppendSummaryRecord(std::string& out, const EpochRecord& r) {
  char line[kMaxLine];
  out.append(line, Line<PairsSink>(r, line));
}

void AppendMissingRecord(std::string& out, RecordFormat format, std::span<const std::size_t> keys,
                         bool elapsed) {
  AppendRow(out, nullptr, RowFields(keys, elapsed), StyleOf(format));
}

void AppendDelimitedFields(std::string& out, const EpochRecord* r,
                           std::span<const std::size_t> keys, bool elapsed, char delimiter,
                           std::string_view missing) {
  missing = missing.substr(0, kMaxField);
  if (r == nullptr || !keys.empty() || r->has_elapsed != elapsed)
    return AppendRow(out, r, RowFields(keys, elapsed), {false, false, delimiter, missing, false});
  char line[kMaxLine];  // every field: the short way
  DelimitedSink s(line, delimiter, missing);
  Format(*r, s);
  out.append(line, s.Finish());
}

void AppendDelimitedKeys(std::string& out, std::span<const std::size_t> keys, bool elapsed,
                         char delimiter) {
  const std::span<const std::size_t> fields = RowFields(keys, elapsed);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += delimiter;
    out += KeyName(fields[i]);
  }
}

void WriteTextRecord(std::ostream& out, const EpochRecord& r) {
  Fields f{};
  FieldsSink sink(f);
  Format(r, sink);
  auto v = [&](Key k) { return f[k].present ? View(f[k]) : std::string_view("-"); };
  auto label = [&](const char* l) {
    const std::size_t n = std::strlen(l);
    out << l << std::string_view("                ", 16 - n);
  };
  // The scale of a line whose quantity could be read on another.
  constexpr std::string_view kOnGps = "  (GPS time)";
  label("GPS time");
  out << v(kGpsTime) << "  " << v(kWeekday) << '\n';
  label("Day of year");
  out << v(kDayOfYear) << "  second of day " << v(kSecondOfDay) << kOnGps << '\n';
  label("Decimal year");
  out << v(kDecimalYear) << kOnGps << '\n';
  label("MJD");
  out << v(kMjd) << "  JD " << v(kJd) << kOnGps << '\n';
  label("GPS seconds");
  out << v(kGpsSeconds) << '\n';
  label("GPS week");
  out << v(kGpsWeek) << "  day " << v(kGpsDayOfWeek) << "  second " << v(kGpsSecondOfWeek) << '\n';
  label("10-bit week");
  out << v(kGpsWeek10) << "  rollovers " << v(kGpsRollovers) << '\n';
  label("Galileo week");
  out << v(kGalWeek) << "  second " << v(kGalSecondOfWeek) << '\n';
  label("BeiDou week");
  out << v(kBdsWeek) << "  second " << v(kBdsSecondOfWeek) << '\n';
  label("NavIC week");
  out << v(kIrnWeek) << "  second " << v(kIrnSecondOfWeek) << '\n';
  label("UTC");
  out << v(kUtc) << "  GPS-UTC " << v(kGpsMinusUtc) << " s";
  if (r.has_utc && r.utc_provisional) {  // past the data's expiry: two lines of 80 columns at most
    out << "  (provisional)\n";
    label("");
    out << "the leap-second data has expired: see tolmerand --leap-info";
  }
  out << '\n';
  label("TAI");
  out << v(kTai) << '\n';
  label("TT");
  out << v(kTt) << '\n';
  label("GLONASS");
  out << v(kGlonassTime) << "  N4 " << v(kGlonassN4) << "  NT " << v(kGlonassNt) << '\n';
  label("Unix time");
  out << v(kUnix) << '\n';
  label("RINEX");
  out << "day " << v(kRinex2Day) << "  long-name start " << v(kRinexLongStart) << kOnGps << '\n';
  label("File starts");
  out << "day " << v(kRinexDayStart) << "  hour " << v(kRinexHourStart) << "  15 min "
      << v(kRinexQuarterStart) << '\n';
  label("RINEX 2 files");
  out << "day " << v(kRinex2Daily) << "  hour " << v(kRinex2Hourly) << '\n';
  label("SINEX");
  out << v(kSinex) << kOnGps << '\n';
  label("IGS week/day");
  out << v(kIgsWwwwd) << '\n';
  if (r.file.from_file_name) {
    auto span = [&](Key k) { return f[k].present ? std::string(View(f[k])) + " s" : "-"; };
    label("File name");
    out << "period " << span(kFilePeriod) << "  sampling " << span(kFileSampling) << '\n';
  }
  if (r.has_elapsed) {
    label("Elapsed");
    out << v(kElapsed) << " s\n";
  }
}

}  // namespace tolmerand
