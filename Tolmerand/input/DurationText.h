// Durations as the command line writes them (--add, --step).
//
// A duration is an optional sign, then one or more parts NUMBER UNIT with no
// blank between them; the parts add up and the sign applies to the whole:
//   90s   -1d   2w   1h30m   0.000001s   1.5h   -1d12h   1mo   1y6mo
// Units:
//   ns  us  ms  s            nano-, micro-, milliseconds, seconds
//   m (or min)  h  d  w      minutes, hours, days of 86400 s, weeks of 604800 s
//   mo  y                    calendar months, years of 12 months
// A NUMBER is digits with an optional fraction ("1.5", ".5", "2."). A part in
// a fixed unit must come to a whole number of nanoseconds, a part in months
// or years to a whole number of months. The fixed parts make exact
// nanoseconds (SI seconds, leap seconds counted); the months move on a
// calendar (gdata/Duration.h gives the rule). At most 2^63 - 1 nanoseconds
// (292 years) and kMaxDurationMonths months (300 years).
//
//   std::string error;
//   ParseDuration("1h30m", error);   // Duration{0, 5400e9}
//   ParseDuration("-1y2d", error);   // Duration{-12, -172800e9}
//   ParseDuration("0.1ns", error);   // nullopt; error "0.1ns is not a whole number of nanoseconds"
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gdata/Duration.h"

namespace tolmerand {

// The duration written in `text`; nullopt and `error` when it is none: one
// line naming the part at fault (the caller names the option and the text),
// e.g. "unknown unit 'x' in 5x (units: ns us ms s m min h d w mo y)".
std::optional<Duration> ParseDuration(std::string_view text, std::string& error);

// The units, for messages and help: "ns us ms s m min h d w mo y".
std::string_view DurationUnits();

// The decimals of a second that show the nanoseconds of `d` whole: 0 for
// whole seconds, 3 for 1.5ms, 9 for 1ns.
std::uint32_t DurationDecimals(const Duration& d);

}  // namespace tolmerand
