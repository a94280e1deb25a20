// Epochs written as people write them: calendar dates and days of year with a
// time of day and a zone (ISO 8601 and its common relatives), decimal years,
// Modified Julian Dates and Julian dates; read from a `std::string_view`
// without allocating, to the nanosecond, and written back as ISO 8601 text.
//
// Dates and times (`dateText2reading`):
//   date   YYYY-MM-DD (extended), YYYYMMDD (basic), YYYY/MM/DD; or YYYY-DDD (day of year)
//   time   after 'T', 't' or a blank: HH:MM[:SS[.fff]] (extended) or HHMM[SS[.fff]] (basic),
//          either with either date layout, any number of decimals
//   zone   after the time: Z (UTC), or an offset east of UTC +HH:MM, +HHMM, -HH:MM, -HHMM
//          (hours 00..23, minutes 00..59); a zone without a time is refused
// Each field is checked as written: a second below 60, or 61 where UTC is
// read (a leap second 23:59:60). A time with a zone is UTC: the local time less
// its offset; its local date may lie a day outside the range, whose bounds
// the instant then decides.
//
// Decimal numbers (`decimalYear2reading`, `mjdText2reading`, `jdText2reading`):
// a fraction keeps its digits, scaled to nanoseconds in integer arithmetic,
// never through a binary fraction.
//
// One rounding rule for every form: the epoch is rounded once to the
// nanosecond, a tie (a rest of exactly half a nanosecond) to the later
// instant: "…:30.4999999995" reads …:30.499999999 + 1 ns = …:30.5. A carry runs
// on into the minute, the day and the year. The range, 1901-01-01T00:00:00 to
// 2199-12-31T23:59:59.999999999 GPS, is checked on the rounded epoch.
//
// A reading (`EpochReading`) is the epoch on the scale it was written in;
// `reading2gps` makes it GPS time, reading UTC with the leap seconds when
// asked or when a zone was written. A refusal (`EpochRefusal`) says what
// failed and carries its numbers; `Describe` words it ("day 29 outside 01..28
// of 2018-02"), as the command line words it.
//
//   EpochRefusal why{};
//   dateText2gps("20180615T134530.5+0200", false, LeapSecondList::BuiltIn(), &why);
//                                           // 2018-06-15T11:45:48.5 GPS (UTC + 18 s)
//   dateText2gps("2018-02-29", false, LeapSecondList::BuiltIn(), &why);   // nullopt
//   std::array<char, 128> m{};
//   Describe(why, m.data(), m.size());      // "day 29 outside 01..28 of 2018-02"
//   civil2iso({2018, 6, 15, 13, 45, 30500000000}, 3).data();   // "2018-06-15T13:45:30.500"
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "gdata/EpochText.h"
#include "gdata/LeapSecondList.h"
#include "gdata/TimeScale.h"

namespace tolmerand {

// ---- Decimal numbers ------------------------------------------------------

// A decimal number as written: [sign] digits [. digits] or [sign] . digits.
struct DecimalText {
  bool negative = false;      // a minus sign was written (also before a zero)
  std::int64_t whole = 0;     // the digits before the point, [0, 10^15)
  std::string_view fraction;  // the digits after the point, possibly none
};

// Reads `text` whole; nullopt when it is no such number or has more than 15
// digits before the point. A sign is allowed when `allow_sign`.
std::optional<DecimalText> ScanDecimal(std::string_view text, bool allow_sign) noexcept;

// An integer [sign] digits, at most 9 digits; nullopt otherwise.
std::optional<std::int64_t> ScanInteger(std::string_view text) noexcept;

// 0.`digits` x `scale`, rounded to the nearest integer, a tie up: [0, scale].
// Exact for any number of digits. Contract: `digits` are '0'..'9' and
// 0 < scale <= 10^17.
std::int64_t ScaleFraction(std::string_view digits, std::int64_t scale) noexcept;

// The first nine digits of a fraction of a second as nanoseconds, the rest
// dropped: [0, 10^9). `RoundsUp`: whether the digits beyond the ninth round
// those nanoseconds up by one (the tenth digit is 5 or more: a tie up).
std::int64_t TruncatedNanos(std::string_view digits) noexcept;
bool RoundsUp(std::string_view digits) noexcept;

// True when the number is zero (every digit 0): "-0" and "-0.000" are zero.
bool IsZero(const DecimalText& d) noexcept;

// ---- Layouts ----------------------------------------------------------------

// The layouts as messages and usage name them.
inline constexpr std::string_view kDateLayout = "YYYY-MM-DD[THH:MM[:SS[.fff]]]";
inline constexpr std::string_view kDayOfYearLayout = "YYYY-DDD[THH:MM[:SS[.fff]]]";
inline constexpr std::string_view kDecimalYearLayout = "YEAR[.FRACTION]";
inline constexpr std::string_view kMjdLayout = "DAY[.FRACTION]";
inline constexpr std::string_view kJdLayout = "JD[.FRACTION]";
inline constexpr std::string_view kSinexLayout = "YY:DDD:SSSSS";  // also YYYY:DDD:SSSSS

// The seconds' decimals an epoch is shown with: those its text implies
// (a second's decimals, an MJD's or JD's less 5, a decimal year's less 8),
// clamped to [kMinShownDecimals, kMaxShownDecimals].
inline constexpr std::uint32_t kMinShownDecimals = 3;
inline constexpr std::uint32_t kMaxShownDecimals = 9;
std::uint32_t ShownDecimals(std::int64_t implied) noexcept;

// ---- Readings -----------------------------------------------------------------

// An epoch as read, before the time scale is applied: a calendar time or a
// count of nanoseconds, on the scale of the text (GPS time, or UTC).
struct EpochReading {
  bool is_civil = false;
  CivilTime civil{};       // the calendar time, nanoseconds truncated
  bool round_up = false;   // the digits below the nanosecond add one to `civil`
  std::int64_t count = 0;  // nanoseconds from 1980-01-06 00:00 on the text's scale, rounded
  bool is_utc = false;     // the text is UTC by itself (a zone, a Unix time)
  bool zoned = false;      // a zone was written: `civil` is UTC, the text local time
  std::int32_t offset_minutes = 0;  // the zone's offset east of UTC, [-1439, 1439]
  std::int64_t decimals = 0;        // the seconds' decimals the text implies (see ShownDecimals)
};

// Why a text or a reading was refused.
enum class EpochTextRefusal : std::uint8_t {
  kLayout,           // not of the layout: "not a date YYYY-MM-DD[...]"
  kZone,             // a malformed zone: "zone '+5:30' not Z, +HH:MM or +HHMM"
  kZoneWithoutTime,  // "a zone needs a time of day"
  kYear,             // "year 2200 outside 1901..2199"
  kMonth,            // "month 13 outside 01..12"
  kDay,              // "day 29 outside 01..28 of 2018-02"
  kDayOfYear,        // "day of year 366 outside 001..365 of 2018"
  kClock,            // "time of day '25' not HH:MM[:SS[.fff]]"
  kHour,             // "hour 24 outside 00..23"
  kMinute,           // "minute 60 outside 00..59"
  kSecond,           // "second 60 outside 00..59" (00..60 where UTC is read)
  kMjd,              // "MJD 200000 outside 15385..124592 (1901-01-01 .. 2199-12-31)"
  kJd,               // "JD 2 outside [2415385.5, 2524593.5), 1901-01-01 to 2199-12-31"
  kUtc,              // a UTC time refused (`UtcRefused`)
  kRange,            // "the epoch 2200-01-01T00:00:00.000 GPS lies outside ..."
  kSinex,            // a SINEX epoch's field refused (`sinex`): "day of year not within the year"
  kSinexLeapSecond,  // "second of day 86400 is 23:59:60, which only UTC has"
};

// Why a UTC calendar time has no instant, with what its message names.
struct UtcRefused {
  UtcRefusal reason;
  CivilTime utc;                // the UTC time refused
  std::uint32_t decimals;       // the decimals it is named with
  std::int32_t first_leap_mjd;  // the day UTC with leap seconds begins; 0: no list
  std::int32_t offset_minutes;  // a zone's offset (kNoLeapSecond of a local time)
  bool local_leap;              // kNoLeapSecond, zoned: a leap second falls near the local day
  std::int32_t leap_day;        // that leap second's UTC day (MJD)
  CivilTime local;              // the local time written, or that leap second's local time
};

// The refusal of a UTC calendar time `utc` (named with `decimals`) for
// `reason`, written `offset_minutes` east of UTC (0: as UTC), with what its
// message needs from `leaps`.
UtcRefused RefuseUtc(UtcRefusal reason, const CivilTime& utc, std::uint32_t decimals,
                     std::int32_t offset_minutes, const LeapSecondList& leaps) noexcept;

// A refusal and its numbers: `what` decides which fields count. Made with
// `EpochRefusal why{};` (the readers set every field of a refusal they make).
struct EpochRefusal {
  EpochTextRefusal what;
  std::string_view text;    // quoted: the zone, the time of day (a basic one named with its
                            // colons), the number written
  std::string_view noun;    // kLayout: "a date", "a Modified Julian Date"
  std::string_view layout;  // kLayout: kDateLayout, ... (a caller may name its own)
  bool utc;                 // kSecond: where UTC is read (a second 60 allowed)
  std::int64_t value;       // the field refused
  std::int64_t limit;       // kDay, kDayOfYear: the days of the month, of the year
  std::int32_t year;        // kDay, kDayOfYear: the year
  std::uint32_t month;      // kDay: the month
  CivilTime epoch;          // kRange: the epoch on GPS time
  std::uint32_t decimals;   // kRange: its decimals
  UtcRefused utc_refused;   // kUtc
  SinexRefusal sinex;       // kSinex
};

// The message of a refusal into `out` (NUL-terminated, cut to `size` - 1
// characters), as snprintf: the length of the whole message.
std::size_t Describe(const EpochRefusal& why, char* out, std::size_t size) noexcept;
std::size_t Describe(const UtcRefused& why, char* out, std::size_t size) noexcept;
// Messages of common length at once (a longer one is cut).
using MessageText = std::array<char, 160>;
MessageText Describe(const EpochRefusal& why) noexcept;
MessageText Describe(const UtcRefused& why) noexcept;

// The range as messages name it:
// "1901-01-01T00:00:00.000000000 .. 2199-12-31T23:59:59.999999999 GPS".
std::size_t WriteRangeText(char* out, std::size_t size) noexcept;

// The fields of a date, checked: the month, then the day of the month
// (kMonth, kDay); the day of the year (kDayOfYear). nullopt when valid.
// Contract: the year has at most 4 digits.
std::optional<EpochRefusal> CheckCalendarDate(std::int64_t year, std::int64_t month,
                                              std::int64_t day) noexcept;
std::optional<EpochRefusal> CheckYearDay(std::int64_t year, std::int64_t day_of_year) noexcept;

// A calendar date and time `text`: YYYY-MM-DD (or YYYY-DDD with
// `day_of_year`) in the layouts of the head of this file. `utc`: the time is
// read as UTC (a second 60 allowed).
std::optional<EpochReading> dateText2reading(std::string_view text, bool day_of_year, bool utc,
                                             EpochRefusal* why = nullptr) noexcept;
// A decimal year YEAR[.FRACTION], a Modified Julian Date DAY[.FRACTION] and a
// Julian date JD[.FRACTION] (the last two with an optional sign).
std::optional<EpochReading> decimalYear2reading(std::string_view text,
                                                EpochRefusal* why = nullptr) noexcept;
std::optional<EpochReading> mjdText2reading(std::string_view text,
                                            EpochRefusal* why = nullptr) noexcept;
std::optional<EpochReading> jdText2reading(std::string_view text,
                                           EpochRefusal* why = nullptr) noexcept;

// A SINEX epoch YY:DDD:SSSSS or YYYY:DDD:SSSSS (gdata/EpochText.h,
// `sinex2civil`), as the command line's --sinex reads it: refused when not of
// the layout (kLayout: "not a SINEX epoch YY:DDD:SSSSS or YYYY:DDD:SSSSS"),
// for a field (kSinex), a year outside the range (kYear), and a second of
// day 86400 unless `utc` (kSinexLeapSecond: 23:59:60 exists in UTC only).
std::optional<EpochReading> sinexText2reading(std::string_view text, bool utc,
                                              EpochRefusal* why = nullptr) noexcept;

// GPS time of a reading, rounded once: UTC when `utc` or the reading is UTC
// by itself (leap seconds of `leaps`), else GPS time; refused outside the
// range. `decimals` name the epoch in messages.
std::optional<GpsTime> reading2gps(const EpochReading& r, bool utc, const LeapSecondList& leaps,
                                   std::uint32_t decimals, EpochRefusal* why = nullptr) noexcept;

// A date text as the command line's --date reads it (and a day-of-year date
// YYYY-DDD[...] as its --doy reads it when `day_of_year`): GPS time, or UTC
// with `utc` or a zone.
std::optional<GpsTime> dateText2gps(std::string_view text, bool utc, const LeapSecondList& leaps,
                                    EpochRefusal* why = nullptr, bool day_of_year = false) noexcept;

// A SINEX epoch as the command line's --sinex reads it: GPS time, or UTC
// with `utc` (the format's own scale; a second 86400 is then a leap second).
std::optional<GpsTime> sinexText2gps(std::string_view text, bool utc, const LeapSecondList& leaps,
                                     EpochRefusal* why = nullptr) noexcept;

// ---- Writing --------------------------------------------------------------------

// ISO 8601 YYYY-MM-DDTHH:MM:SS[.fff] with `decimals` [0, 9] decimals of the
// second, truncated. Contract: year in [0, 9999], fields in range.
std::array<char, 32> civil2iso(const CivilTime& c, std::uint32_t decimals) noexcept;

// The UTC calendar time of a local time `offset_minutes` east of UTC: the
// hours and minutes shifted, the day carried; the seconds, a leap second's
// 60 included, unchanged.
CivilTime LocalToUtc(const CivilTime& local, std::int32_t offset_minutes) noexcept;

}  // namespace tolmerand
