#include "gdata/EpochRecord.h"

#include <cstring>
#include <utility>

#include "gdata/EpochText.h"
#include "gdata/ScaleReadings.h"
#include "gdata/TimeRules.h"
#include "gdata/detail/RecordText.h"

namespace tolmerand {

namespace {

using detail::Out;

// Every row complete, at compile time: a key that is short and plain, a
// text, exists bits, a width for every text, a count for every whole
// number, seconds field and flag, an exact value and a long double for every
// measure, and nothing a kind does not read. A row left out leaves
// the last one of the array empty, which fails here.
// GCC cannot compare a function's address with null in a constant expression
// when the sanitizers keep null-pointer checks (-fno-delete-null-pointer-checks);
// such a build checks the rest of each row, every other build all of it.
#if defined(__GNUC__) && !defined(__clang__) && defined(__SANITIZE_ADDRESS__)
constexpr bool kCheckRowFunctions = false;
#else
constexpr bool kCheckRowFunctions = true;
#endif
template <class F>
constexpr bool Present(F* f) {
  if constexpr (kCheckRowFunctions) return f != nullptr;
  return true;
}

constexpr bool RowComplete(const RecordField& f) {
  if (f.key.empty() || f.key.size() >= 32 || !Present(f.text) || f.exists == 0) return false;
  for (const char c : f.key)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  const bool text = f.kind == RecordKind::kText;
  const bool counted = f.kind == RecordKind::kWhole || f.kind == RecordKind::kSeconds ||
                       f.kind == RecordKind::kBool;
  const bool measure = f.kind == RecordKind::kMeasure;
  if (!kCheckRowFunctions) return (f.width > 0 && f.width <= kMaxRecordText) == text;
  return (f.width > 0 && f.width <= kMaxRecordText) == text && Present(f.count) == counted &&
         Present(f.exact) == measure && Present(f.real) == measure;
}

constexpr bool RowsComplete() {
  for (std::size_t k = 0; k < kRecordFieldCount; ++k) {
    if (!RowComplete(kRecordFieldRows[k])) return false;
    for (std::size_t j = 0; j < k; ++j)
      if (kRecordFieldRows[j].key == kRecordFieldRows[k].key) return false;
  }
  return true;
}
static_assert(RowsComplete(), "one complete row per key, each key once");
static_assert(kRecordFieldRows[kElapsedField].key == "elapsed");
static_assert(RecordFieldIndex("igs_wwwwd") == 34 && RecordFieldIndex("utc") == 20);

// Ends the writes of a cursor.
template <class Write>
char* Written(char* out, Write write) {
  Out o(out);
  write(o);
  return o.end();
}

}  // namespace

char* WriteWhole(char* out, std::int64_t v) noexcept {
  return Written(out, [&](Out& o) { o.Int(v); });
}

char* WriteSeconds(char* out, std::int64_t nanos, std::uint32_t decimals) noexcept {
  return Written(out, [&](Out& o) { o.Seconds(nanos, decimals); });
}

char* WriteSpan(char* out, std::int64_t nanos) noexcept {
  return Written(out, [&](Out& o) { o.Span(nanos); });
}

char* WriteIso(char* out, const CivilTime& c, std::uint32_t decimals) noexcept {
  return Written(out, [&](Out& o) { o.Iso(c, decimals); });
}

char* WriteText(char* out, std::string_view text) noexcept {
  return Written(out, [&](Out& o) { o.Chars(text); });
}

char* WritePeriodStart(char* out, const std::array<char, 12>& minute, FilePeriod p) noexcept {
  return Written(out, [&](Out& o) { o.PeriodStart(minute, p); });
}

char* WriteRinex2Period(char* out, const std::array<char, 5>& day,
                        const std::array<char, 12>& minute, FilePeriod p) noexcept {
  return Written(out, [&](Out& o) { o.Rinex2Period(day, minute, p); });
}

char* WriteDecimalYear(char* out, const EpochRecord& r) noexcept {
  // year + (day of year - 1 + day fraction) / days of the year.
  const std::int64_t num = (r.day_of_year - 1) * kNanosPerDay + r.nanos_of_day;
  const std::uint32_t decimals = DecimalYearDecimals(r.decimals);
  return Written(out, [&](Out& o) {
    if (IsLeapYear(r.gps.year))
      detail::DecimalYear<kDaysPerLeapYear>(o, r.gps.year, num, decimals);
    else
      detail::DecimalYear<kDaysPerCommonYear>(o, r.gps.year, num, decimals);
  });
}

namespace {

// MJD and JD of `day` and the fraction `nanos` / `length` (nanoseconds: a
// whole number of seconds) with the decimals of `decimals` seconds.
char* WriteMjdOf(char* out, std::int64_t day, std::int64_t nanos, std::int64_t length,
                 std::uint32_t decimals) noexcept {
  const auto seconds = static_cast<std::uint64_t>(length / kNanosPerSecond);
  return Written(out, [&](Out& o) {
    o.DayFraction(day, nanos, MjdDecimals(decimals), kMjdLastDay + 1, false, seconds);
  });
}
char* WriteJdOf(char* out, std::int64_t day, std::int64_t nanos, std::int64_t length,
                std::uint32_t decimals) noexcept {
  // JD = MJD + kJdOfMjdZero + 0.5: half a day later on the day count.
  const bool next = 2 * nanos >= length;
  const std::int64_t jd_nanos = nanos + (next ? -1 : 1) * (length / 2);
  const auto seconds = static_cast<std::uint64_t>(length / kNanosPerSecond);
  return Written(out, [&](Out& o) {
    o.DayFraction(day + kJdOfMjdZero + (next ? 1 : 0), jd_nanos, MjdDecimals(decimals),
                  kMjdLastDay + 1 + kJdOfMjdZero, true, seconds);
  });
}

}  // namespace

char* WriteMjd(char* out, const EpochRecord& r) noexcept {
  return WriteMjdOf(out, r.mjd_day, r.nanos_of_day, kNanosPerDay, r.decimals);
}

char* WriteJd(char* out, const EpochRecord& r) noexcept {
  return WriteJdOf(out, r.mjd_day, r.nanos_of_day, kNanosPerDay, r.decimals);
}

char* WriteUtcMjd(char* out, const EpochRecord& r) noexcept {
  return WriteMjdOf(out, r.utc_day.mjd, r.utc_day.nanos, r.utc_day.length, r.decimals);
}

char* WriteUtcJd(char* out, const EpochRecord& r) noexcept {
  return WriteJdOf(out, r.utc_day.mjd, r.utc_day.nanos, r.utc_day.length, r.decimals);
}

char* WriteElapsed(char* out, const EpochRecord& r) noexcept {
  return Written(out,
                 [&](Out& o) { o.SignedNanos(r.elapsed.negative, r.elapsed.nanos, r.decimals); });
}

// The parts the others build on: the file-name epochs on the calendar, the
// scales read from UTC on UTC.
constexpr std::uint16_t WithBase(std::uint16_t parts) {
  if (parts & kPartFileNames) parts |= kPartCalendar;
  if (parts & (kPartProvisional | kPartUtcDay | kPartTai | kPartTt | kPartGlonass | kPartUnix))
    parts |= kPartUtc;
  return parts;
}

// The weeks of `parts`, each with its bit of r.has when it has begun.
void ComputeWeeks(GpsTime epoch, std::uint16_t parts, EpochRecord& r) noexcept {
  if (parts & kPartGpsWeek) {
    r.gps_week = gps2gpsweek(epoch);
    if (r.gps_week.week >= 0) r.has |= kHasGpsWeek;
  }
  if (parts & kPartGalWeek) {
    r.gal_week = gps2galweek(epoch);
    if (r.gal_week.week >= 0) r.has |= kHasGalWeek;
  }
  if (parts & kPartBdsWeek) {
    r.bds_week = gps2bdsweek(epoch);
    if (r.bds_week.week >= 0) r.has |= kHasBdsWeek;
  }
}

// The UTC day of `c`: a day ends with a leap second where TAI - UTC changes
// at the next midnight, and lasts as much longer (or shorter).
UtcDay UtcDayOf(const CivilTime& c, const LeapSecondList& leaps) noexcept {
  const std::int32_t mjd = civil2mjd(c.year, c.month, c.day);
  const std::int64_t leap = leaps.TaiMinusUtc(mjd + 1) - leaps.TaiMinusUtc(mjd);
  const std::int64_t nanos =
      (static_cast<std::int64_t>(c.hour) * 3600 + static_cast<std::int64_t>(c.minute) * 60) *
          kNanosPerSecond +
      c.nanos;
  return {mjd, DayOfYear({c.year, c.month, c.day}), nanos, kNanosPerDay + leap * kNanosPerSecond};
}

// UTC and the scales read from it, when UTC exists at the epoch.
void ComputeUtc(GpsTime epoch, const LeapSecondList& leaps, std::uint16_t parts,
                EpochRecord& r) noexcept {
  const std::optional<UtcTime> utc = gps2utc(epoch, leaps);
  if (!utc) return;
  r.has |= kHasUtc;
  r.utc = *utc;
  const CivilTime& c = utc->civil;
  if (parts & kPartProvisional) r.utc_provisional = civil2mjd(c.year, c.month, c.day) >= leaps.expiry();
  if (parts & kPartTai) r.tai = gps2tai(epoch);
  if (parts & kPartTt) r.tt = gps2tt(epoch);
  if (parts & kPartGlonass) {
    r.glonass = utc2glonass(c);
    if (const std::optional<GlonassDay> day =
            civil2glonassDay({r.glonass.year, r.glonass.month, r.glonass.day})) {
      r.has |= kHasGlonassDay;
      r.glonass_day = *day;
    }
  }
  if (parts & kPartUnix) r.unix_nanos = utc2unixNanos(c);
  if (parts & kPartUtcDay) r.utc_day = UtcDayOf(c, leaps);
}

void ComputeRecordParts(GpsTime epoch, const LeapSecondList& leaps, std::uint16_t parts,
                        EpochRecord& r) noexcept {
  parts = WithBase(parts);
  r.epoch = epoch;
  r.has = kHasInstant;
  if (parts & kPartCalendar) {
    r.gps = gps2civil(epoch);
    r.day_of_year = DayOfYear({r.gps.year, r.gps.month, r.gps.day});
  }
  if (parts & kPartDay) gps2mjd(epoch, r.mjd_day, r.nanos_of_day);
  ComputeWeeks(epoch, parts, r);
  if (parts & kPartUtc) ComputeUtc(epoch, leaps, parts, r);
  if (parts & kPartFileNames) {
    r.rinex2_day = civil2rinex2day(r.gps);
    r.rinex_long_start = civil2rinexLongStart(r.gps);
    r.sinex = civil2sinex(r.gps);
  }
}

void ComputeRecordsParts(const std::int64_t* epochs, const bool* present, std::size_t n,
                         const LeapSecondList& leaps, std::uint16_t parts,
                         EpochRecord* records) noexcept {
  for (std::size_t k = 0; k < n; ++k) {
    if (present[k])
      ComputeRecordParts(GpsTime{epochs[k]}, leaps, parts, records[k]);
    else
      records[k].has = 0;
  }
}

EpochRecord ComputeRecord(GpsTime epoch, const LeapSecondList& leaps, std::uint32_t decimals,
                          std::optional<GpsTime> since, const FileSpans& file) noexcept {
  EpochRecord r{};
  ComputeRecordParts(epoch, leaps, kPartEvery, r);
  r.decimals = decimals;
  r.file = file;
  if (file.period > 0) r.has |= kHasFilePeriod;
  if (file.sampling > 0) r.has |= kHasFileSampling;
  if (since) {
    r.has |= kHasElapsed;
    r.elapsed = ElapsedNanos(*since, epoch);
  }
  return r;
}

namespace {

char* Copy(char* p, std::string_view s) noexcept {
  std::memcpy(p, s.data(), s.size());
  return p + s.size();
}

// The text of a row whose text function is `text`: a direct call, which
// the compiler inlines, where a call through the row would be indirect.
template <auto text>
char* CallText(const EpochRecord& r, char* p) noexcept {
  return text(r, p);
}

// Field K of a row in layout L at `p`: its separator unless it is the
// first, its key, then its text or the style's missing text.
template <RecordRowLayout L, std::size_t K>
char* WriteRowField(char* p, bool first, const EpochRecord* r,
                    const RecordRowStyle& style) noexcept {
  constexpr RecordField f = kRecordFieldRows[K];
  if (!first) *p++ = style.separator;
  if constexpr (L == RecordRowLayout::kPairs) {
    p = Copy(p, f.key);
    *p++ = '=';
  } else if constexpr (L == RecordRowLayout::kJson) {
    *p++ = '"';
    p = Copy(p, f.key);
    *p++ = '"';
    *p++ = ':';
  }
  if (r == nullptr || !RecordFieldExists(f, *r)) return Copy(p, style.missing);
  constexpr bool quoted =
      L == RecordRowLayout::kJson && (f.kind == RecordKind::kText || f.kind == RecordKind::kTime);
  if constexpr (quoted) *p++ = '"';
  p = CallText<f.text>(*r, p);
  if constexpr (quoted) *p++ = '"';
  return p;
}

using RowFieldWriter = char* (*)(char*, bool, const EpochRecord*, const RecordRowStyle&) noexcept;

// The writers of every field in layout L, by field index.
template <RecordRowLayout L, std::size_t... K>
constexpr std::array<RowFieldWriter, sizeof...(K)> RowFieldWriters(std::index_sequence<K...>) {
  return {&WriteRowField<L, K>...};
}

template <RecordRowLayout L>
char* WriteRowAs(char* p, const EpochRecord* r, const std::size_t* fields, std::size_t n,
                 const RecordRowStyle& style) noexcept {
  static constexpr std::array<RowFieldWriter, kRecordFieldCount> kWriters =
      RowFieldWriters<L>(std::make_index_sequence<kRecordFieldCount>());
  for (std::size_t i = 0; i < n; ++i) p = kWriters[fields[i]](p, i == 0, r, style);
  return p;
}

// Every key, then elapsed when `elapsed`. Flattened: every field's writers
// inlined into the row, as the compiler does not choose to (in the program's
// link-time optimized build least of all), which costs ~15% of a CSV batch.
template <RecordRowLayout L, std::size_t... K>
[[gnu::flatten]] char* WriteEveryAs(char* p, const EpochRecord& r, bool elapsed,
                                    const RecordRowStyle& style,
                                    std::index_sequence<K...>) noexcept {
  ((p = WriteRowField<L, K>(p, K == 0, &r, style)), ...);
  if (elapsed) p = WriteRowField<L, kElapsedField>(p, false, &r, style);
  return p;
}

}  // namespace

char* WriteRecordRow(char* out, const EpochRecord* r, const std::size_t* fields, std::size_t n,
                     const RecordRowStyle& style) noexcept {
  switch (style.layout) {
    case RecordRowLayout::kPlain:
      return WriteRowAs<RecordRowLayout::kPlain>(out, r, fields, n, style);
    case RecordRowLayout::kPairs:
      return WriteRowAs<RecordRowLayout::kPairs>(out, r, fields, n, style);
    case RecordRowLayout::kJson:
      return WriteRowAs<RecordRowLayout::kJson>(out, r, fields, n, style);
  }
  return out;
}

char* WriteRecordRow(char* out, const EpochRecord& r, bool elapsed,
                     const RecordRowStyle& style) noexcept {
  constexpr auto keys = std::make_index_sequence<kRecordKeyCount>();
  switch (style.layout) {
    case RecordRowLayout::kPlain:
      return WriteEveryAs<RecordRowLayout::kPlain>(out, r, elapsed, style, keys);
    case RecordRowLayout::kPairs:
      return WriteEveryAs<RecordRowLayout::kPairs>(out, r, elapsed, style, keys);
    case RecordRowLayout::kJson:
      return WriteEveryAs<RecordRowLayout::kJson>(out, r, elapsed, style, keys);
  }
  return out;
}

ExactNumber RecordFieldExact(const RecordField& f, const EpochRecord& r) noexcept {
  if (f.exact != nullptr) return f.exact(r);
  return f.kind == RecordKind::kSeconds ? SecondsNumber(f.count(r)) : WholeNumber(f.count(r));
}

}  // namespace tolmerand
