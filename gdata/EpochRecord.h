// The epoch record: every quantity of one instant, by key, in one table.
//
// Each key of the record is one row of `kRecordFieldRows`, in key order: its
// name (the key of the program's JSON and CSV output and of the Python
// module's columns), its kind, when the quantity exists, the parts of the
// record it is computed from, and how its text, its exact value and (for a
// measure) its long double are read from a record. The program's writers and
// the Python module's columns are loops over these rows.
//
// Keys, in order:
//   gps_time weekday day_of_year second_of_day decimal_year mjd jd gps_seconds
//   gps_week gps_day_of_week gps_second_of_week gps_week_10bit gps_rollovers
//   gal_week gal_second_of_week bds_week bds_second_of_week
//   irn_week irn_second_of_week
//   gps_minus_utc utc tai tt utc_provisional
//   utc_mjd utc_jd utc_day_of_year utc_second_of_day
//   glonass_time glonass_n4 glonass_nt unix rinex2_day rinex_long_start igs_wwwwd
//   rinex_day_start rinex_hour_start rinex_quarter_start rinex2_daily rinex2_hourly
//   sinex file_period file_sampling
// then `elapsed`, the time from a second epoch, in a record that has one.
// The calendar quantities (day of year to JD, gps_seconds, the RINEX, IGS and
// SINEX epochs) are on GPS time; the utc_ ones are the same on UTC, whose day
// holding an inserted leap second lasts 86401 SI seconds: its second of day
// runs up to 86400.999..., its MJD and JD advance by 1/86401 of the day each
// second (as astropy's UTC scale counts them), and a day missing a removed
// second lasts 86399.
//
// Texts: every seconds field with the record's `decimals` (0 to 9), cut
// toward the past; elapsed with as many, rounded to the nearest, a half away
// from zero; MJD and JD with MjdDecimals(decimals) and the decimal year with
// DecimalYearDecimals(decimals), rounded half up, never past the end of the
// range; calendar times as ISO 8601 YYYY-MM-DDTHH:MM:SS[.s...] (a second of
// 60 within an inserted leap second); a file name's period and sampling with
// the decimals they need. No text holds a blank, comma, quote or backslash.
//
//   const EpochRecord r = ComputeRecord(t, LeapSecondList::BuiltIn(), 3);
//   constexpr std::size_t k = RecordFieldIndex("mjd");
//   char text[kMaxRecordText];
//   if (RecordFieldExists(kRecordFieldRows[k], r))
//     std::string_view(text, kRecordFieldRows[k].text(r, text) - text);  // "58284.57326967593"
//   kRecordFieldRows[k].exact(r);   // {false, 58284, 49530500000000, 86400000000000}
//
// Nothing here allocates, reports or ends the process.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "gdata/Duration.h"
#include "gdata/FilePeriod.h"
#include "gdata/LeapSecondList.h"
#include "gdata/TimeScale.h"

namespace tolmerand {

// ---- The record -------------------------------------------------------------

// The decimals of MJD and JD, and of the decimal year, for seconds with
// `seconds_decimals` decimals: the same resolution, 86400 s to 10^5 of a
// day and about 3.2e7 s to 10^8 of a year.
constexpr std::uint32_t MjdDecimals(std::uint32_t seconds_decimals) noexcept {
  return seconds_decimals + 5 > 9 ? seconds_decimals + 5 : 9;
}
constexpr std::uint32_t DecimalYearDecimals(std::uint32_t seconds_decimals) noexcept {
  return seconds_decimals + 8 > 10 ? seconds_decimals + 8 : 10;
}
inline constexpr std::uint32_t kMaxSecondsDecimals = 9;

// What a file name gives besides its start: its period and the sampling of
// its data, in nanoseconds, 0 where it does not say (gdata/GnssNames.h).
struct FileSpans {
  bool from_file_name = false;  // the epoch was read from a file name
  std::int64_t period = 0;
  std::int64_t sampling = 0;
};

// Which quantities exist at an epoch (EpochRecord::has; a row's `exists`).
inline constexpr std::uint16_t kHasInstant = 1;  // a valid instant: the GPS-time calendar
inline constexpr std::uint16_t kHasGpsWeek = 2;  // from 1980-01-06
inline constexpr std::uint16_t kHasGalWeek = 4;  // from 1999-08-22 (Galileo, NavIC)
inline constexpr std::uint16_t kHasBdsWeek = 8;  // from 2006-01-01 00:00 BDT
inline constexpr std::uint16_t kHasUtc = 16;     // from the first leap-second entry, 1972-01-01
inline constexpr std::uint16_t kHasFilePeriod = 32;  // the input file name gave a period
// GLONASS N4 and NT: from 1996-01-01 00:00 GLONASS time (Moscow, UTC + 3 h),
// their first four-year interval.
inline constexpr std::uint16_t kHasGlonassDay = 64;
inline constexpr std::uint16_t kHasFileSampling = 128;  // the file name gave a sampling
inline constexpr std::uint16_t kHasElapsed = 256;       // a second epoch was given

// The parts of a record ComputeRecordParts computes (a row's `parts`).
inline constexpr std::uint16_t kPartCalendar = 1;  // gps, day_of_year
inline constexpr std::uint16_t kPartDay = 2;       // mjd_day, nanos_of_day
inline constexpr std::uint16_t kPartGpsWeek = 4;
inline constexpr std::uint16_t kPartGalWeek = 8;  // also NavIC's
inline constexpr std::uint16_t kPartBdsWeek = 16;
inline constexpr std::uint16_t kPartUtc = 32;           // utc
inline constexpr std::uint16_t kPartProvisional = 64;   // utc_provisional (with kPartUtc)
inline constexpr std::uint16_t kPartTai = 128;          // tai
inline constexpr std::uint16_t kPartTt = 256;           // tt
inline constexpr std::uint16_t kPartGlonass = 512;      // glonass, glonass_day (with kPartUtc)
inline constexpr std::uint16_t kPartUnix = 1024;        // unix_nanos (with kPartUtc)
inline constexpr std::uint16_t kPartFileNames = 2048;   // rinex2_day, rinex_long_start, sinex
inline constexpr std::uint16_t kPartUtcDay = 4096;      // utc_day (with kPartUtc)
inline constexpr std::uint16_t kPartEvery = 8191;

// The day of UTC an instant lies in (kPartUtcDay): its MJD, the SI
// nanoseconds since its 00:00, its length in SI nanoseconds (86400e9, or a
// second more or less on a day that ends with a leap second) and its day of
// the year.
struct UtcDay {
  std::int32_t mjd;
  std::uint32_t day_of_year;  // [1, 366]
  std::int64_t nanos;         // [0, length)
  std::int64_t length;
};

// The quantities of one epoch; `has` tells which exist, and only the parts
// computed hold values.
struct EpochRecord {
  // the members most fields read first, in the record's first 64 bytes
  GpsTime epoch;               // GPS time, to the nanosecond
  std::int64_t nanos_of_day;   // [0, 86400e9)
  WeekTime gps_week;
  std::int32_t mjd_day;        // MJD of the GPS-time date
  std::uint32_t decimals;      // of every seconds field, [0, kMaxSecondsDecimals]
  std::uint16_t has;           // kHas* bits
  bool utc_provisional;        // the UTC day lies on or after the leap-second data's expiry
  std::uint32_t day_of_year;   // [1, 366]
  CivilTime gps;               // calendar on GPS time
  WeekTime gal_week;  // NavIC counts the same weeks
  WeekTime bds_week;
  UtcTime utc;
  UtcDay utc_day;  // with kHasUtc
  CivilTime tai;
  CivilTime tt;
  CivilTime glonass;
  GlonassDay glonass_day;  // with kHasGlonassDay
  std::int64_t unix_nanos;
  std::array<char, 5> rinex2_day;
  std::array<char, 12> rinex_long_start;
  std::array<char, 15> sinex;
  FileSpans file;
  Elapsed elapsed;  // from the second epoch to `epoch`, with kHasElapsed
};

// The parts `parts` (kPart* bits, with the parts they build on) of `epoch`
// into `r`, and r.has for them (kHasInstant always); the other members of
// `r` are left as they are. Contract: IsValid(epoch).
void ComputeRecordParts(GpsTime epoch, const LeapSecondList& leaps, std::uint16_t parts,
                        EpochRecord& r) noexcept;

// The same for the `n` instants `epochs` (GPS time nanoseconds) into
// records[0..n); an instant whose `present` is false gets has = 0 (none of
// its quantities exists). Contract: IsValid of every present instant.
void ComputeRecordsParts(const std::int64_t* epochs, const bool* present, std::size_t n,
                         const LeapSecondList& leaps, std::uint16_t parts,
                         EpochRecord* records) noexcept;

// Every quantity of `epoch`, to be written with `decimals` decimals of the
// seconds, the time elapsed since `since` when given, and `file`, what the
// input's file name gave. Contract: IsValid(epoch), IsValid(*since),
// decimals <= kMaxSecondsDecimals.
EpochRecord ComputeRecord(GpsTime epoch, const LeapSecondList& leaps, std::uint32_t decimals,
                          std::optional<GpsTime> since = std::nullopt,
                          const FileSpans& file = {}) noexcept;

// ---- Exact numbers ------------------------------------------------------------

// An exact number: (negative ? -1 : 1) * (whole + numerator / denominator).
//   whole        [0, 2^63)
//   numerator    [0, denominator)
//   denominator  [1, 1e18]
struct ExactNumber {
  bool negative;
  std::uint64_t whole;
  std::uint64_t numerator;
  std::uint64_t denominator;
};

constexpr ExactNumber WholeNumber(std::int64_t v) noexcept {
  return v < 0 ? ExactNumber{true, std::uint64_t{0} - static_cast<std::uint64_t>(v), 0, 1}
               : ExactNumber{false, static_cast<std::uint64_t>(v), 0, 1};
}
// `nanos` nanoseconds in seconds, a sign and a magnitude.
constexpr ExactNumber SecondsNumber(bool negative, std::uint64_t nanos) noexcept {
  const auto per = static_cast<std::uint64_t>(kNanosPerSecond);
  return {negative, nanos / per, nanos % per, per};
}
constexpr ExactNumber SecondsNumber(std::int64_t nanos) noexcept {
  return nanos < 0 ? SecondsNumber(true, std::uint64_t{0} - static_cast<std::uint64_t>(nanos))
                   : SecondsNumber(false, static_cast<std::uint64_t>(nanos));
}
// `day` and the fraction `nanos_of_day` / `day_length` (nanoseconds).
constexpr ExactNumber DaysNumber(std::int64_t day, std::int64_t nanos_of_day,
                                 std::int64_t day_length = kNanosPerDay) noexcept {
  return {false, static_cast<std::uint64_t>(day), static_cast<std::uint64_t>(nanos_of_day),
          static_cast<std::uint64_t>(day_length)};
}
// The JD of the same: JD = MJD + kJdOfMjdZero + 0.5, half a day later on
// the day count.
constexpr ExactNumber JdNumber(std::int64_t mjd_day, std::int64_t nanos_of_day,
                               std::int64_t day_length = kNanosPerDay) noexcept {
  const bool next = 2 * nanos_of_day >= day_length;
  return DaysNumber(mjd_day + kJdOfMjdZero + (next ? 1 : 0),
                    nanos_of_day + (next ? -1 : 1) * (day_length / 2), day_length);
}

// ---- The texts ------------------------------------------------------------------

// Writers of the fields' texts into a caller's buffer (room for
// kMaxRecordText characters); each returns the end of what it wrote.
inline constexpr std::size_t kMaxRecordText = 40;
// `v` in decimal.
char* WriteWhole(char* out, std::int64_t v) noexcept;
// Nanoseconds as seconds with `decimals` decimals, cut toward the past.
char* WriteSeconds(char* out, std::int64_t nanos, std::uint32_t decimals) noexcept;
// Positive nanoseconds as seconds with the decimals they need: "86400", "0.2".
char* WriteSpan(char* out, std::int64_t nanos) noexcept;
// ISO 8601 calendar time with `decimals` decimals of the second, cut.
char* WriteIso(char* out, const CivilTime& c, std::uint32_t decimals) noexcept;
// A text, and a NUL-terminated text in a small array (copied whole, which
// the room holds, and ended at its NUL).
char* WriteText(char* out, std::string_view text) noexcept;
template <std::size_t N>
char* WriteText(char* out, const std::array<char, N>& a) noexcept {
  static_assert(N <= kMaxRecordText);
  std::memcpy(out, a.data(), N);
  std::size_t n = 0;
  while (n < N && a[n] != '\0') ++n;
  return out + n;
}
// The start of period `p` holding the epoch whose own minute is `minute`
// (YYYYDDDHHMM), and the RINEX 2 day, session and year DDDf.YY of the daily
// or hourly file from the epoch's "DDDh" and minute: fast paths of
// civil2rinexPeriodStart and civil2rinex2Period (gdata/FilePeriod.h);
// FilePeriodKeys.* in tests/EpochRecord_test.cpp proves them equal.
char* WritePeriodStart(char* out, const std::array<char, 12>& minute, FilePeriod p) noexcept;
char* WriteRinex2Period(char* out, const std::array<char, 5>& day,
                        const std::array<char, 12>& minute, FilePeriod p) noexcept;
// The measures of a record, rounded to their decimals (above).
char* WriteDecimalYear(char* out, const EpochRecord& r) noexcept;
char* WriteMjd(char* out, const EpochRecord& r) noexcept;
char* WriteJd(char* out, const EpochRecord& r) noexcept;
char* WriteUtcMjd(char* out, const EpochRecord& r) noexcept;
char* WriteUtcJd(char* out, const EpochRecord& r) noexcept;
char* WriteElapsed(char* out, const EpochRecord& r) noexcept;

inline constexpr std::array<std::string_view, 7> kWeekdayFullNames{
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// ---- The table of the record's fields ----------------------------------------

// What a field holds: which decides its output and its column.
//   kText     letters and digits (the weekday, the file-name epochs): quoted in JSON, str
//   kTime     an ISO 8601 calendar time: quoted in JSON, str
//   kWhole    a whole number: int64
//   kSeconds  a count of seconds, a clock reading, cut toward the past: double
//   kMeasure  a measure rounded to the nearest (MJD, JD, decimal year, elapsed): double
//   kBool     true or false: bool
enum class RecordKind : std::uint8_t { kText, kTime, kWhole, kSeconds, kMeasure, kBool };

// One key of the record.
//   key     lower-case letters, digits and '_', shorter than 32 characters
//   exists  the kHas* bits the quantity exists with
//   parts   the kPart* bits its value is computed from
//   width   the longest text of a kText field; 0 for the others
//   text    writes the text (when it exists), returns its end
//   count   a kWhole field's number, a kSeconds field's nanoseconds, a
//           kBool field's 0 or 1; null for the others
//   exact   a measure's exact value; null for the others (RecordFieldExact)
//   real    a measure's value as long double (decimal day or year); null
//           for the others (RecordFieldDouble)
struct RecordField {
  std::string_view key;
  RecordKind kind;
  std::uint16_t exists;
  std::uint16_t parts;
  std::uint8_t width;
  char* (*text)(const EpochRecord& r, char* out) noexcept;
  std::int64_t (*count)(const EpochRecord& r) noexcept;
  ExactNumber (*exact)(const EpochRecord& r) noexcept;
  long double (*real)(const EpochRecord& r) noexcept;
};

namespace record_detail {
using R = const EpochRecord&;
inline constexpr std::uint16_t kCal = kPartCalendar;
inline constexpr std::uint16_t kUtcPart = kPartUtc;
inline constexpr std::uint16_t kUtcDay = kPartUtc | kPartUtcDay;
inline constexpr std::uint16_t kNames = kPartCalendar | kPartFileNames;
inline constexpr std::uint16_t kGlonassDay = kHasUtc | kHasGlonassDay;
// The decimal MJD of the GPS-time date, as gps2mjdDecimal.
inline long double MjdReal(R r) noexcept {
  return static_cast<long double>(r.mjd_day) +
         static_cast<long double>(r.nanos_of_day) / static_cast<long double>(kNanosPerDay);
}
// The decimal MJD of the UTC day, its nanoseconds over the day's length.
inline long double UtcMjdReal(R r) noexcept {
  return static_cast<long double>(r.utc_day.mjd) +
         static_cast<long double>(r.utc_day.nanos) / static_cast<long double>(r.utc_day.length);
}
}  // namespace record_detail

inline constexpr std::size_t kRecordFieldCount = 44;  // the keys and elapsed
inline constexpr std::array<RecordField, kRecordFieldCount> kRecordFieldRows{{
#define TOLMERAND_TEXT(body) [](record_detail::R r, char* o) noexcept { return body; }
#define TOLMERAND_COUNT(body) [](record_detail::R r) noexcept -> std::int64_t { return body; }
#define TOLMERAND_EXACT(body) [](record_detail::R r) noexcept -> ExactNumber { return body; }
// A whole number or a count of nanoseconds: its text and its count from one expression.
#define TOLMERAND_WHOLE(value) TOLMERAND_TEXT(WriteWhole(o, value)), TOLMERAND_COUNT(value)
#define TOLMERAND_SECONDS(nanos) \
  TOLMERAND_TEXT(WriteSeconds(o, nanos, r.decimals)), TOLMERAND_COUNT(nanos)
    // GPS-time calendar
    {"gps_time", RecordKind::kTime, kHasInstant, record_detail::kCal,
     0, TOLMERAND_TEXT(WriteIso(o, r.gps, r.decimals)), nullptr, nullptr, nullptr},
    {"weekday", RecordKind::kText, kHasInstant, kPartDay, 9,
     TOLMERAND_TEXT(WriteText(o, kWeekdayFullNames[mjd2weekday(r.mjd_day)])), nullptr, nullptr, nullptr},
    {"day_of_year", RecordKind::kWhole, kHasInstant, record_detail::kCal, 0,
     TOLMERAND_WHOLE(r.day_of_year), nullptr, nullptr},
    {"second_of_day", RecordKind::kSeconds, kHasInstant, kPartDay, 0,
     TOLMERAND_SECONDS(r.nanos_of_day), nullptr, nullptr},
    {"decimal_year", RecordKind::kMeasure, kHasInstant, record_detail::kCal | kPartDay, 0,
     TOLMERAND_TEXT(WriteDecimalYear(o, r)), nullptr,
     TOLMERAND_EXACT((ExactNumber{
         false, static_cast<std::uint64_t>(r.gps.year),
         static_cast<std::uint64_t>((r.day_of_year - 1) * kNanosPerDay + r.nanos_of_day),
         static_cast<std::uint64_t>(DaysInYear(r.gps.year) * kNanosPerDay)})),
     // as gps2decimalYear: year + (day of year - 1 + day fraction) / days of the year
     [](record_detail::R r) noexcept {
       const long double day_fraction = static_cast<long double>(r.nanos_of_day) /
                                        static_cast<long double>(kNanosPerDay);
       return static_cast<long double>(r.gps.year) +
              (static_cast<long double>(r.day_of_year) - 1 + day_fraction) /
                  static_cast<long double>(DaysInYear(r.gps.year));
     }},
    {"mjd", RecordKind::kMeasure, kHasInstant, kPartDay, 0, TOLMERAND_TEXT(WriteMjd(o, r)), nullptr,
     TOLMERAND_EXACT(DaysNumber(r.mjd_day, r.nanos_of_day)), record_detail::MjdReal},
    {"jd", RecordKind::kMeasure, kHasInstant, kPartDay, 0, TOLMERAND_TEXT(WriteJd(o, r)), nullptr,
     TOLMERAND_EXACT(JdNumber(r.mjd_day, r.nanos_of_day)),
     // as gps2jd: one rounding after the decimal MJD
     [](record_detail::R r) noexcept {
       return record_detail::MjdReal(r) + (static_cast<long double>(kJdOfMjdZero) + 0.5L);
     }},
    {"gps_seconds", RecordKind::kSeconds, kHasInstant, 0, 0,
     TOLMERAND_SECONDS(r.epoch.nanos), nullptr, nullptr},
    // GPS week
    {"gps_week", RecordKind::kWhole, kHasGpsWeek, kPartGpsWeek, 0,
     TOLMERAND_WHOLE(r.gps_week.week), nullptr, nullptr},
    {"gps_day_of_week", RecordKind::kWhole, kHasGpsWeek, kPartGpsWeek, 0,
     TOLMERAND_WHOLE(r.gps_week.nanos / kNanosPerDay), nullptr, nullptr},
    {"gps_second_of_week", RecordKind::kSeconds, kHasGpsWeek, kPartGpsWeek, 0,
     TOLMERAND_SECONDS(r.gps_week.nanos), nullptr, nullptr},
    {"gps_week_10bit", RecordKind::kWhole, kHasGpsWeek, kPartGpsWeek, 0,
     TOLMERAND_WHOLE(gpsweek2week10(r.gps_week.week).week10), nullptr, nullptr},
    {"gps_rollovers", RecordKind::kWhole, kHasGpsWeek, kPartGpsWeek, 0,
     TOLMERAND_WHOLE(gpsweek2week10(r.gps_week.week).rollovers), nullptr, nullptr},
    // Galileo, BeiDou and NavIC weeks (NavIC counts the weeks of Galileo)
    {"gal_week", RecordKind::kWhole, kHasGalWeek, kPartGalWeek, 0,
     TOLMERAND_WHOLE(r.gal_week.week), nullptr, nullptr},
    {"gal_second_of_week", RecordKind::kSeconds, kHasGalWeek, kPartGalWeek, 0,
     TOLMERAND_SECONDS(r.gal_week.nanos), nullptr, nullptr},
    {"bds_week", RecordKind::kWhole, kHasBdsWeek, kPartBdsWeek, 0,
     TOLMERAND_WHOLE(r.bds_week.week), nullptr, nullptr},
    {"bds_second_of_week", RecordKind::kSeconds, kHasBdsWeek, kPartBdsWeek, 0,
     TOLMERAND_SECONDS(r.bds_week.nanos), nullptr, nullptr},
    {"irn_week", RecordKind::kWhole, kHasGalWeek, kPartGalWeek, 0,
     TOLMERAND_WHOLE(r.gal_week.week), nullptr, nullptr},
    {"irn_second_of_week", RecordKind::kSeconds, kHasGalWeek, kPartGalWeek, 0,
     TOLMERAND_SECONDS(r.gal_week.nanos), nullptr, nullptr},
    // UTC, TAI and TT: from the first leap-second entry
    {"gps_minus_utc", RecordKind::kWhole, kHasUtc, record_detail::kUtcPart, 0,
     TOLMERAND_WHOLE(r.utc.gps_minus_utc), nullptr, nullptr},
    {"utc", RecordKind::kTime, kHasUtc, record_detail::kUtcPart, 0,
     TOLMERAND_TEXT(WriteIso(o, r.utc.civil, r.decimals)), nullptr, nullptr, nullptr},
    {"tai", RecordKind::kTime, kHasUtc, record_detail::kUtcPart | kPartTai, 0,
     TOLMERAND_TEXT(WriteIso(o, r.tai, r.decimals)), nullptr, nullptr, nullptr},
    {"tt", RecordKind::kTime, kHasUtc, record_detail::kUtcPart | kPartTt, 0,
     TOLMERAND_TEXT(WriteIso(o, r.tt, r.decimals)), nullptr, nullptr, nullptr},
    {"utc_provisional", RecordKind::kBool, kHasUtc, record_detail::kUtcPart | kPartProvisional, 0,
     TOLMERAND_TEXT(WriteText(o, r.utc_provisional ? "true" : "false")),
     TOLMERAND_COUNT(r.utc_provisional ? 1 : 0), nullptr, nullptr},
    // the GPS-time calendar quantities on UTC
    {"utc_mjd", RecordKind::kMeasure, kHasUtc, record_detail::kUtcDay, 0,
     TOLMERAND_TEXT(WriteUtcMjd(o, r)), nullptr,
     TOLMERAND_EXACT(DaysNumber(r.utc_day.mjd, r.utc_day.nanos, r.utc_day.length)),
     record_detail::UtcMjdReal},
    {"utc_jd", RecordKind::kMeasure, kHasUtc, record_detail::kUtcDay, 0,
     TOLMERAND_TEXT(WriteUtcJd(o, r)), nullptr,
     TOLMERAND_EXACT(JdNumber(r.utc_day.mjd, r.utc_day.nanos, r.utc_day.length)),
     // one rounding after the decimal MJD, as the GPS-time JD
     [](record_detail::R r) noexcept {
       return record_detail::UtcMjdReal(r) + (static_cast<long double>(kJdOfMjdZero) + 0.5L);
     }},
    {"utc_day_of_year", RecordKind::kWhole, kHasUtc, record_detail::kUtcDay, 0,
     TOLMERAND_WHOLE(r.utc_day.day_of_year), nullptr, nullptr},
    {"utc_second_of_day", RecordKind::kSeconds, kHasUtc, record_detail::kUtcDay, 0,
     TOLMERAND_SECONDS(r.utc_day.nanos), nullptr, nullptr},
    // GLONASS and Unix time
    {"glonass_time", RecordKind::kTime, kHasUtc, record_detail::kUtcPart | kPartGlonass, 0,
     TOLMERAND_TEXT(WriteIso(o, r.glonass, r.decimals)), nullptr, nullptr, nullptr},
    {"glonass_n4", RecordKind::kWhole, record_detail::kGlonassDay,
     record_detail::kUtcPart | kPartGlonass, 0,
     TOLMERAND_WHOLE(r.glonass_day.n4), nullptr, nullptr},
    {"glonass_nt", RecordKind::kWhole, record_detail::kGlonassDay,
     record_detail::kUtcPart | kPartGlonass, 0,
     TOLMERAND_WHOLE(r.glonass_day.nt), nullptr, nullptr},
    {"unix", RecordKind::kSeconds, kHasUtc, record_detail::kUtcPart | kPartUnix, 0,
     TOLMERAND_SECONDS(r.unix_nanos), nullptr, nullptr},
    // file-name epochs: "166n", "20181661345", "20055" (6 characters from week 10000)
    {"rinex2_day", RecordKind::kText, kHasInstant, record_detail::kNames, 4,
     TOLMERAND_TEXT(WriteText(o, r.rinex2_day)), nullptr, nullptr, nullptr},
    {"rinex_long_start", RecordKind::kText, kHasInstant, record_detail::kNames, 11,
     TOLMERAND_TEXT(WriteText(o, r.rinex_long_start)), nullptr, nullptr, nullptr},
    {"igs_wwwwd", RecordKind::kText, kHasGpsWeek, kPartGpsWeek, 6,
     TOLMERAND_TEXT(WriteText(o, gpsweek2igs(r.gps_week))), nullptr, nullptr, nullptr},
    // the starts of the files holding the epoch, on GPS time: "20181660000",
    // "20181661300", "20181661345", "1660.18", "166n.18"
    {"rinex_day_start", RecordKind::kText, kHasInstant, record_detail::kNames, 11,
     TOLMERAND_TEXT(WritePeriodStart(o, r.rinex_long_start, FilePeriod::kDay)), nullptr, nullptr, nullptr},
    {"rinex_hour_start", RecordKind::kText, kHasInstant, record_detail::kNames, 11,
     TOLMERAND_TEXT(WritePeriodStart(o, r.rinex_long_start, FilePeriod::kHour)), nullptr,
     nullptr, nullptr},
    {"rinex_quarter_start", RecordKind::kText, kHasInstant, record_detail::kNames, 11,
     TOLMERAND_TEXT(WritePeriodStart(o, r.rinex_long_start, FilePeriod::kQuarterHour)), nullptr,
     nullptr, nullptr},
    {"rinex2_daily", RecordKind::kText, kHasInstant, record_detail::kNames, 7,
     TOLMERAND_TEXT(WriteRinex2Period(o, r.rinex2_day, r.rinex_long_start, FilePeriod::kDay)),
     nullptr, nullptr, nullptr},
    {"rinex2_hourly", RecordKind::kText, kHasInstant, record_detail::kNames, 7,
     TOLMERAND_TEXT(WriteRinex2Period(o, r.rinex2_day, r.rinex_long_start, FilePeriod::kHour)),
     nullptr, nullptr, nullptr},
    // "18:166:49530"; a four-digit year outside 1951..2050
    {"sinex", RecordKind::kText, kHasInstant, record_detail::kNames, 14,
     TOLMERAND_TEXT(WriteText(o, r.sinex)), nullptr, nullptr, nullptr},
    // the input file name's period and sampling, in seconds
    {"file_period", RecordKind::kSeconds, kHasFilePeriod, 0, 0,
     TOLMERAND_TEXT(WriteSpan(o, r.file.period)), TOLMERAND_COUNT(r.file.period),
     nullptr, nullptr},
    {"file_sampling", RecordKind::kSeconds, kHasFileSampling, 0, 0,
     TOLMERAND_TEXT(WriteSpan(o, r.file.sampling)),
     TOLMERAND_COUNT(r.file.sampling), nullptr, nullptr},
    // the time from the second epoch, leap seconds counted, negative when it is later
    {"elapsed", RecordKind::kMeasure, kHasElapsed, 0, 0, TOLMERAND_TEXT(WriteElapsed(o, r)), nullptr,
     TOLMERAND_EXACT(SecondsNumber(r.elapsed.negative, r.elapsed.nanos)),
     [](record_detail::R r) noexcept {
       const long double s = static_cast<long double>(r.elapsed.nanos) / 1e9L;
       return r.elapsed.negative ? -s : s;
     }},
#undef TOLMERAND_SECONDS
#undef TOLMERAND_WHOLE
#undef TOLMERAND_TEXT
#undef TOLMERAND_EXACT
#undef TOLMERAND_COUNT
}};

// The keys of the command line's outputs and the Python module's columns:
// every row but elapsed, which only a record with a second epoch has.
inline constexpr std::size_t kRecordKeyCount = kRecordFieldCount - 1;
inline constexpr std::size_t kElapsedField = kRecordKeyCount;

// The index of the row of key `key`; kRecordFieldCount when none has it.
constexpr std::size_t RecordFieldIndex(std::string_view key) noexcept {
  std::size_t k = 0;
  while (k < kRecordFieldCount && kRecordFieldRows[k].key != key) ++k;
  return k;
}

// True when the quantity of `f` exists in `r`.
constexpr bool RecordFieldExists(const RecordField& f, const EpochRecord& r) noexcept {
  return (r.has & f.exists) == f.exists;
}

// The parts the fields `fields` (indexes of kRecordFieldRows) are computed from.
constexpr std::uint16_t RecordPartsOf(const std::size_t* fields, std::size_t n) noexcept {
  std::uint16_t parts = 0;
  for (std::size_t i = 0; i < n; ++i) parts |= kRecordFieldRows[fields[i]].parts;
  return parts;
}

// The exact value of a field that is a number (kWhole, kSeconds or kMeasure).
ExactNumber RecordFieldExact(const RecordField& f, const EpochRecord& r) noexcept;

// The value of a kSeconds or kMeasure field as a double: a measure's
// `real`, the nanoseconds divided once in long double, then rounded.
inline double RecordFieldDouble(const RecordField& f, const EpochRecord& r) noexcept {
  if (f.real != nullptr) return static_cast<double>(f.real(r));
  return static_cast<double>(static_cast<long double>(f.count(r)) / 1e9L);
}

// ---- Rows of fields ------------------------------------------------------------

// How a row of fields is written: each field as its text, the key before it
// in a layout with keys, separated by `separator`, and `missing` for a field
// whose quantity does not exist (or of a row with no record).
//   kPlain  the texts alone: a CSV row, a table's delimited fields
//   kPairs  key=text: a summary line
//   kJson   "key":text, the text of a kText or kTime field in double quotes:
//           the members of a JSON object, without its braces
enum class RecordRowLayout : std::uint8_t { kPlain, kPairs, kJson };
struct RecordRowStyle {
  RecordRowLayout layout;
  char separator;
  std::string_view missing;  // at most kMaxRecordText characters
};

// The room a row of every field needs in any layout: a separator, a key
// (shorter than 32 characters) with its quotes and colon, and a quoted text.
inline constexpr std::size_t kMaxRecordRow = kRecordFieldCount * (32 + kMaxRecordText + 8);

// The fields `fields[0..n)` (indexes of kRecordFieldRows, in this order, any
// of them more than once) of `r` in `style` at `out`, every one missing when
// `r` is null; returns the end. Room: kMaxRecordRow for n <= kRecordFieldCount.
char* WriteRecordRow(char* out, const EpochRecord* r, const std::size_t* fields, std::size_t n,
                     const RecordRowStyle& style) noexcept;
// Every key of the record (kRecordKeyCount fields), then elapsed when
// `elapsed`: the same as the list of those fields, in one call whose field
// writers are inlined.
char* WriteRecordRow(char* out, const EpochRecord& r, bool elapsed,
                     const RecordRowStyle& style) noexcept;

}  // namespace tolmerand
