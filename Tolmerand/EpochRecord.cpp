#include "Tolmerand/EpochRecord.h"

#include <cstring>
#include <ostream>
#include <string>

#include "gdata/TimeRules.h"
#include "gdata/detail/DigitPairs.h"

namespace tolmerand {

namespace {

constexpr std::int64_t kNanosPerMilli = 1000000;
constexpr std::int64_t kMillisPerDay = 86400000;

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
  // Milliseconds as seconds with 3 decimals, a minus sign before a negative
  // count (a Unix time before 1970 from a list of leap seconds built so).
  Out& Millis(std::int64_t ms) {
    if (ms < 0) Char('-');
    const std::uint64_t u =
        ms < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(ms) : static_cast<std::uint64_t>(ms);
    return Uint(u / 1000).Char('.').Fixed<3>(static_cast<std::uint32_t>(u % 1000));
  }
  // ISO 8601 calendar time with milliseconds.
  Out& Iso(const CivilTime& c) {
    const auto ms = static_cast<std::uint32_t>(c.nanos / kNanosPerMilli);  // [0, 61000)
    if (c.year < 1000 || c.year > 9999)
      Int(c.year, 4);
    else
      Fixed<4>(static_cast<std::uint32_t>(c.year));
    Char('-').Two(c.month).Char('-').Two(c.day).Char('T').Two(c.hour).Char(':').Two(c.minute);
    return Char(':').Two(ms / 1000).Char('.').Fixed<3>(ms % 1000);
  }
  // Whole days and a fraction of `ms_of_day` in [0, 86400000), with 9 decimals.
  Out& DayFraction(std::int64_t day, std::int64_t ms_of_day) {
    // round(ms * 1e9 / 86400000) = round(ms * 10000 / 864), exactly in integers.
    std::int64_t nano_days = (ms_of_day * 20000 + 864) / 1728;  // [0, 1e9]
    if (nano_days == 1000000000) {
      ++day;
      nano_days = 0;
    }
    return Int(day).Char('.').Fixed<9>(Low(nano_days));
  }

 private:
  // A value known to lie in [0, 2^32).
  static std::uint32_t Low(std::int64_t v) { return static_cast<std::uint32_t>(v); }

  char* p_;
};

// The fractional part of the decimal year, `num` of `den` milliseconds
// ([0, den)), with 10 decimals after `year`. kDays is the length of the year.
template <std::int64_t kDays>
void DecimalYear(Out& o, std::int64_t year, std::int64_t num) {
  constexpr std::int64_t den = kDays * kMillisPerDay;
  // num * 1e10 / den rounded, in two exact integer steps (num * 1e10 exceeds
  // 64 bits): five decimals, then five more from the remainder.
  std::int64_t q1 = num * 100000 / den;  // [0, 99999]
  const std::int64_t rem = num * 100000 - q1 * den;
  std::int64_t q2 = (rem * 200000 + den) / (2 * den);  // [0, 100000]
  if (q2 == 100000) {
    ++q1;
    q2 = 0;
  }
  if (q1 == 100000) {
    ++year;
    q1 = 0;
  }
  o.Int(year)
      .Char('.')
      .Fixed<5>(static_cast<std::uint32_t>(q1))
      .Fixed<5>(static_cast<std::uint32_t>(q2));
}

constexpr std::array<std::array<char, 10>, 7> kWeekdayNames{
    {{"Sunday"}, {"Monday"}, {"Tuesday"}, {"Wednesday"}, {"Thursday"}, {"Friday"}, {"Saturday"}}};

// Formats every field of `r`, in key order, into `sink`: for each key either
// sink.Put<key, kind>(write), where write(Out&) writes the field's text, or
// sink.Missing<key, kind>() for a quantity that does not exist at the epoch.
// The one definition of the fields' texts, for every output format.
template <class Sink>
void Format(const EpochRecord& r, Sink& s) {
  const std::int64_t ms_of_day = r.nanos_of_day / kNanosPerMilli;
  s.template Put<kGpsTime, Kind::kString>([&](Out& o) { o.Iso(r.gps); });
  s.template Put<kWeekday, Kind::kString>([&](Out& o) { o.Text(kWeekdayNames[r.weekday]); });
  s.template Put<kDayOfYear, Kind::kNumber>([&](Out& o) { o.Int(r.day_of_year); });
  s.template Put<kSecondOfDay, Kind::kNumber>([&](Out& o) { o.Millis(ms_of_day); });
  s.template Put<kDecimalYear, Kind::kNumber>([&](Out& o) {
    // year + (day of year - 1 + day fraction) / days of the year, 10 decimals.
    const std::int64_t num = (r.day_of_year - 1) * kMillisPerDay + ms_of_day;
    if (LeapYear(r.gps.year) != 0)
      DecimalYear<366>(o, r.gps.year, num);
    else
      DecimalYear<365>(o, r.gps.year, num);
  });
  s.template Put<kMjd, Kind::kNumber>([&](Out& o) { o.DayFraction(r.mjd_day, ms_of_day); });
  s.template Put<kJd, Kind::kNumber>([&](Out& o) {
    // JD = MJD + 2400000.5: half a day later on the day count.
    std::int64_t day = r.mjd_day + 2400000;
    std::int64_t ms = ms_of_day + kMillisPerDay / 2;
    if (ms >= kMillisPerDay) {
      ++day;
      ms -= kMillisPerDay;
    }
    o.DayFraction(day, ms);
  });
  if (r.has_gps_week) {
    const std::int64_t ms = r.gps_week.nanos / kNanosPerMilli;
    s.template Put<kGpsWeek, Kind::kNumber>([&](Out& o) { o.Int(r.gps_week.week); });
    s.template Put<kGpsDayOfWeek, Kind::kNumber>([&](Out& o) { o.Int(ms / kMillisPerDay); });
    s.template Put<kGpsSecondOfWeek, Kind::kNumber>([&](Out& o) { o.Millis(ms); });
    s.template Put<kGpsWeek10, Kind::kNumber>([&](Out& o) { o.Int(r.gps_week10.week10); });
    s.template Put<kGpsRollovers, Kind::kNumber>([&](Out& o) { o.Int(r.gps_week10.rollovers); });
  } else {
    s.template Missing<kGpsWeek, Kind::kNumber>();
    s.template Missing<kGpsDayOfWeek, Kind::kNumber>();
    s.template Missing<kGpsSecondOfWeek, Kind::kNumber>();
    s.template Missing<kGpsWeek10, Kind::kNumber>();
    s.template Missing<kGpsRollovers, Kind::kNumber>();
  }
  if (r.has_gal) {
    s.template Put<kGalWeek, Kind::kNumber>([&](Out& o) { o.Int(r.gal_week.week); });
    s.template Put<kGalSecondOfWeek, Kind::kNumber>(
        [&](Out& o) { o.Millis(r.gal_week.nanos / kNanosPerMilli); });
  } else {
    s.template Missing<kGalWeek, Kind::kNumber>();
    s.template Missing<kGalSecondOfWeek, Kind::kNumber>();
  }
  if (r.has_bds) {
    s.template Put<kBdsWeek, Kind::kNumber>([&](Out& o) { o.Int(r.bds_week.week); });
    s.template Put<kBdsSecondOfWeek, Kind::kNumber>(
        [&](Out& o) { o.Millis(r.bds_week.nanos / kNanosPerMilli); });
  } else {
    s.template Missing<kBdsWeek, Kind::kNumber>();
    s.template Missing<kBdsSecondOfWeek, Kind::kNumber>();
  }
  if (r.has_utc) {
    s.template Put<kGpsMinusUtc, Kind::kNumber>([&](Out& o) { o.Int(r.utc.gps_minus_utc); });
    s.template Put<kUtc, Kind::kString>([&](Out& o) { o.Iso(r.utc.civil); });
    s.template Put<kTai, Kind::kString>([&](Out& o) { o.Iso(r.tai); });
    s.template Put<kUtcProvisional, Kind::kBool>(
        [&](Out& o) { r.utc_provisional ? o.Chars("true") : o.Chars("false"); });
    s.template Put<kGlonassTime, Kind::kString>([&](Out& o) { o.Iso(r.glonass); });
    s.template Put<kGlonassN4, Kind::kNumber>([&](Out& o) { o.Int(r.glonass_day.n4); });
    s.template Put<kGlonassNt, Kind::kNumber>([&](Out& o) { o.Int(r.glonass_day.nt); });
    s.template Put<kUnix, Kind::kNumber>([&](Out& o) { o.Millis(r.unix_nanos / kNanosPerMilli); });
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

std::string_view View(const Field& f) { return {f.text.data(), f.size}; }

template <class Sink>
std::size_t Line(const EpochRecord& r, char* line) {
  Sink s(line);
  Format(r, s);
  return static_cast<std::size_t>(s.Finish() - line);
}

}  // namespace

EpochRecord ComputeRecord(GpsTime epoch, const LeapSecondList& leaps) {
  EpochRecord r{};
  // Whole milliseconds, rounded toward the past.
  epoch.nanos -= ((epoch.nanos % kNanosPerMilli) + kNanosPerMilli) % kNanosPerMilli;
  r.epoch = epoch;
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

}  // namespace tolmerand
