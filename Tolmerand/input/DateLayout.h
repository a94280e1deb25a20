// Dates and times as people write them, brought to the one layout the epoch
// input reads: YYYY-MM-DD[THH:MM[:SS[.fff]]] (or YYYY-DDD[T...] for a day of
// year), and the time zone written after the time split off.
//
// Accepted (ISO 8601 and its common relatives):
//   date   YYYY-MM-DD (extended), YYYYMMDD (basic), YYYY/MM/DD
//   time   after 'T', 't' or a blank: HH:MM[:SS[.fff]] (extended) or HHMM[SS[.fff]] (basic),
//          either with either date layout
//   zone   after the time: Z (UTC), or an offset east of UTC +HH:MM, +HHMM, -HH:MM,
//          -HHMM (hours 00..23, minutes 00..59); a zone without a time is refused
// The fields are not checked here (a month 13 passes); the epoch input does.
//
//   DateLayout d;
//   std::string why;
//   ReadDateLayout("20180615T134530.5+0200", true, d, why);
//   // d.text "2018-06-15T13:45:30.5", d.zoned, d.offset_minutes 120
//   LocalToUtc({2018, 6, 15, 1, 15, 0}, 120);   // 2018-06-14 23:15:00
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gdata/TimeScale.h"

namespace tolmerand {

// A date and time value split into its text and its zone.
struct DateLayout {
  std::string text;                 // the date and time in the extended layout
  bool zoned = false;               // a zone was written (Z or an offset)
  std::int32_t offset_minutes = 0;  // the zone's offset east of UTC, [-1439, 1439]; Z: 0
};

// Splits the zone off `value` and, when `calendar_date` (a month and a day,
// not a day of year), brings a basic or slashed date and a basic time to the
// extended layout. False and the reason in `why` ("zone '+5:30' not Z, +HH:MM
// or +HHMM") for a malformed zone or a zone without a time of day; any other
// text passes on unchanged, for the epoch input to judge.
bool ReadDateLayout(std::string_view value, bool calendar_date, DateLayout& out, std::string& why);

// The UTC calendar time of a local time `offset_minutes` east of UTC: the
// hours and minutes shifted, the day carried; the seconds, a leap second's
// 60 included, unchanged. Contract: `IsValidCivil(local, true)`.
CivilTime LocalToUtc(const CivilTime& local, std::int32_t offset_minutes);

}  // namespace tolmerand
