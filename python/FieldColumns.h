// The quantities of the command line's epoch record as columns, and
// instants as numpy datetime64: the outputs of the Python module, with no
// Python in them.
//
// Each field bears the name of its key in the command line's JSON and CSV
// output (kRecordKeys, Tolmerand/record/EpochRecord.h; checked when compiling) and
// holds the same quantity, at full precision, in one of four types:
//   kText   the command line's text (ISO 8601 calendar times, the weekday's
//           name, the file-name epochs) as numpy str: UCS-4 code units,
//           `TextWidth` of them, NUL-padded
//   kInt    int64
//   kFloat  double (seconds, days and years with their fraction)
//   kBool   one byte, 0 or 1 (numpy bool)
// Calendar times carry `decimals` digits of the second (0 to 9, cut, never
// rounded, so a text never names a later second than its instant), or with
// kAutoDecimals 3 and as many more as the nanoseconds need; their column is
// then as wide as the most decimals any instant needs (MostDecimals).
//
// A quantity that does not exist at an instant (null in the command line's
// JSON: the GPS weeks before 1980-01-06, Galileo and NavIC before 1999-08-22,
// BeiDou before 2006-01-01 BDT, UTC, TAI, TT, GLONASS and Unix time before the
// first leap-second entry, GLONASS N4 and NT before 1996-01-01 00:00 GLONASS
// time; a file name's period and sampling always), and
// every quantity of a missing instant, holds the
// field's missing value: "", -1, NaN or false; the availability column says
// which exist (bits kHas*, FieldInfo::needs).
//
// Instants are int64 GpsTime counts. A missing instant is kNoInstant or
// flagged in `masked`; any other instant outside the range is refused: the
// kernel stops there (Outcome names it), or with `mark` takes it as missing
// and counts it.
//
//   const std::int64_t t[] = {1213105530500000000};   // GPS week 2005, second 481530.5
//   double mjd[1];
//   const FieldOutput out[] = {{FieldIndex("mjd"), mjd}};
//   FieldsOfInstants({t, 8, nullptr, 0, 1}, {&LeapSecondList::BuiltIn(), kAutoDecimals, 9, false},
//                    out, 1, nullptr);   // mjd[0] == 58284.573269675925...
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ColumnView.h"
#include "gdata/LeapSecondList.h"

namespace tolmerand {

enum class FieldType : std::uint8_t { kText, kInt, kFloat, kBool };

// Bits of the availability column: which quantities exist at an instant.
inline constexpr std::uint8_t kHasInstant = 1;  // a valid instant: the GPS-time calendar fields
inline constexpr std::uint8_t kHasGpsWeek = 2;  // from 1980-01-06
inline constexpr std::uint8_t kHasGalWeek = 4;  // from 1999-08-22
inline constexpr std::uint8_t kHasBdsWeek = 8;  // from 2006-01-01 00:00 BDT
inline constexpr std::uint8_t kHasUtc = 16;     // from the first leap-second entry
// A file name's period and sampling (file_period, file_sampling): the command
// line reads them from a file name; an instant has none, so no instant sets it.
inline constexpr std::uint8_t kHasFileName = 32;
// GLONASS N4 and NT: from 1996-01-01 00:00 GLONASS time (Moscow, UTC + 3 h),
// their first four-year interval (with kHasUtc).
inline constexpr std::uint8_t kHasGlonassDay = 64;

struct FieldInfo {
  std::string_view name;
  FieldType type;
  std::uint8_t needs;  // the kHas* bits the field exists with
  std::uint8_t width;  // text: code units; 0 for a calendar time (TextWidth)
};

// The fields in the order of the command line's keys.
inline constexpr std::size_t kFieldCount = 39;
inline constexpr std::array<FieldInfo, kFieldCount> kFields{{
    {"gps_time", FieldType::kText, kHasInstant, 0},
    {"weekday", FieldType::kText, kHasInstant, 9},  // "Wednesday"
    {"day_of_year", FieldType::kInt, kHasInstant, 0},
    {"second_of_day", FieldType::kFloat, kHasInstant, 0},
    {"decimal_year", FieldType::kFloat, kHasInstant, 0},
    {"mjd", FieldType::kFloat, kHasInstant, 0},
    {"jd", FieldType::kFloat, kHasInstant, 0},
    {"gps_seconds", FieldType::kFloat, kHasInstant, 0},
    {"gps_week", FieldType::kInt, kHasGpsWeek, 0},
    {"gps_day_of_week", FieldType::kInt, kHasGpsWeek, 0},
    {"gps_second_of_week", FieldType::kFloat, kHasGpsWeek, 0},
    {"gps_week_10bit", FieldType::kInt, kHasGpsWeek, 0},
    {"gps_rollovers", FieldType::kInt, kHasGpsWeek, 0},
    {"gal_week", FieldType::kInt, kHasGalWeek, 0},
    {"gal_second_of_week", FieldType::kFloat, kHasGalWeek, 0},
    {"bds_week", FieldType::kInt, kHasBdsWeek, 0},
    {"bds_second_of_week", FieldType::kFloat, kHasBdsWeek, 0},
    {"irn_week", FieldType::kInt, kHasGalWeek, 0},  // NavIC: the weeks of Galileo
    {"irn_second_of_week", FieldType::kFloat, kHasGalWeek, 0},
    {"gps_minus_utc", FieldType::kInt, kHasUtc, 0},
    {"utc", FieldType::kText, kHasUtc, 0},
    {"tai", FieldType::kText, kHasUtc, 0},
    {"tt", FieldType::kText, kHasUtc, 0},
    {"utc_provisional", FieldType::kBool, kHasUtc, 0},
    {"glonass_time", FieldType::kText, kHasUtc, 0},
    {"glonass_n4", FieldType::kInt, kHasUtc | kHasGlonassDay, 0},
    {"glonass_nt", FieldType::kInt, kHasUtc | kHasGlonassDay, 0},
    {"unix", FieldType::kFloat, kHasUtc, 0},
    {"rinex2_day", FieldType::kText, kHasInstant, 4},            // "166n"
    {"rinex_long_start", FieldType::kText, kHasInstant, 11},     // "20181661345"
    {"igs_wwwwd", FieldType::kText, kHasGpsWeek, 6},             // "20055"; 6 from week 10000
    {"rinex_day_start", FieldType::kText, kHasInstant, 11},      // "20181660000"
    {"rinex_hour_start", FieldType::kText, kHasInstant, 11},     // "20181661300"
    {"rinex_quarter_start", FieldType::kText, kHasInstant, 11},  // "20181661345"
    {"rinex2_daily", FieldType::kText, kHasInstant, 7},          // "1660.18"
    {"rinex2_hourly", FieldType::kText, kHasInstant, 7},         // "166n.18"
    {"sinex", FieldType::kText, kHasInstant, 14},  // "18:166:49530"; YYYY outside 1951..2050
    {"file_period", FieldType::kFloat, kHasFileName, 0},
    {"file_sampling", FieldType::kFloat, kHasFileName, 0},
}};

// Index of the field named `name` in kFields; kFieldCount when none is.
std::size_t FieldIndex(std::string_view name) noexcept;

inline constexpr int kAutoDecimals = -1;
// Code units of a text field with `decimals` digits of the second; with
// kAutoDecimals, room for `most` of them.
std::size_t TextWidth(const FieldInfo& f, int decimals, int most) noexcept;

// The input instants: element i at data + i * stride bytes, missing when
// masked[i * mask_stride] (bool bytes) is set; `masked` may be null.
struct InstantColumn {
  const void* data;
  std::ptrdiff_t stride;
  const void* masked;
  std::ptrdiff_t mask_stride;
  std::size_t count;
};

struct FieldOptions {
  const LeapSecondList* leaps;
  int decimals;  // 0..9 or kAutoDecimals
  int most;      // with kAutoDecimals: the most decimals an instant needs, [3, 9]
  bool mark;     // take an instant outside the range as missing and go on; else stop
};

// One output column, contiguous, `count` elements of the field's type.
struct FieldOutput {
  std::size_t field;  // index in kFields
  void* data;
};

// The most decimals kAutoDecimals writes for the instants of `t`, [3, 9]: the
// nanoseconds of the second, which every calendar field shares (the scales
// differ by whole seconds).
int MostDecimals(const InstantColumn& t) noexcept;

// Fills the `n` outputs for every instant; `has` (count bytes, may be null)
// receives the availability bits.
Outcome FieldsOfInstants(const InstantColumn& t, const FieldOptions& o, const FieldOutput* outputs,
                         std::size_t n, std::uint8_t* has);

// The instants as numpy datetime64[ns] counts: with `utc` UTC counted as
// numpy does (Unix time: 86400 s to every day, so an inserted leap second
// 23:59:60.x reads as 00:00:00.x of the next day and `leap_second` flags
// it); otherwise GPS time counted the same way from 1970-01-01 00:00:00 GPS
// (nothing flagged). NaT (kNoInstant) where the instant is missing, or UTC
// does not exist yet.
Outcome Datetime64OfInstants(const InstantColumn& t, bool utc, const FieldOptions& o,
                             std::int64_t* out, bool* leap_second);

}  // namespace tolmerand
