// Epoch input of the modern command line: the input forms, their values as
// text, and the epoch they name.
//
// Forms and values (one argument each):
//   --date  YYYY-MM-DD[THH:MM[:SS[.fff]]]   calendar date and time (a blank may stand for the T)
//   --doy   YYYY-DDD[THH:MM[:SS[.fff]]]     year, day of year and time
//   --ydec  YEAR[.FRACTION]                 decimal year
//   --mjd   DAY[.FRACTION]                  Modified Julian Date
//   --jd    JD                              Julian date
//   --gps   WEEK SOW                        GPS week and second of week
//   --gal   WEEK SOW                        Galileo System Time week and second
//   --bds   WEEK SOW                        BeiDou Time week and second
//   --unix  SECONDS                         Unix time (UTC)
//   --now                                   the system clock (UTC)
//   1 YYYY MM DD | 2 YYYY DOY | 3 YYYY.DDDDDD | 4 MJD | 5 WWWW DW
//                                           the classic type codes, at noon as in the
//                                           classic report (3 keeps the time of the fraction)
// A date without time of day is 00:00 (the classic codes: 12:00). The
// calendar forms read GPS time, or UTC when `utc` is set; the UTC forms need
// the leap seconds. The epoch is rounded to the millisecond and must lie in
// 1901-01-01 to 2199-12-31 on GPS time.
//
//   GpsTime t;
//   std::string error;
//   const std::string_view v[] = {"2005", "481530.5"};
//   ParseEpoch(InputForm::kGps, v, false, LeapSecondList::BuiltIn(), t, error);  // true
//   const std::string_view d[] = {"2018-02-29"};
//   ParseEpoch(InputForm::kDate, d, false, LeapSecondList::BuiltIn(), t, error);
//   // false; error: "--date 2018-02-29: day 29 outside 01..28 of 2018-02"
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "gdata/LeapSecondList.h"
#include "gdata/TimeScale.h"

namespace tolmerand {

enum class InputForm {
  kDate,
  kDoy,
  kYdec,
  kMjd,
  kJd,
  kGps,
  kGal,
  kBds,
  kUnix,
  kNow,
  kClassicDate,   // 1 YYYY MM DD
  kClassicDoy,    // 2 YYYY DOY
  kClassicYdec,   // 3 YYYY.DDDDDD
  kClassicMjd,    // 4 MJD
  kClassicGpsDay  // 5 WWWW DW
};

// The form of an option name ("--gps") or a classic type code ("1".."5").
std::optional<InputForm> InputFormFromName(std::string_view name);
// The option name ("--gps") or the type code ("5") of a form.
std::string_view InputFormName(InputForm form);
// Number of values the form takes after its name: 0 (--now) to 3 (1 YYYY MM DD).
std::size_t InputFormValueCount(InputForm form);
// True for the forms that --utc turns to UTC: --date, --doy, --ydec, --mjd,
// --jd and the classic codes 1 to 4.
bool InputFormTakesUtc(InputForm form);

// Parses the values of `form` into `epoch`, GPS time rounded to the
// millisecond, within the range. `values` must hold
// InputFormValueCount(form) texts. On a value that is no valid epoch returns
// false and sets `error` to one line naming the value and the valid range,
// e.g. "--gps 12000 0: GPS week 12000 outside 0..11478" (without the program
// name and line end). --now reads the system clock.
bool ParseEpoch(InputForm form, std::span<const std::string_view> values, bool utc,
                const LeapSecondList& leaps, GpsTime& epoch, std::string& error);

// The epoch of a line "WEEK SOW" of a week form (--gps, --gal, --bds) in
// its plainest spelling: the week in up to 5 digits, one blank, the second of
// week in up to 6 digits with up to 9 decimals after an optional point, both
// in range. True and `epoch` set, the value ParseEpoch gives for the two
// values; false for every other line (and every other form), which
// ParseEpoch then reads or explains.
//   ParsePlainWeekLine(InputForm::kGps, "2005 481530.5", t);   // true
//   ParsePlainWeekLine(InputForm::kGps, "2005  481530.5", t);  // false: two blanks
bool ParsePlainWeekLine(InputForm form, std::string_view line, GpsTime& epoch);

// `text` with every byte outside printable ASCII (control characters, DEL
// and every byte from 0x80 on, C1 controls included) written as \xNN, so
// that a message quoting a value stays on one line and plain ASCII.
std::string Printable(std::string_view text);

}  // namespace tolmerand
