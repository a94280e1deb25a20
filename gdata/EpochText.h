// Epochs written as text in GNSS data: the SINEX epoch and the count of GPS
// seconds. Read from a `std::string_view` without allocating, written into a
// NUL-terminated `std::array`; a text that is not of the form is refused with
// `std::nullopt` and, when asked for, the part that failed.
//
// SINEX epoch (SINEX format 2.02, "Time" field; four-digit years from 2.10 on):
//   YY:DDD:SSSSS or YYYY:DDD:SSSSS  year, day of year 001..366, second of day
//   YY 00..50 is 2000..2050, YY 51..99 is 1951..1999 (the format's own rule:
//   "YY <= 50 implies 21st century, YY > 50 implies 20th century")
//   00:000:00000 stands for no epoch (an open start or end) and is refused as such
//   SSSSS 86400 is the 61st second of the day's last minute: 23:59:60, which
//   exists only in UTC at the end of a day with an inserted leap second
// The format calls its epochs UTC; a reader chooses the scale by converting
// the calendar time with `civil2gps` (GPS time) or `utc2gps` (UTC).
//
// GPS seconds: the seconds since 1980-01-06 00:00:00 GPS, negative before,
// counted without leap seconds (astropy's "gps" format, the time stamps of
// gravitational-wave data). Read exactly to the nanosecond.
//
//   sinex2civil("18:166:49530");             // 2018-06-15 13:45:30
//   civil2sinex({2018, 6, 15, 13, 45, 30500000000}).data();   // "18:166:49530"
//   gpsSeconds2gps("1213105530.5");          // 2018-06-15 13:45:30.5 GPS
//   gps2gpsSeconds(GpsTime{-1500000000}, 0).data();           // "-2"
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "gdata/TimeScale.h"

namespace tolmerand {

// ---- Decimal seconds ------------------------------------------------------

// Why a decimal number of seconds was refused.
enum class DecimalRefusal : std::uint8_t {
  kSyntax,  // not [+-]digits[.digits] (or [+-].digits): a blank, an exponent, no digit
  kRange,   // more than 9.2e9 s, beyond what nanoseconds in 64 bits hold with room
};

// What failed, in a few words for a message ("not a decimal number").
const char* Describe(DecimalRefusal why) noexcept;

// The nanoseconds of a decimal number of seconds, [+-]digits[.digits]. Digits
// beyond the ninth decimal are rounded to the nearest nanosecond, a tie
// (exactly 5 followed by zeros) to the later instant, toward +infinity:
// "0.0000000005" reads 1 ns, "-0.0000000005" reads 0 ns,
// "-1.0000000005" reads -1000000000 ns, "-1.00000000051" reads -1000000001 ns.
// Leading zeros are any number.
std::optional<std::int64_t> decimal2nanos(std::string_view text,
                                          DecimalRefusal* why = nullptr) noexcept;

// ---- GPS seconds ----------------------------------------------------------

// The instant of a count of GPS seconds (see `decimal2nanos`); refuses what
// `decimal2nanos` refuses (`*why` as there) and an instant outside the range
// (`DecimalRefusal::kRange`).
std::optional<GpsTime> gpsSeconds2gps(std::string_view text,
                                      DecimalRefusal* why = nullptr) noexcept;

// The GPS seconds of an instant with `decimals` [0, 9] decimals, cut toward
// the past as the seconds of a calendar time are: "1213105548.500",
// "-0.001" for -1 ns with 3 decimals, "-0.000000001" with 9. Written with 9
// decimals, it reads back as the same instant. Contract: `IsValid(t)`.
std::array<char, 24> gps2gpsSeconds(GpsTime t, int decimals) noexcept;

// ---- SINEX epochs ---------------------------------------------------------

// Why a SINEX epoch was refused.
enum class SinexRefusal : std::uint8_t {
  kLayout,   // not YY:DDD:SSSSS or YYYY:DDD:SSSSS, digits where the layout has them
  kNoEpoch,  // 00:000:00000 (or 0000:000:00000): the format's "no epoch"
  kYear,     // a four-digit year 0000
  kDay,      // a day of year 000, or past the year's end
  kSecond,   // a second of day above 86400
};

// What failed, in a few words for a message ("day of year").
const char* Describe(SinexRefusal why) noexcept;

// The calendar time of a SINEX epoch (see the head of this file); the scale
// is the caller's to choose. The result has `IsValidCivil(c, true)`; without
// a second 86400 also `IsValidCivil(c)`.
std::optional<CivilTime> sinex2civil(std::string_view text, SinexRefusal* why = nullptr) noexcept;

// The SINEX epoch of a calendar time, YY:DDD:SSSSS for the years 1951..2050,
// which two digits tell apart, YYYY:DDD:SSSSS for every other year. The
// second of day is truncated to the whole second; a leap second 23:59:60.x
// writes 86400. Contract: `IsValidCivil(c, true)`.
std::array<char, 15> civil2sinex(const CivilTime& c) noexcept;

}  // namespace tolmerand
