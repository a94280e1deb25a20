// Conversions between the three epoch forms and the GPS-UTC leap-second
// lookup. The time constants, calendar rules and field checks they build on
// are in gdata/TimeRules.h, included here.
//
// The three epoch classes name one time scale: GPS week and second (`GPSws`),
// MJD and second of day (`mjd`) and calendar date and time (`ymdhms`) are
// converted without any offset; leap seconds are available through
// `LeapSecond` only.
//
//   ymdhms d(2018, 6, 15, 12, 0, 0);
//   mjd m = ymdhms2mjd(d);         // day 58284, second 43200
//   GPSws g = ymdhms2GPSws(d);     // week 2005, second 475200
//   LeapSecond(m);                 // 18
#pragma once

#include <cstdint>

#include "gdata/GPSws.h"
#include "gdata/TimeRules.h"
#include "gdata/mjd.h"
#include "gdata/ymdhms.h"

// Conversions. The argument is read through its getters; the result is built
// through the target's `Set`, so a result outside the target's range ends the
// process with the target class's report. Calendar dates follow the Gregorian
// calendar from 1901-01-01 to 2199-12-31 (MJD 15385 to 124592). A valid
// value within the target's range gives a valid result: where the rounding
// carry of a time just below the end of 2199-12-31 or of GPS week 11999 would
// leave the range, the result stays on that last day or week, at most a few
// picoseconds (and no more than the carry's own tolerance) from the instant:
//   mjd2ymdhms(mjd(124592, 86399.99999999999L));   // 2199-12-31 23:59:59.99999999999
ymdhms GPSws2ymdhms(const GPSws& gws);
mjd GPSws2mjd(const GPSws& gws);
GPSws ymdhms2GPSws(const ymdhms& datum);
mjd ymdhms2mjd(const ymdhms& datum);
ymdhms mjd2ymdhms(const mjd& mjdd);
GPSws mjd2GPSws(const mjd& dt);

// GPS - UTC in whole seconds on the day of `mjdd` (its second plays no part):
// -9 before 1972-01-01, 18 from 2017-01-01 on.
std::int32_t LeapSecond(const mjd& mjdd);
