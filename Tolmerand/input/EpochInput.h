// Epoch input of the modern command line: the table of input forms, the
// reading of their values, and the epoch they name, to the nanosecond.
//
// Every input form is one row of one table (`InputForms()`, kForms in
// EpochInput.cpp): its name, an option ("--gps") or a classic type code
// ("5"); its values as the usage names them ("WEEK SOW", one word per value,
// which gives their number); a line of help; how --utc applies to it; and its
// reader. The getopt options, the help's list of forms, the usage messages
// and batch's list of forms are made from the table: a new form is one row
// and one reader.
//
// Forms and values (one argument each):
//   --date  YYYY-MM-DD[THH:MM[:SS[.fff]]][ZONE]  calendar date and time (a blank may stand
//                                           for the T; also YYYYMMDD[THHMM[SS[.fff]]] and
//                                           YYYY/MM/DD; gdata/DateText.h)
//   --doy   YYYY-DDD[THH:MM[:SS[.fff]]][ZONE]  year, day of year and time
//   --sinex YY:DDD:SSSSS                    SINEX epoch (also YYYY:DDD:SSSSS)
//   --ydec  YEAR[.FRACTION]                 decimal year
//   --mjd   DAY[.FRACTION]                  Modified Julian Date
//   --jd    JD[.FRACTION]                   Julian date
//   --gps   WEEK SOW                        GPS week and second of week
//   --gal   WEEK SOW                        Galileo System Time week and second
//   --bds   WEEK SOW                        BeiDou Time week and second
//   --gps-seconds SECONDS[.FRACTION]        seconds since 1980-01-06 00:00 GPS
//   --unix  SECONDS                         Unix time (UTC)
//   --file-name NAME                        the start of a RINEX or IGS file name (GPS time)
//   --now                                   the system clock (UTC)
//   1 YYYY MM DD | 2 YYYY DOY | 3 YYYY.DDDDDD | 4 MJD | 5 WWWW DW
//                                           the classic type codes, at noon as in the
//                                           classic report (3 keeps the time of the fraction)
// A ZONE ends a time of day: Z, or an offset east of UTC +HH:MM or +HHMM.
// A date without time of day is 00:00 (the classic codes: 12:00).
//
// Reading, the same for every form:
//   - a value is read exactly from its decimal text: an MJD, JD or decimal
//     year is scaled to nanoseconds in integer arithmetic, never through a
//     binary fraction;
//   - each field is checked as written (a second of week in [0, 604800), a
//     second of minute below 60, or 61 in a UTC leap second);
//   - the epoch is then rounded once to the nanosecond, a tie (a rest of
//     exactly half a nanosecond) to the later instant in every form (GPS
//     seconds before 1980 too); a carry runs on into the minute, the day and
//     the week;
//   - the range, 1901-01-01T00:00:00 to 2199-12-31T23:59:59.999999999 GPS,
//     is checked on the rounded epoch: a value that rounds into it is read,
//     one that rounds out of it refused; a time with a zone is checked as
//     the instant it names, its local date may lie a day outside.
// The epoch carries the seconds' decimals its input implies, [3, 9]: the
// decimals of a second (date, week, Unix time), those of an MJD or JD less
// 5, of a decimal year less 8, so that the output shows the input's digits.
//
// --utc, one rule for every form and mode (UtcRule): the calendar forms and
// the type codes 1 to 4 read UTC instead of GPS time; the forms that are UTC
// anyway (--unix, --now) are unchanged; with a form whose values count GPS
// time (the weeks, GPS seconds, file names, type 5) it is an error. A zone
// written after a time of day is --utc for that value: the local time less
// its offset is UTC (--utc beside it changes nothing), and after the values
// of a form that counts GPS time it is the same error as --utc.
//
// --week-bits N (ReadOptions): the week of --gps, --gal and --bds is a field
// of N bits, 8 to 13, resolved to the full week within half a cycle of the
// reference epoch of --near (gdata/ScaleReadings.h, truncweek2week), or,
// without --near, to the latest full week that does not begin after the week
// of the system clock (truncweek2pastweek): a navigation message is never
// from the future.
//
// --sow-unit and --unix-unit (ReadOptions): the second of week of the week
// forms, the seconds of --unix, written in ms, us or ns, are read as seconds
// by moving the decimal point (Tolmerand/batch/Columns.h). A second of week out of
// range that fits once divided by 1000, 10^6 or 10^9 hints at the unit:
// "second of week 481530500 outside [0, 604800); with --sow-unit ms?".
//
//   std::string why;
//   const InputForm& gps = *FindInputForm("--gps");
//   const std::string_view v[] = {"2005", "481530.5"};
//   ParseEpoch(gps, v, false, LeapSecondList::BuiltIn(), why);
//   // {GpsTime 2018-06-15T13:45:30.5, 3 decimals}
//   const std::string_view d[] = {"2018-02-29"};
//   ParseEpoch(*FindInputForm("--date"), d, false, LeapSecondList::BuiltIn(), why);
//   // nullopt; why: "--date 2018-02-29: day 29 outside 01..28 of 2018-02"
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "Tolmerand/batch/Columns.h"
#include "Tolmerand/record/EpochRecord.h"
#include "gdata/DateText.h"
#include "gdata/Duration.h"
#include "gdata/LeapSecondList.h"
#include "gdata/ScaleReadings.h"
#include "gdata/TimeScale.h"

namespace tolmerand {

// How --utc applies to a form.
enum class UtcRule {
  kReadsUtc,  // the values are GPS time, or UTC with --utc
  kIsUtc,     // the values are UTC anyway: --utc changes nothing
  kNeverUtc,  // the values count GPS time: --utc is an error
};

// The values of one form, as texts.
using FormValues = std::span<const std::string_view>;

// What a reader makes of the values, before the time scale is applied: the
// library's reading (gdata/DateText.h), and what a file name gives besides
// its start.
struct FormReading : EpochReading {
  FileSpans file{};
};

// What a reader knows: whether the values are read as UTC, the leap seconds,
// the truncated weeks of --week-bits, and the unit the second of week was
// written in (for a hint when it is out of range).
struct ReadContext {
  bool as_utc;
  const LeapSecondList& leaps;
  std::int32_t week_bits = 0;  // 0: full weeks
  GpsTime near{};              // the reference epoch of truncated weeks
  bool clock = false;          // `near` is the system clock: the latest week not after its week
  SecondsUnit sow_unit = SecondsUnit::kSecond;
};

struct InputForm;
// A reader: the values' reading, or false and the reason in `why` (without
// the form and its values, which the caller puts before it).
using FormReader = bool (*)(const InputForm& form, FormValues values, const ReadContext& context,
                            FormReading& reading, std::string& why);

// One input form.
struct InputForm {
  std::string_view name;          // an option "--gps", or a type code "5"
  std::string_view values;        // "WEEK SOW": one word per value, as usage and help name them
  std::string_view help;          // what the values are, for the help
  std::string_view example;       // one example of the values, for the help
  UtcRule utc;                    // how --utc applies
  const WeekNumberingRow* weeks;  // the "WEEK SOW" forms: their numbering; others: null
  FormReader read;                // the reader of the values

  bool IsOption() const { return name.size() > 2 && name[0] == '-' && name[1] == '-'; }
  // The number of values: the words of `values`.
  std::size_t ValueCount() const;
  // The name as messages give it: "--gps", or "type 5".
  std::string Display() const;
};

// Every form, the options first, then the type codes 1 to 5 in order.
std::span<const InputForm> InputForms();
// The form of an option name ("--gps") or a type code ("5"); null for any other text.
const InputForm* FindInputForm(std::string_view name);

// The --utc rule: false and the reason ("--utc does not apply to --gps (its
// values are never UTC)") when `utc` is given with a form whose values are
// never UTC.
bool CheckUtcRule(const InputForm& form, bool utc, std::string& why);

// True when the values of `form` are UTC: --utc with a form that reads it,
// or a form whose values are UTC anyway (--unix, --now).
bool ReadsUtc(const InputForm& form, bool utc);

// The week forms, as messages and the help name them: "--gps, --gal and --bds".
std::string WeekFormNames();

// The zone rule, the --utc rule's twin: false and the reason ("a time zone
// does not apply to --gps (its values are never UTC)") when a value of a form
// whose values are never UTC ends with a zone (Z, +HH:MM, +HHMM, after a digit).
bool CheckZoneRule(const InputForm& form, FormValues values, std::string& why);

// An epoch read: GPS time, the seconds' decimals its input implies, and
// what a file name gives besides.
struct ParsedEpoch {
  GpsTime time;
  std::uint32_t decimals;  // [3, 9]
  FileSpans file{};
};

// `epoch` moved by `d` (--add): its months on the calendar of the values
// (UTC when ReadsUtc, else GPS time), then its nanoseconds; its decimals
// kept, what a file name gave dropped (the period and sampling belong to the
// epoch the name gives, not to one moved away from it). nullopt and the
// reason ("it moves the epoch out of 1901-01-01T00:00:00.000000000 .. ...")
// when the result leaves the range, or lands on a second 60 of a UTC day
// without a leap second.
std::optional<ParsedEpoch> ShiftEpoch(const ParsedEpoch& epoch, const Duration& d,
                                      const InputForm& form, bool utc, const LeapSecondList& leaps,
                                      std::string& why);

// How the options read the values: --utc, --week-bits with its reference,
// and the units of --sow-unit and --unix-unit.
struct ReadOptions {
  bool utc = false;
  std::int32_t week_bits = 0;  // 0: full weeks; else 8..13, for the week forms only
  GpsTime near{};              // the reference epoch of truncated weeks (--near, or the clock)
  // `near` is the system clock (no --near): the latest full week that does
  // not begin after its week (truncweek2pastweek), else the full week within
  // half a cycle of `near` (truncweek2week).
  bool clock = false;
  // The units the second of week of the week forms and the seconds of --unix
  // are written in; ParseEpoch reads them as seconds (Columns.h, UnitToSeconds)
  // unless `in_seconds` (a table's columns, rewritten as they were read).
  SecondsUnit sow_unit = SecondsUnit::kSecond;
  SecondsUnit unix_unit = SecondsUnit::kSecond;
  bool in_seconds = false;
};

// The value of `form` that --sow-unit gives in its unit (the second of week
// of a week form) and the one --unix-unit gives (the seconds of --unix): its
// index among the form's values, or nullopt where the option does not apply.
std::optional<std::size_t> SowUnitValue(const InputForm& form);
std::optional<std::size_t> UnixUnitValue(const InputForm& form);

// Parses the values of `form`: the epoch, or nullopt and one line in `why`
// naming the form, the values and what is wrong, e.g. "--gps 12000 0: GPS
// week 12000 outside 0..11478" (without the program name and line end); the
// --utc rule's message as CheckUtcRule words it. --now reads the system clock.
std::optional<ParsedEpoch> ParseEpoch(const InputForm& form, FormValues values, bool utc,
                                      const LeapSecondList& leaps, std::string& why);
// The same with every reading option; a week field of --week-bits bits with
// a form that is not a week form is refused ("--week-bits applies to ...").
std::optional<ParsedEpoch> ParseEpoch(const InputForm& form, FormValues values,
                                      const ReadOptions& options, const LeapSecondList& leaps,
                                      std::string& why);

// The epoch of a line "WEEK SOW" of a week form (--gps, --gal, --bds) in its
// plainest spelling: the week in up to 5 digits, one blank, the second of
// week in up to 6 digits with up to 9 decimals after an optional point, in
// range. The epoch ParseEpoch gives for the two values; nullopt for every
// other line (and every other form), which ParseEpoch then reads or explains.
//   ParsePlainWeekLine(gps, "2005 481530.5");   // week 2005, second 481530.5
//   ParsePlainWeekLine(gps, "2005  481530.5");  // nullopt: two blanks
std::optional<ParsedEpoch> ParsePlainWeekLine(const InputForm& form, std::string_view line);

}  // namespace tolmerand
