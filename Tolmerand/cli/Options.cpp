/*
 * Holds every option of the modern command line and the functions that apply each one to a
 * ModernCommand. Each OptionRow gives the option's name, its getopt argument kind, its help, a
 * kind used for exclusions, its place in each command's synopsis and its apply function. kOptions
 * joins the own rows, rows built from kCalendarOptions and the info rows at compile time. Most
 * apply functions refuse a repeated option and keep the option's text for later messages. Some
 * take further values from args.argv at optind and advance getopt's index. The static_asserts
 * check the help's value lists against the library's name tables and check that synopsis places
 * run without gaps.
 */
#include "Tolmerand/cli/Options.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <limits>

#include "Tolmerand/Process.h"
#include "Tolmerand/batch/Columns.h"
#include "gdata/DateText.h"

namespace tolmerand::cli {
namespace {

using tolmerand::Duration;
using tolmerand::Fail;
using tolmerand::InputForm;
using tolmerand::RecordFormat;

// --json and --csv share format_option, so repeating the same format passes. A different format
// fails, as does one after --format, which set output.line. For example, "--json --csv" gives
// "--json and --csv exclude each other".
bool SetFormat(ModernCommand& cmd, RecordFormat format, const char* option, std::string& why) {
  if (cmd.format_option != nullptr && (cmd.output.format != format || cmd.output.line))
    return Fail(why, std::string(cmd.format_option) + " and " + option + " exclude each other");
  cmd.output.format = format;
  cmd.format_option = option;
  return true;
}

bool ApplyJson(ModernCommand& cmd, const OptionRow&, const char*, Arguments&, std::string& why) {
  return SetFormat(cmd, RecordFormat::kJson, "--json", why);
}

bool ApplyCsv(ModernCommand& cmd, const OptionRow&, const char*, Arguments&, std::string& why) {
  return SetFormat(cmd, RecordFormat::kCsv, "--csv", why);
}

bool ApplyFields(ModernCommand& cmd, const OptionRow&, const char* value, Arguments&,
                 std::string& why) {
  // An empty key list stands for --fields not given yet.
  if (!cmd.output.keys.empty()) return Fail(why, "--fields given twice");
  // ParseRecordKeys may also fill cmd.hint; its reason is then prefixed with the option.
  std::optional<std::vector<std::size_t>> keys = tolmerand::ParseRecordKeys(value, why, &cmd.hint);
  if (!keys) return Fail(why, "--fields: " + why);
  cmd.output.keys = std::move(*keys);
  return true;
}

bool ApplyFormat(ModernCommand& cmd, const OptionRow&, const char* value, Arguments&,
                 std::string& why) {
  // output.line is set only here, so it marks --format as already given.
  if (cmd.output.line) return Fail(why, "--format given twice");
  // A non-null format_option here can only come from --json or --csv.
  if (cmd.format_option != nullptr)
    return Fail(why, std::string(cmd.format_option) + " and --format exclude each other");
  std::optional<tolmerand::Template> t =
      tolmerand::Template::Compile(value, tolmerand::RecordTemplateFields(), why, &cmd.hint);
  if (!t) return Fail(why, "--format: " + why);
  cmd.output.line = std::move(t);
  cmd.format_option = "--format";
  return true;
}

bool ApplyAdd(ModernCommand& cmd, const OptionRow&, const char* value, Arguments&,
              std::string& why) {
  const std::optional<Duration> d = tolmerand::ParseDuration(value, why);
  if (!d) return Fail(why, std::string("--add ") + value + ": " + why);
  (cmd.adds += cmd.adds.empty() ? "--add " : " --add ") += value;
  // The months are summed in 64 bits so that two 32-bit counts cannot overflow before the range
  // check.
  const std::int64_t months = std::int64_t{cmd.add.months} + d->months;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  // Each bound minus the new duration is representable on its side.
  const bool fits =
      d->nanos >= 0 ? cmd.add.nanos <= kMax - d->nanos : cmd.add.nanos >= kMin - d->nanos;
  if (months < -tolmerand::kMaxDurationMonths || months > tolmerand::kMaxDurationMonths || !fits)
    return Fail(
        why,
        cmd.adds +
            ": the durations add up to more than 300 years of months or 292 years of fixed units");
  // Stored only after both parts passed the checks; the nanoseconds cannot overflow because of
  // fits.
  cmd.add = {static_cast<std::int32_t>(months), cmd.add.nanos + d->nanos};
  // The decimals are the most of any --add, so "--add 1s --add 0.001s" gives 3.
  cmd.add_decimals = std::max(cmd.add_decimals, tolmerand::DurationDecimals(*d));
  return true;
}

bool ApplyStep(ModernCommand& cmd, const OptionRow&, const char* value, Arguments&,
               std::string& why) {
  if (cmd.step_text) return Fail(why, "--step given twice");
  const std::optional<Duration> d = tolmerand::ParseDuration(value, why);
  if (!d) return Fail(why, std::string("--step ") + value + ": " + why);
  // A step with a negative part, or zero in both parts such as "0s", is refused.
  if (d->months < 0 || d->nanos < 0 || (d->months == 0 && d->nanos == 0))
    return Fail(why, std::string("--step ") + value + ": the step must be positive");
  // A non-null step_text marks --step as given; ConvertOne uses it to count the step's decimals.
  cmd.step_text = value;
  cmd.step = *d;
  return true;
}

// --cover: a period that tiles the GPS day, or the GPS week.
bool ApplyCover(ModernCommand& cmd, const OptionRow&, const char* value, Arguments&,
                std::string& why) {
  if (cmd.cover_text) return Fail(why, "--cover given twice");
  const std::optional<Duration> d = tolmerand::ParseDuration(value, why);
  if (!d) return Fail(why, std::string("--cover ") + value + ": " + why);
  // Calendar months cannot tile the GPS day or week; IsAlignedPeriod decides on the fixed length.
  if (d->months != 0 || !tolmerand::IsAlignedPeriod(d->nanos))
    return Fail(why, std::string("--cover ") + value +
                         ": not a period of the GPS day or week; the periods: 1w, or a length "
                         "that divides a day (15m, 30m, 1h, 2h, 3h, 6h, 12h, 1d, ...)");
  cmd.cover_text = value;
  // Only the nanoseconds are kept, since the months were checked to be zero.
  cmd.cover = d->nanos;
  return true;
}

// --since and --until: the values of a second epoch, as many as the input
// form takes (the form may come later on the line: the first pass noted it).
bool ApplySecondEpoch(ModernCommand& cmd, const OptionRow& row, const char* value, Arguments& args,
                      std::string& why) {
  // The row's name picks the epoch, so one function serves both options.
  SecondEpoch& e = std::string_view(row.name) == "since" ? cmd.since : cmd.until;
  const std::string option = std::string("--") + row.name;
  if (e.option) return Fail(why, option + " given twice");
  // e.option holds the bare row name, which ParseSecondEpoch later prefixes with "--".
  e.option = row.name;
  // Without cmd.form, the form option noted by the first pass is used, so "--since ... --gps"
  // still finds its form.
  const InputForm* form = cmd.form ? cmd.form : cmd.option_form;
  if (!form)
    return Fail(why, option +
                         " takes the values of the input form: give a form option "
                         "(--date, --gps, ...)");
  // A form that takes no values cannot give a second epoch.
  if (form->ValueCount() == 0)
    return Fail(why, option + ": " + form->Display() + " takes no values to give a second epoch");
  // A value written as --since=VALUE is the first value.
  if (value) e.values.emplace_back(value);
  // Takes further arguments while they read as values, so a negative number like -1.5 is taken but
  // an option stops the run. For --gps, "--since 2005 481530" takes both.
  while (e.values.size() < form->ValueCount() && optind < args.argc && IsValue(args.argv[optind]))
    e.values.emplace_back(args.argv[optind++]);
  // Fewer arguments than the form needs, e.g. one for --gps, is a missing value.
  if (e.values.size() < form->ValueCount())
    return Fail(why, "missing value: " + option + " takes " + std::string(form->values) +
                         ", the values of " + form->Display());
  return true;
}

bool ApplyUtc(ModernCommand& cmd, const OptionRow&, const char*, Arguments&, std::string&) {
  cmd.utc = true;
  return true;
}

bool ApplyPrecision(ModernCommand& cmd, const OptionRow&, const char* value, Arguments&,
                    std::string& why) {
  if (cmd.precision) return Fail(why, "--precision given twice");
  // Exactly one digit from '0' to the highest number of decimals: "10" fails on value[1]. An empty
  // value fails on value[0] before value[1] is read.
  if (value[0] < '0' || value[0] > '0' + static_cast<int>(tolmerand::kMaxSecondsDecimals) ||
      value[1] != '\0')
    return Fail(why, "--precision takes a number of decimals, 0 to " +
                         std::to_string(tolmerand::kMaxSecondsDecimals) + ", not '" + value + "'");
  cmd.precision = static_cast<std::uint32_t>(value[0] - '0');
  return true;
}

bool ApplyLeapSeconds(ModernCommand& cmd, const OptionRow&, const char* value, Arguments&,
                      std::string& why) {
  // A null leap_file means --leap-seconds was not given.
  if (cmd.leap_file) return Fail(why, "--leap-seconds given twice");
  cmd.leap_file = value;
  return true;
}

bool ApplyLeapInfo(ModernCommand& cmd, const OptionRow&, const char*, Arguments&, std::string&) {
  cmd.leap_info = true;
  return true;
}

bool ApplyCalendar(ModernCommand& cmd, const OptionRow&, const char* value, Arguments& args,
                   std::string& why) {
  if (cmd.calendar) return Fail(why, "--calendar given twice");
  cmd.calendar = true;
  // getopt passes an optional value only as --calendar=VALUE, so the next argument is taken when
  // it does not start with '-', and optind moves past it.
  if (!value && optind < args.argc && args.argv[optind][0] != '-') value = args.argv[optind++];
  // For example, "2024 --calendar 2025" leaves one of the two values extra.
  if (value && cmd.calendar_value)  // a value came before --calendar
    return Fail(why, std::string("extra argument '") + value + "'");
  if (value) cmd.calendar_value = value;
  return true;
}

bool ApplyWeekBits(ModernCommand& cmd, const OptionRow&, const char* value, Arguments&,
                   std::string& why) {
  // Zero stands for --week-bits not given; Reading skips the week reading when it sees 0.
  if (cmd.week_bits != 0) return Fail(why, "--week-bits given twice");
  const std::optional<std::int64_t> bits = tolmerand::ScanInteger(value);
  if (!bits || *bits < tolmerand::kMinWeekBits || *bits > tolmerand::kMaxWeekBits)
    return Fail(why, "--week-bits takes a number of bits, " +
                         std::to_string(tolmerand::kMinWeekBits) + " to " +
                         std::to_string(tolmerand::kMaxWeekBits) + ", not '" + value + "'");
  // Within the range checked above, so the narrowing keeps the value.
  cmd.week_bits = static_cast<std::int32_t>(*bits);
  return true;
}

bool ApplyNear(ModernCommand& cmd, const OptionRow&, const char* value, Arguments&,
               std::string& why) {
  // A null near means the system clock is the reference, as Reading sets read.clock.
  if (cmd.near) return Fail(why, "--near given twice");
  cmd.near = value;
  return true;
}

// An option of --calendar (Tolmerand/calendar/CalendarOptions.h); a value may
// also follow as the next argument.
bool ApplyCalendarRow(ModernCommand& cmd, const OptionRow& row, const char* value, Arguments& args,
                      std::string& why) {
  const std::string_view name = row.name;
  // Refused unless calendar_mode is set.
  if (!cmd.calendar_mode)
    return Fail(why, "--" + std::string(name) + " applies to --calendar only");
  // The next argument is taken only for an option that takes a value and only when it does not
  // start with '-'.
  if (!value && tolmerand::CalendarOptionTakesValue(name) && optind < args.argc &&
      args.argv[optind][0] != '-')
    value = args.argv[optind++];
  // AddCalendarOption returns a message on failure and nothing on success.
  if (const std::optional<std::string> e =
          tolmerand::AddCalendarOption(cmd.calendar_options, name, value))
    return Fail(why, *e);
  return true;
}

// ---- The options of --batch (Tolmerand/batch/BatchCommand.h) ----

// Notes an option of the batch's set; false when it was given twice.
bool NoteGiven(ModernCommand& cmd, const OptionRow& row, std::string& why) {
  // A linear scan over the names given so far; the batch set is small.
  for (const std::string_view given : cmd.batch_given)
    if (given == row.name) return Fail(why, "--" + std::string(row.name) + " given twice");
  cmd.batch_given.emplace_back(row.name);
  return true;
}

// Notes a batch option; false when it was given twice or without --batch.
bool TakeBatchOption(ModernCommand& cmd, const OptionRow& row, std::string& why) {
  if (!cmd.batch) return Fail(why, "--" + std::string(row.name) + " applies to --batch only");
  return NoteGiven(cmd, row, why);
}

// Notes an option that makes the batch's lines rows of a table.
bool TakeTableOption(ModernCommand& cmd, const OptionRow& row, std::string& why) {
  if (!TakeBatchOption(cmd, row, why)) return false;
  // Only the first table option's name is kept, e.g. "--delimiter" for "--delimiter , --header".
  if (cmd.batch_options.table_option.empty())
    cmd.batch_options.table_option = "--" + std::string(row.name);
  return true;
}

bool ApplyColumns(ModernCommand& cmd, const OptionRow& row, const char* value, Arguments&,
                  std::string& why) {
  // reason stays apart from why, so the list's error can be wrapped with the option and its value.
  std::string reason;
  if (!TakeTableOption(cmd, row, why)) return false;
  if (!tolmerand::ParseColumnList(value, cmd.batch_options.columns.columns, reason))
    return Fail(why, "--columns '" + std::string(value) + "': " + reason);
  return true;
}

bool ApplyDelimiter(ModernCommand& cmd, const OptionRow& row, const char* value, Arguments&,
                    std::string& why) {
  if (!TakeTableOption(cmd, row, why)) return false;
  const std::optional<char> delimiter = tolmerand::DelimiterFromName(value);
  if (!delimiter)
    return Fail(why, "--delimiter '" + std::string(value) +
                         "': not a delimiter; the delimiters: " + tolmerand::DelimiterChoices());
  cmd.batch_options.columns.delimiter = *delimiter;
  return true;
}

bool ApplyHeader(ModernCommand& cmd, const OptionRow& row, const char*, Arguments&,
                 std::string& why) {
  // The flag is set before the check; on a refusal the function still returns false with the
  // message.
  cmd.batch_options.columns.header = true;
  return TakeTableOption(cmd, row, why);
}

bool ApplyComment(ModernCommand& cmd, const OptionRow& row, const char* value, Arguments&,
                  std::string& why) {
  cmd.batch_options.columns.comment = value;
  return TakeTableOption(cmd, row, why);
}

bool ApplyKeep(ModernCommand& cmd, const OptionRow& row, const char*, Arguments&,
               std::string& why) {
  cmd.batch_options.keep = true;
  return TakeTableOption(cmd, row, why);
}

bool ApplyOnError(ModernCommand& cmd, const OptionRow& row, const char* value, Arguments&,
                  std::string& why) {
  if (!TakeBatchOption(cmd, row, why)) return false;
  const std::optional<tolmerand::OnError> on_error = tolmerand::OnErrorFromName(value);
  if (!on_error)
    return Fail(why, "--on-error takes " + std::string(row.value) + ", not '" + value + "'");
  cmd.batch_options.on_error = *on_error;
  return true;
}

bool ApplyLineNumbers(ModernCommand& cmd, const OptionRow& row, const char*, Arguments&,
                      std::string& why) {
  cmd.batch_options.line_numbers = true;
  return TakeBatchOption(cmd, row, why);
}

// --sow-unit and --unix-unit: a table option with --batch, else the unit of
// the values on the command line.
bool ApplySecondsUnit(ModernCommand& cmd, const OptionRow& row, const char* value, Arguments&,
                      std::string& why) {
  // With --batch it is a table option; without it, only a repeat is refused.
  if (cmd.batch ? !TakeTableOption(cmd, row, why) : !NoteGiven(cmd, row, why)) return false;
  const std::optional<tolmerand::SecondsUnit> unit = tolmerand::SecondsUnitFromName(value);
  if (!unit)
    return Fail(why, "--" + std::string(row.name) + " takes " + std::string(row.value) + ", not '" +
                         value + "'");
  (std::string_view(row.name) == "sow-unit" ? cmd.batch_options.sow_unit
                                            : cmd.batch_options.unix_unit) = *unit;
  return true;
}

// --batch is noted by the first pass; --help and --version end the parsing there.
bool ApplyNothing(ModernCommand&, const OptionRow&, const char*, Arguments&, std::string&) {
  return true;
}

// ---- The table --------------------------------------------------------------------

// The places of the calendar's options in its synopsis, after --calendar:
// one for each but one that excludes the option before it.
constexpr std::uint8_t CalendarPlaceCount() {
  // Counts the options that start a new place; an alternative shares the place of the option
  // before it.
  std::uint8_t n = 0;
  for (const CalendarOptionRow& c : kCalendarOptions)
    if (!c.alternative) ++n;
  return n;
}
// --calendar is at place 1 and its options fill 2 to n + 1, so n + 2 is the first place after
// them, which --leap-seconds takes.
constexpr std::uint8_t kAfterCalendarOptions = CalendarPlaceCount() + std::uint8_t{2};

// The rows of the options down to --calendar; the calendar's own follow it.
constexpr OptionRow kOwnRows[] = {
    {.name = "utc",
     .has_arg = no_argument,
     .help =
         "read the values as UTC instead of GPS time: {reads-utc}; {is-utc} are UTC anyway; with "
         "{never-utc}, whose values are never UTC, it is an error",
     .kind = kReading,
     .places = {.one = 2, .batch = 3},
     .apply = &ApplyUtc},
    {.name = "precision",
     .has_arg = required_argument,
     .value = "N",
     .help =
         "write every seconds field with N decimals, 0 to 9 (default: the input's, 3 to 9); MJD "
         "and JD then carry max(9, N + 5) decimals, the decimal year max(10, N + 8)",
     .kind = kOutput,
     .places = {.one = 3, .batch = 4},
     .apply = &ApplyPrecision},
    {.name = "week-bits",
     .has_arg = required_argument,
     .value = "N",
     .help =
         "the WEEK of {week-forms} is a week field of N bits, 8 to 13 (10 for GPS LNAV and NavIC, "
         "12 for Galileo, 13 for GPS CNAV and BeiDou), taken as the latest full week that does not "
         "begin after the system clock's week (a navigation message is never from the future), or "
         "with --near as the full week within half a cycle of DATE (the earlier at exactly half a "
         "cycle)",
     .kind = kReading,
     .places = {.one = 9, .batch = 8},
     .apply = &ApplyWeekBits},
    {.name = "near",
     .has_arg = required_argument,
     .value = "DATE",
     .help =
         "the reference epoch of --week-bits, a --date value: the full week within half a cycle of "
         "it",
     .kind = kReading,
     .places = {.one = 9, .batch = 8},
     .shape = Shape::kInner,
     .apply = &ApplyNear},
    {.name = "leap-seconds",
     .has_arg = required_argument,
     .value = "FILE",
     .help =
         "leap seconds from FILE, in the IETF/IERS leap-seconds.list format (its #h hash line "
         "required and checked); without it, the file named by TOLMERAND_LEAP_SECONDS, else the "
         "system's tzdata file when it expires later than the built-in table, else that table",
     .kind = kLeap,
     .places = {.one = 4, .batch = 9, .calendar = kAfterCalendarOptions, .leap_info = 2},
     .apply = &ApplyLeapSeconds},
    {.name = "leap-info",
     .has_arg = no_argument,
     .help = "show the leap-second data in use and exit",
     .kind = kLeap,
     .places = {.leap_info = 1},
     .excludes = kEpoch | kOutput | kReading | kArithmetic | kBatchLines | kCalendar,
     .excluded = "--leap-info takes no epoch and no option but --leap-seconds",
     .apply = &ApplyLeapInfo},
    {.name = "json",
     .has_arg = no_argument,
     .help = "one JSON object",
     .kind = kOutput,
     .places = {.one = 1, .batch = 2},
     .apply = &ApplyJson},
    {.name = "csv",
     .has_arg = no_argument,
     .help = "a CSV header and one row",
     .kind = kOutput,
     .places = {.one = 1, .batch = 2},
     .shape = Shape::kOr,
     .apply = &ApplyCsv},
    {.name = "fields",
     .has_arg = required_argument,
     .value = "KEY[,KEY...]",
     .help =
         "only these keys, in this order, in every format: text as one line of key=value pairs "
         "(which a shell can eval), CSV, JSON, batch; the keys are those of the JSON output, and "
         "elapsed with --since",
     .kind = kOutput,
     .places = {.one = 5, .batch = 5},
     .usage_value = "KEY,...",
     .apply = &ApplyFields},
    {.name = "format",
     .has_arg = required_argument,
     .value = "TEMPLATE",
     .help =
         "one line per epoch from TEMPLATE: {key} for any key, {key:FORMAT} with FORMAT "
         "[<|>][0][WIDTH][.DECIMALS] ({gps_week:05}, {mjd:.3}), the parts of a file name {year} "
         "{yy} {month} {day} {hour} {minute} {second} {doy} {hour_letter} {week} {dow} (GPS time), "
         "{{ and }} for braces, \\t and \\n; e.g. 'algo{rinex2_daily}o' (see the manual)",
     .kind = kOutput,
     .places = {.one = 5, .batch = 5},
     .shape = Shape::kOr,
     .apply = &ApplyFormat},
    {.name = "add",
     .has_arg = required_argument,
     .value = "DURATION",
     .help =
         "move the epoch by DURATION, repeatable, e.g. 90s, -1d, 2w, 1h30m, 0.000001s (units ns us "
         "ms s m min h d w: SI time, leap seconds counted) or 1mo, 1y (calendar months, the day "
         "kept within the month, on the calendar of UTC when the values are UTC, else of GPS time)",
     .kind = kArithmetic,
     .places = {.one = 6, .batch = 6},
     .shape = Shape::kRepeated,
     .apply = &ApplyAdd},
    {.name = "since",
     .has_arg = optional_argument,
     .value = "VALUE...",
     .help =
         "a second epoch in the input's form: adds the key elapsed, the SI seconds from it to the "
         "epoch (negative when it is later), rounded to the nearest (a half away from zero)",
     .kind = kArithmetic,
     .places = {.one = 7, .batch = 7},
     .apply = &ApplySecondEpoch},
    {.name = "until",
     .has_arg = optional_argument,
     .value = "VALUE...",
     .help = "a range: one record per --step from the epoch up to and including the last epoch not "
             "after this one (the values in the input's form), or one per period of --cover, "
             "streamed as batch records",
     .kind = kArithmetic,
     .places = {.one = 8},
     .apply = &ApplySecondEpoch},
    {.name = "step",
     .has_arg = required_argument,
     .value = "DURATION",
     .help =
         "the step of --until, positive: 1d, 1h, 15m, 30s, 1mo (each epoch counted from the first)",
     .kind = kArithmetic,
     .places = {.one = 8},
     .shape = Shape::kAnd,
     .apply = &ApplyStep},
    {.name = "cover",
     .has_arg = required_argument,
     .value = "DURATION",
     .help =
         "instead of --step: one record per period of DURATION that holds an instant from the "
         "epoch to --until, both included, at the period's start: the files of an interval with "
         "--format. Periods are aligned on GPS time: 1w from the start of the GPS week, a "
         "DURATION that divides a day (15m, 1h, 6h, 1d, ...) from 00:00 GPS. --step 1d counts "
         "days from the epoch's own time of day and may miss the last day the interval touches; "
         "--cover 1d lists every day it touches",
     .kind = kArithmetic,
     .places = {.one = 8},
     .shape = Shape::kOr,
     .apply = &ApplyCover},
    {.name = "batch",
     .has_arg = no_argument,
     .value = "[FORM]",
     .help = "read epochs one per line from FILE or standard input, each line the values of FORM "
             "(without FORM: a type code or a form and its values); one record per line: a line of "
             "key=value pairs, a CSV row or a JSON line",
     .kind = kBatchLines,
     .places = {.batch = 1},
     .apply = &ApplyNothing},
    {.name = "columns",
     .has_arg = required_argument,
     .value = "LIST",
     .help =
         "with --batch: read the form's values from these columns of each line, numbers from 1 or "
         "names of the header (2,3 or week,tow); a one-value form's columns are joined by a blank. "
         "This and the options down to --unix-unit read each line as a row of a table (the form's "
         "values in its first columns unless --columns), '%' starting a comment as '#' does",
     .kind = kBatchLines,
     .places = {.batch = 10},
     .apply = &ApplyColumns},
    {.name = "delimiter",
     .has_arg = required_argument,
     .value = "CHAR",
     .help =
         "with --batch: the table's delimiter, ',' ';' '|' or a tab ('\\t' or tab); default: runs "
         "of blanks and tabs. With the comma, fields may be quoted as in CSV (RFC 4180)",
     .kind = kBatchLines,
     .places = {.batch = 11},
     .apply = &ApplyDelimiter},
    {.name = "header",
     .has_arg = no_argument,
     .help = "with --batch: the first line that is neither blank nor a comment names the columns",
     .kind = kBatchLines,
     .places = {.batch = 12},
     .apply = &ApplyHeader},
    {.name = "comment",
     .has_arg = required_argument,
     .value = "CHARS",
     .help =
         "with --batch: the comment characters (default '#%'): a line whose first non-blank is one "
         "is a comment, and so is the rest of a line from one after a blank",
     .kind = kBatchLines,
     .places = {.batch = 13},
     .apply = &ApplyComment},
    {.name = "keep",
     .has_arg = no_argument,
     .help =
         "with --batch: write the table back, each line with the converted fields (those of "
         "--fields, else every key) added in its delimiter (before a trailing comment), the header "
         "with the keys, comment and blank lines as they are; with --json, the line's columns as "
         "an object \"input\"; not with --format. A line of malformed quoting, or with --header of "
         "another count of fields than the header's, is refused",
     .kind = kBatchLines,
     .places = {.batch = 14},
     .apply = &ApplyKeep},
    {.name = "sow-unit",
     .has_arg = required_argument,
     .value = "s|ms|us|ns",
     .help = "the unit of the second of week of {week-forms} (default s), in the epoch's values, "
             "--since, --until and the lines of --batch",
     .kind = kUnit,
     .places = {.one = 10, .batch = 15},
     .usage_value = "UNIT",
     .apply = &ApplySecondsUnit},
    {.name = "unix-unit",
     .has_arg = required_argument,
     .value = "s|ms|us|ns",
     .help = "the unit of the seconds of --unix (default s), as --sow-unit",
     .kind = kUnit,
     .places = {.one = 11, .batch = 16},
     .usage_value = "UNIT",
     .apply = &ApplySecondsUnit},
    {.name = "on-error",
     .has_arg = required_argument,
     .value = "skip|keep|stop",
     .help =
         "with --batch: after a rejected line's message, no row for it (skip, the default), a row "
         "with its fields missing and an \"error\" field with the reason (keep; CSV and JSON rows "
         "all get the field, empty or null), or the end of the run (stop)",
     .kind = kBatchLines,
     .places = {.batch = 17},
     .apply = &ApplyOnError},
    {.name = "line-numbers",
     .has_arg = no_argument,
     .help = "with --batch: each record starts with the number of its line (\"line\")",
     .kind = kBatchLines,
     .places = {.batch = 18},
     .apply = &ApplyLineNumbers},
    {.name = "calendar",
     .has_arg = optional_argument,
     .value = "[YYYY[-MM]]",
     .help =
         "GNSS calendar of a month or a year (default: this month); with it, --mjd adds a line of "
         "MJDs under each week",
     .kind = kCalendar,
     .places = {.calendar = 1},
     .excludes = kEpoch | kOutput | kReading | kArithmetic | kBatchLines,
     .excluded = "--calendar takes no other option or epoch",
     .apply = &ApplyCalendar},
};

// -h and -V are their short names, and they give no places.
constexpr OptionRow kInfoRows[] = {
    {.name = "help",
     .short_name = 'h',
     .has_arg = no_argument,
     .help = "show this help and exit",
     .kind = kInfo,
     .apply = &ApplyNothing},
    {.name = "version",
     .short_name = 'V',
     .has_arg = no_argument,
     .help = "show the program name and version and exit",
     .kind = kInfo,
     .apply = &ApplyNothing},
};

// The row of an option of --calendar.
constexpr OptionRow CalendarRow(const CalendarOptionRow& c, std::uint8_t place) {
  // A calendar option with values takes an optional argument: "=VALUE" through getopt, or the next
  // argument through ApplyCalendarRow.
  return {.name = c.name.data(),
          .has_arg = c.values.empty() ? no_argument : optional_argument,
          .value = c.values,
          .help = c.help,
          .kind = kCalendar,
          .places = {.calendar = place},
          .shape = c.alternative ? Shape::kOr : Shape::kAlone,
          .apply = &ApplyCalendarRow};
}

// Built at compile time so that the static_asserts below can check the whole table.
constexpr auto kOptions = [] {
  std::array<OptionRow, std::size(kOwnRows) + kCalendarOptions.size() + std::size(kInfoRows)> rows;
  auto at = std::copy(std::begin(kOwnRows), std::end(kOwnRows), rows.begin());
  // Place 1 is --calendar's, so the first option that starts a place gets 2.
  std::uint8_t place = 1;  // --calendar's
  for (const CalendarOptionRow& c : kCalendarOptions)
    *at++ = CalendarRow(c, c.alternative ? place : ++place);
  // The info rows come last.
  std::copy(std::begin(kInfoRows), std::end(kInfoRows), at);
  return rows;
}();

// The value a row's help names, for the checks below.
constexpr std::string_view RowValue(std::string_view name) {
  // Returns an empty view for a name not in the table.
  for (const OptionRow& row : kOptions)
    if (std::string_view(row.name) == name) return row.value;
  return {};
}
// True when `joined` is the names of a table joined by '|'.
template <class Table, class Name>
constexpr bool JoinedBy(std::string_view joined, const Table& table, Name name) {
  // Walks the names in order, taking each as a prefix and one '|' between them. "skip|keep|stop"
  // against skip, keep, stop leaves nothing and is true.
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::string_view n = name(table[i]);
    if (joined.substr(0, n.size()) != n) return false;
    joined.remove_prefix(n.size());
    if (i + 1 < table.size()) {
      if (joined.empty() || joined[0] != '|') return false;
      joined.remove_prefix(1);
    }
  }
  // Text left over, as in "skip|keep|stop|x", fails.
  return joined.empty();
}
// These make the build fail when a help's list of choices and the library's table differ.
static_assert(JoinedBy(RowValue("on-error"), tolmerand::kOnErrorNames,
                       [](std::string_view n) { return n; }));
static_assert(JoinedBy(RowValue("sow-unit"), tolmerand::kSecondsUnits,
                       [](const tolmerand::SecondsUnitInfo& u) { return u.name; }));
static_assert(JoinedBy(RowValue("week-of"), tolmerand::kWeekNumberings,
                       [](const tolmerand::WeekNumberingRow& w) { return w.key; }));
// Both unit options show the same list of units.
static_assert(RowValue("unix-unit") == RowValue("sow-unit"));

// True when a command's places are 1, 2, ... without a gap, each led by one
// option and the others joining it.
constexpr bool PlacesInOrder(std::uint8_t Places::*command) {
  // The highest place used by the command bounds the check.
  std::uint8_t last = 0;
  for (const OptionRow& row : kOptions) last = std::max(last, row.places.*command);
  for (std::uint8_t p = 1; p <= last; ++p) {
    int heads = 0;
    bool first = true;
    for (const OptionRow& row : kOptions) {
      if (row.places.*command != p) continue;
      // The first row at a place must be its head (kAlone or kRepeated), and every later row must
      // join it. For example, --json leads place 1 and --csv joins it with kOr.
      const bool head = row.shape == Shape::kAlone || row.shape == Shape::kRepeated;
      if (head != first) return false;
      heads += head ? 1 : 0;
      first = false;
    }
    // A place with no row has no head, so a gap in the numbering fails.
    if (heads != 1) return false;
  }
  return true;
}
// Checked for each of the four synopses: one epoch, batch, calendar and leap-info.
static_assert(PlacesInOrder(&Places::one) && PlacesInOrder(&Places::batch) &&
              PlacesInOrder(&Places::calendar) && PlacesInOrder(&Places::leap_info));

}  // namespace

std::span<const OptionRow> OptionRows() { return kOptions; }

// Matches the long name without "--", and returns null when no row has it.
const OptionRow* OptionNamed(std::string_view name) {
  for (const OptionRow& row : kOptions)
    if (std::string_view(row.name) == name) return &row;
  return nullptr;
}

bool IsValue(const char* arg) {
  // Any argument not starting with '-' is a value, including an empty one.
  if (arg[0] != '-') return true;
  // A '-' followed by a digit or '.' is a negative number, as in "-1d" or "-.5". "--json", "-h"
  // and a lone "-" are not values.
  return (arg[1] >= '0' && arg[1] <= '9') || arg[1] == '.';
}

}  // namespace tolmerand::cli
