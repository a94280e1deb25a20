#include "Tolmerand/EpochRecord.h"

#include <cstring>
#include <ostream>

namespace tolmerand {

namespace {

constexpr std::int64_t kNanosPerMilli = 1000000;
constexpr std::int64_t kMillisPerDay = 86400000;

constexpr std::array<const char*, 7> kWeekdays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};

enum class Kind { kString, kNumber, kBool };

// One field as text, with its JSON kind; `present` false for a missing quantity.
struct Field {
  std::array<char, 40> text;
  std::size_t size;
  Kind kind;
  bool present;
};
using Fields = std::array<Field, kRecordFields>;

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

// Appends to one field's text. The text is written through a cursor of its
// own (a char store could alias the field's size) and its size set when the
// builder goes, at the end of its full expression.
class Text {
 public:
  explicit Text(Field& f, Kind kind) : f_(f), p_(f.text.data()) {
    f_.kind = kind;
    f_.present = true;
  }
  ~Text() { f_.size = static_cast<std::size_t>(p_ - f_.text.data()); }
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;
  Text& Chars(const char* s) {
    while (*s) *p_++ = *s++;
    return *this;
  }
  Text& Char(char c) {
    *p_++ = c;
    return *this;
  }
  // `v` in decimal, at least `width` digits with leading zeros.
  Text& Int(std::int64_t v, int width = 1) {
    std::uint64_t u = static_cast<std::uint64_t>(v);
    if (v < 0) {
      *p_++ = '-';
      u = 0 - u;
    }
    char digits[20];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u > 0);
    for (int i = n; i < width; ++i) *p_++ = '0';
    while (n > 0) *p_++ = digits[--n];
    return *this;
  }
  // Milliseconds as seconds with 3 decimals. Contract: ms >= 0.
  Text& Millis(std::int64_t ms) { return Int(ms / 1000).Char('.').Int(ms % 1000, 3); }
  // ISO 8601 calendar time with milliseconds.
  Text& Iso(const CivilTime& c) {
    const std::int64_t ms = c.nanos / kNanosPerMilli;  // [0, 61000)
    if (c.year < 1000 || c.year > 9999) {
      Int(c.year, 4);
    } else {
      Two(static_cast<std::uint32_t>(c.year) / 100);
      Two(static_cast<std::uint32_t>(c.year) % 100);
    }
    Char('-').Two(c.month).Char('-').Two(c.day).Char('T').Two(c.hour).Char(':').Two(c.minute);
    const auto milli = static_cast<std::uint32_t>(ms % 1000);  // [0, 999]
    return Char(':')
        .Two(static_cast<std::uint32_t>(ms / 1000))
        .Char('.')
        .Two(milli / 10)
        .Char(static_cast<char>('0' + milli % 10));
  }
  // Two digits of `v`, [0, 99].
  Text& Two(std::uint32_t v) {
    p_[0] = static_cast<char>('0' + v / 10);
    p_[1] = static_cast<char>('0' + v % 10);
    p_ += 2;
    return *this;
  }
  // Whole days and a fraction of `ms_of_day` in [0, 86400000), with 9 decimals.
  Text& DayFraction(std::int64_t day, std::int64_t ms_of_day) {
    // round(ms * 1e9 / 86400000) = round(ms * 10000 / 864), exactly in integers.
    std::int64_t nano_days = (ms_of_day * 20000 + 864) / 1728;  // [0, 1e9]
    if (nano_days == 1000000000) {
      ++day;
      nano_days = 0;
    }
    return Int(day).Char('.').Int(nano_days, 9);
  }

 private:
  Field& f_;
  char* p_;
};

void Missing(Field& f, Kind kind) {
  f.size = 0;
  f.kind = kind;
  f.present = false;
}

void FormatFields(const EpochRecord& r, Fields& f) {
  const std::int64_t ms_of_day = r.nanos_of_day / kNanosPerMilli;
  Text(f[kGpsTime], Kind::kString).Iso(r.gps);
  Text(f[kWeekday], Kind::kString).Chars(kWeekdays[r.weekday]);
  Text(f[kDayOfYear], Kind::kNumber).Int(r.day_of_year);
  Text(f[kSecondOfDay], Kind::kNumber).Millis(ms_of_day);
  {
    // year + (day of year - 1 + day fraction) / days of the year, 10 decimals.
    const std::int64_t days_in_year =
        civil2mjd(r.gps.year + 1, 1, 1) - civil2mjd(r.gps.year, 1, 1);  // [365, 366]
    const std::int64_t num = (r.day_of_year - 1) * kMillisPerDay + ms_of_day;
    const std::int64_t den = days_in_year * kMillisPerDay;
    // num * 1e10 / den rounded, in two exact integer steps (num * 1e10 exceeds 64 bits).
    const std::int64_t q1 = num * 100000 / den;  // [0, 99999]
    const std::int64_t rem = num * 100000 - q1 * den;
    const std::int64_t q2 = (rem * 200000 + den) / (2 * den);  // [0, 100000]
    std::int64_t frac = q1 * 100000 + q2;
    std::int64_t year = r.gps.year;
    if (frac == 10000000000) {
      ++year;
      frac = 0;
    }
    Text(f[kDecimalYear], Kind::kNumber).Int(year).Char('.').Int(frac, 10);
  }
  Text(f[kMjd], Kind::kNumber).DayFraction(r.mjd_day, ms_of_day);
  {
    // JD = MJD + 2400000.5: half a day later on the day count.
    std::int64_t day = r.mjd_day + 2400000;
    std::int64_t ms = ms_of_day + kMillisPerDay / 2;
    if (ms >= kMillisPerDay) {
      ++day;
      ms -= kMillisPerDay;
    }
    Text(f[kJd], Kind::kNumber).DayFraction(day, ms);
  }
  if (r.has_gps_week) {
    const std::int64_t ms = r.gps_week.nanos / kNanosPerMilli;
    Text(f[kGpsWeek], Kind::kNumber).Int(r.gps_week.week);
    Text(f[kGpsDayOfWeek], Kind::kNumber).Int(ms / kMillisPerDay);
    Text(f[kGpsSecondOfWeek], Kind::kNumber).Millis(ms);
    Text(f[kGpsWeek10], Kind::kNumber).Int(r.gps_week10.week10);
    Text(f[kGpsRollovers], Kind::kNumber).Int(r.gps_week10.rollovers);
    Text(f[kIgsWwwwd], Kind::kString).Chars(r.igs_wwwwd.data());
  } else {
    for (Key k : {kGpsWeek, kGpsDayOfWeek, kGpsSecondOfWeek, kGpsWeek10, kGpsRollovers})
      Missing(f[k], Kind::kNumber);
    Missing(f[kIgsWwwwd], Kind::kString);
  }
  if (r.has_gal) {
    Text(f[kGalWeek], Kind::kNumber).Int(r.gal_week.week);
    Text(f[kGalSecondOfWeek], Kind::kNumber).Millis(r.gal_week.nanos / kNanosPerMilli);
  } else {
    Missing(f[kGalWeek], Kind::kNumber);
    Missing(f[kGalSecondOfWeek], Kind::kNumber);
  }
  if (r.has_bds) {
    Text(f[kBdsWeek], Kind::kNumber).Int(r.bds_week.week);
    Text(f[kBdsSecondOfWeek], Kind::kNumber).Millis(r.bds_week.nanos / kNanosPerMilli);
  } else {
    Missing(f[kBdsWeek], Kind::kNumber);
    Missing(f[kBdsSecondOfWeek], Kind::kNumber);
  }
  if (r.has_utc) {
    Text(f[kGpsMinusUtc], Kind::kNumber).Int(r.utc.gps_minus_utc);
    Text(f[kUtc], Kind::kString).Iso(r.utc.civil);
    Text(f[kTai], Kind::kString).Iso(r.tai);
    Text(f[kUtcProvisional], Kind::kBool).Chars(r.utc_provisional ? "true" : "false");
    Text(f[kGlonassTime], Kind::kString).Iso(r.glonass);
    Text(f[kGlonassN4], Kind::kNumber).Int(r.glonass_day.n4);
    Text(f[kGlonassNt], Kind::kNumber).Int(r.glonass_day.nt);
    Text(f[kUnix], Kind::kNumber).Millis(r.unix_nanos / kNanosPerMilli);
  } else {
    for (Key k : {kGpsMinusUtc, kGlonassN4, kGlonassNt, kUnix}) Missing(f[k], Kind::kNumber);
    for (Key k : {kUtc, kTai, kGlonassTime}) Missing(f[k], Kind::kString);
    Missing(f[kUtcProvisional], Kind::kBool);
  }
  Text(f[kRinex2Day], Kind::kString).Chars(r.rinex2_day.data());
  Text(f[kRinexLongStart], Kind::kString).Chars(r.rinex_long_start.data());
}

std::string_view View(const Field& f) { return {f.text.data(), f.size}; }

// Appends a JSON string to `out`: quotes, and escapes for the quote, the
// backslash and control characters. `out` holds at least 6 * s.size() + 2 more.
char* PutJsonString(char* out, std::string_view s) {
  *out++ = '"';
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      *out++ = '\\';
      *out++ = c;
    } else if (u < 0x20) {
      constexpr char kHex[] = "0123456789abcdef";
      for (const char e : {'\\', 'u', '0', '0', kHex[u >> 4], kHex[u & 15]}) *out++ = e;
    } else {
      *out++ = c;
    }
  }
  *out++ = '"';
  return out;
}

char* Put(char* out, std::string_view s) {
  std::memcpy(out, s.data(), s.size());
  return out + s.size();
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
  Fields f;
  FormatFields(r, f);
  // Every field is digits, letters, '-', ':', 'T' and '.': nothing to quote.
  char line[kRecordFields * 41];
  std::size_t n = 0;
  for (std::size_t i = 0; i < kRecordFields; ++i) {
    if (i > 0) line[n++] = ',';
    std::memcpy(line + n, f[i].text.data(), f[i].size);
    n += f[i].size;
  }
  line[n++] = '\n';
  out.write(line, static_cast<std::streamsize>(n));
}

void WriteJsonRecord(std::ostream& out, const EpochRecord& r) {
  Fields f;
  FormatFields(r, f);
  // Keys below 32 characters and fields of 40, each escaped to at most 6
  // characters per character: the line fits.
  char line[kRecordFields * (6 * (32 + 40) + 8) + 4];
  char* p = line;
  *p++ = '{';
  for (std::size_t i = 0; i < kRecordFields; ++i) {
    if (i > 0) *p++ = ',';
    p = PutJsonString(p, kRecordKeys[i]);
    *p++ = ':';
    if (!f[i].present)
      p = Put(p, "null");
    else if (f[i].kind == Kind::kString)
      p = PutJsonString(p, View(f[i]));
    else
      p = Put(p, View(f[i]));
  }
  *p++ = '}';
  *p++ = '\n';
  out.write(line, p - line);
}

void WriteTextRecord(std::ostream& out, const EpochRecord& r) {
  Fields f;
  FormatFields(r, f);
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
  if (r.has_utc && r.utc_provisional) out << "  (provisional: after the leap-second data's expiry)";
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
