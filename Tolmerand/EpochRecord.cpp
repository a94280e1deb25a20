#include "Tolmerand/EpochRecord.h"

#include <cstring>
#include <ostream>
#include <string>
#include <utility>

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

enum class Kind { kString, kNumber, kBool };

// Index of each key in kRecordKeys.
enum Key : std::size_t {
  kGpsTime,
  kWeekday,
  kDayOfYear,
  kSecondOfDay,
  kDecimalYear,
  kMjd,
  kJd,
  kGpsWeek,
  kGpsDayOfWeek,
  kGpsSecondOfWeek,
  kGpsWeek10,
  kGpsRollovers,
  kGalWeek,
  kGalSecondOfWeek,
  kBdsWeek,
  kBdsSecondOfWeek,
  kGpsMinusUtc,
  kUtc,
  kTai,
  kUtcProvisional,
  kGlonassTime,
  kGlonassN4,
  kGlonassNt,
  kUnix,
  kRinex2Day,
  kRinexLongStart,
  kIgsWwwwd
};
static_assert(kRecordKeys[kIgsWwwwd] == "igs_wwwwd" && kRecordKeys[kUtc] == "utc");
static_assert(kRecordKeys[kGpsRollovers] == "gps_rollovers" && kRecordKeys[kUnix] == "unix");

constexpr bool KeysShort() {
  for (std::string_view k : kRecordKeys)
    if (k.size() >= 32) return false;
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
      std::memcpy(q, &kDigitPairs[2 * (v % 100)], 2);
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
  s.template Put<kDecimalYear, Kind::kNumber>([&](Out& o) {
    // year + (day of year - 1 + day fraction) / days of the year.
    const std::int64_t num = (r.day_of_year - 1) * kNanosPerDay + r.nanos_of_day;
    if (LeapYear(r.gps.year) != 0)
      DecimalYear<366>(o, r.gps.year, num, DecimalYearDecimals(n));
    else
      DecimalYear<365>(o, r.gps.year, num, DecimalYearDecimals(n));
  });
  const std::int64_t end_day = kMjdLastDay + 1;
  s.template Put<kMjd, Kind::kNumber>(
      [&](Out& o) { o.DayFraction(r.mjd_day, r.nanos_of_day, MjdDecimals(n), end_day, false); });
  s.template Put<kJd, Kind::kNumber>([&](Out& o) {
    // JD = MJD + 2400000.5: half a day later on the day count.
    const bool next = r.nanos_of_day >= kNanosPerDay / 2;
    const std::int64_t nanos = r.nanos_of_day + (next ? -1 : 1) * (kNanosPerDay / 2);
    o.DayFraction(r.mjd_day + kJdOfMjdZero + (next ? 1 : 0), nanos, MjdDecimals(n),
                  end_day + kJdOfMjdZero, true);
  });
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
}

// UTC, TAI, GLONASS and Unix time: all from the first leap-second entry.
template <class Sink>
void FormatUtc(const EpochRecord& r, Sink& s) {
  const std::uint32_t n = r.decimals;
  if (r.has_utc) {
    s.template Put<kGpsMinusUtc, Kind::kNumber>([&](Out& o) { o.Int(r.utc.gps_minus_utc); });
    s.template Put<kUtc, Kind::kString>([&](Out& o) { o.Iso(r.utc.civil, n); });
    s.template Put<kTai, Kind::kString>([&](Out& o) { o.Iso(r.tai, n); });
    s.template Put<kUtcProvisional, Kind::kBool>(
        [&](Out& o) { r.utc_provisional ? o.Chars("true") : o.Chars("false"); });
    s.template Put<kGlonassTime, Kind::kString>([&](Out& o) { o.Iso(r.glonass, n); });
    s.template Put<kGlonassN4, Kind::kNumber>([&](Out& o) { o.Int(r.glonass_day.n4); });
    s.template Put<kGlonassNt, Kind::kNumber>([&](Out& o) { o.Int(r.glonass_day.nt); });
    s.template Put<kUnix, Kind::kNumber>([&](Out& o) { o.Seconds(r.unix_nanos, n); });
  } else {
    s.template Missing<kGpsMinusUtc, Kind::kNumber>();
    s.template Missing<kUtc, Kind::kString>();
    s.template Missing<kTai, Kind::kString>();
    s.template Missing<kUtcProvisional, Kind::kBool>();
    s.template Missing<kGlonassTime, Kind::kString>();
    s.template Missing<kGlonassN4, Kind::kNumber>();
    s.template Missing<kGlonassNt, Kind::kNumber>();
    s.template Missing<kUnix, Kind::kNumber>();
  }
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
}

// The longest field text, and the room for one record in any format: every
// key, its field, quotes and separators.
constexpr std::size_t kMaxField = 40;
constexpr std::size_t kMaxLine = kRecordFields * (32 + kMaxField + 8) + 4;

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
    std::memcpy(p_, kRecordKeys[K].data(), kRecordKeys[K].size());
    p_ += kRecordKeys[K].size();
    *p_++ = '"';
    *p_++ = ':';
  }
  char* p_;
};

constexpr bool KeysPlain() {
  for (std::string_view k : kRecordKeys)
    for (const char c : k)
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
    std::memcpy(p_, kRecordKeys[K].data(), kRecordKeys[K].size());
    p_ += kRecordKeys[K].size();
    *p_++ = '=';
  }
  char* p_;
};

// Each field's text kept apart, for the text layout.
struct Field {
  std::array<char, kMaxField> text;
  std::size_t size;
  bool present;
};
using Fields = std::array<Field, kRecordFields>;

class FieldsSink {
 public:
  explicit FieldsSink(Fields& f) : f_(f) {}
  template <Key K, Kind, class Write>
  void Put(const Write& write) {
    Out o(f_[K].text.data());
    write(o);
    f_[K].size = static_cast<std::size_t>(o.end() - f_[K].text.data());
    f_[K].present = true;
  }
  template <Key K, Kind>
  void Missing() {
    f_[K].size = 0;
    f_[K].present = false;
  }

 private:
  Fields& f_;
};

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

// Every field missing, in a sink.
template <class Sink>
void AllMissing(Sink& s) {
  [&]<std::size_t... K>(std::index_sequence<K...>) {
    (s.template Missing<static_cast<Key>(K), Kind::kString>(), ...);
  }
  (std::make_index_sequence<kRecordFields>());
}

template <class Sink>
std::size_t MissingLine(char* line) {
  Sink s(line);
  AllMissing(s);
  return static_cast<std::size_t>(s.Finish() - line);
}

std::string_view View(const Field& f) { return {f.text.data(), f.size}; }

template <class Sink>
std::size_t Line(const EpochRecord& r, char* line) {
  Sink s(line);
  Format(r, s);
  return static_cast<std::size_t>(s.Finish() - line);
}

}  // namespace

EpochRecord ComputeRecord(GpsTime epoch, const LeapSecondList& leaps, std::uint32_t decimals) {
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
  if (const std::optional<UtcTime> utc = gps2utc(epoch, leaps)) {
    r.has_utc = true;
    r.utc = *utc;
    r.tai = gps2tai(epoch);
    r.utc_provisional =
        civil2mjd(utc->civil.year, utc->civil.month, utc->civil.day) >= leaps.expiry();
    r.glonass = utc2glonass(utc->civil);
    r.glonass_day = civil2glonassDay({r.glonass.year, r.glonass.month, r.glonass.day});
    r.unix_nanos = utc2unixNanos(utc->civil);
  }
  r.rinex2_day = civil2rinex2day(r.gps);
  r.rinex_long_start = civil2rinexLongStart(r.gps);
  return r;
}

void WriteCsvHeader(std::ostream& out) {
  for (std::size_t i = 0; i < kRecordFields; ++i) {
    if (i > 0) out.put(',');
    out << kRecordKeys[i];
  }
  out.put('\n');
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

void AppendMissingRecord(std::string& out, RecordFormat format) {
  char line[kMaxLine];
  switch (format) {
    case RecordFormat::kText:
      out.append(line, MissingLine<PairsSink>(line));
      return;
    case RecordFormat::kCsv:
      out.append(line, MissingLine<CsvSink>(line));
      return;
    case RecordFormat::kJson:
      out.append(line, MissingLine<JsonSink>(line));
      return;
  }
}

void AppendDelimitedFields(std::string& out, const EpochRecord* r, char delimiter,
                           std::string_view missing) {
  char line[kMaxLine];
  DelimitedSink s(line, delimiter, missing.substr(0, kMaxField));
  if (r != nullptr) {
    Format(*r, s);
  } else {
    AllMissing(s);
  }
  out.append(line, s.Finish());
}

void AppendDelimitedKeys(std::string& out, char delimiter) {
  for (std::size_t i = 0; i < kRecordFields; ++i) {
    if (i > 0) out += delimiter;
    out += kRecordKeys[i];
  }
}

void WriteTextRecord(std::ostream& out, const EpochRecord& r) {
  Fields f;
  FieldsSink sink(f);
  Format(r, sink);
  auto v = [&](Key k) { return f[k].present ? View(f[k]) : std::string_view("-"); };
  auto label = [&](const char* l) {
    const std::size_t n = std::strlen(l);
    out << l << std::string_view("                ", 16 - n);
  };
  label("GPS time");
  out << v(kGpsTime) << "  " << v(kWeekday) << '\n';
  label("Day of year");
  out << v(kDayOfYear) << "  second of day " << v(kSecondOfDay) << '\n';
  label("Decimal year");
  out << v(kDecimalYear) << '\n';
  label("MJD");
  out << v(kMjd) << "  JD " << v(kJd) << '\n';
  label("GPS week");
  out << v(kGpsWeek) << "  day " << v(kGpsDayOfWeek) << "  second " << v(kGpsSecondOfWeek) << '\n';
  label("10-bit week");
  out << v(kGpsWeek10) << "  rollovers " << v(kGpsRollovers) << '\n';
  label("Galileo week");
  out << v(kGalWeek) << "  second " << v(kGalSecondOfWeek) << '\n';
  label("BeiDou week");
  out << v(kBdsWeek) << "  second " << v(kBdsSecondOfWeek) << '\n';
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
  label("GLONASS");
  out << v(kGlonassTime) << "  N4 " << v(kGlonassN4) << "  NT " << v(kGlonassNt) << '\n';
  label("Unix time");
  out << v(kUnix) << '\n';
  label("RINEX");
  out << "day " << v(kRinex2Day) << "  long-name start " << v(kRinexLongStart) << '\n';
  label("IGS week/day");
  out << v(kIgsWwwwd) << '\n';
}

void WriteRecord(std::ostream& out, const EpochRecord& r, RecordFormat format) {
  switch (format) {
    case RecordFormat::kText:
      return WriteTextRecord(out, r);
    case RecordFormat::kCsv:
      WriteCsvHeader(out);
      return WriteCsvRecord(out, r);
    case RecordFormat::kJson:
      return WriteJsonRecord(out, r);
  }
}

void AppendRecord(std::string& out, const EpochRecord& r, RecordFormat format) {
  switch (format) {
    case RecordFormat::kText:
      return AppendSummaryRecord(out, r);
    case RecordFormat::kCsv:
      return AppendCsvRecord(out, r);
    case RecordFormat::kJson:
      return AppendJsonRecord(out, r);
  }
}

}  // namespace tolmerand
