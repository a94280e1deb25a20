#include "FieldColumns.h"

#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "InstantColumns.h"
#include "Tolmerand/record/EpochRecord.h"  // kRecordKeys only: the names of the command line's keys
#include "gdata/EpochText.h"
#include "gdata/FilePeriod.h"
#include "gdata/ScaleReadings.h"
#include "gdata/TimeScale.h"
#include "gdata/detail/DigitPairs.h"

namespace tolmerand {

namespace {

// The fields by index in kFields.
enum Field : std::size_t {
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
  kFileSampling
};

constexpr bool SameKeys() {
  if (kFields.size() != kRecordKeys.size()) return false;
  for (std::size_t i = 0; i < kFields.size(); ++i)
    if (kFields[i].name != kRecordKeys[i]) return false;
  return true;
}
static_assert(SameKeys(), "the fields are the command line's keys, in their order");
static_assert(kFields[kIgsWwwwd].name == "igs_wwwwd" && kFields[kUnix].name == "unix");
static_assert(kFields[kTt].name == "tt" && kFields[kFileSampling].name == "file_sampling");

constexpr std::array<std::string_view, 7> kWeekdayNames{
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

constexpr long double kNanosPerSecondL = 1e9L;
constexpr std::int64_t kUnixToGps = (kMjdGpsEpoch - std::int64_t{kMjdUnixEpoch}) * kNanosPerDay;
constexpr std::size_t kCalendarChars = 29;  // YYYY-MM-DDTHH:MM:SS.fffffffff

// Writes the calendar time `c` as YYYY-MM-DDTHH:MM:SS and its fraction of a
// second to `decimals` digits (cut), or 3 and as many more as are not zero
// (kAutoDecimals). Returns the length. Contract: year in [0, 9999].
std::size_t WriteCalendar(const CivilTime& c, int decimals, char* out) {
  using detail::WriteDigits;
  WriteDigits(out, static_cast<std::uint32_t>(c.year), 4);
  out[4] = '-';
  WriteDigits(out + 5, c.month, 2);
  out[7] = '-';
  WriteDigits(out + 8, c.day, 2);
  out[10] = 'T';
  WriteDigits(out + 11, c.hour, 2);
  out[13] = ':';
  WriteDigits(out + 14, c.minute, 2);
  out[16] = ':';
  const auto second = static_cast<std::uint32_t>(c.nanos / kNanosPerSecond);  // [0, 60]
  const auto nanos = static_cast<std::uint32_t>(c.nanos % kNanosPerSecond);   // [0, 1e9)
  WriteDigits(out + 17, second, 2);
  if (decimals == 0) return 19;
  out[19] = '.';
  WriteDigits(out + 20, nanos, 9);
  if (decimals > 0) return 20 + static_cast<std::size_t>(decimals);
  std::size_t end = 29;
  while (end > 23 && out[end - 1] == '0') --end;
  return end;
}

// The quantities of one instant that the requested fields read.
struct Parts {
  std::uint8_t has;
  GpsTime t;
  CivilTime gps;
  std::int32_t mjd;
  std::int64_t nanos_of_day;
  WeekTime gps_week;
  WeekTime gal_week;
  WeekTime bds_week;
  UtcTime utc;
  CivilTime glonass;
  GlonassDay glonass_day;  // with kHasGlonassDay
};

// What the requested fields need computed.
struct Needs {
  bool civil = false;  // the GPS-time calendar
  bool day = false;    // the MJD day and the nanoseconds of the day
  bool gps = false;
  bool gal = false;
  bool bds = false;
  bool utc = false;
  bool glonass = false;
};

Needs NeedsOf(const FieldOutput* outputs, std::size_t n, bool availability) {
  Needs needs;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t f = outputs[k].field;
    needs.civil = needs.civil || f == kGpsTime || f == kDayOfYear || f == kRinex2Day ||
                  f == kRinexLongStart || (f >= kRinexDayStart && f <= kRinex2Hourly) ||
                  f == kSinex;
    needs.day = needs.day || f == kWeekday || f == kSecondOfDay;
    needs.gps = needs.gps || kFields[f].needs == kHasGpsWeek;
    needs.gal = needs.gal || kFields[f].needs == kHasGalWeek;
    needs.bds = needs.bds || kFields[f].needs == kHasBdsWeek;
    needs.utc = needs.utc || (kFields[f].needs & kHasUtc) != 0;
    needs.glonass = needs.glonass || f == kGlonassTime || f == kGlonassN4 || f == kGlonassNt;
  }
  if (availability)  // every bit
    needs.gps = needs.gal = needs.bds = needs.utc = needs.glonass = true;
  return needs;
}

void Compute(std::int64_t nanos, const Needs& needs, const LeapSecondList& leaps, Parts& p) {
  p.t = GpsTime{nanos};
  p.has = kHasInstant;
  if (needs.civil) p.gps = gps2civil(p.t);
  if (needs.day) gps2mjd(p.t, p.mjd, p.nanos_of_day);
  if (needs.gps) {
    p.gps_week = gps2gpsweek(p.t);
    if (p.gps_week.week >= 0) p.has |= kHasGpsWeek;
  }
  if (needs.gal) {
    p.gal_week = gps2galweek(p.t);
    if (p.gal_week.week >= 0) p.has |= kHasGalWeek;
  }
  if (needs.bds) {
    p.bds_week = gps2bdsweek(p.t);
    if (p.bds_week.week >= 0) p.has |= kHasBdsWeek;
  }
  if (needs.utc) {
    if (const std::optional<UtcTime> u = gps2utc(p.t, leaps)) {
      p.has |= kHasUtc;
      p.utc = *u;
      if (needs.glonass) {
        p.glonass = utc2glonass(u->civil);
        const std::optional<GlonassDay> day =
            civil2glonassDay({p.glonass.year, p.glonass.month, p.glonass.day});
        if (day) {
          p.has |= kHasGlonassDay;
          p.glonass_day = *day;
        }
      }
    }
  }
}

// Writes the first `n` characters of `s` (room for `width`) into a cell of
// `width` UCS-4 code units, NUL-padded: one pass of fixed length, no call.
void PutText(std::uint32_t* cell, std::size_t width, const char* s, std::size_t n) {
  for (std::size_t k = 0; k < width; ++k) cell[k] = k < n ? static_cast<unsigned char>(s[k]) : 0u;
}

template <std::size_t N>
void PutText(std::uint32_t* cell, std::size_t width, const std::array<char, N>& a) {
  // The array holds its text and NULs after it: copied whole, padded after N.
  for (std::size_t k = 0; k < width; ++k) cell[k] = k < N ? static_cast<unsigned char>(a[k]) : 0u;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double Seconds(std::int64_t nanos) {
  return static_cast<double>(static_cast<long double>(nanos) / kNanosPerSecondL);
}

// Writes field `f` of the parts `p[0..n)` into `out` from element `first` on.
void WriteField(std::size_t f, const Parts* p, std::size_t n, std::size_t first, void* out,
                std::size_t width, int decimals, const LeapSecondList& leaps) {
  const FieldInfo& info = kFields[f];
  char text[kCalendarChars];
  auto* texts = static_cast<std::uint32_t*>(out) + first * width;
  auto* ints = static_cast<std::int64_t*>(out) + first;
  auto* floats = static_cast<double*>(out) + first;
  auto* bools = static_cast<bool*>(out) + first;
  for (std::size_t i = 0; i < n; ++i) {
    const Parts& q = p[i];
    if ((q.has & info.needs) != info.needs) {
      switch (info.type) {
        case FieldType::kText:
          PutText(texts + i * width, width, text, 0);
          break;
        case FieldType::kInt:
          ints[i] = -1;
          break;
        case FieldType::kFloat:
          floats[i] = kNaN;
          break;
        case FieldType::kBool:
          bools[i] = false;
          break;
      }
      continue;
    }
    std::uint32_t* cell = texts + i * width;
    switch (f) {
      case kGpsTime:
        PutText(cell, width, text, WriteCalendar(q.gps, decimals, text));
        break;
      case kWeekday: {
        const std::string_view name = kWeekdayNames[mjd2weekday(q.mjd)];
        PutText(cell, width, name.data(), name.size());
        break;
      }
      case kDayOfYear:
        ints[i] = DayOfYear({q.gps.year, q.gps.month, q.gps.day});
        break;
      case kSecondOfDay:
        floats[i] = Seconds(q.nanos_of_day);
        break;
      case kDecimalYear:
        floats[i] = static_cast<double>(gps2decimalYear(q.t));
        break;
      case kMjd:
        floats[i] = static_cast<double>(gps2mjdDecimal(q.t));
        break;
      case kJd:
        floats[i] = static_cast<double>(gps2jd(q.t));
        break;
      case kGpsSeconds:
        floats[i] = Seconds(q.t.nanos);
        break;
      case kGpsWeek:
        ints[i] = q.gps_week.week;
        break;
      case kGpsDayOfWeek:
        ints[i] = q.gps_week.nanos / kNanosPerDay;
        break;
      case kGpsSecondOfWeek:
        floats[i] = Seconds(q.gps_week.nanos);
        break;
      case kGpsWeek10:
        ints[i] = gpsweek2week10(q.gps_week.week).week10;
        break;
      case kGpsRollovers:
        ints[i] = gpsweek2week10(q.gps_week.week).rollovers;
        break;
      case kGalWeek:
        ints[i] = q.gal_week.week;
        break;
      case kGalSecondOfWeek:
        floats[i] = Seconds(q.gal_week.nanos);
        break;
      case kBdsWeek:
        ints[i] = q.bds_week.week;
        break;
      case kBdsSecondOfWeek:
        floats[i] = Seconds(q.bds_week.nanos);
        break;
      case kIrnWeek:  // NavIC counts the weeks of Galileo (gdata/ScaleReadings.h)
        ints[i] = q.gal_week.week;
        break;
      case kIrnSecondOfWeek:
        floats[i] = Seconds(q.gal_week.nanos);
        break;
      case kGpsMinusUtc:
        ints[i] = q.utc.gps_minus_utc;
        break;
      case kUtc:
        PutText(cell, width, text, WriteCalendar(q.utc.civil, decimals, text));
        break;
      case kTai:
        PutText(cell, width, text, WriteCalendar(gps2tai(q.t), decimals, text));
        break;
      case kTt:
        PutText(cell, width, text, WriteCalendar(gps2tt(q.t), decimals, text));
        break;
      case kUtcProvisional:
        bools[i] =
            civil2mjd(q.utc.civil.year, q.utc.civil.month, q.utc.civil.day) >= leaps.expiry();
        break;
      case kGlonassTime:
        PutText(cell, width, text, WriteCalendar(q.glonass, decimals, text));
        break;
      case kGlonassN4:
        ints[i] = q.glonass_day.n4;
        break;
      case kGlonassNt:
        ints[i] = q.glonass_day.nt;
        break;
      case kUnix:
        floats[i] = Seconds(utc2unixNanos(q.utc.civil));
        break;
      case kRinex2Day:
        PutText(cell, width, civil2rinex2day(q.gps));
        break;
      case kRinexLongStart:
        PutText(cell, width, civil2rinexLongStart(q.gps));
        break;
      case kIgsWwwwd:
        PutText(cell, width, gpsweek2igs(q.gps_week));
        break;
      case kRinexDayStart:
        PutText(cell, width, civil2rinexPeriodStart(q.gps, FilePeriod::kDay));
        break;
      case kRinexHourStart:
        PutText(cell, width, civil2rinexPeriodStart(q.gps, FilePeriod::kHour));
        break;
      case kRinexQuarterStart:
        PutText(cell, width, civil2rinexPeriodStart(q.gps, FilePeriod::kQuarterHour));
        break;
      case kRinex2Daily:
        PutText(cell, width, civil2rinex2Period(q.gps, FilePeriod::kDay));
        break;
      case kRinex2Hourly:
        PutText(cell, width, civil2rinex2Period(q.gps, FilePeriod::kHour));
        break;
      case kSinex:
        PutText(cell, width, civil2sinex(q.gps));
        break;
      default:
        break;
    }
  }
}

// Element i of the instants: false when missing (NaT or masked).
bool Instant(const InstantColumn& t, std::size_t i, std::int64_t& nanos) {
  const auto at = static_cast<std::ptrdiff_t>(i);
  std::memcpy(&nanos, static_cast<const char*>(t.data) + at * t.stride, sizeof nanos);
  if (t.masked && *(static_cast<const unsigned char*>(t.masked) + at * t.mask_stride) != 0)
    return false;
  return nanos != kNoInstant;
}

// Reads the instants block by block: calls take(first, n) after checking
// elements [first, first + n); `present[k]` tells whether element first + k
// is an instant to convert. Stops at a refused instant unless `o.mark`.
template <class Take>
Outcome RunInstants(const InstantColumn& t, const FieldOptions& o, Take take) {
  Outcome r;
  constexpr std::size_t kParts = 256;
  for (std::size_t first = 0; first < t.count; first += kParts) {
    const std::size_t n = t.count - first < kParts ? t.count - first : kParts;
    std::int64_t nanos[kParts];
    bool present[kParts];
    for (std::size_t k = 0; k < n; ++k) {
      present[k] = Instant(t, first + k, nanos[k]);
      if (present[k] && !IsValid(GpsTime{nanos[k]})) {
        present[k] = false;
        if (r.first == Outcome::npos) {
          r.first = first + k;
          r.why =
              "the instant lies outside 1901-01-01 .. 2199-12-31 (GPS time): not made by "
              "tolmerand, or changed since";
        }
        if (!o.mark) return r;
        ++r.refused;
      }
    }
    take(first, n, nanos, present);
  }
  return r;
}

}  // namespace

std::size_t FieldIndex(std::string_view name) noexcept {
  for (std::size_t i = 0; i < kFields.size(); ++i)
    if (kFields[i].name == name) return i;
  return kFieldCount;
}

std::size_t TextWidth(const FieldInfo& f, int decimals, int most) noexcept {
  if (f.type != FieldType::kText) return 0;
  if (f.width != 0) return f.width;
  if (decimals == kAutoDecimals) decimals = most;
  return decimals == 0 ? 19 : 20 + static_cast<std::size_t>(decimals);
}

int MostDecimals(const InstantColumn& t) noexcept {
  int most = 3;
  for (std::size_t i = 0; i < t.count && most < 9; ++i) {
    std::int64_t nanos;
    if (!Instant(t, i, nanos)) continue;   // missing: no text
    std::int64_t below = nanos % 1000000;  // below the millisecond; any sign
    for (int d = 6; below != 0; --d, below /= 10)
      if (below % 10 != 0) {
        most = most > 3 + d ? most : 3 + d;
        break;
      }
  }
  return most;
}

Outcome FieldsOfInstants(const InstantColumn& t, const FieldOptions& o, const FieldOutput* outputs,
                         std::size_t n, std::uint8_t* has) {
  const Needs needs = NeedsOf(outputs, n, has != nullptr);
  std::vector<Parts> parts(256);
  return RunInstants(
      t, o,
      [&](std::size_t first, std::size_t count, const std::int64_t* nanos, const bool* present) {
        for (std::size_t k = 0; k < count; ++k) {
          if (present[k])
            Compute(nanos[k], needs, *o.leaps, parts[k]);
          else
            parts[k].has = 0;
          if (has) has[first + k] = parts[k].has;
        }
        for (std::size_t k = 0; k < n; ++k) {
          const std::size_t f = outputs[k].field;
          WriteField(f, parts.data(), count, first, outputs[k].data,
                     TextWidth(kFields[f], o.decimals, o.most), o.decimals, *o.leaps);
        }
      });
}

Outcome Datetime64OfInstants(const InstantColumn& t, bool utc, const FieldOptions& o,
                             std::int64_t* out, bool* leap_second) {
  return RunInstants(
      t, o,
      [&](std::size_t first, std::size_t count, const std::int64_t* nanos, const bool* present) {
        for (std::size_t k = 0; k < count; ++k) {
          std::int64_t v = kNoInstant;
          bool leap = false;
          if (present[k]) {
            if (!utc) {
              v = nanos[k] + kUnixToGps;
            } else if (const std::optional<UtcTime> u = gps2utc(GpsTime{nanos[k]}, *o.leaps)) {
              v = utc2unixNanos(u->civil);
              leap = u->civil.nanos >= 60 * kNanosPerSecond;
            }
          }
          out[first + k] = v;
          leap_second[first + k] = leap;
        }
      });
}

}  // namespace tolmerand
